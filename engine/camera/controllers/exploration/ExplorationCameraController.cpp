/*
 * Keeps an orbiting camera behind a followed instance and writes its position, orientation, field
 * of view and focus distance into the shared state. Activate seeds yaw, pitch, boom length and
 * framing from the data, and AdoptState can then take the angles from the outgoing camera's pose.
 * Each Update reads the followed point and the player, measures the move, advances the blends,
 * mixes the three framing keys by pitch and cover, turns yaw and pitch, and then resolves pivot
 * and boom against collision. Without data the values from SetDefaults stay in force. Angles are
 * held in radians while the data stores degrees, so loading converts them. The mix is a cached
 * result, so code that changes pitch, cover or a key outside Update calls MixFraming before
 * reading mixed().
 */
#include "engine/camera/controllers/exploration/ExplorationCameraController.h"

#include <cfloat>
#include <cmath>

#include "engine/camera/CameraData.h"
#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"
#include "engine/camera/HandOver.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

using cam::kDegreesToRadians;
constexpr float kDefaultDistance = 400.0f;
// The pitch limits are 20 and 160 degrees in radians, and the yaw limit is 720 degrees to either
// side, two full turns.
constexpr float kDefaultPitchMin = 0.34906584f;
constexpr float kDefaultPitchMax = 2.7925267f;
constexpr float kDefaultYawLimit = 12.566371f;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kDefaultYaw = 1.5707964f;  // 90 degrees
constexpr int32_t kFilterHalfWidth = 2;
constexpr int32_t kFilterParameter = 30;
constexpr float kYawLimitEpsilon = 0.001f;
constexpr float kSpeedPerFrame = 33.333332f;
// A horizontal move lane this small counts as none.
constexpr float kStillLane = 6.1035156e-05f;

// Only the angle and the speed are converted from degrees; thresholds, steps and divisors are
// copied unchanged. An angle of -60 becomes about -1.047.
AlignedGroup GroupFrom(const AlignedGroupData& g) {
  return {g.angle * kDegreesToRadians, g.velocityThreshold, g.travelThreshold, g.speed * kDegreesToRadians,
          g.turningMaxStep, g.turningDivisor, g.idleMaxStep, g.idleDivisor};
}
// Modes are one-based while the key array is zero-based, so callers test the mode here first and
// then index with mode - 1.
bool ValidKey(int32_t mode) { return mode >= 1 && mode <= 3; }

}  // namespace

ExplorationCameraController::ExplorationCameraController(InstanceHandle followed) : followed_(followed) {
  SetDefaults();
  collision_.Load(nullptr);
}

// Only the data pointer, the collision tuning and the input binding are taken here. The tuning
// values stay at their defaults until Activate runs LoadParameters.
ExplorationCameraController::ExplorationCameraController(InstanceHandle followed, const CameraDataHeader* data)
    : followed_(followed) {
  SetDefaults();
  data_ = data != nullptr ? AsExplorationData(data) : nullptr;
  collision_.Load(data_ != nullptr ? &data_->tuning.collision : nullptr);
  input_.Bind(data_, followed_);
}

ExplorationCameraController::~ExplorationCameraController() = default;

// Both constructors run this first, so a controller without data has a full set of working values.
// LoadParameters later overwrites many of them.
void ExplorationCameraController::SetDefaults() {
  distance_ = SmoothedFloat::At(kDefaultDistance);
  distance_.FollowTo(kDefaultDistance, 0.0f, 1.0f);
  pitchMin_ = kDefaultPitchMin;
  pitchMax_ = kDefaultPitchMax;
  yawMin_ = -kDefaultYawLimit;
  yawMax_ = kDefaultYawLimit;
  lookPitchMin_ = lookYawMin_ = rollMin_ = -kQuarterTurn;
  lookPitchMax_ = lookYawMax_ = rollMax_ = kQuarterTurn;
  yawRatio_ = pitchRatio_ = 150.0f;
  minimumMove_ = 200.0f;
  backAngle_ = 5.0f * kDegreesToRadians;
  frontAngle_ = 30.0f * kDegreesToRadians;
  recentreSpeed_ = 120.0f * kDegreesToRadians;
  peakAngle_ = 90.0f * kDegreesToRadians;
  speedFactor_ = 1.0f;
  recentreMaxStep_ = 0.5f;
  recentreDivisor_ = 2.0f;
  idleMaxStep_ = 8.0f;
  idleDivisor_ = 2.0f;
  recentreDelay_ = 0.0f;
  autoPitchSpeed_ = 60.0f * kDegreesToRadians;
  autoPitchFactor_ = 1.0f;
  const float angles[3] = {-60.0f, 60.0f, 70.0f};
  // The three default groups differ only in their angle: -60, 60 and 70 degrees.
  for (int32_t i = 0; i < 3; ++i)
    groups_[i] = {angles[i] * kDegreesToRadians, 50.0f, 50.0f, 10.0f * kDegreesToRadians, 0.5f, 2.0f, 8.0f, 2.0f};
  yawSpeed_ = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  pitchSpeed_ = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  yaw_ = BlendedAngle::At(kDefaultYaw);
  pitch_ = pitchOffset_ = BlendedFloat::At(0.0f);
  ceiling_ = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
  headingFilter_.Reset(0.0f, kFilterHalfWidth, kFilterParameter);
  pivotFollow_.sideX = pivotFollow_.sideY = {0.0f, 0.0f, 0.0f, 5.0f, 3.0f};
}

