#pragma once
// The step of a one-pole smoother, y += step * (x - y), that closes 1 - 1/e of the gap in
// 1 / `rate` samples (rate: the pole's angular frequency, or the inverse of a time constant,
// both per sample). The low and high passes and the output limiter share it.

#include "platform/processor/PortableMath.h"

namespace zyn {

inline float OnePoleStep(float rate) {
  constexpr float kEuler = 2.7182818f;
  return 1.0f - Pow(kEuler, -rate);
}

}  // namespace zyn
