#pragma once
// A moving average of the last N vectors: a base vector, N samples written round, and the
// average of the base with the samples pushed so far (all N once the ring is full). Reset
// with the zero vector, the average is the mean of the most recent samples.
//
//   zyn::VectorHistory<15> history;
//   history.Reset({});
//   history.Push(direction);
//   const zyn::Vector3& mean = history.average;

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

template <uint32_t N>
struct VectorHistory {
  static_assert(N >= 2);

  /// Base and every sample = v; count = 0.
  void Reset(const Vector3& v) {
    base = v;
    for (Vector3& s : samples) s = v;
    count = 0;
    average = v;
  }
  /// Stores v in sample (count mod N), recomputes the average, then counts it.
  void Push(const Vector3& v) {
    samples[count % N] = v;
    const uint32_t n = count < N - 1 ? count + 1 : N;
    Vector3 sum = base;
    for (uint32_t i = 0; i < n; ++i) sum += samples[i];
    sum.DivAssign(static_cast<float>(n));
    average = sum;
    ++count;
  }

  Vector3 base = {};
  Vector3 average = {};
  Vector3 samples[N] = {};
  uint32_t count = 0;  ///< every push since the last reset
};

}  // namespace zyn