Instance* ExplorationCameraController::Followed() const { return GetInstance(followed_); }

// Compares the address of the data block, not its contents, so two records with equal values still
// count as different. The kind is tested before the record is viewed as exploration data.
bool ExplorationCameraController::UsesCameraData(const CameraDataRef& ref) const {
  return data_ != nullptr && ref.data != nullptr && ref.data->kind == kCameraKindExploration &&
         AsExplorationData(ref.data) == data_;
}

// Requires data_ to be set; both callers check it first. Besides activation it runs on a reset, so
// values changed through setters such as SetYawLimits are replaced by the data's.
void ExplorationCameraController::LoadParameters() {
  const ExplorationCameraData& d = *data_;
  autoYaw_ = d.autoYaw;
  sideProbe_ = d.sideProbe;
  // The shared threshold goes to both axes first and the overrides follow, so the order matters.
  // With a shared 150 and only the pitch override on at 200, yaw uses 150 and pitch 200.
  yawRatio_ = pitchRatio_ = d.speedRatioThreshold;
  if (d.overridePitchRatio != 0) pitchRatio_ = d.pitchRatioThreshold;
  if (d.overrideYawRatio != 0) yawRatio_ = d.yawRatioThreshold;
  minimumMove_ = d.minimumMove;
  backAngle_ = d.recentreBackAngle * kDegreesToRadians;
  frontAngle_ = d.recentreFrontAngle * kDegreesToRadians;
  recentreSpeed_ = d.recentreSpeed * kDegreesToRadians;
  speedFactor_ = d.recentreSpeedFactor;
  recentreDelay_ = d.recentreDelay;
  recentreMaxStep_ = d.recentreMaxStep;
  recentreDivisor_ = d.recentreDivisor;
  idleMaxStep_ = d.idleMaxStep;
  idleDivisor_ = d.idleDivisor;
  peakAngle_ = d.recentrePeakAngle * kDegreesToRadians;
  autoPitch_ = d.autoPitch;
  motionTest_ = d.autoPitchMotionTest;
  autoPitchSpeed_ = d.autoPitchSpeed * kDegreesToRadians;
  autoPitchFactor_ = d.autoPitchSpeedFactor;
  aligned_ = d.aligned;
  for (int32_t i = 0; i < 3; ++i) groups_[i] = GroupFrom(d.alignedGroups[i]);
  yawFollow_ = d.yawFollow;
  yawFollowThreshold_ = d.yawFollowThreshold * kDegreesToRadians;
  yawFollowTime_ = d.yawFollowTime;
  pitchMin_ = d.pitchMinimum * kDegreesToRadians;
  pitchMax_ = d.pitchMaximum * kDegreesToRadians;
  yawMin_ = d.yawMinimum * kDegreesToRadians;
  yawMax_ = d.yawMaximum * kDegreesToRadians;
  clamps_.distanceMin = d.distanceMinimum;
  clamps_.distanceMax = d.distanceMaximum;
  clamps_.offsetMin = {d.offsetMinimum[0], d.offsetMinimum[1], d.offsetMinimum[2], 0.0f};
  clamps_.offsetMax = {d.offsetMaximum[0], d.offsetMaximum[1], d.offsetMaximum[2], 0.0f};
  clamps_.fieldOfViewMin = d.fieldOfViewMinimum * kDegreesToRadians;
  clamps_.fieldOfViewMax = d.fieldOfViewMaximum * kDegreesToRadians;
  lookPitchMin_ = d.lookPitchOffsetMinimum * kDegreesToRadians;
  lookPitchMax_ = d.lookPitchOffsetMaximum * kDegreesToRadians;
  lookYawMin_ = d.lookYawOffsetMinimum * kDegreesToRadians;
  lookYawMax_ = d.lookYawOffsetMaximum * kDegreesToRadians;
  rollMin_ = d.rollMinimum * kDegreesToRadians;
  rollMax_ = d.rollMaximum * kDegreesToRadians;
  // The data stores this switch inverted: zero means that the limits apply.
  yawLimitsOn_ = d.yawLimitsOff == 0;
  yawLimitsRelative_ = d.yawLimitsRelative != 0;
  clampYawOnReset_ = d.clampYawOnReset != 0;
  ceilingProbe_ = d.ceilingProbe;
}

