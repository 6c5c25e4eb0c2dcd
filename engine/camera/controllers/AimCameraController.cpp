/*
 * Steers an orbiting camera around its owner's attach point and writes the result into the shared
 * camera state. Tuning profiles give speeds and limits, while three framing sets, mixed by pitch,
 * give distance, offsets, roll and field of view. Activate loads the data and makes the sphere
 * used for collision sweeps, so it has to run before Update. Each Update reads the player,
 * advances the blends, applies lock and input, mixes the framing, places the camera against
 * collision and finalizes the state. AdoptState instead starts the angles from the state an
 * outgoing camera left behind.
 */
#include "engine/camera/controllers/AimCameraController.h"

#include <cmath>

#include "engine/camera/controllers/AimCameraData.h"
#include "engine/camera/CameraAngles.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraPassThrough.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/HandOver.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Curves.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

using cam::kDegreesToRadians;
constexpr float kAimPitchMax = 160.0f * 0.017453292f;
constexpr float kAimPitchMin = 20.0f * 0.017453292f;
// Radians, equal to 55 degrees.
constexpr float kAimFieldOfView = 0.9599311f;
constexpr float kAimDefaultDistance = 400.0f;
constexpr float kAimPivotHeightDivisor = 3.0f;
constexpr float kAimRaisedAttachRadii = 1.2f;
constexpr float kMovedDistance = 1.0f;
// Compared with a frame's whole step (input times switch times rate times dt), not with the raw
// stick value.
constexpr float kAimInputThreshold = 0.1f;
constexpr float kAimYawLimitEpsilon = 0.001f;
constexpr float kEighthTurn = 0.125f;
constexpr int32_t kFramingCurveBytes = 8;
constexpr int32_t kSecondaryCurveBytes = 16;
// Instance flag 0x400: a player character (its eye offset raises an attach point of 0).
constexpr uint16_t kPlayerCharacterFlag = 0x400;
// The dolly actions: in, out, zoom in, zoom out, lateral, height.
constexpr int32_t kDollyIn = 35, kDollyOut = 36, kZoomIn = 37, kZoomOut = 38, kLateral = 39, kHeight = 40;

Vector3 Rotate(const Quaternion& q, float x, float y, float z) { return QuaternionRotate(q, {x, y, z, 0.0f}); }
// The weight j belongs to b: distances 300 and 500 with j 0.25 give 350.
float Mix(const BlendedFloat& a, const BlendedFloat& b, float j) { return a.GetValue() * (1.0f - j) + b.GetValue() * j; }

}  // namespace

// The owner is kept as index and id and looked up again on each use, so code that calls Owner has
// to expect null.
AimCameraController::AimCameraController(uint32_t ownerIndex, uint32_t ownerId)
    : ownerIndex_(ownerIndex), ownerId_(ownerId) {
  SetDefaults();
  lastYaw_ = yaw_.GetValue();
}

AimCameraController::AimCameraController(uint32_t ownerIndex, uint32_t ownerId, const CameraDataHeader* data)
    : ownerIndex_(ownerIndex), ownerId_(ownerId) {
  SetDefaults();
  data_ = data != nullptr ? AsAimData(data) : nullptr;
  if (data_ != nullptr) {
    // Set before SelectProfile, which leaves current_ as it is for a profile mode it does not list
    // and then dereferences it.
    current_ = &AimProfile(*data_, data_->profileIndex);
    // Has to follow SetDefaults, which would otherwise overwrite the spring frequencies and
    // dampings chosen here.
    SelectProfile();
  }
  // Update adds the difference between yaw_ and lastYaw_ to yawChange_, so both start equal to
  // keep the starting angle from counting as a turn.
  lastYaw_ = yaw_.GetValue();
}

AimCameraController::~AimCameraController() = default;

void AimCameraController::SetDefaults() {
  pitchMax_ = kAimPitchMax;
  pitchMin_ = kAimPitchMin;
  fieldOfViewMax_ = 90.0f * kDegreesToRadians;
  fieldOfViewMin_ = 1.0f * kDegreesToRadians;
  for (CameraFramingSet* set : {&setH_, &setM_, &setL_}) {
    set->pitchKey = set->distance = set->lookPitchOffset = set->lookYawOffset = set->roll = BlendedFloat::At(0.0f);
    set->offset = BlendedVector::At({});
    set->fieldOfView = BlendedFloat::At(kAimFieldOfView);
    set->Init();
  }
  distance_ = SmoothedFloat::At(kAimDefaultDistance);
  distance_.FollowTo(kAimDefaultDistance, 0.0f, 1.0f);
  yaw_ = BlendedAngle::At(kHalfPi);
  basePitch_ = roll_ = lookYaw_ = lookPitch_ = zoom_ = BlendedFloat::At(0.0f);
  fieldOfView_ = BlendedFloat::At(kAimFieldOfView);
  yawOutput_ = pitchOutput_ = stickX_ = stickY_ = {0.0f, 0.0f, 0.0f, 30.0f, 8.0f};
  assistPitch_ = {0.0f, 0.0f, 0.0f, 30.0f, 10.0f};
}

Instance* AimCameraController::Owner() const { return GetInstance(InstanceHandle{ownerIndex_, ownerId_}); }
Instance* AimCameraController::GetTargetInstance() const { return Owner(); }

bool AimCameraController::UsesCameraData(const CameraDataRef& ref) const {
  // The kind is tested before the header is read as aim data. The match is by address: two data
  // blocks with equal contents are still different.
  return data_ != nullptr && ref.data != nullptr && ref.data->kind == kCameraKindAim && AsAimData(ref.data) == data_;
}

