/*
 * Flies a camera along a path spline while it looks at a look spline, at the path or at a followed
 * instance. For each frame, Update advances the blends, then Solve turns the followed point into a
 * spline parameter u, and u into a look-at point and a camera place. Springs smooth both points,
 * and Orient builds the view from them plus look-around input and spline tracks. The state pointer
 * must be set before Update or AdoptState, since both use it unchecked. While firstFrame is set,
 * springs jump to their goals instead of easing.
 */
#include "engine/camera/controllers/SplineCameraController.h"

#include <cmath>

#include "engine/camera/CameraData.h"
#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/components/FollowCameraServices.h"
#include "engine/camera/HandOver.h"
#include "engine/camera/controllers/SplineCameraData.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

constexpr float kSplineConstructionDamping = 0.9f;
constexpr float kSplineConstructionFrequency = 30.0f;
constexpr float kSplineLookSpringFrequency = 15.0f;
constexpr float kDefaultLookSpeed = 0.85f;
constexpr float kDefaultPitchLimit = 1.3962634f;  // 80 degrees
// Between 45 and 135 degrees lies a dead band where Slide leaves its current target alone, so a
// heading that wavers around one limit does not flip the slide back and forth.
constexpr float kSlideFacingAway = 2.3561945f;    // 3 pi / 4
constexpr float kSlideFacingCamera = 0.7853982f;  // pi / 4
constexpr float kLevelProbe = 100.0f;

Vector4 Lanes(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }

// Position and both targets agree and the velocity is zero, so the next step starts at rest with
// no gap to close.
void SeatSpring(SubsteppedSpring* spring, float value) {
  spring->position = spring->target = spring->previousTarget = value;
  spring->velocity = 0.0f;
}

// The old target has to be saved before the new one is written; in the other order both fields
// would hold the new point.
void FollowVector(SubsteppedSpringVector* spring, const Vector3& target, float dt) {
  spring->previousTarget = spring->target;
  spring->target = Lanes(target);
  spring->Step(dt);
}

// Position, targets and velocity stay as they are, so a spring can be retuned while it moves.
void Tune(SubsteppedSpringVector* spring, float damping, float frequency, float mass) {
  spring->damping = damping;
  spring->frequency = frequency;
  spring->mass = mass;
  spring->maxSpeed = 0.0f;
}

void Tune(SubsteppedSpring* spring, float damping, float frequency, float mass) {
  spring->damping = damping;
  spring->frequency = frequency;
  spring->mass = mass;
  spring->maxSpeed = 0.0f;
}

// A track's value at u into *out when the spline has the track.
bool TrackValue(const CameraSpline& spline, uint32_t kind, float u, CameraTrackValue* out) {
  // Without the track, out is left untouched. Callers share one local for several tracks, so they
  // may read it only after a true result.
  const CameraSplineTrack* track = spline.FindTrack(kind);
  if (track == nullptr) return false;
  *out = track->Evaluate(u);
  return true;
}

// Used for spring damping, frequency and mass, where a zero stands for 1; other values pass
// unchanged.
float OrOne(float value) { return value == 0.0f ? 1.0f : value; }

}  // namespace

SplineCameraController::SplineCameraController(InstanceHandle ownerHandle) : owner(ownerHandle) {
  // This is the only place that tunes lagSpring: ApplySpringParameters leaves it out, so it keeps
  // these construction values for good.
  for (SubsteppedSpringVector* spring : {&followedSpring, &cameraSpring, &lookAtSpring, &lagSpring}) {
    spring->Reset({});
    Tune(spring, kSplineConstructionDamping, kSplineConstructionFrequency, 1.0f);
  }
  for (SubsteppedSpring* spring : {&lookParameter, &cameraParameter}) {
    SeatSpring(spring, 0.0f);
    Tune(spring, kSplineConstructionDamping, kSplineConstructionFrequency, 1.0f);
  }
  look.yawMin = -kTwoPi;
  look.yawMax = kTwoPi;
  look.pitchMin = -kDefaultPitchLimit;
  look.pitchMax = kDefaultPitchLimit;
  look.yawSpeed = look.pitchSpeed = kDefaultLookSpeed;
  // Without data this sign stays at -1; with data Activate sets +1, or -1 when invertLookPitch is
  // on.
  look.pitchSign = -1.0f;
  look.SetSprings(kSplineConstructionDamping, kSplineLookSpringFrequency, 1.0f, 0.0f);
  look.Clear();
  // The first slide check finds the timer run out.
  slideTimer.SetTimeoutSeconds(0.0f);
}