// Succeeds even without data or a followed instance; those parts are then skipped. Framing has to
// be loaded before the middle distance is read from it, and pitch has to be set before the mix.
bool ExplorationCameraController::Activate() {
  Instance* instance = Followed();
  if (data_ != nullptr) {
    attachPoint_ = data_->attachPoint;
    if (instance != nullptr) {
      bool entry = false;
      // The entry result is dropped on purpose. The read makes the player's present flags the
      // "before" values, so a mode that is already on does not count as newly entered in the next
      // Update.
      ReadPlayer(instance, &entry);
    }
    framing_.Load(*data_);
    coverEnabled_ = data_->coverEnabled;
    coverIn_ = data_->coverBlendIn;
    coverOut_ = data_->coverBlendOut;
    cover_ = BlendedFloat::At(0.0f);
    sideDistance_ = data_->sideOffsetDistance;
    sideOuter_ = data_->sideOffsetOuterAngle * kDegreesToRadians;
    sideInner_ = data_->sideOffsetInnerAngle * kDegreesToRadians;
    for (SpringDamper* s : {&pivotFollow_.sideX, &pivotFollow_.sideY}) {
      s->frequency = data_->sideSpringFrequency;
      s->damping = data_->sideSpringDamping;
    }
    pitch_ = BlendedFloat::At(data_->initialPitch * kDegreesToRadians);
    yaw_ = BlendedAngle::At(data_->initialYaw * kDegreesToRadians);
    SetWorldYaw(yaw_.GetValue(), 0.0f, 0);
    leaveTimer_ = 0.0f;
    LoadParameters();
    // The boom starts at the middle key's distance with no blend, and collision gets the same
    // length as its desired distance.
    const float middle = framing_.keys[ExplorationFraming::kMiddle].set.distance.GetValue();
    distance_ = SmoothedFloat::At(middle);
    distance_.FollowTo(middle, 0.0f, 1.0f);
    collision_.desiredDistance = middle;
    MixFraming();
  }
  collision_.Load(data_ != nullptr ? &data_->tuning.collision : nullptr);
  input_.Bind(data_, followed_);
  // The origin is only a placeholder: while firstFrame_ is set Update reports zero travel and then
  // moves both starts to the followed point.
  yawStart_ = pitchStart_ = {};
  // Seeds the point that the next Update subtracts, so the first displacement is the real move
  // since activation and not a jump from an old position.
  if (instance != nullptr) lastFollowed_ = GetInstanceAttachPoint(instance, attachPoint_);
  headingFilter_.Reset(0.0f, kFilterHalfWidth, kFilterParameter);
  return true;
}

float ExplorationCameraController::CurveMappedCover() const { return cover_.GetValue(); }

// Uses the current pitch but the target of the pitch offset, so the framing heads for the end of
// an offset blend at once. With pitch 1.2 and an offset blending from 0 to 0.3 the keys are mixed
// for 1.5 from the start.
void ExplorationCameraController::MixFraming() {
  framing_.Mix(pitch_.GetValue() + pitchOffset_.target, CurveMappedCover(), data_);
}

// Reports a mode entry only on the call where one of the two flags goes from off to on. The old
// flags must be copied before Read overwrites player_.
void ExplorationCameraController::ReadPlayer(Instance* instance, bool* modeEntry) {
  const bool wasState = player_.stateControlFlag;
  const bool wasMarkup = player_.targetIsType1Markup;
  isPlayer_ = CameraFollowedPlayersSlot().Get().Read(*instance, &player_);
  // A failed read clears the readout, so flags that are still on at the next successful read count
  // as an entry again.
  if (!isPlayer_) player_ = FollowedPlayerReadout();
  *modeEntry = (!wasState && player_.stateControlFlag) || (!wasMarkup && player_.targetIsType1Markup);
}

// Expects state to hold the outgoing camera's pose, from which the matching yaw and pitch are
// worked out. The angles are seated first, then the framing is mixed for them, and the distance is
// taken from that mix.
void ExplorationCameraController::AdoptState(const HandOverOptions* options, HandOverResult* result) {
  if (options == nullptr || state == nullptr) return;
  // A fixed time of zero is a cut, so the next Update treats itself as a first frame and does not
  // ease from old values.
  if (options->timeMode == HandOverOptions::kFixedTime && options->time == 0.0f) firstFrame_ = true;
  const Vector3 previousPosition = state->position;
  Quaternion basis = state->orientation;
  const float roll = mixed().roll.GetValue();
  // Update multiplies the roll in as the last factor, so the opposite roll on the right cancels
  // it. Otherwise it would leak into the yaw and pitch read from the Euler angles.
  if (roll != 0.0f) basis = cam::Mul(basis, cam::AboutY(-roll));
  Euler e;
  e.FromQuaternion(basis);
  // Inverts the look rotation built in Update, which is yaw plus half a turn plus the look offset,
  // with the pitch sum negated. With e.x at -0.5 and a look pitch offset of 0.1 the pitch match is
  // 0.4.
  const float yawMatch = e.z - kPi - mixed().lookYawOffset.GetValue();
  const float pitchMatch = -(mixed().lookPitchOffset.GetValue() + e.x);
  switch (options->yawMode) {
    case HandOverOptions::kKeepOutgoing:
      yaw_ = BlendedAngle::At(WrapAnglePi(yawMatch));
      if (yawLimitsOn_ || clampYawOnReset_) ClampYawToLimits();
      break;
    case HandOverOptions::kDataDefault:
      if (data_ != nullptr) {
        SetWorldYaw(data_->initialYaw * kDegreesToRadians, 0.0f, 0);
        for (int32_t i = 0; i < 3; ++i)
          framing_.keys[i].set.lookYawOffset.SetBoth(data_->keys[i].lookYawOffset * kDegreesToRadians);
      }
      break;
    case HandOverOptions::kRelative: yaw_ = BlendedAngle::At(options->yaw); break;
    case HandOverOptions::kWorld: SetWorldYaw(options->yaw, 0.0f, 0); break;
    default: break;
  }
  switch (options->pitchMode) {
    case HandOverOptions::kKeepOutgoing:
      // The limits apply to pitch plus offset, so the sum is clamped first and the offset taken
      // out afterwards, because Update adds it back. A match of 1.5 inside the limits with an
      // offset of 0.2 stores 1.3.
      pitch_ = BlendedFloat::At(ClampAngleToArc(pitchMatch, pitchMin_, pitchMax_, false) - pitchOffset_.GetValue());
      break;
    case HandOverOptions::kDataDefault:
      if (data_ != nullptr) {
        pitch_ = BlendedFloat::At(data_->initialPitch * kDegreesToRadians);
        // The look offsets return to the data without a blend, since an earlier setter may have
        // moved them away from it.
        for (int32_t i = 0; i < 3; ++i)
          framing_.keys[i].set.lookPitchOffset.SetBoth(data_->keys[i].lookPitchOffset * kDegreesToRadians);
      }
      break;
    case HandOverOptions::kRelative:
    // Pitch has no separate world form here; both modes take the given value as it is.
    case HandOverOptions::kWorld: pitch_ = BlendedFloat::At(options->pitch); break;
    default: break;
  }
  if ((options->flags & HandOverOptions::kReseedOverrides) != 0) ResetOverridesFromState();
  MixFraming();
  distance_.BlendTo(mixed().distance.GetValue(), 0.0f, 0);
  ReseatOnTarget();
  if (result != nullptr) {
    CameraState placement;
    ExplorationStaticPlacement(&placement, data_, Followed(), state,
                               options->yawMode == HandOverOptions::kKeepOutgoing,
                               options->pitchMode == HandOverOptions::kKeepOutgoing);
    // Measures from the outgoing position to where this camera would stand at rest, as computed by
    // ExplorationStaticPlacement.
    result->distanceSquared = cam::Sub(previousPosition, placement.position).LengthSquared();
    // Wrapping gives the short way round: a target of 3.1 against a match of -3.1 is a change of
    // about -0.08, not 6.2.
    result->yawChange = WrapAnglePi(yaw_.target - yawMatch);
    result->pitchChange = WrapAnglePi(pitch_.target - pitchMatch);
    result->valid = 1;
  }
}