// Angles arrive in degrees and are kept in radians; distances are copied unchanged. Loading also
// restores the relative flag, so limits given relative to the owner are offset by its heading
// again at the next ApplyYawLimits.
void AimCameraController::LoadLimits(const AimTuningProfile& p) {
  pitchMax_ = p.pitchMax * kDegreesToRadians;
  pitchMin_ = p.pitchMin * kDegreesToRadians;
  yawMax_ = p.yawLimitMax * kDegreesToRadians;
  yawMin_ = p.yawLimitMin * kDegreesToRadians;
  yawRelative_ = p.yawLimitsRelative;
  yawLimited_ = p.yawLimited;
  fieldOfViewMax_ = p.fieldOfViewMax * kDegreesToRadians;
  fieldOfViewMin_ = p.fieldOfViewMin * kDegreesToRadians;
  distanceMax_ = p.distanceMax;
  distanceMin_ = p.distanceMin;
}

// Needs data_ to be set; both callers check it first.
void AimCameraController::LoadFramingSets() {
  setH_.Load(data_->setH);
  setM_.Load(data_->setM);
  setL_.Load(data_->setL);
}

// Loads everything the data describes, then makes the sweep sphere. Limits go in before Framing,
// because Framing clamps field of view, distance and offset to them. Without data the defaults
// stay in place and activation still succeeds.
bool AimCameraController::Activate() {
  if (data_ != nullptr) {
    attachPoint_ = data_->attachPoint;
    SetWorldYaw(data_->worldYaw * kDegreesToRadians, 0.0f, 0);
    basePitch_ = BlendedFloat::At(data_->basePitch * kDegreesToRadians);
    LoadFramingSets();
    current_ = &AimProfile(*data_, data_->profileIndex);
    LoadLimits(*current_);
    // LoadLimits does not cover the offset limits, so they are copied separately.
    offsetXMax_ = current_->offsetXMax;
    offsetXMin_ = current_->offsetXMin;
    offsetZMax_ = current_->offsetZMax;
    offsetZMin_ = current_->offsetZMin;
    SelectProfile();
    Framing(0.0f, 0);
    const AimTuningBlock* tuning = data_->tuning.Get();
    if (tuning != nullptr) {
      const AimProbeConfig& c = tuning->probe;
      collisionEnabled_ = c.enabled;
      probeRadius_ = c.radius;
      attach3_ = c.thirdAttach;
      attach2_ = c.secondAttach;
      attach1_ = c.firstAttach;
      pullStep_ = c.pullInStep;
      pullDivisor_ = c.pullInDivisor;
      recoveryStep_ = c.recoveryStep;
      recoveryDivisor_ = c.recoveryDivisor;
      swing_ = c.swing;
      for (int32_t i = 0; i < 3; ++i) swingFactors_[i] = c.swingFactors[i];
    }
    // Switches become factors of 0 or 1 that multiply the input, so a switched-off input yields a
    // step of zero without further tests.
    const uint8_t* s = data_->switches;
    yawControl_ = s[4] != 0 ? 1.0f : 0.0f;
    pitchControl_ = s[3] != 0 ? 1.0f : 0.0f;
    fieldOfViewInput_ = s[5] != 0 ? 1.0f : 0.0f;
    distanceInput_ = s[0] != 0 ? 1.0f : 0.0f;
    offsetXInput_ = s[1] != 0 ? 1.0f : 0.0f;
    offsetZInput_ = s[2] != 0 ? 1.0f : 0.0f;
    yawSign_ = data_->signs[0] != 0 ? -1.0f : 1.0f;
    pitchSign_ = data_->signs[1] != 0 ? -1.0f : 1.0f;
  }
  // Made after the probe settings are read so that it gets their radius, and made without data
  // too.
  sphere_ = std::make_unique<GeomSphere>(Vector3{}, probeRadius_);
  return true;
}

// Chooses the main profile and, in modes 1 and 4, a second one, then mixes their speeds and spring
// settings by weight. The weights come from player_, so Update refreshes that readout first.
void AimCameraController::SelectProfile() {
  if (data_ == nullptr) return;
  const AimTuningProfile& p = AimProfile(*data_, data_->profileIndex);
  switch (profileMode) {
    case 0:
      current_ = &p;
      secondary_ = nullptr;
      secondaryWeight_ = 0.0f;
      break;
    case 1:
      current_ = &p;
      secondary_ = &AimProfile(*data_, data_->assistProfileIndex);
      secondaryWeight_ = player_.assistProfileWeight;
      break;
    case 4:
      current_ = &p;
      secondary_ = &AimProfile(*data_, data_->turnProfileIndex);
      secondaryWeight_ = player_.turnProfileWeight;
      break;
    // Other modes keep the profiles and the weight of the previous selection.
    default: break;
  }
  float w = secondaryWeight_;
  // A weight of zero bypasses the curve, so it stays exactly zero whatever the curve holds at its
  // start.
  if (w != 0.0f) w = EvalByteCurve(data_->secondaryCurve, kSecondaryCurveBytes, w);
  mappedWeight_ = secondary_ != nullptr ? w : 0.0f;
  const AimTuningProfile& a = *current_;
  // Without a usable second profile b is a itself, so each mix returns a's value whatever w is.
  const AimTuningProfile& b = secondary_ != nullptr && w > 0.0f ? *secondary_ : a;
  // Plain linear mix: speeds 2 and 4 with w 0.25 give 2.5.
  auto mix = [w](float x, float y) { return x + w * (y - x); };
  look_.yawBase = mix(a.yawBaseSpeed, b.yawBaseSpeed);
  look_.yawTop = mix(a.yawTopSpeed, b.yawTopSpeed);
  look_.yawRamp = mix(a.yawRampTime, b.yawRampTime);
  look_.yawShaping = mix(a.yawShaping, b.yawShaping);
  look_.pitchBase = mix(a.pitchBaseSpeed, b.pitchBaseSpeed);
  look_.pitchTop = mix(a.pitchTopSpeed, b.pitchTopSpeed);
  look_.pitchRamp = mix(a.pitchRampTime, b.pitchRampTime);
  look_.pitchShaping = mix(a.pitchShaping, b.pitchShaping);
  look_.distanceRate = mix(a.distanceRate, b.distanceRate);
  look_.fieldOfViewRate = mix(a.fieldOfViewRate, b.fieldOfViewRate);
  look_.offsetXRate = mix(a.offsetXRate, b.offsetXRate);
  look_.offsetZRate = mix(a.offsetZRate, b.offsetZRate);
  look_.yawFrequency = mix(a.yawSpringFrequency, b.yawSpringFrequency);
  look_.yawDamping = mix(a.yawSpringDamping, b.yawSpringDamping);
  look_.pitchFrequency = mix(a.pitchSpringFrequency, b.pitchSpringFrequency);
  look_.pitchDamping = mix(a.pitchSpringDamping, b.pitchSpringDamping);
  // The springs are retuned on every selection because the weight can change from frame to frame.
  yawOutput_.frequency = stickX_.frequency = look_.yawFrequency;
  yawOutput_.damping = stickX_.damping = look_.yawDamping;
  pitchOutput_.frequency = stickY_.frequency = look_.pitchFrequency;
  pitchOutput_.damping = stickY_.damping = look_.pitchDamping;
}

