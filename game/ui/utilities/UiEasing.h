#pragma once
// Easing helpers of the HUD: the quadratic ease-in-out and a value that blends to a target
// over a time.
//
//   fade.Start(1.0f, 0.5f, 0.0f, now);   ...   alpha = fade.Evaluate(alpha, now);

namespace zyn {

/// 2t² below 0.5, else 1 − 2(1 − t)².
float EaseInOutQuad(float t);

struct BlendedValue {
  float target = 0.0f;
  float duration = kIdle;  ///< seconds; below 0 idle
  float startValue = 0.0f;
  float startTime = 0.0f;

  static constexpr float kIdle = -1.0f;
  void Start(float to, float seconds, float from, float now);
  /// All 0, idle.
  void Reset();
  /// The default while idle; else the eased value, the target (and idle) once the time is up.
  float Evaluate(float fallback, float now);
};

}  // namespace zyn
