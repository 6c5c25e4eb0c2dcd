#pragma once
// Values that move from where they are to a target over a duration along a blend curve: the
// blended float of the camera, cinematics, render overrides, ropes and effects, and the same
// pattern over any value with its own mix (vectors, camera override records).
//
//   zyn::BlendedFloat weight = zyn::BlendedFloat::At(0.0f);
//   weight.SetTarget(1.0f, 0.5f, zyn::kBlendEaseInOut);   // half a second, eased
//   weight.Advance(dt);                                   // the owner steps it
//   float w = weight.GetValue();
//
// A duration of 0 or below never divides: the value jumps to the target at once.

#include <cstdint>

namespace zyn {

/// Blend curves: 0 (and any unknown number) is linear.
inline constexpr int32_t kBlendLinear = 0;
inline constexpr int32_t kBlendEaseIn = 1;
inline constexpr int32_t kBlendEaseOut = 2;
inline constexpr int32_t kBlendEaseInOut = 3;
inline constexpr int32_t kBlendCubic = 4;

/// The curve's value at t in 0..1: ease-in sin(t pi/2 - pi/2) + 1, ease-out sin(t pi/2),
/// ease-in-out (sin(t pi - pi/2) + 1) / 2, cubic the Bezier of the control values 0, 0.8,
/// 0.9, 1; t itself for any other curve.
float ApplyBlendCurve(float t, int32_t curve);

/// Interpolation by the blend curves' convention: (1 - t) a + t b.
inline float BlendLerp(float a, float b, float t) { return (1.0f - t) * a + t * b; }

/// {start, target, curve, progress, duration, rate}; the value is Mix(start, target, t) with
/// t the curve at the progress (the progress itself on curve 0).
template <class Value, Value (*Mix)(const Value& start, const Value& target, float t)>
struct Blended {
  Value start;
  Value target;
  int32_t curve;
  float progress;  ///< 0..1; 1 = finished
  float duration;  ///< seconds; 0 when the last retarget was immediate
  float rate;      ///< 1 / duration, 0 when immediate

  /// A blend that holds `value` (start = target = value, finished).
  static Blended At(const Value& value) { return {value, value, kBlendLinear, 1.0f, 0.0f, 0.0f}; }
  /// The curve's fraction at the current progress.
  float Fraction() const { return curve != kBlendLinear ? ApplyBlendCurve(progress, curve) : progress; }
  Value GetValue() const { return Mix(start, target, Fraction()); }
  /// Blends from the current value to `value` over `time` seconds along `newCurve`; time <= 0
  /// jumps there (progress 1, rate 0, duration 0).
  void SetTarget(const Value& value, float time, int32_t newCurve) {
    start = GetValue();
    target = value;
    curve = newCurve;
    const bool timed = time > 0.0f;
    progress = timed ? 0.0f : 1.0f;
    rate = timed ? 1.0f / time : 0.0f;
    duration = timed ? time : 0.0f;
  }
  /// start = target = value, finished.
  void SetBoth(const Value& value) { *this = At(value); }
  /// Moves the progress on by dt x rate, at most to 1.
  void Advance(float dt) {
    progress += dt * rate;
    if (progress > 1.0f) progress = 1.0f;
  }
  bool IsFinished() const { return progress >= 1.0f; }
};

inline float MixFloat(const float& start, const float& target, float t) { return BlendLerp(start, target, t); }

/// The blended float: six 32-bit words.
using BlendedFloat = Blended<float, MixFloat>;
static_assert(sizeof(BlendedFloat) == 24);

}  // namespace zyn