// Mixes the two framing sets around the current pitch into the live values. Below the middle key
// it uses L and M, from that key upward M and H; a pitch exactly on the key takes the second pair.
void AimCameraController::Framing(float time, int32_t curve) {
  // Without data there are no curves to mix by: the framing stays as it is.
  if (data_ == nullptr) return;
  // The sets are chosen by base pitch plus zoom; the look offset is left out because it is itself
  // a result of this mix.
  const float w = zoom_.GetValue() + basePitch_.GetValue();
  const float kL = setL_.pitchKey.GetValue(), kM = setM_.pitchKey.GetValue(), kH = setH_.pitchKey.GetValue();
  const CameraFramingSet* a;
  const CameraFramingSet* b;
  float j;
  if (w < kM) {
    a = &setL_;
    b = &setM_;
    j = EvalByteCurve(data_->curveLM, kFramingCurveBytes, FramingPairFraction(w, kM, kL));
  } else {
    a = &setM_;
    b = &setH_;
    // This curve gives the share of the middle set, which is a here, so it is turned over to
    // become the weight of b.
    j = 1.0f - EvalByteCurve(data_->curveMH, kFramingCurveBytes, FramingPairFraction(w, kH, kM));
  }
  j = cam::Clamp(j, 0.0f, 1.0f);
  lookYaw_.SetTarget(cam::Clamp(Mix(a->lookYawOffset, b->lookYawOffset, j), -kHalfPi, kHalfPi), time, curve);
  roll_.SetTarget(Mix(a->roll, b->roll, j), time, curve);
  lookPitch_.SetTarget(cam::Clamp(Mix(a->lookPitchOffset, b->lookPitchOffset, j), -kHalfPi, kHalfPi), time, curve);
  fieldOfView_.SetTarget(cam::Clamp(Mix(a->fieldOfView, b->fieldOfView, j), fieldOfViewMin_, fieldOfViewMax_), time,
                         curve);
  desiredDistance_ = cam::Clamp(Mix(a->distance, b->distance, j), distanceMin_, distanceMax_);
  // A boom longer than wanted is cut at once. A shorter one is left alone, because an obstacle may
  // be holding it in and CameraPosition lets it recover.
  if (distance_.Value() > desiredDistance_) {
    // The assignment below replaces the whole value including its follower, so the divisor is
    // saved and handed back.
    const float divisor = distance_.follower.divisor;
    distance_ = SmoothedFloat::At(desiredDistance_);
    distance_.FollowTo(desiredDistance_, 0.0f, divisor);
  }
  const Vector4 oa = a->offset.GetValue(), ob = b->offset.GetValue();
  // The sideways and height offsets are clamped, while the y offset passes through as mixed.
  const Vector4 o = {cam::Clamp(oa.x * (1.0f - j) + ob.x * j, offsetXMin_, offsetXMax_), oa.y * (1.0f - j) + ob.y * j,
                     cam::Clamp(oa.z * (1.0f - j) + ob.z * j, offsetZMin_, offsetZMax_), 0.0f};
  offset_.SetTarget(o, time, curve);
}

// Turns owner-relative limits into world limits once, then brings the yaw inside them. With limits
// of -30 to 30 degrees and an owner heading of 90 they become 60 to 120. Clearing the flag keeps a
// second call from adding the heading again.
void AimCameraController::ApplyYawLimits() {
  if (yawRelative_ != 0) {
    if (const Instance* owner = Owner()) {
      yawMax_ += owner->rotation.z;
      yawMin_ += owner->rotation.z;
    }
    // From now on the limits are world values.
    yawRelative_ = 0;
  }
  // Replaces the blend outright, so a yaw blend under way ends here.
  yaw_ = BlendedAngle::At(ClampAngleToArc(yaw_.GetValue(), yawMin_, yawMax_, true));
}

// Builds the view by turning about Z, then X, then Y for roll. The heading is read from the Z turn
// alone, so pitch and roll cannot disturb it.
Quaternion AimCameraController::ViewOrientation(float* heading) const {
  // yaw_ points from the pivot out to the camera; the half turn makes the view look back at the
  // pivot.
  const Quaternion q1 = cam::AboutZ(yaw_.GetValue() + kPi + lookYaw_.GetValue());
  // A raised camera looks down, so pitch is negated and the limits swap places. With limits of -60
  // and 80 degrees, a sum of 30 is clamped between -80 and 60 and gives -30.
  const float pv = cam::Clamp(-(basePitch_.GetValue() + zoom_.GetValue() + lookPitch_.GetValue()), -pitchMax_,
                              -pitchMin_);
  Euler e;
  e.FromQuaternion(q1);
  *heading = e.z;
  return cam::Mul(cam::Mul(q1, cam::AboutX(pv)), cam::AboutY(roll_.GetValue()));
}