// Stops leftover turning and pivot motion, then puts the pivot on the followed point.
void ExplorationCameraController::ReseatOnTarget() {
  Instance* instance = Followed();
  // A handle that is set but finds no instance leaves everything untouched. An unset handle still
  // gets its speeds cleared below, but has no point to seat on.
  if (instance == nullptr && followed_.IsSet()) return;
  yawSpeed_.current = yawSpeed_.target = yawSpeed_.velocity = 0.0f;
  pitchSpeed_.current = pitchSpeed_.target = pitchSpeed_.velocity = 0.0f;
  pivotFollow_.closeness.offset = pivotFollow_.closeness.velocity = 0.0f;
  if (instance == nullptr) return;
  const Vector3 p = GetInstanceAttachPoint(instance, attachPoint_);
  pivotFollow_.Seat(p);
  lastFollowed_ = p;
}

// Stored world points move with the origin so that the differences taken in Update stay the same.
// If the followed point goes from 5000 to 4000 and lastFollowed_ does too, the displacement
// remains zero. lastHeight is a height alone and takes only the z part.
void ExplorationCameraController::ShiftOrigin(const Vector3& d) {
  pivotFollow_.x.input += d.x;
  pivotFollow_.y.input += d.y;
  pivotFollow_.z.input += d.z;
  pivotFollow_.lastHeight += d.z;
  lastFollowed_ = cam::Add(lastFollowed_, d);
  yawStart_ = cam::Add(yawStart_, d);
  pitchStart_ = cam::Add(pitchStart_, d);
}

