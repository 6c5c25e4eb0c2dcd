/*
 * Follows an owner with an orbit camera that keeps clear of walls. Each Update turns input into
 * yaw and pitch, finds a look-at point near the owner's pivot, sweeps a sphere to adjust that
 * point and the camera distance, and writes the view to the shared state. The orbit angles decide
 * where the camera stands, while yawOffset, pitchOffset and roll change just where it looks.
 * Activate loads the limits and creates the sphere that the sweeps use. Resets, hand-overs and the
 * framing helpers change the blended values, which the next Update picks up.
 */
#include "engine/camera/controllers/SimpleCameraController.h"

#include <cmath>

#include "engine/camera/framing/CameraAutoTurnTargets.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/framing/CameraFraming.h"
#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraInputActions.h"
#include "engine/camera/CameraInputOptions.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/components/FollowCameraServices.h"
#include "engine/camera/HandOver.h"
#include "engine/camera/controllers/SimpleCameraData.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"

namespace zyn {

namespace {

/// FramePoints leaves the camera alone beyond these.
constexpr float kFramingMaxDistance = 800.0f;
constexpr float kFramingMaxOffset = 400.0f;
// Largest gap between the smoothed distance and its target at which Collide still treats the
// distance as settled.
constexpr float kNearlyEqualDistance = 1.0f;

}  // namespace

// The enable flags become factors of 1 or 0, so a disabled input multiplies to a zero step and
// needs no branch where it is used. Null data leaves the current settings alone.
void SimpleCameraInput::Load(const SimpleCameraData* data) {
  if (data == nullptr) return;
  auto enable = [&](SimpleCameraData::Input input) { return data->inputEnables[input] != 0 ? 1.0f : 0.0f; };
  dollyEnable = enable(SimpleCameraData::kDolly);
  lateralEnable = enable(SimpleCameraData::kLateral);
  heightEnable = enable(SimpleCameraData::kHeight);
  pitchEnable = enable(SimpleCameraData::kPitch);
  yawEnable = enable(SimpleCameraData::kYaw);
  fieldOfViewEnable = enable(SimpleCameraData::kFieldOfView);
  yawSign = data->invertYaw != 0 ? -1.0f : 1.0f;
  pitchSign = data->invertPitch != 0 ? -1.0f : 1.0f;
  yawSpeed = data->yawSpeed;
  pitchSpeed = data->pitchSpeed;
  dollySpeed = data->dollySpeed;
  fieldOfViewSpeed = data->fieldOfViewSpeed;
  lateralSpeed = data->lateralSpeed;
  heightSpeed = data->heightSpeed;
}

void SimpleCameraCollision::Load(const SimpleCameraData* data) {
  if (data != nullptr) {
    enabled = data->collision;
    radius = data->collisionRadius;
    for (int i = 0; i < 3; ++i) probeIds[i] = data->probeIds[i];
  }
  // Built after the radius is copied, since the sphere takes its size at construction, and built
  // without data too, from the radius already held.
  sphere = std::make_unique<GeomSphere>(Vector3{}, radius);
}

SimpleCameraController::SimpleCameraController(InstanceHandle ownerHandle) : owner(ownerHandle) {
  distance = SmoothedFloat::At(400.0f);
  // Following mode lets Update steer the distance back out after a collision.
  distance.following = true;
}

// Delegating first gives the distance its default and following mode even when data is null. The
// block is referenced, not copied, so the record must outlive the controller.
SimpleCameraController::SimpleCameraController(InstanceHandle ownerHandle, const CameraDataHeader* data)
    : SimpleCameraController(ownerHandle) {
  if (data != nullptr) data_ = reinterpret_cast<const SimpleCameraData*>(data->KindBlock());
}

bool SimpleCameraController::UsesCameraData(const CameraDataRef& ref) const {
  return data_ != nullptr && ref.data != nullptr && ref.data->kind == kCameraKindSimple &&
         reinterpret_cast<const SimpleCameraData*>(ref.data->KindBlock()) == data_;
}

Instance* SimpleCameraController::Owner() const { return GetInstance(owner); }
Instance* SimpleCameraController::GetTargetInstance() const { return Owner(); }

// Without an owner the heading counts as zero, which keeps the yaw conversions below defined.
float SimpleCameraController::OwnerHeading() const {
  const Instance* instance = Owner();
  return instance != nullptr ? GetInstanceAngles(*instance).yaw : 0.0f;
}

Vector3 SimpleCameraController::GetOffset(Vector3* out) const { return *out = cam::Xyz(offset.target); }

void SimpleCameraController::SetOffset(const Vector3* value, float time, int32_t curve) {
  if (value != nullptr) offset.SetTarget({value->x, value->y, value->z, 0.0f}, time, curve);
}

// Adds the view's yaw offset and measures the sum from the owner's heading. It uses targets, so it
// tells where a running blend will end.
float SimpleCameraController::GetWorldYaw() const {
  return WrapAnglePi(yawOffset.target + yaw.target - OwnerHeading());
}

// Inverse of GetWorldYaw for an unchanged heading and offset. With heading 1.0, offset 0.2 and
// value 0.5, d is -0.5 and yaw becomes 1.0 + 0.5 - 0.2 = 1.3; reading back gives 0.2 + 1.3 - 1.0 =
// 0.5.
void SimpleCameraController::SetWorldYaw(float value, float time, int32_t curve) {
  const float d = WrapAnglePi(kTwoPi - value);
  yaw.SetTarget(WrapAnglePi(OwnerHeading() - d - yawOffset.target), time, curve);
}

bool SimpleCameraController::Activate() {
  if (data_ != nullptr) {
    pivotId = data_->pivotId;
    pitchMaximum = data_->pitchMaximum * cam::kDegreesToRadians;
    pitchMinimum = data_->pitchMinimum * cam::kDegreesToRadians;
    distanceMaximum = data_->distanceMaximum;
    fieldOfViewMaximum = data_->fieldOfViewMaximum * cam::kDegreesToRadians;
    fieldOfViewMinimum = data_->fieldOfViewMinimum * cam::kDegreesToRadians;
    lateralMaximum = data_->lateralMaximum;
    lateralMinimum = data_->lateralMinimum;
    heightMaximum = data_->heightMaximum;
    heightMinimum = data_->heightMinimum;
    pitch.SetBoth(data_->pitch * cam::kDegreesToRadians);
    pitchOffset.SetBoth(data_->pitchOffset * cam::kDegreesToRadians);
    yawOffset.SetBoth(data_->yawOffset * cam::kDegreesToRadians);
    // Has to follow the yawOffset line, because SetWorldYaw subtracts that offset's target.
    SetWorldYaw(data_->yaw * cam::kDegreesToRadians, 0.0f, kBlendLinear);
    roll.SetBoth(data_->roll * cam::kDegreesToRadians);
    fieldOfView.SetTarget(data_->fieldOfView * cam::kDegreesToRadians, 0.0f, kBlendLinear);
    autoTurn = data_->autoTurn != 0;
    autoTurnDistance = data_->autoTurnDistance;
    autoTurnSpeed = data_->autoTurnSpeed * cam::kDegreesToRadians;
    distance = SmoothedFloat::At(data_->distance);
    distance.following = true;
    offset.SetBoth({data_->offset[0], data_->offset[1], data_->offset[2], 0.0f});
    collision.desiredDistance = data_->distance;
  }
  // Outside the data check so that the collision sphere exists even for a controller made without
  // data.
  collision.Load(data_);
  controls.Load(data_);
  return true;
}

// Start point for the collision sweeps: the physics body's position if the owner has a proxy, else
// the instance position, or the origin without an owner.
Vector3 SimpleCameraController::ReferencePoint() const {
  Instance* instance = Owner();
  if (instance == nullptr) return {};
  const ProxyComponent* proxy = FindProxyComponent(instance);
  return proxy != nullptr ? proxy->GetBodyPosition() : instance->position;
}

// Without a sphere this reports no hit and leaves out untouched. Callers often pass one vector as
// both end point and output, so it already holds the unblocked end.
bool SimpleCameraController::Sweep(Vector3* out, const Vector3& from, const Vector3& to) const {
  if (collision.sphere == nullptr) return false;
  return SweepSphere(out, from, to, collision.radius, collision.sphere.get(), Owner(), kCameraCollisionMask);
}

bool SimpleCameraController::FindAutoTurnDirection(const Vector3& pivot, Vector3* direction) const {
  const Instance* instance = Owner();
  Vector3 target;
  if (instance == nullptr || !CameraAutoTurnTargetsSlot().Get().FindTarget(*instance, &target)) return false;
  // Points from the target to the pivot in the ground plane. The camera stands along this
  // direction from the look-at point, so it ends up behind the owner with the target ahead. A
  // target straight above or below the pivot gives no direction and is refused.
  Vector3 d = {pivot.x - target.x, pivot.y - target.y, 0.0f, 0.0f};
  if (d.Length() > autoTurnDistance || !d.HasLengthXY()) return false;
  d.NormalizeXYOrZero();
  *direction = d;
  return true;
}

void SimpleCameraController::ControlYaw(float dt) {
  if (noYawInput) return;
  // The mouse value is added after the product, so sign, enable flag, speed and dt do not act on
  // it; the inversion below flips both sources.
  float i = CameraAction(input, kActionLookYaw) * controls.yawSign * controls.yawEnable * controls.yawSpeed * dt +
            CameraInputServicesSlot().Get().AxisValue(kInputAxisMouseX);
  if (IsYawInverted()) i = -i;
  if (std::fabs(i) > 0.0f) {
    // Replacing the whole blend cancels a running automatic turn, and the early return lets manual
    // input win over a new one. A step of 0.1 turns by 0.1 * pi, about 0.314 radians.
    yaw = BlendedAngle::At(WrapAnglePi(yaw.target - i * kPi));
    return;
  }
  Vector3 direction;
  if (!autoTurn || !FindAutoTurnDirection(GetInstanceAttachPoint(Owner(), pivotId), &direction)) return;
  // The turn that carries +Y onto the direction.
  const float wanted = WrapAnglePi(std::atan2(-direction.x, direction.y));
  // The duration follows from the angle: a quarter turn at 45 degrees per second takes two
  // seconds. The minimum keeps small corrections from snapping.
  const float time = std::fmax(std::fabs(wanted - yaw.GetValue()) / autoTurnSpeed, kMinimumAutoTurnTime);
  yaw.SetTarget(wanted, time, kBlendCubic);
}

float SimpleCameraController::ControlPitch(float dt) {
  if (!noPitchInput) {
    float i = CameraAction(input, kActionLookPitch) * controls.pitchSign * controls.pitchEnable * controls.pitchSpeed *
                  dt +
              CameraInputServicesSlot().Get().AxisValue(kInputAxisMouseY);
    if (IsPitchInverted()) i = -i;
    // This flips the sign again, so if both inversions are on they cancel out.
    if (owner.IsSet() && VariableRef(owner, "explorationcamera_pitchinvert").GetBool()) i = -i;
    if (std::fabs(i) > 0.0f) {
      pitch.SetBoth(cam::Clamp(pitch.GetValue() + i * kHalfPi, pitchMinimum, pitchMaximum));
      return pitch.GetValue();
    }
  }
  // Without input the limits apply to the returned angle alone; the stored pitch and its blend are
  // left as they are.
  return cam::Clamp(pitch.GetValue(), pitchMinimum, pitchMaximum);
}

Vector3 SimpleCameraController::ComputeLookAt(const Quaternion& orbit, float dt, bool smooth) {
  const Vector3 pivot = GetInstanceAttachPoint(Owner(), pivotId);
  const Vector3 f = cam::AxisOf(orbit, 0.0f, 1.0f, 0.0f), r = cam::AxisOf(orbit, 1.0f, 0.0f, 0.0f);
  Vector4 o = offset.GetValue();
  // A dt of zero makes both steps zero, which lets LookAtPoint call this without moving the
  // offset.
  const float a = controls.lateralEnable * CameraAction(input, kActionLateral) * controls.lateralSpeed * dt;
  const float b = controls.heightEnable * CameraAction(input, kActionHeight) * controls.heightSpeed * dt;
  const bool lateral = std::fabs(a) > kInputThreshold, height = std::fabs(b) > kInputThreshold;
  if (lateral) o.x = cam::Clamp(o.x + a, lateralMinimum, lateralMaximum);
  if (height) o.z = cam::Clamp(o.z + b, heightMinimum, heightMaximum);
  // Stored just when input moved it, so an offset from the data is not forced into the limits
  // until the user changes that axis.
  if (lateral || height) offset.SetBoth(o);
  // Sideways and depth offsets follow the orbit axes, but height is added along world up and so
  // does not tilt with pitch.
  Vector3 l = cam::Add(cam::Sub(cam::Sub(pivot, cam::Scale(f, o.y)), cam::Scale(r, o.x)), cam::Up(o.z));
  if (!smooth) return l;
  // Seeds current and target with the same height, so the first frame does not glide in from an
  // old value. Afterwards only the height is smoothed; x and y follow the pivot at once.
  if (firstFrame) lookAtHeight = {l.z, l.z, 0.0f, 0.0f, 1.0f};
  lookAtHeight.target = l.z;
  lookAtHeight.rateLimit = 0.0f;
  lookAtHeight.divisor = kRecoveryDivisor;
  lookAtHeight.Step(dt);
  l.z = lookAtHeight.current;
  return l;
}

bool SimpleCameraController::Clearance(Vector3* lookAt) {
  const Vector3 s = ReferencePoint();
  Vector3 hit;
  if (!Sweep(&hit, s, *lookAt)) return false;
  // The direct path is blocked, so try going up first and then across. From (0, 0, 100) to (50, 0,
  // 180), a ceiling stopping the rise at 150 makes the second leg run at height 150 towards (50,
  // 0, 150).
  Vector3 m = {s.x, s.y, lookAt->z, 0.0f};
  const bool upHit = Sweep(&m, s, m);
  Vector3 across = cam::Add(m, {lookAt->x - s.x, lookAt->y - s.y, 0.0f, 0.0f});
  const bool acrossHit = Sweep(&across, m, across);
  *lookAt = across;
  return upHit || acrossHit;
}

// Keeps the distance between 0 and distanceMaximum, so the camera cannot pass through the look-at
// point. With a maximum of 500, a distance of 480 and a step of 30 give 500. Update calls this
// twice with the same dt, so the tested and the final position include the same dolly step.
Vector3 SimpleCameraController::Place(const Vector3& lookAt, const Vector3& forward, float d, float dt) const {
  const float k = dt * controls.dollySpeed * controls.dollyEnable *
                  (CameraAction(input, kActionDollyOut) - CameraAction(input, kActionDollyIn));
  // The dolly input moves only this frame's camera; the distance keeps its value.
  d = std::fabs(k) > kInputThreshold ? std::fmin(distanceMaximum, d + k) : std::fmin(distanceMaximum, d);
  return cam::Add(lookAt, cam::Scale(forward, std::fmax(d, 0.0f)));
}

// Decides whether a wall should pull the camera in, and if so moves candidate to where the sweep
// from the look-at point stops. Three probes around the owner first test whether the camera can
// still be seen.
bool SimpleCameraController::Collide(const Vector3& lookAt, Vector3* candidate) {
  const Vector3 s = ReferencePoint();
  Instance* instance = Owner();
  Vector3 probes[3];
  for (int p = 1; p < 3; ++p) {  // probes 2 and 1 at their attach points, swept from s
    probes[p] = GetInstanceAttachPoint(instance, collision.probeIds[p]);
    // Sweeping from the reference point stops a probe in front of a wall, so it does not look at
    // the camera from the far side.
    Sweep(&probes[p], s, probes[p]);
  }
  const int32_t probe3 = collision.probeIds[0];
  if (instance != nullptr && FindProxyComponent(instance) != nullptr) {
    probes[0] = cam::Add(GetInstanceAttachPoint(instance, probe3), cam::Up(kProbeRaise * collision.radius));
    Sweep(&probes[0], s, probes[0]);
  } else if (probe3 != 0) {
    probes[0] = GetInstanceAttachPoint(instance, probe3);
    Sweep(&probes[0], s, probes[0]);
  } else {
    probes[0] = s;
  }
  // Counts the probes whose path to the camera is blocked; where each one stops does not matter.
  int hits = 0;
  for (const Vector3& probe : probes) {
    Vector3 ignored;
    if (Sweep(&ignored, probe, *candidate)) ++hits;
  }
  // With a probe that sees the camera and the distance settled, walls between look-at point
  // and camera do not pull it in.
  if (hits != 3 && std::fabs(distance.Value() - distance.Target()) <= kNearlyEqualDistance) return false;
  // Reached when all three probes are blocked or the distance is still changing. With two hits and
  // a settled distance of 400, the function has already returned and the camera stays.
  return Sweep(candidate, lookAt, *candidate);
}

float SimpleCameraController::FieldOfViewStep(float dt) {
  const float i = (CameraAction(input, kActionZoomOut) - CameraAction(input, kActionZoomIn)) *
                  controls.fieldOfViewEnable * controls.fieldOfViewSpeed * dt;
  if (std::fabs(i) > kInputThreshold) {
    // A step of 0.4 changes the angle by 0.4 * pi / 8, about 0.157 radians, before the limits
    // apply.
    fieldOfView.SetBoth(cam::Clamp(fieldOfView.GetValue() + i * kPi / 8.0f, fieldOfViewMinimum, fieldOfViewMaximum));
    return fieldOfView.GetValue();
  }
  return cam::Clamp(fieldOfView.GetValue(), fieldOfViewMinimum, fieldOfViewMaximum);
}

void SimpleCameraController::Update(float dt, CameraShakePlayer* shakes) {
  // Blends advance before input is read, so input works on this frame's values.
  distance.Step(dt);
  offset.Advance(dt);
  fieldOfView.Advance(dt);
  pitch.Advance(dt);
  roll.Advance(dt);
  yawOffset.Advance(dt);
  pitchOffset.Advance(dt);
  yaw.Advance(dt);

  ControlYaw(dt);
  const float orbitPitch = ControlPitch(dt);
  // Built without roll or view offsets, so those cannot shift the camera's position.
  const Quaternion orbit = cam::Mul(cam::AboutZ(yaw.GetValue()), cam::AboutX(orbitPitch));
  const float viewYaw = yaw.GetValue() + kPi + yawOffset.GetValue();
  // The view looks back along the orbit, so its pitch is negated and the limits swap places. With
  // limits -0.5 to 1.2, pitch 1.0 and offset 0.4 give -1.4, which is held at -1.2.
  const float viewPitch = cam::Clamp(-(pitch.GetValue() + pitchOffset.GetValue()), -pitchMaximum, -pitchMinimum);
  Quaternion view = cam::Mul(cam::AboutZ(viewYaw), cam::AboutX(viewPitch));
  state->heading = WrapAnglePi(viewYaw);

  Vector3 lookAt = ComputeLookAt(orbit, dt, true);
  if (collision.enabled != 0) Clearance(&lookAt);
  const Vector3 forward = cam::AxisOf(orbit, 0.0f, 1.0f, 0.0f);
  // Tests at least the desired distance even while the camera is pulled in. At 150 with 400
  // desired it probes 400, which shows when there is room to move back out.
  Vector3 candidate = Place(lookAt, forward, std::fmax(distance.Value(), collision.desiredDistance), dt);
  const bool hit = collision.enabled != 0 && Collide(lookAt, &candidate);
  const float reach = cam::Sub(candidate, lookAt).Length();
  if (hit && distance.Value() > reach) {
    // Stepped again at once so that the position computed below already reacts to the wall in this
    // frame.
    distance.FollowTo(reach, 0.0f, kCollisionDivisor);
    distance.Step(dt);
  } else if (distance.following) {
    // Moves back out towards the tested length at the recovery rate. A distance that is not
    // following keeps its own course unless a wall is hit.
    distance.FollowTo(reach, kRecoveryRate, kRecoveryDivisor);
  }
  // Uses the smoothed distance on the same ray, so the camera eases along its line to the look-at
  // point instead of jumping to candidate.
  const Vector3 position = Place(lookAt, forward, distance.Value(), dt);
  view = cam::Mul(view, cam::AboutY(roll.GetValue()));

  state->position = position;
  state->orientation = view;
  state->fieldOfView = FieldOfViewStep(dt);
  state->focusDistance = cam::Sub(position, lookAt).Length();
  state->Finalize(allowShake ? shakes : nullptr);
  UpdateOverrides(dt, state);
  firstFrame = false;
}

void SimpleCameraController::AdoptState(const HandOverOptions* options, HandOverResult*) {
  if (options == nullptr) return;
  // Takes this controller's own roll out first, so that it does not leak into the yaw and pitch
  // read below.
  const Quaternion unrolled =
      roll.GetValue() != 0.0f ? cam::Mul(state->orientation, cam::AboutY(-roll.GetValue())) : state->orientation;
  Euler e;
  e.FromQuaternion(unrolled);
  switch (options->yawMode) {
    // Solves Update's view yaw for the orbit yaw, so the direction carries over. An outgoing yaw
    // of 3.0 with no offset gives about -0.142, and adding pi restores 3.0. The pitch case below
    // inverts its formula likewise.
    case HandOverOptions::kKeepOutgoing: yaw = BlendedAngle::At(WrapAnglePi(e.z - kPi - yawOffset.GetValue())); break;
    case HandOverOptions::kDataDefault:
      if (data_ != nullptr) SetWorldYaw(data_->yaw * cam::kDegreesToRadians, 0.0f, kBlendLinear);
      break;
    case HandOverOptions::kRelative: yaw = BlendedAngle::At(options->yaw); break;
    case HandOverOptions::kWorld: SetWorldYaw(options->yaw, 0.0f, kBlendLinear); break;
    default: break;
  }
  switch (options->pitchMode) {
    case HandOverOptions::kKeepOutgoing: pitch.SetBoth(-(pitchOffset.GetValue() + e.x)); break;
    case HandOverOptions::kDataDefault:
      if (data_ != nullptr) pitch.SetBoth(data_->pitch * cam::kDegreesToRadians);
      break;
    case HandOverOptions::kRelative:
    case HandOverOptions::kWorld: pitch.SetBoth(options->pitch); break;
    default: break;
  }
  if ((options->flags & HandOverOptions::kReseedOverrides) != 0) ResetOverridesFromState();
}

// Unlike Activate, this blends over the given time and does not reload limits, input settings or
// collision settings. Keeping yaw or pitch also keeps the matching view offset.
void SimpleCameraController::ResetToCameraData(float time, int32_t curve, bool keepYaw, bool keepPitch,
                                               bool keepOverrides) {
  // Made by kind alone there is no data to return to: the values stay as they are.
  if (data_ == nullptr) return;
  if (!keepYaw) {
    SetWorldYaw(data_->yaw * cam::kDegreesToRadians, time, curve);
    yawOffset.SetTarget(data_->yawOffset * cam::kDegreesToRadians, time, curve);
  }
  if (!keepPitch) {
    pitch.SetTarget(data_->pitch * cam::kDegreesToRadians, time, curve);
    pitchOffset.SetTarget(data_->pitchOffset * cam::kDegreesToRadians, time, curve);
  }
  if (!keepOverrides) ClearOverrides();
  roll.SetTarget(data_->roll * cam::kDegreesToRadians, time, curve);
  fieldOfView.SetTarget(data_->fieldOfView * cam::kDegreesToRadians, time, curve);
  distance.BlendTo(data_->distance, time, curve);
  // Changes at once while the distance blends, so collision tests already reach for the new
  // length.
  collision.desiredDistance = data_->distance;
  offset.SetTarget({data_->offset[0], data_->offset[1], data_->offset[2], 0.0f}, time, curve);
}

// Keeps distance times tan(field of view) constant, so the subject stays the same size. From 400
// at 0.5 radians to 0.4 radians, the distance becomes about 517. The old target must be read
// before it is replaced, and tan(value) must not be zero.
void SimpleCameraController::SetFieldOfViewKeepFraming(float value, float time, int32_t curve) {
  const float framed = distance.Target() * std::tan(fieldOfView.target) / std::tan(value);
  distance.BlendTo(framed, time, curve);
  fieldOfView.SetTarget(value, time, curve);
}

// Solves the same relation for the angle: going from 400 to 800 at 0.5 radians gives about 0.267.
// The new distance must not be zero.
void SimpleCameraController::SetDistanceKeepFraming(float value, float time, int32_t curve) {
  const float framed = std::atan(distance.Target() * std::tan(fieldOfView.target) / value);
  distance.BlendTo(value, time, curve);
  fieldOfView.SetTarget(framed, time, curve);
}

void SimpleCameraController::LookAtPoint(const Vector3* point, float time, int32_t curve) {
  if (point == nullptr) return;
  // Zero dt and no smoothing keep this query from applying input or disturbing the smoothed
  // height.
  const Vector3 lookAt = ComputeLookAt(state->orientation, 0.0f, false);
  // Widens the half angle by the aspect ratio to get the horizontal one that a yaw turn needs.
  const float half = std::atan(std::tan(fieldOfView.target) * state->aspectRatio);
  const float turn = ComputeFramingYaw(half, state->position, *point, lookAt);
  SetYaw(yaw.target + turn, time, curve);
}

Vector3 SimpleCameraController::FramePoints(const Vector3* a, const Vector3* b, float time, int32_t curve) {
  if (a == nullptr || b == nullptr) return {};
  // A third of the horizontal half angle leaves a wide margin around the points.
  const float half = std::atan(std::tan(fieldOfView.target) * state->aspectRatio) / 3.0f;
  const FramingDistance framing = ComputeFramingDistance(half, state->position, *b, *a);
  // A refused framing changes nothing and returns a zero vector, as null points do.
  if (framing.distance > kFramingMaxDistance || framing.offset.LengthXY() > kFramingMaxOffset) return {};
  SetDistance(framing.distance, time, curve);
  // Keeps the height being blended towards; framing changes just x and y.
  const Vector3 o = {framing.offset.x, framing.offset.y, offset.target.z, 0.0f};
  SetOffset(&o, time, curve);
  return o;
}

int32_t SimpleCameraController::GetHeadingDegrees() const {
  Euler e;
  e.FromQuaternion(state->orientation);
  const auto n = static_cast<int32_t>(-e.z * cam::kRadiansToDegrees);
  // Maps the angle to 1 through 360, with straight ahead reported as 360: n = 0 gives 360, n = 90
  // gives 90 and n = -90 gives 270. The cast above drops fractions of a degree.
  return 360 - ((360 - n) % 360);
}

}  // namespace zyn
