#pragma once
// A critically (or otherwise) damped spring that smooths a followed value.
//
//   zyn::SpringDamper follow = {height, 0.0f, 0.0f, 2.0f, 1.0f};   // 2 Hz, critical damping
//   follow.Update(targetHeight, dt);
//   float smoothed = follow.Value();
//
// The spring acts on the offset of the smoothed value from the input, so a jump of the input
// leaves the smoothed value where it was. Each update is one backward-Euler step, stable for
// any step length.

namespace zyn {

struct SpringDamper {
  float input;      ///< the followed value at the last update
  float offset;     ///< smoothed value minus input
  float velocity;   ///< rate of change of the offset
  float frequency;  ///< natural frequency in hertz
  float damping;    ///< damping ratio (1 = critical)

  /// Follows a new input over dt seconds.
  void Update(float newInput, float dt);
  /// The smoothed value, input + offset.
  float Value() const { return input + offset; }
};

}  // namespace zyn