// The order matters: measure the move, advance the blends, add input, mix, turn, then place pivot,
// boom and camera. The early returns leave the state and firstFrame_ as they were.
void ExplorationCameraController::Update(float dt, CameraShakePlayer* shakes) {
  if (state == nullptr) return;
  // Stops at exactly zero: with 0.01 left and a step of 0.016 the timer becomes 0, not negative.
  if (holdTimer_ > 0.0f) holdTimer_ = holdTimer_ - dt > 0.0f ? holdTimer_ - dt : 0.0f;
  Instance* instance = Followed();
  bool modeEntry = false;
  if (instance != nullptr && IsPlayerInstance(*instance)) {
    ReadPlayer(instance, &modeEntry);
    if (coverEnabled_ != 0) {
      const float want = player_.inCover ? 1.0f : 0.0f;
      if (firstFrame_) {
        // On a first frame cover is taken over at once, so the camera does not start out of cover
        // and drift in.
        cover_ = BlendedFloat::At(want);
      } else if (cover_.target != want) {
        // Retargets only when the wanted end changes; doing it on each frame would keep restarting
        // the blend. Going to 1 uses the blend-in time, going to 0 the blend-out time.
        cover_.SetTarget(want, want > 0.5f ? coverIn_ : coverOut_, kBlendEaseInOut);
      }
      cover_.Advance(dt);
      if (dt > 0.0f) UpdateSideOffset(dt);
    }
  } else {
    isPlayer_ = false;
    // Clearing the readout keeps the last player's flags from acting on a followed instance that
    // is not a player.
    player_ = FollowedPlayerReadout();
  }
  // A followed instance that is gone leaves the camera on the last point it followed.
  const Vector3 followedPoint = instance != nullptr ? GetInstanceAttachPoint(instance, attachPoint_) : lastFollowed_;
  // One bad point would spread into the pivot and the stored positions. Leaving here keeps the
  // last pose, and lastFollowed_ stays on the last finite point for the next measurement.
  if (!followedPoint.IsFinite()) return;
  displacement_ = cam::Sub(followedPoint, lastFollowed_);
  // Horizontal speed in units a second: 10 units in 0.02 s give 500. With a zero step the plain
  // length is used, which avoids the division.
  speed_ = dt > 0.0f ? displacement_.LengthXY() / dt : displacement_.LengthXY();
  speedLimit_ = 1.0f;
  if (followed_.IsSet()) {
    // A variable that is zero or negative counts as no limit set and leaves the factor at 1.
    const float limit = VariableRef(followed_, "speedlimitmult").GetFloat();
    if (limit > 0.0f) speedLimit_ = limit;
  }
  // The move in the character's own frame.
  Quaternion toCharacter = {0.0f, 0.0f, 0.0f, 1.0f};
  if (instance != nullptr) {
    Quaternion q;
    q.FromEuler(instance->rotation);
    // The conjugate undoes the character's rotation, so running straight ahead fills the same
    // local lane whichever way the character faces. Without an instance the identity leaves the
    // move in world axes.
    QuaternionConjugate(&toCharacter, q);
  }
  Vector3 local = QuaternionRotate(toCharacter, displacement_);
  if (isPlayer_ && player_.targetIsType1Markup && instance != nullptr && std::fabs(local.x) <= kStillLane &&
      std::fabs(local.y) <= kStillLane) {
    // Held still on an edge the character's own pose may still be moving: take its root's
    // move over the frame instead.
    TransformComponent* transform = TransformComponent::Of(instance);
    const Matrix* now = transform != nullptr ? transform->RootMatrix() : nullptr;
    const Matrix* before = transform != nullptr ? transform->PreviousRootMatrix() : nullptr;
    // Without a valid previous matrix the difference would be meaningless, so the instance's own
    // move is kept.
    if (now != nullptr && before != nullptr && (transform->flags & TransformComponent::kPreviousInvalid) == 0) {
      const Vector3 moved = {now->m[3][0] - before->m[3][0], now->m[3][1] - before->m[3][1],
                             now->m[3][2] - before->m[3][2], 0.0f};
      local = QuaternionRotate(toCharacter, moved);
    }
  }
  // The history keeps velocities (units a second), so the aligned groups' velocity thresholds
  // mean the same at any frame rate.
  const float perSecond = dt > 0.0f ? 1.0f / dt : 1.0f;
  history_.Push({local.x * perSecond, local.y * perSecond, local.z * perSecond, 0.0f});
  // Mode bookkeeping.
  if (autoPitchActive_ && ((lastVertical_ < 0.0f && local.z > 0.0f) || (lastVertical_ > 0.0f && local.z < 0.0f))) {
    // A change between rising and falling ends the automatic pitch and restarts its travel from
    // here. A level frame in between sets lastVertical_ to 0 and so hides the change.
    pitchStart_ = followedPoint;
    autoPitchActive_ = false;
  }
  lastVertical_ = local.z;
  if (modeEntry || firstFrame_) {
    // The old starts belong to an earlier mode or place, so travel counts as zero now; the starts
    // themselves are moved at the end of the frame.
    yawDistance_ = pitchDistance_ = heightChange_ = 0.0f;
  } else {
    yawDistance_ = cam::Sub(followedPoint, yawStart_).LengthXY();
    pitchDistance_ = cam::Sub(followedPoint, pitchStart_).LengthXY();
    heightChange_ = followedPoint.z - pitchStart_.z;
  }
  distance_.Step(dt);
  pitch_.Advance(dt);
  pitchOffset_.Advance(dt);
  yaw_.Advance(dt);
  framing_.Advance(dt);
  input_.RefreshSwitches(input);
  // Player input is added after the blends have advanced and before the mix, so it already shows
  // in this frame's framing.
  framing_.Adjust(input_.FieldOfViewInput(input, dt), input_.OffsetXInput(input, dt), input_.OffsetZInput(input, dt),
                  input_.DistanceInput(input, dt), clamps_);
  MixFraming();
  const float desired = mixed().distance.GetValue();
  collision_.desiredDistance = desired;
  if (yawFollow_ != 0 && instance != nullptr &&
      std::fabs(yaw_.target - instance->rotation.z) >= yawFollowThreshold_) {
    // The test looks at the blend's target, not its present value, so a running turn is not
    // restarted until the instance has turned past the threshold again.
    yaw_.SetTarget(instance->rotation.z, yawFollowTime_, kBlendLinear);
  }
  // Both controls may change the angles, so yaw and pitch are read only after them.
  ControlYaw(dt, instance);
  ControlPitch(dt, instance);
  const float yaw = yaw_.GetValue();
  const float pitch = pitch_.GetValue();
  const float push = ceiling_.Value();
  const Quaternion yawRotation = cam::AboutZ(yaw);
  // The ceiling push is added after the clamp and can therefore carry the boom beyond the pitch
  // limits.
  const float p = ClampAngleToArc(pitchOffset_.GetValue() + pitch, pitchMin_, pitchMax_, false) + push;
  const Quaternion orientation = cam::Mul(yawRotation, cam::AboutX(p));
  // The boom points from the pivot out to the camera, so the look is turned by half a turn and its
  // pitch negated. At yaw and pitch 0 without offsets the boom runs along +Y and the camera looks
  // along -Y, back at the pivot.
  const Quaternion look =
      cam::Mul(cam::AboutZ(yaw + kPi + mixed().lookYawOffset.GetValue()),
          cam::AboutX(-(pitch + mixed().lookPitchOffset.GetValue() + pitchOffset_.GetValue() + push)));
  Euler lookAngles;
  lookAngles.FromQuaternion(look);
  state->heading = lookAngles.z;
  const Vector3 right = QuaternionRotate(orientation, {1.0f, 0.0f, 0.0f, 0.0f});
  // Built from yaw alone, so it stays level however steep the pitch is, while the boom axis tilts
  // with the pitch.
  const Vector3 forward = QuaternionRotate(yawRotation, {0.0f, 1.0f, 0.0f, 0.0f});
  const Vector3 boomAxis = QuaternionRotate(orientation, {0.0f, 1.0f, 0.0f, 0.0f});
  const Vector4 o = mixed().offset.GetValue();
  Vector3 raised;
  Vector3 pivot = pivotFollow_.Step(followedPoint, dt, distance_.Value(), {o.x, o.y, o.z, 0.0f}, right, forward,
                                    firstFrame_, &raised);
  // The pivot has to be settled first, because the boom starts from it.
  collision_.ResolvePivot(&pivot, instance);
  // Tries the full desired length, not the present one, so a camera that was pulled in can find
  // room to go back out.
  Vector3 boom = cam::Add(pivot, cam::Scale(boomAxis, desired));
  // There is no earlier camera position on a first frame, so the wanted one stands in for it.
  if (firstFrame_) collision_.lastCameraPosition = boom;
  const bool pulled = collision_.ResolveCameraPosition(&boom, pivot, raised, instance, distance_.Value(), desired,
                                                       sideProbe_ != 0 && autoYaw_ != 0);
  Dolly(dt, pivot, boom, pulled, instance);
  // Reads the distance again after Dolly and builds the position from it along the axis, not from
  // the resolved boom point.
  Vector3 position = cam::Add(pivot, cam::Scale(boomAxis, distance_.Value()));
  if (collision_.Active()) position.z += collision_.Lift(position, instance);
  state->position = position;
  state->orientation = cam::Mul(look, cam::AboutY(mixed().roll.GetValue()));
  state->fieldOfView = mixed().fieldOfView.GetValue();
  // Measured after the lift, so the focus stays on the pivot even when the camera was raised.
  state->focusDistance = cam::Sub(position, pivot).Length();
  state->Finalize(shakeEnabled_ != 0 ? shakes : nullptr);
  UpdateOverrides(dt, state);
  pivot_ = pivot;
  collision_.lastCameraPosition = position;
  collision_.collidedLastFrame = pulled ? 1 : 0;
  if (pulled) ++collision_.collisionFrames;
  lastFollowed_ = followedPoint;
  // While a mode turns the camera its start follows along, so the minimum move counts from
  // where it last stopped.
  if (autoYawActive_ || modeEntry || firstFrame_) yawStart_ = followedPoint;
  if (autoPitchActive_ || modeEntry || firstFrame_) pitchStart_ = followedPoint;
  // Cleared last, so that the steps above all see the same value within the frame.
  firstFrame_ = false;
}

