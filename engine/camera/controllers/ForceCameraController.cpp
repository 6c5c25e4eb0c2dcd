/*
 * Orbits a pivot near the owner and lets a damped spring carry the camera after the wanted place.
 * Each update advances the blends, applies the stick to yaw and pitch, derives pivot and wanted
 * place from that rotation, shortens the arm at obstacles and then steps the spring. The view is
 * built last, from the sprung position back to the pivot, so it stays on the pivot while the
 * camera lags. Spring position, velocity and last hit carry over between updates.
 */
#include "engine/camera/controllers/ForceCameraController.h"

#include <cmath>

#include "engine/camera/CameraInputActions.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

/// Per-frame amounts at or below these do nothing.
constexpr float kForceInputThreshold = 0.1f;
// Compared with the accumulated yaw and pitch in radians, not with one frame's step: 0.01 is about
// 0.57 degrees.
constexpr float kForceAngleThreshold = 0.01f;

}  // namespace

ForceCameraController::ForceCameraController(InstanceHandle ownerHandle) : owner(ownerHandle) {}

void ForceCameraController::SetOffset(const Vector3* value, float time, int32_t curve) {
  if (value != nullptr) pivotOffset.SetTarget({value->x, value->y, value->z, 0.0f}, time, curve);
}

Vector3 ForceCameraController::Pivot(const Quaternion& s, float dt, Vector3* forward) {
  const Instance* instance = GetInstance(owner);
  const Vector3 base = instance != nullptr ? instance->position : Vector3{};
  Vector4 offset = pivotOffset.GetValue();
  // With the default rate of 10, a full stick for 1/60 s gives about 0.167, which passes the
  // threshold of 0.1.
  const float h = CameraAction(input, kActionLateral) * lateralFactor * lateralRate * dt;
  const float v = CameraAction(input, kActionHeight) * heightFactor * heightRate * dt;
  const bool lateral = std::fabs(h) > kForceInputThreshold, height = std::fabs(v) > kForceInputThreshold;
  if (lateral) offset.x += h;
  if (height) offset.z += v;
  if (lateral || height) pivotOffset.SetBoth(offset);
  *forward = cam::AxisOf(s, 0.0f, 1.0f, 0.0f);
  const Vector3 right = cam::AxisOf(s, 1.0f, 0.0f, 0.0f), up = cam::AxisOf(s, 0.0f, 0.0f, 1.0f);
  return cam::Add(cam::Sub(cam::Sub(base, cam::Scale(right, offset.x)), cam::Scale(*forward, offset.y)),
                  cam::Scale(up, offset.z));
}

// The camera sits along the orbit's forward axis from the pivot, so the view looks against that
// axis.
Vector3 ForceCameraController::Wanted(const Vector3& pivot, const Vector3& forward, float dt) {
  const float d = dt * dollyRate * dollyFactor *
                  (CameraAction(input, kActionDollyOut) - CameraAction(input, kActionDollyIn));
  if (std::fabs(d) > kForceInputThreshold) distance.SetBoth(distance.GetValue() + d);
  return cam::Add(pivot, cam::Scale(forward, distance.GetValue()));
}