// A negative minus means the action has no opposite. Missing or blocked input reads as no
// movement.
float AimCameraController::Analog(int32_t plus, int32_t minus) const {
  if (input == nullptr || input->IsCameraInputBlocked()) return 0.0f;
  return input->ActionValue(plus) - (minus >= 0 ? input->ActionValue(minus) : 0.0f);
}

// Moves the pivot out of the body in two legs, first straight up, then sideways from wherever the
// first leg stopped. From height 100 to 160 with a ceiling stopping the sphere at 130, the
// sideways leg runs at 130.
Vector3 AimCameraController::ConstrainPivot(const Vector3& from, const Vector3& to) const {
  Instance* owner = Owner();
  Vector3 up = {from.x, from.y, to.z, 0.0f};
  SweepSphere(&up, from, up, 0.0f, sphere_.get(), owner, kCameraCollisionMask);
  Vector3 across = cam::Add(up, {to.x - from.x, to.y - from.y, 0.0f, 0.0f});
  SweepSphere(&across, up, across, 0.0f, sphere_.get(), owner, kCameraCollisionMask);
  return across;
}

// Computes the unsmoothed point the camera orbits: the attach point, raised by the eye offset for
// a player at attach point 0, then shifted by the framing offset.
Vector3 AimCameraController::Pivot(Instance* owner, bool applyInput, float dt) {
  Vector3 b = GetInstanceAttachPoint(owner, attachPoint_);
  if (owner != nullptr && (owner->flags & kPlayerCharacterFlag) != 0 && attachPoint_ == 0)
    b = cam::Add(b, player_.eyeOffset);
  const Quaternion qy = cam::AboutZ(yaw_.GetValue());
  const Quaternion qo = cam::Mul(qy, cam::AboutX(basePitch_.GetValue() + zoom_.GetValue()));
  const Vector3 fwd = Rotate(qy, 0.0f, 1.0f, 0.0f);
  const Vector3 right = Rotate(qo, 1.0f, 0.0f, 0.0f);
  Vector4 o = offset_.GetValue();
  if (applyInput) {
    // Each step is already scaled by dt, so the threshold and the clamp below act on the distance
    // moved this frame.
    const float dx = Analog(kLateral, -1) * offsetXInput_ * look_.offsetXRate * dt;
    const float dz = Analog(kHeight, -1) * offsetZInput_ * look_.offsetZRate * dt;
    bool changed = false;
    if (std::fabs(dx) > kAimInputThreshold) {
      o.x = cam::Clamp(o.x + dx, offsetXMin_, offsetXMax_);
      changed = true;
    }
    if (std::fabs(dz) > kAimInputThreshold) {
      o.z = cam::Clamp(o.z + dz, offsetZMin_, offsetZMax_);
      changed = true;
    }
    if (changed) offset_.SetBoth(o);
  }
  // These axes face from the pivot toward the camera, opposite to the view. Subtracting therefore
  // makes a positive x shift the pivot to the view's right and a positive y shift it ahead.
  return cam::Add(cam::Sub(cam::Sub(b, cam::Scale(fwd, o.y)), cam::Scale(right, o.x)), cam::Up(o.z));
}

// Moves p to where the boom may reach and returns whether something blocked it. A sweep that can
// pass through obstacles runs first; if it reports nothing, p stays as it is. Otherwise lines from
// three points on the owner decide between its result and an ordinary sweep.
bool AimCameraController::ConstrainCamera(const Vector3& start, Vector3* p) {
  Instance* owner = Owner();
  if (collisionEnabled_ == 0 || owner == nullptr) return false;
  Vector3 p1 = *p;
  if (!SweepSpherePassThrough(&p1, start, *p, probeRadius_, sphere_.get(), owner)) return false;
  const ProxyComponent* proxy = FindProxyComponent(owner);
  const Vector3 o = proxy != nullptr ? proxy->GetBodyPosition() : owner->position;
  // These points can lie inside a wall, so each is first swept out from the body's position and
  // ends where that sweep stops.
  Vector3 points[3] = {GetInstanceAttachPoint(owner, attach1_), GetInstanceAttachPoint(owner, attach2_),
                       GetInstanceAttachPoint(owner, attach3_)};
  if (proxy != nullptr) {
    points[2] = cam::Add(points[2], cam::Up(kAimRaisedAttachRadii * probeRadius_));
  } else if (attach3_ == 0) {
    points[2] = o;
  }
  for (Vector3& point : points) SweepSphere(&point, o, point, probeRadius_, sphere_.get(), owner, kCameraCollisionMask);
  // From P2, P1 and P3 in turn: any clear line to the camera keeps the pass-through point.
  bool clear = false;
  for (int32_t i : {1, 0, 2}) {
    Vector3 stop;
    // Tests the line to the wanted position, which is why p is not overwritten until a result is
    // chosen.
    if (!SweepSphere(&stop, points[i], *p, probeRadius_, sphere_.get(), owner, kCameraCollisionMask)) {
      clear = true;
      break;
    }
  }
  const float goal = distance_.following ? distance_.Target() : distance_.blend.target;
  // The pass-through point is kept just while the boom is more than one unit from its goal. At 250
  // with a goal of 400 it is kept; at 399.5 the ordinary sweep decides.
  if (clear && std::fabs(distance_.Value() - goal) > kMovedDistance) {
    *p = p1;
    return true;
  }
  const bool hit = SweepSphere(&p1, start, *p, probeRadius_, sphere_.get(), owner, kCameraCollisionMask);
  *p = p1;
  return hit;
}