// ---- Reapplying data ------------------------------------------------------------------

void ExplorationCameraController::ResetToCameraData(float time, int32_t curve, bool keepYaw, bool keepPitch,
                                                    bool keepOverrides) {
  // Blends back to the data over the given time; without data nothing changes. A kept yaw is still
  // brought inside the limits when these are in use.
  if (data_ == nullptr) return;
  holdTimer_ = time;
  if (keepYaw) {
    if (yawLimitsOn_ || clampYawOnReset_) ClampYawToLimits();
  } else {
    SetWorldYaw(data_->initialYaw * kDegreesToRadians, time, curve);
  }
  if (!keepPitch) pitch_.SetTarget(data_->initialPitch * kDegreesToRadians, time, curve);
  if (!keepOverrides) ClearOverrides();
  // Taken straight from the data because the framing keys still hold their old targets until
  // Retarget below.
  const float middle = data_->keys[ExplorationFraming::kMiddle].distance;
  distance_.BlendTo(middle, time, curve);
  collision_.desiredDistance = middle;
  framing_.Retarget(*data_, time, curve);
  coverEnabled_ = data_->coverEnabled;
  coverIn_ = data_->coverBlendIn;
  coverOut_ = data_->coverBlendOut;
  // Cover restarts from zero. If the player is still in cover, the next Update finds a target of 0
  // against a wanted 1 and blends in again.
  cover_ = BlendedFloat::At(0.0f);
  LoadParameters();
  MixFraming();
}

// The switches choose which properties go back, for all three keys together. The boom itself is
// not touched here; Update picks the new distance up from the mix.
void ExplorationCameraController::ResetModeToCameraData(bool distance, bool lookYaw, bool roll, bool lookPitch,
                                                        bool offset, bool fieldOfView, float time, int32_t curve) {
  if (data_ == nullptr) return;
  for (int32_t i = 0; i < 3; ++i) {
    CameraFramingSet& s = framing_.keys[i].set;
    const FramingKeyData& k = data_->keys[i];
    if (distance) s.distance.SetTarget(k.distance, time, curve);
    if (lookYaw) s.lookYawOffset.SetTarget(k.lookYawOffset * kDegreesToRadians, time, curve);
    if (roll) s.roll.SetTarget(k.roll * kDegreesToRadians, time, curve);
    if (lookPitch) s.lookPitchOffset.SetTarget(k.lookPitchOffset * kDegreesToRadians, time, curve);
    if (offset) s.offset.SetTarget({k.offset[0], k.offset[1], k.offset[2], 0.0f}, time, curve);
    if (fieldOfView) s.fieldOfView.SetTarget(k.fieldOfView * kDegreesToRadians, time, curve);
  }
  MixFraming();
}