bool ForceCameraController::Activate() {
  Vector3 forward;
  // A dt of zero cancels the stick terms, so seating the spring changes neither offset nor
  // distance.
  const Vector3 pivot = Pivot({0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, &forward);
  springPosition = Wanted(pivot, forward, 0.0f);
  return true;
}

void ForceCameraController::Update(float dt, CameraShakePlayer*) {
  distance.Advance(dt);
  pivotOffset.Advance(dt);
  fieldOfView.Advance(dt);
  pitch.Advance(dt);
  yaw.Advance(dt);
  roll.Advance(dt);

  float f = fieldOfView.GetValue();
  const float zoom = (CameraAction(input, kActionZoomOut) - CameraAction(input, kActionZoomIn)) * fieldOfViewFactor *
                     fieldOfViewRate * dt;
  if (std::fabs(zoom) > kForceInputThreshold) {
    f += zoom * kPi / 8.0f;
    fieldOfView.SetBoth(f);
  }

  const float a = yawInputOff != 0 ? 0.0f : yawFactor * yawSign * CameraAction(input, kActionLookYaw);
  yawTurns -= yawSpeed * a * dt;
  // Yaw counts half turns, so 1 and -1 are the same direction: 1.1 becomes -0.9, that is 198
  // degrees becomes -162.
  if (yawTurns > 1.0f) yawTurns -= 2.0f;
  if (yawTurns < -1.0f) yawTurns += 2.0f;
  const float y = yawTurns * kPi;
  // Past the threshold the stick's angle replaces the yaw blend; near zero the blend supplies the
  // yaw instead. Pitch follows the same rule.
  if (std::fabs(y) > kForceAngleThreshold) yaw = BlendedAngle::At(y);
  const Quaternion qy = cam::AboutZ(std::fabs(y) > kForceAngleThreshold ? y : yaw.GetValue());
  Euler yawAngles;
  yawAngles.FromQuaternion(qy);
  // Half a turn is added because the view faces opposite to the orbit's forward axis.
  state->heading = yawAngles.z + kPi;

  const float b = pitchInputOff != 0 ? 0.0f : pitchFactor * pitchSign * CameraAction(input, kActionLookPitch);
  // The limit of 0.8 quarter turns is 72 degrees, which keeps the wanted place away from straight
  // above or below the pivot.
  pitchTurns = cam::Clamp(pitchTurns + pitchSpeed * b * dt, -kPitchLimit, kPitchLimit);
  const float p = pitchTurns * kHalfPi;
  if (std::fabs(p) > kForceAngleThreshold) pitch.SetBoth(p);
  const Quaternion qp = cam::AboutX(std::fabs(p) > kForceAngleThreshold ? p : pitch.GetValue());
  const Quaternion s = cam::Mul(cam::Mul(qy, qp), cam::AboutY(roll.GetValue()));

  Vector3 forward;
  const Vector3 pivot = Pivot(s, dt, &forward);
  Vector3 wanted = Wanted(pivot, forward, dt);

  if (collisionOn != 0) {
    RayHit hit;
    if (GetCollisionWorld().RayCast(kRayFlags, pivot, wanted, &hit, GetInstance(owner), nullptr)) {
      // Hits along a wall stay at the last one until they move beyond the tolerance.
      const Vector3 point = cam::Add(pivot, cam::Scale(cam::Sub(wanted, pivot), hit.fraction));
      if (cam::Sub(point, lastHit).Length() > kHitTolerance) lastHit = point;
      wanted = lastHit;
    }
  }

  // Starts the spring at rest on the wanted place; otherwise the first frames would show the
  // camera flying in.
  if (firstFrame != 0) springPosition = wanted;
  Vector3 acceleration = cam::Scale(cam::Sub(wanted, springPosition), kStiffness);
  const float length = acceleration.Length();
  // With a stiffness of 5 the limit takes hold beyond 4000 units of distance; scaling the whole
  // vector keeps its direction.
  if (length > kAccelerationLimit) acceleration = cam::Scale(acceleration, kAccelerationLimit / length);
  springAcceleration = acceleration;
  // Position moves by the old velocity, so a new pull shows one update later: 100 units away at dt
  // 0.02 gives acceleration 500 and velocity 10, then a step of 0.2.
  springPosition = cam::Add(springPosition, cam::Scale(springVelocity, dt));
  springVelocity = cam::Add(cam::Scale(springVelocity, kVelocityRetention), cam::Scale(acceleration, dt));
  const Vector3 x = springPosition;

  Quaternion orientation = s;
  Vector3 look = cam::Sub(pivot, x);
  // With the camera on the pivot there is no look direction, and the orbit rotation stays in use.
  // Otherwise the axes are rebuilt from world up, so roll does not tilt the view.
  if (look.IsNormalizable()) {
    look.NormalizeOrZero();
    Vector3 right = Cross(look, {0.0f, 0.0f, 1.0f, 0.0f});
    right.NormalizeOrZero();
    Vector3 up = Cross(right, look);
    up.NormalizeOrZero();
    Matrix rows;
    rows.SetAxes(right, look, up);
    orientation.FromMatrix(rows);
  }
  state->position = x;
  state->orientation = orientation;
  state->fieldOfView = f;
  // Measured from the sprung position, so the focus stays on the pivot while the camera lags.
  state->focusDistance = cam::Sub(pivot, x).Length();
  // The transform in the view convention and its rigid inverse.
  state->Finalize(nullptr);
  UpdateOverrides(dt, state);
  firstFrame = 0;
}

}  // namespace zyn
