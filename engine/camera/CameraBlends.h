#pragma once
// The camera's blended values beside the blended float: an angle that takes the shorter way
// round, a four-lane vector, and the two render-override records. All retarget from their
// current value; a time of 0 sets at once.
//
//   zyn::BlendedAngle yaw = zyn::BlendedAngle::At(0.0f);
//   yaw.SetTarget(3.0f, 0.5f, zyn::kBlendEaseInOut);    // through pi when that is shorter
//   yaw.Advance(dt);
//   zyn::BlendedVector v = zyn::BlendedVector::At({0.5f, 1.0f, 0.0f, 0.0f});
//   v.SetTarget({x, y, z, 1.0f}, 0.25f, zyn::kBlendLinear);

#include <cstdint>

#include "engine/camera/CameraOverrides.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// a - 2 pi when a > pi, a + 2 pi when a < -pi, else a (one turn at most).
float WrapAngle(float a);

Vector4 MixVector(const Vector4& start, const Vector4& target, float t);
/// Start weighted by 1 - t and target by t, combined (instance and bone of the heavier).
DepthOfFieldParams MixDepthOfField(const DepthOfFieldParams& start, const DepthOfFieldParams& target, float t);
PointOverride MixPointOverride(const PointOverride& start, const PointOverride& target, float t);

/// All four lanes blend alike.
using BlendedVector = Blended<Vector4, MixVector>;
using BlendedDepthOfField = Blended<DepthOfFieldParams, MixDepthOfField>;  ///< the DepthOfFieldBlend
using BlendedPointOverride = Blended<PointOverride, MixPointOverride>;

/// An angle in radians that blends the shorter way round: the value stays within one turn of
/// (-pi, pi].
struct BlendedAngle {
  float start;
  float target;
  float duration;
  float elapsed;
  int32_t direction;  ///< -1, 0, +1: the way round
  int32_t curve;

  /// Holds `angle` (finished).
  static BlendedAngle At(float angle) { return {angle, angle, 1.0f, 1.0f, 0, kBlendLinear}; }
  float GetValue() const;
  /// Blends from the current value to `angle` over `time` along `curve`, the shorter way;
  /// time <= 0 sets it at once.
  void SetTarget(float angle, float time, int32_t curve);
  /// elapsed grows by dt up to the duration.
  void Advance(float dt);
  bool IsFinished() const { return elapsed >= duration; }
};

}  // namespace zyn