// ---- Getters and setters --------------------------------------------------------------

float ExplorationCameraController::GetModeDistance(int32_t mode) const {
  // The mode getters return the value a blend is heading for, not its present one, and zero for a
  // mode outside 1 to 3.
  return ValidKey(mode) ? framing_.keys[mode - 1].set.distance.target : 0.0f;
}
float ExplorationCameraController::GetDistance() const {
  // While following, the present length is the answer; during a timed blend it is the length that
  // the blend ends at.
  return distance_.following ? distance_.Value() : distance_.blend.target;
}
float ExplorationCameraController::GetModeFieldOfView(int32_t mode) const {
  return ValidKey(mode) ? framing_.keys[mode - 1].set.fieldOfView.target : 0.0f;
}
Vector3 ExplorationCameraController::GetModeOffset(Vector3* out, int32_t mode) const {
  const Vector4 o = ValidKey(mode) ? framing_.keys[mode - 1].set.offset.target : Vector4{};
  return *out = {o.x, o.y, o.z, o.w};
}
Vector3 ExplorationCameraController::GetOffset(Vector3* out) const {
  const Vector4 o = mixed().offset.target;
  return *out = {o.x, o.y, o.z, o.w};
}
float ExplorationCameraController::GetModeRoll(int32_t mode) const {
  return ValidKey(mode) ? framing_.keys[mode - 1].set.roll.target : 0.0f;
}
float ExplorationCameraController::GetModeYawOffset(int32_t mode) const {
  return ValidKey(mode) ? framing_.keys[mode - 1].set.lookYawOffset.target : 0.0f;
}
float ExplorationCameraController::GetModePitchOffset(int32_t mode) const {
  return ValidKey(mode) ? framing_.keys[mode - 1].set.lookPitchOffset.target : 0.0f;
}

// The middle key also sets collision's desired distance. Before the first frame is done the boom
// jumps to the value whatever the time, as there is no earlier view to blend from.
void ExplorationCameraController::SetModeDistance(int32_t mode, float value, float time, int32_t curve) {
  if (!ValidKey(mode)) return;
  framing_.keys[mode - 1].set.distance.SetTarget(value, time, curve);
  if (mode - 1 != ExplorationFraming::kMiddle) return;
  collision_.desiredDistance = value;
  if (firstFrame_) {
    distance_ = SmoothedFloat::At(value);
    distance_.FollowTo(value, 0.0f, 1.0f);
  }
}
void ExplorationCameraController::SetDistance(float value, float time, int32_t curve) {
  for (int32_t mode = 1; mode <= 3; ++mode) SetModeDistance(mode, value, time, curve);
}
void ExplorationCameraController::SetModeFieldOfView(int32_t mode, float value, float time, int32_t curve) {
  if (ValidKey(mode)) framing_.keys[mode - 1].set.fieldOfView.SetTarget(value, time, curve);
}
void ExplorationCameraController::SetFieldOfView(float value, float time, int32_t curve) {
  for (int32_t mode = 1; mode <= 3; ++mode) SetModeFieldOfView(mode, value, time, curve);
}
void ExplorationCameraController::SetModeOffset(int32_t mode, const Vector3* value, float time, int32_t curve) {
  // A null value or a mode outside 1 to 3 leaves the key unchanged.
  if (ValidKey(mode) && value != nullptr)
    framing_.keys[mode - 1].set.offset.SetTarget({value->x, value->y, value->z, value->w}, time, curve);
}
void ExplorationCameraController::SetOffset(const Vector3* value, float time, int32_t curve) {
  for (int32_t mode = 1; mode <= 3; ++mode) SetModeOffset(mode, value, time, curve);
}
void ExplorationCameraController::SetModeRoll(int32_t mode, float value, float time, int32_t curve) {
  if (ValidKey(mode)) framing_.keys[mode - 1].set.roll.SetTarget(value, time, curve);
}
void ExplorationCameraController::SetRoll(float value, float time, int32_t curve) {
  for (int32_t mode = 1; mode <= 3; ++mode) SetModeRoll(mode, value, time, curve);
}
void ExplorationCameraController::SetModePitchOffset(int32_t mode, float value, float time, int32_t curve) {
  if (ValidKey(mode)) framing_.keys[mode - 1].set.lookPitchOffset.SetTarget(value, time, curve);
}
void ExplorationCameraController::SetPitchOffset(float value, float time, int32_t curve) {
  for (int32_t mode = 1; mode <= 3; ++mode) SetModePitchOffset(mode, value, time, curve);
}
void ExplorationCameraController::SetModeYawOffset(int32_t mode, float value, float time, int32_t curve) {
  if (ValidKey(mode)) framing_.keys[mode - 1].set.lookYawOffset.SetTarget(value, time, curve);
}
void ExplorationCameraController::SetYawOffset(float value, float time, int32_t curve) {
  for (int32_t mode = 1; mode <= 3; ++mode) SetModeYawOffset(mode, value, time, curve);
}
void ExplorationCameraController::SetPitch(float value, float time, int32_t curve) {
  pitch_.SetTarget(value, time, curve);
  // Clears the running turn speed so that it does not push the pitch away from the new target.
  pitchSpeed_.current = pitchSpeed_.target = pitchSpeed_.velocity = 0.0f;
}
void ExplorationCameraController::SetYaw(float value, float time, int32_t curve) {
  yaw_.SetTarget(value, time, curve);
  yawSpeed_.current = yawSpeed_.target = yawSpeed_.velocity = 0.0f;
  // The input spring is emptied too; motion left in it would go on turning the camera after the
  // yaw was set.
  input_.yawSpring.offset = input_.yawSpring.velocity = input_.yawSpring.input = 0.0f;
}
// Changes the pitch offset, not the distance. On a first frame pitch gives way by the same amount,
// so the view does not tilt: pitch 1.2 with offset 0 and a value of 0.3 heads for 0.9 plus 0.3.
// The sum has to be read before the offset is retargeted.
void ExplorationCameraController::SetZoom(float value, float time, int32_t curve) {
  const float sum = pitch_.GetValue() + pitchOffset_.GetValue();
  pitchOffset_.SetTarget(value, time, curve);
  if (firstFrame_) pitch_.SetTarget(sum - value, time, curve);
}