// Places the camera in stages: find the pivot and smooth its height, probe the full boom for
// obstacles, turn the room found into a new distance goal, then place the camera by the smoothed
// distance. It changes the followers and distance_, so calling it is not a pure query.
Vector3 AimCameraController::CameraPosition(float dt, float* focus, bool* hit) {
  Instance* owner = Owner();
  const Quaternion qy = cam::AboutZ(yaw_.GetValue());
  const Quaternion qo = cam::Mul(qy, cam::AboutX(basePitch_.GetValue() + zoom_.GetValue()));
  // AdoptState calls with a dt of zero, which keeps stick input from shifting the offset during a
  // hand-over.
  Vector3 v = Pivot(owner, dt > 0.0f, dt);
  // Starting the follower on the pivot keeps the first frame from easing up from an unrelated
  // height.
  if (firstFrame_) pivotHeight_.current = pivotHeight_.target = v.z;
  pivotHeight_.target = v.z;
  pivotHeight_.rateLimit = 0.0f;
  pivotHeight_.divisor = kAimPivotHeightDivisor;
  pivotHeight_.Step(dt);
  v.z = pivotHeight_.current;
  const bool constrained = collisionEnabled_ != 0 && owner != nullptr;
  Vector3 from = {};
  if (constrained) {
    const ProxyComponent* proxy = FindProxyComponent(owner);
    from = proxy != nullptr ? proxy->GetBodyPosition() : owner->position;
    // Runs after the smoothing, so the height actually used is the one checked against obstacles.
    v = ConstrainPivot(from, v);
  }
  const float c = distance_.Value();
  // Probes at least the wanted length even while the boom is short. At 250 with 400 wanted it
  // probes 400, which shows when there is room to extend again.
  const float h = c >= desiredDistance_ ? c : desiredDistance_;
  const Vector3 boom = Rotate(qo, 0.0f, 1.0f, 0.0f);
  const float k = Analog(kDollyOut, kDollyIn) * distanceInput_ * look_.distanceRate * dt;
  auto placement = [&](float l) {
    // The dolly step is added here, so the probe and the final position both include it, and both
    // are held between zero and distanceMax_.
    float length = std::fabs(k) > kAimInputThreshold ? l + k : l;
    length = length < distanceMax_ ? length : distanceMax_;
    if (length < 0.0f) length = 0.0f;
    return cam::Add(v, cam::Scale(boom, length));
  };
  Vector3 p = placement(h);
  if (firstFrame_) lastPosition_ = p;
  const Vector4 o = offset_.GetValue();
  Vector3 swing = {};
  Vector3 start = v;
  if (swing_ != 0) {
    // Works against the offset that Pivot applied: at level pitch, factors of 1 lead back to the
    // point before the offset. The sweep then starts nearer the owner instead of beside it.
    swing = cam::Sub(cam::Add(cam::Scale(boom, o.y * swingFactors_[1]),
                              cam::Scale(Rotate(qo, 1.0f, 0.0f, 0.0f), o.x * swingFactors_[0])),
                     cam::Up(o.z * swingFactors_[2]));
    start = constrained ? ConstrainPivot(from, cam::Add(v, swing)) : cam::Add(v, swing);
  }
  *hit = ConstrainCamera(start, &p);
  const float r = cam::Sub(p, v).Length();
  // An obstacle shorter than the present boom pulls the camera in and takes a step at once.
  // Wanting 400 with room for 250, the goal becomes 250.
  if (*hit && distance_.Value() > r) {
    distance_.FollowTo(r, pullStep_, pullDivisor_);
    distance_.Step(dt);
  } else if (distance_.following || !distance_.IsMoving()) {
    distance_.FollowTo(r, recoveryStep_, recoveryDivisor_);
  }
  // Uses the smoothed distance rather than the swept point, so the camera stays on the boom line.
  p = placement(distance_.Value());
  if (swing_ != 0 && desiredDistance_ > 0.0f) {
    // The share of the boom that is lost: 100 left out of 400 gives 0.75, and the camera shifts by
    // that part of the swing. The test above keeps a zero distance out of the division.
    const float x = 1.0f - distance_.Value() / desiredDistance_;
    if (firstFrame_) swingFollower_.current = swingFollower_.target = x;
    swingFollower_.target = x;
    swingFollower_.rateLimit = 0.0f;
    // The divisor depends on direction, so a growing share and a shrinking one are followed at
    // different rates.
    swingFollower_.divisor = x < swingFollower_.current ? kAimPivotHeightDivisor : 1.0f;
    swingFollower_.Step(dt);
    p = cam::Add(p, cam::Scale(swing, swingFollower_.current));
  }
  *focus = cam::Sub(p, v).Length();
  return p;
}