SplineCameraController::SplineCameraController(InstanceHandle ownerHandle, const CameraDataHeader* data)
    : SplineCameraController(ownerHandle) {
  // The pointer goes straight into the caller's record, so the record must outlive the controller
  // and be of the spline kind. The values take effect in Activate.
  if (data != nullptr) data_ = reinterpret_cast<const SplineCameraData*>(data->KindBlock());
}

SplineCameraController::~SplineCameraController() {
  lookSpline.Release();
  path.Release();
}

// Compares the address of the block, not its contents: two records with equal values count as
// different. The kind is tested before the block is read as spline data.
bool SplineCameraController::UsesCameraData(const CameraDataRef& ref) const {
  return data_ != nullptr && ref.data != nullptr && ref.data->kind == kCameraKindSpline &&
         reinterpret_cast<const SplineCameraData*>(ref.data->KindBlock()) == data_;
}

// The look spline wins over the path. A parameter found on it is then also used on the path, so
// the two are paired by parameter: u = 0.4 on one goes with u = 0.4 on the other.
const CameraSpline* SplineCameraController::LookOrPath() const {
  if (lookSpline.data != nullptr) return &lookSpline;
  return path.data != nullptr ? &path : nullptr;
}

void SplineCameraController::ApplySpringParameters() {
  for (SubsteppedSpring* spring : {&lookParameter, &cameraParameter}) Tune(spring, springDamping, springFrequency, springMass);
  for (SubsteppedSpringVector* spring : {&cameraSpring, &lookAtSpring, &followedSpring}) {
    Tune(spring, springDamping, springFrequency, springMass);
  }
}

// Puts the followed point and the look parameter at their goals at once, so the camera does not
// sweep along the spline from a former place. With no spline the parameter is 0.
void SplineCameraController::ReseatOnFollowed(Instance& instance) {
  const Vector3 point = GetInstanceAttachPoint(&instance, attachId);
  followedSpring.Reset(Lanes(point));
  const CameraSpline* spline = LookOrPath();
  SeatSpring(&lookParameter, spline != nullptr ? spline->NearestParameter(point, nullptr) : 0.0f);
}

// With data, this overwrites what setters such as SetAnchorBone, SetSplineRange or StopSplineAt
// stored earlier. Angles come in degrees and are kept in radians (90 becomes 1.5708); the look
// speeds are taken as they are.
bool SplineCameraController::Activate() {
  if (data_ != nullptr) {
    look.yawMax = data_->lookYawMaximum * cam::kDegreesToRadians;
    look.yawMin = data_->lookYawMinimum * cam::kDegreesToRadians;
    look.yawSpeed = data_->lookYawSpeed;
    look.yawEnable = data_->lookYawEnabled != 0 ? 1.0f : 0.0f;
    look.yawSign = data_->invertLookYaw != 0 ? -1.0f : 1.0f;
    look.pitchMax = data_->lookPitchMaximum * cam::kDegreesToRadians;
    look.pitchMin = data_->lookPitchMinimum * cam::kDegreesToRadians;
    look.pitchSpeed = data_->lookPitchSpeed;
    look.pitchEnable = data_->lookPitchEnabled != 0 ? 1.0f : 0.0f;
    look.pitchSign = data_->invertLookPitch != 0 ? -1.0f : 1.0f;
    lookAtOffset.SetBoth({data_->lookAtOffset[0], data_->lookAtOffset[1], data_->lookAtOffset[2], 0.0f});
    alongPath.SetBoth(data_->alongPathDistance);
    roll.SetBoth(data_->roll * cam::kDegreesToRadians);
    fieldOfView.SetBoth(data_->fieldOfView * cam::kDegreesToRadians);
    orientationSmoothing = data_->orientationSmoothing;
    attachId = data_->attachId;
    pull.SetBoth(data_->pullDistance);
    smoothFollowed = data_->smoothFollowed != 0;
    lookAtFollowed = data_->lookAtFollowed != 0;
    lagCorrection = data_->lagCorrection != 0;
    lagLimits[0] = data_->lagLimits[0];
    lagLimits[1] = data_->lagLimits[1];
    lagScale = data_->lagScale;
    slide = data_->slide != 0;
    slideDistance = data_->slideDistance;
    slideBlendTime = data_->slideBlendTime;
    slideTimerSeconds = data_->slideTimer;
    look.autoReturnMode = data_->autoReturnMode;
    look.returnBySpring = data_->returnBySpring != 0;
    look.autoReturnDelay = data_->autoReturnDelay;
    look.autoReturnTime = data_->autoReturnTime;
    look.autoReturnCurve = data_->autoReturnCurve;
    look.SetSprings(data_->lookSpringDamping, data_->lookSpringFrequency, data_->lookSpringMass,
                    data_->lookSpringMaxSpeed);
    look.Clear();
    // Written after Clear, so that Clear cannot wipe the initial angle. All three fields get it,
    // so the spring starts on its goal.
    look.yaw.spring.position = look.yaw.spring.target = look.yaw.spring.previousTarget =
        data_->initialYawLook * cam::kDegreesToRadians;
    look.pitch.spring.position = look.pitch.spring.target = look.pitch.spring.previousTarget =
        data_->initialPitchLook * cam::kDegreesToRadians;
    springDamping = OrOne(data_->springDamping);
    springFrequency = OrOne(data_->springFrequency);
    springMass = OrOne(data_->springMass);
  }
  // Comes after attachId is loaded, because the attach point is looked up with it.
  if (Instance* instance = GetInstance(followed)) ReseatOnFollowed(*instance);
  ApplySpringParameters();
  return true;
}

