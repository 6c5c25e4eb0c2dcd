#pragma once
// A stick response curve: up to six values sampled evenly over [0, 1] that reshape a stick
// axis. A value between two samples is interpolated; the sign of the input is kept and its
// size is capped at 1. A curve without samples passes the capped value through, which makes
// it the identity every stick starts with.
//
//   const zyn::StickResponseCurve& curve = zyn::GetResponseCurve(3);
//   float shaped = curve.Evaluate(rawX);

#include <cstdint>

namespace zyn {

struct StickResponseCurve {
  static constexpr uint32_t kMaxPoints = 6;

  /// sign(x) x the curve at min(|x|, 1); sign(x) x min(|x|, 1) for a curve without samples.
  float Evaluate(float x) const;

  uint32_t count = 0;
  float points[kMaxPoints] = {};
};

/// The shared curve without samples that every stick record starts with.
const StickResponseCurve& IdentityStickCurve();

}  // namespace zyn
