#pragma once
// Angles read out of a camera transform (rows: right, then the view-convention axes, then
// the position), and the test for a camera jump between two frames: a cut needs both a turn
// and a move beyond their limits within the same step.
//
//   if (zyn::IsCameraCut(dt, state.transform, previous.transform, 20.0f, 25.0f)) ...
//   float pitch = zyn::GetViewPitch(state);     // radians, rising view positive
//   float heading = zyn::GetViewHeading(state); // (-pi, pi]

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

struct CameraState;

/// a - b wrapped into (-pi, pi], in single precision.
float WrapAngleDifference(float a, float b);
/// The Euler angles of the transform's view-angle matrix (rows r0, r2, -r1, r3): x the pitch,
/// z the heading.
void GetViewEulerAngles(Euler* out, const Matrix& transform);
/// Whether the camera jumped between `before` and `now` within dt seconds: a turn about the
/// pitch or heading axis beyond maxTurn (degrees per 1/30 s) together with a move beyond
/// maxMove (world units per 1/30 s). Never for dt 0.
bool IsCameraCut(float dt, const Matrix& now, const Matrix& before, float maxTurn, float maxMove);
/// Minus the view-angle pitch of the state's transform.
float GetViewPitch(const CameraState& state);
/// The view-angle heading turned by pi and wrapped into (-pi, pi].
float GetViewHeading(const CameraState& state);

}  // namespace zyn