// Timed mode plays a blend and ignores the followed point. Following mode springs towards the
// nearest parameter on the spline. In the remaining mode u is 0.
float SplineCameraController::LookParameter(const Vector3& followedPoint, float dt) {
  if (mode == Mode::kTimed) {
    lookParameterBlend.Advance(dt);
    return lookParameterBlend.GetValue();
  }
  if (mode != Mode::kFollowing) return 0.0f;
  const CameraSpline* spline = LookOrPath();
  const float target = spline != nullptr ? spline->NearestParameter(followedPoint, nullptr) : 0.0f;
  lookParameter.previousTarget = lookParameter.target;
  lookParameter.target = target;
  lookParameter.Step(dt);
  return lookParameter.position;
}

// Chooses where slideOffset heads from the followed instance's heading relative to the camera:
// above 135 degrees towards slideDistance, below 45 degrees back to 0.
void SplineCameraController::Slide(const Vector3& lookAt) {
  const Instance* instance = GetInstance(followed);
  if (instance == nullptr) return;
  // The state still holds the last frame's view here, since Update writes it only after Solve.
  Vector3 toLookAt = cam::Sub(lookAt, state->position);
  toLookAt.NormalizeOrZero();
  // Only while the look-at point lies in front of the camera.
  if (!(Dot3(toLookAt, cam::AxisOf(state->orientation, 0.0f, 1.0f, 0.0f)) > 0.0f)) return;
  const float m = std::fabs(GetRelativeHeading(*state, *instance));
  if (m > kSlideFacingAway) {
    // While the timer runs the target stays put, which sets a minimum time between changes of
    // direction.
    if (!slideTimer.HasExpired()) return;
    // The time is scaled by the progress of the blend being replaced: with slideBlendTime 2 and a
    // blend cut off at 0.25, the new one takes 0.5 seconds.
    slideOffset.SetTarget(slideDistance, slideOffset.progress * slideBlendTime, kBlendLinear);
    // Progress is read again after SetTarget, so the timer starts only if a blend is now under
    // way.
    if (slideOffset.progress != 1.0f) slideTimer.SetTimeoutSeconds(slideTimerSeconds);
  } else if (m < kSlideFacingCamera) {
    if (!slideTimer.HasExpired()) return;
    slideOffset.SetTarget(0.0f, slideOffset.progress * slideBlendTime, kBlendLinear);
    if (slideOffset.progress < 1.0f) slideTimer.SetTimeoutSeconds(slideTimerSeconds);
  }
}

