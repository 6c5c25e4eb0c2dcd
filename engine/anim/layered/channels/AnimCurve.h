#pragma once
// A blend curve: up to 16 values sampled linearly over [0, 1]; none (or no values) is linear.
//
//   const zyn::AnimCurve* curve = zyn::TransitionCurve(4);
//   float k = zyn::EvaluateAnimCurve(curve, 0.3f);

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kAnimCurveMaxValues = 16;
/// Curve numbers a request may name.
inline constexpr uint32_t kAnimTransitionCurveCount = 7;

struct AnimCurve {
  uint32_t count;
  float values[kAnimCurveMaxValues];
};

/// curve(x); a count above 16 reads 16 values.
float EvaluateAnimCurve(const AnimCurve* curve, float x);
/// Fills the request curves (numbers 1 to 6; 0 stays linear).
void InitAnimTransitionCurves();
/// The curve of a request's number; null (linear) for 0 or a number past the table.
const AnimCurve* TransitionCurve(uint32_t number);

}  // namespace zyn
