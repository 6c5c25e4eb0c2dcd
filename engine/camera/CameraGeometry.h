#pragma once
// The geometry every camera controller shares: the sphere sweep that keeps a camera out of
// walls, the Z-up look-at rotation, the world point of an instance's attach point (its
// pivots, anchors and followed points), the angles of an instance's facing and the camera's
// heading relative to it.
//
//   zyn::GeomSphere probe({}, radius);
//   zyn::Vector3 safe;
//   if (zyn::SweepSphere(&safe, pivot, wanted, radius, &probe, player, zyn::kCameraCollisionMask)) wanted = safe;
//   zyn::Quaternion look = zyn::LookAtRotation(eye, zyn::GetInstanceAttachPoint(player, headBone));

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class GeomSphere;
class Instance;
struct CameraState;

/// The collision categories camera sweeps test.
inline constexpr uint32_t kCameraCollisionMask = 0xF52459A1;
/// Sweeps not longer than this report no hit (set at start-up).
extern float g_cameraMinimumSweepLength;

/// Sweeps `sphere` (of `radius`) from just ahead of `from` towards `to` through the game's
/// collision world in the categories of `mask`, ignoring `ignore`. On a hit, *out is the
/// point on the way where the sphere stops short of it and the answer is true; no hit, a
/// sweep not longer than the minimum or a direction that cannot be normalised: false, out
/// untouched.
bool SweepSphere(Vector3* out, const Vector3& from, const Vector3& to, float radius, const GeomSphere* sphere,
                 Instance* ignore, uint32_t mask);

/// The rotation whose +Y looks from `from` at `to` with +Z up; the identity when the points
/// coincide. Straight up or down it keeps +X as its right axis.
Quaternion LookAtRotation(const Vector3& from, const Vector3& to);

/// The world point of an attach point: a positive id names the transform component's matrix
/// of that index, a negative one the model segment -id, 0 the instance itself (its root
/// matrix when its object asks for it). Whatever cannot be found gives the position; no
/// instance gives the origin.
Vector3 GetInstanceAttachPoint(Instance* instance, int32_t id);

/// The world matrix of an attach point by the same ids: the transform component's matrix of
/// a positive index, the model segment -id's world matrix, else (0, a missing bone or
/// segment) the instance's world matrix. No instance gives the identity.
void GetInstanceAttachMatrix(Matrix* out, Instance* instance, int32_t id);

/// The yaw, pitch and roll of an instance's facing (its -Y axis), radians.
struct InstanceAngles {
  float yaw;
  float pitch;
  float roll;
};
InstanceAngles GetInstanceAngles(const Instance& instance);

/// The camera's heading relative to the instance's, in (-pi, pi].
float GetRelativeHeading(const CameraState& state, const Instance& instance);

/// True when the camera jumped since the previous camera matrix: either of its pitch and
/// heading (Euler angles of the rotation rows, the shorter way round) turned by more than
/// dt x 30 x `angleDegrees`, or its position moved more than dt x 30 x `distance`. False for a
/// dt of 0.
bool CameraJumped(float dt, const Matrix& camera, const Matrix& previous, float angleDegrees, float distance);

}  // namespace zyn