// Runs one frame and leaves a finalized state. Without data or a state to write to, nothing
// changes, not even the blends.
void AimCameraController::Update(float dt, CameraShakePlayer* shakes) {
  if (data_ == nullptr || state == nullptr) return;
  Instance* owner = Owner();
  isPlayer_ = owner != nullptr && CameraFollowedPlayersSlot().Get().Read(*owner, &player_);
  // Clears the readout so that weights, eye offset and assist flags from an earlier player do not
  // linger.
  if (!isPlayer_) player_ = FollowedPlayerReadout();
  SelectProfile();
  setH_.Advance(dt);
  setM_.Advance(dt);
  setL_.Advance(dt);
  distance_.Step(dt);
  offset_.Advance(dt);
  fieldOfView_.Advance(dt);
  basePitch_.Advance(dt);
  yaw_.Advance(dt);
  roll_.Advance(dt);
  lookYaw_.Advance(dt);
  lookPitch_.Advance(dt);
  zoom_.Advance(dt);
  CameraSessionServices& session = CameraSessionServicesSlot().Get();
  if (session.IsOffline() || session.AllowsCameraLock()) LockTarget(owner);
  if (isPlayer_ && owner != nullptr) CameraFollowedPlayersSlot().Get().SetCameraLockTarget(*owner, lockedTarget_);
  if (!(player_.assistActive && player_.cameraLockPermitted)) {
    // Without an active and permitted assist its corrections are zeroed, so an old pull cannot
    // carry on.
    lockStarted_ = false;
    yawAssist_ = pitchAssist_ = 0.0f;
  } else {
    // A reset drops the running lock first, so LockAssist below starts afresh in the same frame.
    if (player_.assistReset) {
      lockStarted_ = false;
      yawAssist_ = pitchAssist_ = 0.0f;
    }
    LockAssist(dt, owner);
  }
  // Look input is cut while the pointer is not captured. The factors are rebuilt from the data
  // each frame, so they return with the capture.
  const bool captured = CameraInputServicesSlot().Get().IsPointerCaptured();
  yawControl_ = captured && data_->switches[4] != 0 ? 1.0f : 0.0f;
  pitchControl_ = captured && data_->switches[3] != 0 ? 1.0f : 0.0f;
  YawInput(dt);
  PitchInput(dt);
  // Comes after the pitch has been advanced and steered, since pitch selects the sets, and before
  // CameraPosition, which uses the resulting distance and offset.
  Framing(0.0f, 0);
  float focus = 0.0f;
  bool hit = false;
  const Vector3 position = CameraPosition(dt, &focus, &hit);
  float heading = 0.0f;
  const Quaternion orientation = ViewOrientation(&heading);
  const float a = (Analog(kZoomOut, kZoomIn)) * fieldOfViewInput_ * look_.fieldOfViewRate * dt;
  float f = cam::Clamp(fieldOfView_.GetValue(), fieldOfViewMin_, fieldOfViewMax_);
  if (std::fabs(a) > kAimInputThreshold) {
    // The step is scaled by an eighth of pi: a step of 0.2 changes the angle by 4.5 degrees.
    f = cam::Clamp(fieldOfView_.GetValue() + a * kPi * kEighthTurn, fieldOfViewMin_, fieldOfViewMax_);
    fieldOfView_.SetBoth(f);
  }
  state->position = position;
  state->orientation = orientation;
  state->fieldOfView = f;
  state->focusDistance = focus;
  state->heading = heading;
  // The fields above have to be filled in first, as finalizing works from them. A null player
  // leaves the shakes out.
  state->Finalize(shakeEnabled_ != 0 ? shakes : nullptr);
  UpdateOverrides(dt, state);
  lastPosition_ = position;
  lastHit_ = hit;
  // Cleared last because CameraPosition uses it to seed its followers.
  firstFrame_ = false;
  if (isPlayer_ && owner != nullptr) CameraFollowedPlayersSlot().Get().UpdateAimFromCamera(*owner);
  const float c = WrapAnglePi(yaw_.GetValue());
  float l = WrapAnglePi(lastYaw_);
  // Undoes the jump at the half turn before taking the difference. From 175 to -175 degrees the
  // old yaw becomes -185, giving a change of 10 instead of -350.
  if (l >= -kPi && l <= -kHalfPi && c >= kHalfPi && c <= kPi) {
    l += kTwoPi;
  } else if (c >= -kPi && c <= -kHalfPi && l >= kHalfPi && l <= kPi) {
    l -= kTwoPi;
  }
  yawChange_ += c - l;
  lastYaw_ = yaw_.GetValue();
}

