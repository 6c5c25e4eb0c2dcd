/*
 * Answers geometric questions for cameras: how far a sphere can move before it hits something,
 * which rotation looks at a point, where an instance is attached to, how it is turned, and whether
 * a camera jumped between two frames. The functions keep no state between calls; the one shared
 * value is the adjustable minimum sweep length. Directions are tested before they are normalised,
 * so degenerate input takes a fixed fallback.
 */
#include "engine/camera/CameraGeometry.h"

#include <cmath>

#include "engine/camera/CameraState.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

// Sweeps of this length or less report no hit. It is a mutable global, so a change affects each
// later sweep.
float g_cameraMinimumSweepLength = 1.0f;

namespace {

// The sweep starts this many radii ahead of its origin and stops this far short of a hit.
constexpr float kSweepStartRadii = 1.01f;
constexpr float kSweepClearance = 0.01f;
// Object header flag (first word): the instance's own attach point is its root matrix.
constexpr uint32_t kObjectAttachAtRootMatrix = 0x400;
// The camera jump limits are given per frame of this rate.
constexpr float kJumpLimitFramesPerSecond = 30.0f;

// These helpers work on three lanes and set the fourth to 0, so it never leaks into lengths or
// products.
Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
Vector3 Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
Vector3 Translation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], m.m[3][3]}; }

// The last test makes sure that the handle still resolves to this very object.
bool AttachesAtRootMatrix(const Instance& instance) {
  return instance.objectData != nullptr && (instance.objectData->headerFlags & kObjectAttachAtRootMatrix) != 0 &&
         GetInstance(instance.handle) == &instance;
}

}  // namespace

bool SweepSphere(Vector3* out, const Vector3& from, const Vector3& to, float radius, const GeomSphere* sphere,
                 Instance* ignore, uint32_t mask) {
  Vector3 n = Sub(to, from);
  // Written as a negated comparison so that a NaN length is rejected too. On every false return
  // out is left unwritten, so the caller must keep its own wanted position.
  if (!(n.Length() > g_cameraMinimumSweepLength) || !n.IsNormalizable()) return false;
  n.NormalizeOrZero();
  // Starting just over one radius ahead keeps the cast from beginning in what the sphere already
  // touches at its origin.
  const Vector3 start = Add(from, Scale(n, radius * kSweepStartRadii));
  RayHit hit;
  if (!GetCollisionWorld().RayCast(mask, start, to, &hit, ignore, sphere)) return false;
  const float t = ClampFloat(hit.fraction, 0.0f, 1.0f);
  const Vector3 hitPoint = Add(start, Scale(Sub(to, start), t));
  // Measured from the original point, not from the advanced start. With a radius of 0.5 and a hit
  // point 3 units away, the result lies 3 - 0.5 - 0.01 = 2.49 units along the direction.
  const float distance = Sub(hitPoint, from).Length() - radius - kSweepClearance;
  *out = Add(from, Scale(n, distance));
  return true;
}

Quaternion LookAtRotation(const Vector3& from, const Vector3& to) {
  Vector3 forward = Sub(to, from);
  // Coinciding points give no direction, so the identity rotation is returned.
  if (!forward.IsNormalizable()) return {0.0f, 0.0f, 0.0f, 1.0f};
  forward.NormalizeOrZero();
  Vector3 right = Cross(forward, {0.0f, 0.0f, 1.0f, 0.0f});
  // Looking straight up or down makes the cross product with the vertical vanish; the X axis then
  // serves as right, so the basis stays complete.
  if (right.IsNormalizable())
    right.NormalizeOrZero();
  else
    right = {1.0f, 0.0f, 0.0f, 0.0f};
  // Right and forward are already perpendicular unit vectors, so this completes the basis with an
  // up that leans with the view.
  Vector3 up = Cross(right, forward);
  up.NormalizeOrZero();
  Matrix rows;
  rows.SetAxes(right, forward, up);
  Quaternion q;
  q.FromMatrix(rows);
  return q;
}

