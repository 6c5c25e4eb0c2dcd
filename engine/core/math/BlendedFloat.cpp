#include "engine/core/math/BlendedFloat.h"

#include <cmath>

namespace zyn {

namespace {

// pi / 2 and pi as the curves take them: the single-precision values, computed in double.
constexpr double kCurveHalfPi = 1.5707963705062866;
constexpr double kCurvePi = 3.1415927410125732;
// The cubic curve's fixed Bezier control values.
constexpr float kCubicControls[4] = {0.0f, 0.8f, 0.9f, 1.0f};

// De Casteljau: repeated linear interpolation of the four control values.
float CubicBezier(float t) {
  const float a = BlendLerp(kCubicControls[0], kCubicControls[1], t);
  const float b = BlendLerp(kCubicControls[1], kCubicControls[2], t);
  const float c = BlendLerp(kCubicControls[2], kCubicControls[3], t);
  return BlendLerp(BlendLerp(a, b, t), BlendLerp(b, c, t), t);
}

}  // namespace

float ApplyBlendCurve(float t, int32_t curve) {
  const double x = t;
  switch (curve) {
    case kBlendEaseIn: return static_cast<float>(std::sin(x * kCurveHalfPi - kCurveHalfPi) + 1.0);
    case kBlendEaseOut: return static_cast<float>(std::sin(x * kCurveHalfPi));
    case kBlendEaseInOut: return static_cast<float>((std::sin(x * kCurvePi - kCurveHalfPi) + 1.0) * 0.5);
    case kBlendCubic: return CubicBezier(t);
    default: return t;
  }
}

}  // namespace zyn