// In following mode the camera steps along the path away from u, then is pulled off the path
// towards the look-at point. Without a path it sits at the owner's attach point 0.
Vector3 SplineCameraController::CameraPosition(float u, const Vector3& lookAt, float dt) {
  if (path.data == nullptr) return GetInstanceAttachPoint(GetInstance(owner), 0);
  const Vector3 p0 = path.Evaluate(u);
  CameraTrackValue track;
  // A track overwrites value and target on every call, so a blend started by ResetToCameraData has
  // no effect on the distance while the path has this track.
  if (TrackValue(path, kCameraTrackDistance, u, &track)) alongPath.SetBoth(track.value);
  if (TrackValue(path, kCameraTrackPull, u, &track)) pull.SetBoth(track.value);
  // The pull is added here and taken off again below. With 400 along a straight path and a pull of
  // 50, the camera steps back 450, then moves 50 towards a look-at point on that path, ending 400
  // away.
  const float r = alongPath.GetValue() + pull.GetValue();
  float uc = u;
  Vector3 c;
  if (mode == Mode::kFollowing) {
    if (r > kPullThreshold) {
      Vector3 nearest;
      path.NearestParameter(p0, &nearest);
      uc = path.ParameterAtDistance(nearest, r, !stepForward);
    }
    if (slide) {
      Slide(lookAt);
      if (std::fabs(slideOffset.GetValue()) > kSlideOffsetThreshold) {
        // The slide is measured from the place already stepped to, not from u, and uses the same
        // direction flag.
        uc = path.ParameterAtDistance(path.Evaluate(uc), slideOffset.GetValue(), !stepForward);
      }
    }
    if (firstFrame) {
      SeatSpring(&cameraParameter, uc);
    } else {
      cameraParameter.previousTarget = cameraParameter.target;
      cameraParameter.target = uc;
      cameraParameter.Step(dt);
    }
    // Smoothing the parameter rather than the point keeps the camera on the curve; easing between
    // two points would cut across bends.
    c = path.Evaluate(cameraParameter.position);
    const float h = pull.GetValue();
    const Vector3 toLookAt = cam::Sub(lookAt, c);
    // When the look-at point nearly coincides with the camera there is no usable direction, so the
    // pull is skipped.
    if (h > kPullThreshold && (std::fabs(toLookAt.x) > kPullAxisThreshold || std::fabs(toLookAt.y) > kPullAxisThreshold ||
                               std::fabs(toLookAt.z) > kPullAxisThreshold)) {
      Vector3 direction = toLookAt;
      direction.NormalizeOrZero();
      c = cam::Add(c, cam::Scale(direction, h));
    }
  } else {
    // Outside following mode, distance, pull and slide have no part in the place: the camera is
    // exactly at u.
    c = path.Evaluate(u);
  }
  Vector3 offset = {};
  // Read at the stepped parameter uc, whereas the other tracks are read at u.
  if (TrackValue(path, kCameraTrackOffset, uc, &track)) offset = track.vector;
  // This blend advances here and not in Update, so a second call in one frame would advance it
  // twice, and without a path it stands still.
  pathOffsetAdjust.Advance(dt);
  return cam::Add(cam::Add(c, offset), cam::Xyz(pathOffsetAdjust.GetValue()));
}

// Shifts the camera sideways with the followed point's horizontal distance from the spline. With a
// lag of (0, 300), lagScale 0.5 and a limit of 100, the length 150 is cut to 100 and the result
// heads for (0, 100).
Vector3 SplineCameraController::LagCorrection(const Vector3& lag, const Vector3& lookAt, const Vector3& camera,
                                              float dt) {
  const float e = lag.LengthXY();
  Vector3 wanted = {lag.x, lag.y, 0.0f, 0.0f};
  // Shorter lags skip the scaling, which keeps the division by e away from zero.
  if (e > kLagThreshold) {
    float h = e * lagScale;
    const Vector3 view = cam::Sub(lookAt, camera);
    // The sign of the cross product tells on which side of the view the lag lies: view (1, 0) and
    // lag (0, 5) give 5, so lagLimits[0] applies. A limit of zero or less means no limit.
    const float limit = view.x * lag.y - view.y * lag.x > 0.0f ? lagLimits[0] : lagLimits[1];
    if (limit > 0.0f && h > limit) h = limit;
    wanted = cam::Scale(wanted, h / e);
  }
  FollowVector(&lagSpring, wanted, dt);
  return cam::Xyz(lagSpring.position);
}

