#pragma once
// A light control's value blending towards a target over a time: {start, target, curve,
// progress 0..1, duration, rate = 1 / duration}. Every light control blends with curve 0
// (straight), so the value is start + (target - start) x progress.
//
//   blend.Retarget(0.0f, 2.0f);   // to 0 over two seconds
//   blend.Advance(step);          // once per light step (seconds)

#include <algorithm>
#include <cstdint>

namespace zyn {

struct LightBlend {
  float start = 1.0f;
  float target = 1.0f;
  int32_t curve = 0;
  float progress = 1.0f;
  float duration = 0.0f;
  float rate = 0.0f;

  float Value() const { return start + (target - start) * progress; }
  /// Blends from the current value to `value` over `time` seconds (above 0).
  void Retarget(float value, float time) {
    start = Value();
    target = value;
    curve = 0;
    progress = 0.0f;
    duration = time;
    rate = 1.0f / time;
  }
  /// Holds `value` at once.
  void Jump(float value) {
    start = value;
    target = value;
    curve = 0;
    progress = 1.0f;
    duration = 0.0f;
    rate = 0.0f;
  }
  /// Retargets over a time above 0, else jumps.
  void Set(float value, float time) {
    if (time > 0.0f) {
      Retarget(value, time);
    } else {
      Jump(value);
    }
  }
  void Advance(float step) { progress = std::min(progress + step * rate, 1.0f); }
  /// True while blending towards 0.
  bool IsFadingOff() const { return target == 0.0f && progress != 1.0f; }
};

}  // namespace zyn