// Reads the outgoing camera from state and sets yaw and pitch separately by the modes in options.
// It then mixes the framing, may turn toward a pending look-at point, and reports how far the view
// would jump.
void AimCameraController::AdoptState(const HandOverOptions* options, HandOverResult* result) {
  // Without data there is no default yaw, pitch or framing to take over with.
  if (data_ == nullptr || options == nullptr || state == nullptr) return;
  previousPosition_.start = previousPosition_.target;
  previousPosition_.target = {state->position.x, state->position.y, state->position.z, 0.0f};
  previousPosition_.progress = 1.0f;
  Matrix m = state->transform;
  // The stored transform looks along row 2, while the angles here expect the view along row 1.
  // Swapping the rows and negating one keeps the axes right-handed.
  for (int32_t i = 0; i < 4; ++i) {
    const float second = m.m[1][i];
    m.m[1][i] = m.m[2][i];
    m.m[2][i] = -second;
  }
  Quaternion basis;
  basis.FromMatrix(m);
  // Roll is taken out first so that it does not leak into the heading and pitch read below.
  if (roll_.GetValue() != 0.0f) basis = cam::Mul(basis, cam::AboutY(-roll_.GetValue()));
  Euler e;
  e.FromQuaternion(basis);
  Euler before;
  before.FromQuaternion(state->orientation);
  switch (options->yawMode) {
    case HandOverOptions::kKeepOutgoing:
      // Inverts the sum in ViewOrientation: a heading of -90 degrees without look offset gives
      // -270, which wraps to a yaw of 90.
      yaw_ = BlendedAngle::At(WrapAnglePi(e.z - kPi - lookYaw_.target));
      if (yawLimited_ != 0) ApplyYawLimits();
      break;
    case HandOverOptions::kDataDefault: SetWorldYaw(data_->worldYaw * kDegreesToRadians, 0.0f, 0); break;
    // Taken directly as the orbit angle, without the mirroring and owner heading that SetWorldYaw
    // applies.
    case HandOverOptions::kRelative: yaw_ = BlendedAngle::At(options->yaw); break;
    case HandOverOptions::kWorld: SetWorldYaw(options->yaw, 0.0f, 0); break;
    default: break;
  }
  switch (options->pitchMode) {
    case HandOverOptions::kKeepOutgoing:
      // The view adds zoom to the base pitch, so zoom is removed here: an outgoing 20 degrees with
      // zoom 5 leaves 15.
      basePitch_ = BlendedFloat::At(cam::Clamp(-e.x - zoom_.GetValue(), pitchMin_, pitchMax_));
      break;
    case HandOverOptions::kDataDefault: basePitch_ = BlendedFloat::At(data_->basePitch * kDegreesToRadians); break;
    case HandOverOptions::kRelative:
    case HandOverOptions::kWorld: basePitch_ = BlendedFloat::At(options->pitch); break;
    default: break;
  }
  if ((options->flags & HandOverOptions::kReseedOverrides) != 0) ResetOverridesFromState();
  Framing(0.0f, 0);
  Instance* owner = Owner();
  if (owner != nullptr && CameraFollowedPlayersSlot().Get().Read(*owner, &player_) && player_.lookAtPending &&
      !player_.lookAtPoint.IsNearZero()) {
    const Vector4 c4 = previousPosition_.GetValue();
    const Vector3 c = {c4.x, c4.y, c4.z, 0.0f};
    Vector3 point = player_.lookAtPoint;
    Vector3 to = cam::Sub(point, c);
    // A point too close would swing the view widely for a small offset, so it is moved out along
    // the same direction. A zero-length direction is left alone.
    if (to.Length() < player_.lookAtMinimumDistance && to.IsNormalizable()) {
      to.NormalizeOrZero();
      point = cam::Add(state->position, cam::Scale(to, player_.lookAtProjectionDistance));
    }
    // Turns just the angles kept from the outgoing camera; yaw or pitch set by another mode stays
    // as chosen.
    AimAtPoint(point, 0.0f, options->yawMode == HandOverOptions::kKeepOutgoing,
               options->pitchMode == HandOverOptions::kKeepOutgoing);
  }
  // The turn made by the hand-over is not to be counted as yaw change by the next Update.
  yawChange_ = 0.0f;
  hasYawTarget_ = yaw_.target != 0.0f ? 1 : 0;
  lastYaw_ = yaw_.GetValue();
  if (result != nullptr) {
    float heading = 0.0f;
    const Quaternion orientation = ViewOrientation(&heading);
    float focus = 0.0f;
    bool hit = false;
    // A zero dt measures the new position without input or elapsed time.
    const Vector3 position = CameraPosition(0.0f, &focus, &hit);
    Euler after;
    after.FromQuaternion(orientation);
    result->distanceSquared = cam::Sub(state->position, position).LengthSquared();
    result->yawChange = WrapAnglePi(after.z - before.z);
    result->pitchChange = WrapAnglePi(after.x - before.x);
    result->valid = 1;
  }
}

// Solves for the yaw and pitch that put the point on the view line, allowing for the sideways
// offset of the pivot. Nothing changes when the point coincides with the eye or lies horizontally
// closer than that offset, where no such line exists.
void AimCameraController::AimAtPoint(const Vector3& point, float time, bool yaw, bool pitch) {
  if (!yaw && !pitch) return;
  Instance* owner = Owner();
  const Vector4 o = offset_.GetValue();
  Vector3 e = cam::Add(GetInstanceAttachPoint(owner, attachPoint_), cam::Up(o.z));
  if (owner != nullptr && (owner->flags & kPlayerCharacterFlag) != 0 && attachPoint_ == 0)
    e = cam::Add(e, player_.eyeOffset);
  Vector3 f = cam::Sub(point, e);
  if (!f.IsNormalizable()) return;
  f.NormalizeOrZero();
  const Vector3 r = Cross(f, {0.0f, 0.0f, 1.0f, 0.0f});
  Matrix rows;
  rows.SetAxes(r, f, Cross(r, f));
  Euler angles;
  angles.FromMatrix(rows);
  const float d = cam::Sub(point, e).LengthXY();
  const float ox = std::fabs(o.x);
  if (d < ox || !(d > 0.0f)) return;
  // The pivot sits beside the owner, so the view has to turn by this extra angle: an offset of 50
  // at distance 100 needs 30 degrees. Its sign follows the side.
  float a = std::asin(ox / d);
  if (o.x < 0.0f) a = -a;
  // The view line's level length is the shorter side of that triangle, 86.6 in the example, so a
  // point 86.6 below the eye needs a pitch of 45 degrees.
  const float t = std::atan((e.z - point.z) / (Cos(a) * d));
  if (yaw) {
    float y = WrapAnglePi(angles.z + a - lookYaw_.target - kPi);
    if (yawLimited_ != 0) y = ClampAngleToArc(y, yawMin_, yawMax_, true);
    yaw_.SetTarget(y, time, 0);
  }
  if (pitch) basePitch_.SetTarget(cam::Clamp(t - zoom_.GetValue(), pitchMin_, pitchMax_), time, 0);
}

// The follower holds a world height, so current and target move together; otherwise the smoothing
// would treat the shift as real movement.
void AimCameraController::ShiftOrigin(const Vector3& d) {
  pivotHeight_.current += d.z;
  pivotHeight_.target += d.z;
}

// Blends yaw and pitch back to the data and reloads framing and limits; each keep flag spares its
// part. Sets and limits are reloaded before Framing, which reads both.
void AimCameraController::ResetToCameraData(float time, int32_t curve, bool keepYaw, bool keepPitch,
                                            bool keepOverrides) {
  if (data_ == nullptr) return;
  if (!keepYaw) SetWorldYaw(data_->worldYaw * kDegreesToRadians, time, curve);
  if (!keepPitch) basePitch_.SetTarget(data_->basePitch * kDegreesToRadians, time, curve);
  LoadFramingSets();
  if (current_ != nullptr) LoadLimits(*current_);
  Framing(time, curve);
  if (!keepOverrides) ClearOverrides();
}