void SplineCameraController::MouseLook() {
  CameraInputServices& mouse = CameraInputServicesSlot().Get();
  const float dx = mouse.AxisValue(kInputAxisMouseX), dy = mouse.AxisValue(kInputAxisMouseY);
  look.mouseActive = dx != 0.0f || dy != 0.0f;
  if (!look.mouseActive) return;
  // Raw mouse deltas: no speed, no frame time.
  float mx = dx * look.yawSign * look.yawEnable;
  float my = dy * look.pitchSign * look.pitchEnable;
  if (IsYawInverted()) mx = -mx;
  if (IsPitchInverted()) my = -my;
  look.remainingDelay = CameraLookAround::kMouseDelay;
  // The step is added to the target, not to the smoothed value, so quick movements add up in full
  // even while the spring is still catching up.
  look.yaw.BlendTo(cam::Clamp(look.yaw.Target() - mx, look.yawMin, look.yawMax), 0.0f, kBlendLinear);
  look.pitch.BlendTo(cam::Clamp(look.pitch.Target() + my, look.pitchMin, look.pitchMax), 0.0f, kBlendLinear);
}

// Aims at the look-at point, turns by the look-around and track angles, levels the result, then
// applies roll last so that levelling cannot remove it.
Quaternion SplineCameraController::Orient(const Vector3& camera, const Vector3& lookAt, float u, float dt) {
  const Quaternion v0 = LookAtRotation(camera, lookAt);
  look.Stick(input, dt, true);
  MouseLook();
  CameraTrackValue track;
  // trackYaw and trackPitch are members: on a path without these tracks they keep their last
  // values.
  if (TrackValue(path, kCameraTrackYaw, u, &track)) trackYaw = track.value;
  if (TrackValue(path, kCameraTrackPitch, u, &track)) trackPitch = track.value;
  const Quaternion v1 = cam::Mul(cam::Mul(v0, cam::AboutX(look.pitch.Value() + trackPitch)),
                                 cam::AboutZ(look.yaw.Value() + trackYaw));
  // Pitch followed by yaw can tilt the horizon. Aiming afresh at a point straight ahead keeps only
  // the direction; the probe's length does not affect it.
  const Quaternion level =
      LookAtRotation(camera, cam::Add(camera, cam::AxisOf(v1, 0.0f, kLevelProbe, 0.0f)));
  if (TrackValue(path, kCameraTrackRoll, u, &track)) roll.SetBoth(track.value);
  rollAdjust.Advance(dt);
  return cam::Mul(level, cam::AboutY(roll.GetValue() + rollAdjust.GetValue()));
}

// Order matters: the followed point gives u, u gives the look-at point, and the camera place needs
// that point for its slide and pull.
void SplineCameraController::Solve(float dt, Vector3* camera, Vector3* lookAt, float* u) {
  Vector3 s = {};
  if (Instance* instance = GetInstance(followed)) {
    const Vector3 p = GetInstanceAttachPoint(instance, attachId);
    // A point that is not finite counts as none: the spring keeps its state.
    if (p.IsFinite()) {
      if (smoothFollowed) FollowVector(&followedSpring, p, dt);
      else followedSpring.Reset(Lanes(p));
      s = cam::Xyz(followedSpring.position);
    }
  }
  *u = LookParameter(s, dt);
  const CameraSpline* spline = LookOrPath();
  const Vector3 q = spline != nullptr ? spline->Evaluate(*u) : s;
  // In the other modes the lag is zero, so an earlier correction eases out through its spring.
  const Vector3 lag = mode == Mode::kFollowing ? cam::Sub(s, q) : Vector3{};
  Vector3 l = (mode == Mode::kFollowing && lookAtFollowed) || mode == Mode::kNeither ? s : q;
  // The offset is added along world axes; it does not turn with the instance or the spline.
  l = cam::Add(l, cam::Xyz(lookAtOffset.GetValue()));
  Vector3 k = CameraPosition(*u, l, dt);
  // Added after the look-at point is settled, so the correction moves the camera alone.
  if (lagCorrection) k = cam::Add(k, LagCorrection(lag, l, k, dt));
  *camera = k;
  *lookAt = l;
}

