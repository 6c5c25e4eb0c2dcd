#include "engine/core/math/BlendedFloat.h"

#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

// pi / 2 and pi as the curves take them: the single-precision values.
constexpr float kCurveHalfPi = 1.5707963705062866f;
constexpr float kCurvePi = 3.1415927410125732f;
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
  // The processor-independent sine: a blend must not differ between machines.
  switch (curve) {
    case kBlendEaseIn: return Sin(t * kCurveHalfPi - kCurveHalfPi) + 1.0f;
    case kBlendEaseOut: return Sin(t * kCurveHalfPi);
    case kBlendEaseInOut: return (Sin(t * kCurvePi - kCurveHalfPi) + 1.0f) * 0.5f;
    case kBlendCubic: return CubicBezier(t);
    default: return t;
  }
}

}  // namespace zyn