// A positive id picks a matrix of the transform, a negative one a marker segment (-5 means segment
// 5). Zero, and a positive id beyond the matrix count, fall through to the root matrix if the
// object asks for it, else to the instance's position.
Vector3 GetInstanceAttachPoint(Instance* instance, int32_t id) {
  if (instance == nullptr) return {};
  const TransformComponent* transform = TransformComponent::Of(instance);
  const uint32_t count = transform != nullptr && transform->current != nullptr ? transform->matrixCount : 0;
  if (id > 0 && static_cast<uint32_t>(id) < count) return Translation(transform->current[id]);
  if (id < 0) {
    // Negated in 64 bits because the lowest 32-bit integer has no positive counterpart. The limit
    // below keeps the cast to 16 bits from wrapping to another segment.
    const int64_t segment = -static_cast<int64_t>(id);
    Matrix m;
    if (segment <= UINT16_MAX &&
        ResolveMarkerMatrix(instance, MarkerRef{MarkerRef::kSegment, 0, static_cast<uint16_t>(segment)}, &m, false) != 0)
      return Translation(m);
    return instance->position;
  }
  if (count > 0 && AttachesAtRootMatrix(*instance)) return Translation(transform->current[0]);
  return instance->position;
}

// Follows the same id rules as the attach point, except that the fallback is the instance's world
// matrix, without the object flag's root matrix case.
void GetInstanceAttachMatrix(Matrix* out, Instance* instance, int32_t id) {
  if (instance == nullptr) {
    out->SetIdentity();
    return;
  }
  const TransformComponent* transform = TransformComponent::Of(instance);
  const uint32_t count = transform != nullptr && transform->current != nullptr ? transform->matrixCount : 0;
  if (id > 0 && static_cast<uint32_t>(id) < count) {
    *out = transform->current[id];
    return;
  }
  if (id < 0) {
    const int64_t segment = -static_cast<int64_t>(id);
    if (segment <= UINT16_MAX &&
        ResolveMarkerMatrix(instance, MarkerRef{MarkerRef::kSegment, 0, static_cast<uint16_t>(segment)}, out, false) != 0)
      return;
  }
  instance->GetWorldMatrix(*out);
}

InstanceAngles GetInstanceAngles(const Instance& instance) {
  const Quaternion q = instance.GetRotationQuaternion();
  // The instance's forward is -Y at rest, while yaw below is measured from +Y and grows toward -X.
  // A forward along -X gives a yaw of pi/2, and one along +X gives -pi/2.
  Vector3 forward = QuaternionRotate(q, {0.0f, -1.0f, 0.0f, 0.0f});
  InstanceAngles angles = {0.0f, 0.0f, 0.0f};
  // A forward without horizontal length has no heading, so yaw stays 0.
  if (forward.HasLengthXY()) {
    Vector3 flat = {forward.x, forward.y, 0.0f, 0.0f};
    flat.NormalizeXYOrZero();
    const float turn = SafeAcos(flat.y);
    angles.yaw = flat.x < 0.0f ? turn : -turn;
  }
  if (forward.IsNormalizable()) {
    forward.NormalizeOrZero();
    // A level forward has z = 0 and gives pitch 0; straight up gives pi/2.
    angles.pitch = kHalfPi - SafeAcos(forward.z);
  }
  Vector3 right = QuaternionRotate(q, {1.0f, 0.0f, 0.0f, 0.0f});
  if (right.IsNormalizable()) {
    right.NormalizeOrZero();
    // Roll comes from the height of the right axis: level gives 0, and pointing straight up gives
    // pi/2.
    angles.roll = SafeAcos(-right.z) - kHalfPi;
  }
  return angles;
}

float GetRelativeHeading(const CameraState& state, const Instance& instance) {
  Euler angles;
  state.GetEulerAngles(&angles);
  // The added half turn makes the result 0 when the camera heading and the instance's rotation are
  // half a turn apart; equal angles give half a turn.
  return WrapAnglePi(angles.z + kPi - instance.rotation.z);
}

bool CameraJumped(float dt, const Matrix& camera, const Matrix& previous, float angleDegrees, float distance) {
  // With no time passed both limits would be 0, and the slightest change would count as a jump.
  if (dt == 0.0f) return false;
  // Limits are per 1/30 s of the frame time.
  const float frames = dt * kJumpLimitFramesPerSecond;
  float pitch, unused, heading, previousPitch, previousHeading;
  camera.ToEulerXYZr(&pitch, &unused, &heading);
  previous.ToEulerXYZr(&previousPitch, &unused, &previousHeading);
  // A frame of 1/15 s counts as two, so a limit of 10 degrees allows 20 and a distance of 0.5
  // allows 1. Only pitch and heading are tested; the middle Euler angle is ignored.
  const float turnLimit = frames * angleDegrees * kRadiansPerDegree;
  if (std::fabs(AngleDifference(previousPitch, pitch)) > turnLimit) return true;
  if (std::fabs(AngleDifference(previousHeading, heading)) > turnLimit) return true;
  return Distance(camera.GetTranslation(), previous.GetTranslation()) > frames * distance;
}

}  // namespace zyn