void SplineCameraController::Update(float dt, CameraShakePlayer* shakes) {
  slideOffset.Advance(dt);
  alongPath.Advance(dt);
  look.yaw.Step(dt);
  look.pitch.Step(dt);
  fieldOfView.Advance(dt);
  lookAtOffset.Advance(dt);
  look.CountDown(dt);

  Vector3 k, l;
  float u = 0.0f;
  Solve(dt, &k, &l, &u);
  // The jump prevents a flight from wherever the springs were left.
  if (firstFrame) {
    cameraSpring.Reset(Lanes(k));
    lookAtSpring.Reset(Lanes(l));
  } else {
    FollowVector(&cameraSpring, k, dt);
    FollowVector(&lookAtSpring, l, dt);
  }
  const Vector3 camera = cam::Xyz(cameraSpring.position), lookAt = cam::Xyz(lookAtSpring.position);
  const Quaternion view = Orient(camera, lookAt, u, dt);
  Euler e;
  e.FromQuaternion(view);
  // The heading comes from the view before smoothing, so it can run ahead of the orientation
  // written below.
  state->heading = e.z;
  // Later frames cover the fraction orientationSmoothing of the remaining turn per call, whatever
  // dt is: 1 follows at once, 0 stays put.
  if (firstFrame) orientation = view;
  else QuaternionSlerp(&orientation, orientation, view, orientationSmoothing);

  CameraTrackValue track;
  if (TrackValue(path, kCameraTrackFieldOfView, u, &track)) fieldOfView.SetBoth(track.value);
  state->position = camera;
  state->orientation = orientation;
  state->fieldOfView = fieldOfView.GetValue();
  // Measured from the smoothed camera to the look-at point before its spring.
  state->focusDistance = cam::Sub(l, camera).Length();
  state->Finalize(shakes);
  UpdateOverrides(dt, state);
  // Cleared last, because Solve and the steps above still read it.
  firstFrame = false;
}

// Ignores the options: the view comes from the followed instance alone. Without one, nothing
// changes and the result is not filled in.
void SplineCameraController::AdoptState(const HandOverOptions*, HandOverResult* result) {
  Instance* instance = GetInstance(followed);
  if (instance == nullptr) return;
  // Set before Solve so that cameraParameter is seated rather than eased, and left set so that the
  // next Update jumps as well.
  firstFrame = true;
  ReseatOnFollowed(*instance);
  Vector3 k, l;
  float u = 0.0f;
  // With a dt of zero the pose is worked out without moving time forward for blends and springs.
  Solve(0.0f, &k, &l, &u);
  cameraSpring.Reset(Lanes(k));
  lookAtSpring.Reset(Lanes(l));
  const Quaternion before = state->orientation;
  orientation = Orient(k, l, u, 0.0f);
  if (result == nullptr) return;
  Euler e1, e2;
  e1.FromQuaternion(before);
  e2.FromQuaternion(orientation);
  // The state is not written in this method, so its position is still that of the outgoing view.
  result->distanceSquared = cam::Sub(state->position, k).LengthSquared();
  // Wrapping gives the short way round: from 3.0 to -3.0 the raw difference is -6.0, reported as
  // about 0.28.
  result->yawChange = WrapAnglePi(e2.z - e1.z);
  result->pitchChange = WrapAnglePi(e2.x - e1.x);
  result->valid = 1;
}

// Position and both targets move together, so the springs see no motion. lagSpring holds a
// difference between points, not a place, and needs no shift.
void SplineCameraController::ShiftOrigin(const Vector3& displacement) {
  const Vector4 d = Lanes(displacement);
  for (SubsteppedSpringVector* spring : {&cameraSpring, &lookAtSpring, &followedSpring}) {
    for (Vector4* v : {&spring->position, &spring->target, &spring->previousTarget}) {
      v->x += d.x;
      v->y += d.y;
      v->z += d.z;
    }
  }
}