// Returns the goal, not the present length. While following, that goal can be the room
// CameraPosition measured rather than the framing distance.
float AimCameraController::GetDistance() const { return distance_.following ? distance_.Target() : distance_.blend.target; }

Vector3 AimCameraController::GetOffset(Vector3* out) const {
  // Gives the blend's end value, so a caller sees the new offset before the blend has finished.
  const Vector4 o = offset_.target;
  return *out = {o.x, o.y, o.z, o.w};
}

void AimCameraController::SetDistance(float value, float time, int32_t curve) {
  // Written to all three sets because Framing rebuilds the live value from them; a change to the
  // live value alone would be lost at the next mix.
  for (CameraFramingSet* set : {&setH_, &setM_, &setL_}) set->distance.SetTarget(value, time, curve);
  desiredDistance_ = value;
}
void AimCameraController::SetFieldOfView(float value, float time, int32_t curve) {
  for (CameraFramingSet* set : {&setH_, &setM_, &setL_}) set->fieldOfView.SetTarget(value, time, curve);
}
void AimCameraController::SetOffset(const Vector3* value, float time, int32_t curve) {
  if (value == nullptr) return;
  for (CameraFramingSet* set : {&setH_, &setM_, &setL_})
    set->offset.SetTarget({value->x, value->y, value->z, value->w}, time, curve);
}
void AimCameraController::SetPitch(float value, float time, int32_t curve) {
  // Clamped on entry, so a target outside the limits is cut here.
  basePitch_.SetTarget(cam::Clamp(value, pitchMin_, pitchMax_), time, curve);
}
void AimCameraController::SetRoll(float value, float time, int32_t curve) {
  for (CameraFramingSet* set : {&setH_, &setM_, &setL_}) set->roll.SetTarget(value, time, curve);
}
void AimCameraController::SetPitchOffset(float value, float time, int32_t curve) {
  for (CameraFramingSet* set : {&setH_, &setM_, &setL_}) set->lookPitchOffset.SetTarget(value, time, curve);
}
void AimCameraController::SetYawOffset(float value, float time, int32_t curve) {
  for (CameraFramingSet* set : {&setH_, &setM_, &setL_}) set->lookYawOffset.SetTarget(value, time, curve);
}
void AimCameraController::SetZoom(float value, float time, int32_t curve) {
  zoom_.SetTarget(value, time, curve);
  // Before the first Update the base pitch gives up what zoom adds, so their sum is kept: a base
  // of 20 with zoom reading 5 becomes 15.
  if (firstFrame_) basePitch_.SetTarget(basePitch_.GetValue() - zoom_.GetValue(), time, curve);
}
void AimCameraController::SetWorldYaw(float value, float time, int32_t curve) {
  const Instance* owner = Owner();
  // World yaw turns the opposite way and is measured from the owner's heading. A value of 90
  // degrees with the owner at 30 gives -90 plus 30, so -60.
  yaw_.SetTarget(WrapAnglePi(kTwoPi - value) + (owner != nullptr ? owner->rotation.z : 0.0f), time, curve);
}
void AimCameraController::SetFieldOfViewKeepFraming(float value, float time, int32_t curve) {
  // Distance times the tangent of the field of view is held constant to keep the subject's size.
  // At 400, doubling the tangent gives 200. The old pair is read before either is changed.
  const float d = GetDistance(), f = GetFieldOfView();
  SetFieldOfView(value, time, curve);
  SetDistance(d * std::tan(f) / std::tan(value), time, curve);
}
void AimCameraController::SetDistanceKeepFraming(float value, float time, int32_t curve) {
  const float d = GetDistance(), f = GetFieldOfView();
  // The same product solved for the angle; value is a divisor and must not be zero.
  SetFieldOfView(std::atan(std::tan(f) * d / value), time, curve);
  SetDistance(value, time, curve);
}

int32_t AimCameraController::GetHeadingDegrees() const {
  if (state == nullptr) return 0;
  Euler e;
  e.FromQuaternion(state->orientation);
  const auto h = static_cast<int32_t>(std::trunc(-e.z * cam::kRadiansToDegrees));
  // Yields 1 to 360, so due zero reads as 360 and a result of 0 means there is no state. An h of
  // -90 gives 270.
  return 360 - ((360 - h) % 360);
}

// Takes radians. The present pitch is not touched; the limits act when pitch is next clamped.
void AimCameraController::SetInputLimits(float minimum, float maximum) {
  pitchMin_ = minimum;
  pitchMax_ = maximum;
}

void AimCameraController::SetYawLimits(float minimum, float maximum, uint8_t relative) {
  yawMin_ = minimum;
  yawMax_ = maximum;
  yawRelative_ = relative;
  // Limits that practically coincide mean unrestricted yaw, not a locked one.
  yawLimited_ = std::fabs(maximum - minimum) > kAimYawLimitEpsilon ? 1 : 0;
  if (yawLimited_ != 0) ApplyYawLimits();
}

// Once ApplyYawLimits has run, this is a world angle even if the limit was given relative to the
// owner.
float AimCameraController::GetYawLimitMinDegrees() const { return yawMin_ * cam::kRadiansToDegrees; }
float AimCameraController::GetYawLimitMaxDegrees() const { return yawMax_ * cam::kRadiansToDegrees; }
float AimCameraController::GetPitchLimitMinDegrees() const { return pitchMin_ * cam::kRadiansToDegrees; }
float AimCameraController::GetPitchLimitMaxDegrees() const { return pitchMax_ * cam::kRadiansToDegrees; }

}  // namespace zyn