void ExplorationCameraController::SetInputWeight(float weight) {
  // Without a multiplier curve the weight has no effect and the multiplier stays as it was.
  if (input_.multiplierCurve != nullptr) input_.multiplier = EvalByteCurve16(input_.multiplierCurve, weight);
}

bool ExplorationCameraController::SetInputAxesEnabled(bool pitch, bool yaw) {
  input_.pitchSwitch = pitch ? 1.0f : 0.0f;
  input_.yawSwitch = yaw ? 1.0f : 0.0f;
  return true;
}

// Sets the pitch limits in radians, while the matching getters below return degrees.
void ExplorationCameraController::SetInputLimits(float minimum, float maximum) {
  pitchMin_ = minimum;
  pitchMax_ = maximum;
}

void ExplorationCameraController::SetYawLimits(float minimum, float maximum, uint8_t relative) {
  yawMin_ = minimum;
  yawMax_ = maximum;
  yawLimitsRelative_ = relative != 0;
  // Limits that are practically equal switch limiting off instead of locking the yaw: 0 and 0 turn
  // it off, -0.5 and 0.5 turn it on.
  yawLimitsOn_ = std::fabs(maximum - minimum) > kYawLimitEpsilon;
}

float ExplorationCameraController::GetInputSpeedA() const {
  return input_.yawSensitivity * cam::kRadiansToDegrees / kSpeedPerFrame;
}
float ExplorationCameraController::GetInputSpeedB() const {
  // Pitch carries an extra quarter-turn factor that the yaw speed above does not have.
  return input_.pitchSensitivity * kQuarterTurn * cam::kRadiansToDegrees / kSpeedPerFrame;
}
float ExplorationCameraController::GetYawLimitMinDegrees() const { return yawMin_ * cam::kRadiansToDegrees; }
float ExplorationCameraController::GetYawLimitMaxDegrees() const { return yawMax_ * cam::kRadiansToDegrees; }
float ExplorationCameraController::GetPitchLimitMinDegrees() const { return pitchMin_ * cam::kRadiansToDegrees; }
float ExplorationCameraController::GetPitchLimitMaxDegrees() const { return pitchMax_ * cam::kRadiansToDegrees; }

bool ExplorationCameraController::WantsCameraSwitch() const {
  // The timer must be past the leave time, not just equal to it. The pitch test that follows uses
  // the target, so a blend counts by where it ends, and both range ends are included.
  if (data_ == nullptr || data_->leaveRequest == 0 || !(leaveTimer_ > data_->leaveTime)) return false;
  const float p = pitch_.target;
  return p >= data_->leavePitchMinimum * kDegreesToRadians && p <= data_->leavePitchMaximum * kDegreesToRadians;
}

void ExplorationCameraController::GetCameraSwitch(int32_t* cameraDataId, HandOverOptions* options) const {
  // Leaves both outputs untouched when there is no data or one of the pointers is null.
  if (data_ == nullptr || cameraDataId == nullptr || options == nullptr) return;
  *cameraDataId = static_cast<int32_t>(data_->leaveCameraDataId);
  const float threshold = data_->pushThreshold;
  // Rescales the push beyond the threshold: an input of 0.6 over a threshold of 0.2 gives 0.5. A
  // threshold of 1 or more would divide by zero or less, so it counts as a full push.
  const float e = threshold < 1.0f ? (std::fabs(input_.yawSpring.input) - threshold) / (1.0f - threshold) : 1.0f;
  HandOverOptions o;
  o.timeMode = HandOverOptions::kRateLimited;
  o.time = 0.0f;
  // Interpolates between the low and high rates in degrees and then converts: 30 and 90 at e = 0.5
  // give 60 degrees, about 1.047 radians.
  o.angleRate = (data_->leaveAngleRateLow + (data_->leaveAngleRateHigh - data_->leaveAngleRateLow) * e) *
                kDegreesToRadians;
  o.moveRate = data_->leaveMoveRateLow + (data_->leaveMoveRateHigh - data_->leaveMoveRateLow) * e;
  o.curve = kBlendEaseInOut;
  o.yawMode = HandOverOptions::kKeepOutgoing;
  o.pitchMode = HandOverOptions::kKeepOutgoing;
  o.flags = HandOverOptions::kReseedOverrides;
  o.maxYawChange = o.maxPitchChange = HandOverOptions::kFullTurn;
  o.maxDistanceSquared = FLT_MAX;
  *options = o;
}

}  // namespace zyn