// The two unnamed flags are ignored, so yaw and pitch go back to the data in any case.
void SplineCameraController::ResetToCameraData(float time, int32_t curve, bool, bool, bool keepOverrides) {
  // Made by kind alone there is no data to return to: the values stay as they are.
  if (data_ == nullptr) return;
  // Auto-return is switched off until SetFollowParams or Activate sets it again.
  look.autoReturnMode = 0;
  look.autoReturnDelay = 0.0f;
  look.autoReturnTime = 0.0f;
  look.autoReturnCurve = kBlendEaseInOut;
  alongPath.SetTarget(data_->alongPathDistance, time, curve);
  look.yaw.BlendTo(data_->initialYawLook * cam::kDegreesToRadians, time, curve);
  look.pitch.BlendTo(data_->initialPitchLook * cam::kDegreesToRadians, time, curve);
  roll.SetTarget(data_->roll * cam::kDegreesToRadians, time, curve);
  fieldOfView.SetTarget(data_->fieldOfView * cam::kDegreesToRadians, time, curve);
  if (!keepOverrides) ClearOverrides();
  lookAtOffset.SetTarget({data_->lookAtOffset[0], data_->lookAtOffset[1], data_->lookAtOffset[2], 0.0f}, time, curve);
  if (Instance* instance = GetInstance(followed)) ReseatOnFollowed(*instance);
}

Instance* SplineCameraController::GetAnchorInstance() const { return GetInstance(followed); }

// The followed point jumps to the new instance, but lookParameter is not reseated, so in following
// mode the camera eases along the spline to it.
void SplineCameraController::SetAnchorInstance(InstanceHandle handle) {
  followed = handle;
  if (Instance* instance = GetInstance(followed)) followedSpring.Reset(Lanes(GetInstanceAttachPoint(instance, attachId)));
}

void SplineCameraController::SetAnchorBone(int32_t id) {
  attachId = id;
  if (Instance* instance = GetInstance(followed)) followedSpring.Reset(Lanes(GetInstanceAttachPoint(instance, attachId)));
}

// Moves the camera off its path place, while SetAnchorOffset moves the look-at point. A null value
// is ignored in both.
void SplineCameraController::SetOffset(const Vector3* value, float time, int32_t curve) {
  if (value != nullptr) pathOffsetAdjust.SetTarget(Lanes(*value), time, curve);
}

void SplineCameraController::SetAnchorOffset(const Vector3* value, float time, int32_t curve) {
  if (value != nullptr) lookAtOffset.SetTarget(Lanes(*value), time, curve);
}

bool SplineCameraController::SetAnchorInputEnabled(bool yawOn, bool pitchOn) {
  look.EnableInput(yawOn, pitchOn);
  return true;
}

// Sets the yaw limits in radians, without the degree conversion Activate does; the third argument
// is ignored. The present angle is not clamped here.
void SplineCameraController::SetAnchorLimits(float minimum, float maximum, uint8_t) {
  look.yawMin = minimum;
  look.yawMax = maximum;
}

void SplineCameraController::SetAnchorRange(float minimum, float maximum) {
  look.pitchMin = minimum;
  look.pitchMax = maximum;
}

// Starting from 0 discards any earlier run, and firstFrame makes the camera cut to the start of
// the spline.
void SplineCameraController::StartSpline(float time, int32_t curve) {
  mode = Mode::kTimed;
  lookParameterBlend.SetBoth(0.0f);
  lookParameterBlend.SetTarget(1.0f, time, curve);
  firstFrame = true;
}

// firstFrame is not set, so the camera eases back. The parameter springs, which timed mode does
// not step, resume from where following mode left them.
void SplineCameraController::StopSplineAt(uint8_t lag) {
  mode = Mode::kFollowing;
  lagCorrection = lag != 0;
}

// This and the next two setters change damping, frequency and mass in turn; 0 is taken as 1, and
// the springs are retuned at once.
void SplineCameraController::SetSplineSpeedScaleA(float value) {
  springDamping = OrOne(value);
  ApplySpringParameters();
}

void SplineCameraController::SetSplineSpeedScaleB(float value) {
  springFrequency = OrOne(value);
  ApplySpringParameters();
}

void SplineCameraController::SetSplineSpeedScaleC(float value) {
  springMass = OrOne(value);
  ApplySpringParameters();
}

// Switching off keeps the stored distance and time; CameraPosition then leaves the slide offset
// out.
void SplineCameraController::SetSplineRange(uint8_t enable, float distance, float time) {
  slide = enable != 0;
  if (slide) {
    slideDistance = distance;
    slideBlendTime = time;
  }
}

void SplineCameraController::SetFollowParams(int32_t modeValue, float delay, float time, int32_t curve) {
  look.autoReturnMode = modeValue;
  look.autoReturnDelay = delay;
  look.autoReturnTime = time;
  look.autoReturnCurve = curve;
}

}  // namespace zyn
