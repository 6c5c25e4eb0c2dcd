// The exploration camera's yaw and pitch control: manual turns with soft limits, recentring
// behind a running character, pitching along slopes, the aligned mode of some traversal
// states, the ceiling push and the leave request's timer.

#include <cmath>

#include "engine/camera/CameraGeometry.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/controllers/exploration/ExplorationCameraController.h"
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

// Turns the camera each frame from the stick or, when the stick leaves it alone, by the
// character's motion. ControlYaw feeds the heading filter and then runs one of three modes;
// ControlPitch chooses in the same way and finishes with the ceiling push. The automatic and
// aligned modes try the manual one first and give way once it has moved the angle. Otherwise they
// set a target on a rate-limited speed, which ApplyYawSpeed or ApplyPitchSpeed integrates.
// AutomaticPitch also reads the yaw and the filtered heading that the yaw pass maintains.
constexpr float kInputDeadZone = 0.0001f;
constexpr float kNearLimit = 0.05f;
constexpr float kStickSide = 0.25f;
constexpr float kCharacterMoving = 0.01f;
constexpr float kSwingShare = 0.95f;
constexpr float kSwingLimit = 8.0f;
constexpr float kFastMaxStep = 3.0f;
constexpr float kFastDivisor = 2.0f;
constexpr float kReachBase = 25.0f;
constexpr float kReachPerSpeed = 45.0f / 300.0f;
constexpr float kClampTolerance = 0.01f;
constexpr float kCeilingProbeRadius = 5.0f;
constexpr int32_t kStickSideAction = 269;
constexpr float kSlopeMinimumSquared = 0.001f;

// Leaves the follower's current value and velocity alone, so a new mode takes over from the speed
// already reached.
void Target(RateLimitedFollower* f, float target, float maxStep, float divisor) {
  f->target = target;
  f->rateLimit = maxStep;
  f->divisor = divisor;
}

}  // namespace

// Relative limits travel with the filtered heading. Assigning At replaces a blend that is still
// running with the clamped angle.
void ExplorationCameraController::ClampYawToLimits() {
  float lo = yawMin_, hi = yawMax_;
  if (yawLimitsRelative_) {
    const float h = headingFilter_.Output();
    lo += h;
    hi += h;
  }
  yaw_ = BlendedAngle::At(ClampAngleToArc(yaw_.GetValue(), lo, hi, true));
}

bool ExplorationCameraController::AlignedMode() const {
  return aligned_ != 0 && player_.stateControlFlag && (player_.alternateMode || player_.targetIsType1Markup);
}

// Tries the movement direction (or the reversed target facing), then the frame's displacement, and
// falls back to the instance's own rotation when both are too short to give a direction. Without
// an instance the last heading stands, so the filter's input does not jump.
float ExplorationCameraController::CharacterHeading(Instance* instance) {
  if (instance == nullptr) return lastHeading_;
  float heading = instance->rotation.z;
  if (isPlayer_ && !(player_.alternateMode || player_.linkedInstanceValid || player_.partnerLive)) {
    Vector3 v = player_.movementDirection;
    if (player_.targetIsType1Markup) v = cam::Scale(player_.targetFacing, -1.0f);
    if (!v.HasLengthXY() || v.LengthSquaredXY() < 0.0001f) v = displacement_;
    if (v.HasLengthXY() && v.LengthSquaredXY() >= 0.0001f) {
      const float length = v.Length();
      float c = -v.y / length;
      // Heading 0 points along -y and x gives the sign: (1, 0) has cosine 0 and gives +90 degrees,
      // (-1, 0) gives -90. The clamp keeps rounding from pushing acos out of its domain.
      c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
      heading = std::acos(c);
      if (v.x < 0.0f) heading = -heading;
    }
  }
  if (!std::isfinite(heading)) heading = 0.0f;
  lastHeading_ = heading;
  return heading;
}

float ExplorationCameraController::ReferenceHeading(Instance* instance) const {
  if (instance == nullptr) return 0.0f;
  if (isPlayer_ && player_.targetIsType1Markup)
    return std::atan2(player_.targetFacing.y, player_.targetFacing.x) - kHalfPi;
  // The heading through the player's first sense is the player's service; until it answers,
  // the linked markup's side gives the reference.
  if (data_ != nullptr && data_->headingFromMarkup != 0 && isPlayer_ && player_.onType13Markup)
    return HeadingOf(cam::Scale(player_.markupSide, -1.0f));
  return instance->rotation.z;
}

// Inverse of GetWorldYaw. With reference 0.5, look offset 0.1 and value 0.3, w is -0.3 and the
// target 0.5 + 0.3 - 0.1 = 0.7, from which GetWorldYaw gets 0.3 back.
void ExplorationCameraController::SetWorldYaw(float value, float time, int32_t curve) {
  const float w = WrapAnglePi(kTwoPi - value);
  yaw_.SetTarget(ReferenceHeading(Followed()) - w - mixed().lookYawOffset.target, time, curve);
}

// Reads the targets, so during a blend this is the yaw being blended to and not the one on screen.
float ExplorationCameraController::GetWorldYaw() const {
  return WrapAnglePi(yaw_.target - ReferenceHeading(Followed()) + mixed().lookYawOffset.target);
}

void ExplorationCameraController::ControlYaw(float dt, Instance* instance) {
  // Cleared ahead of the early return, so a held or following camera keeps no side from an earlier
  // frame.
  collision_.sideDirection = 0;
  if (yawFollow_ != 0 || holdTimer_ > 0.0f) return;
  // Must come before the modes, which read the filter's output for relative limits and recentring.
  headingFilter_.Push(CharacterHeading(instance));
  if (AlignedMode()) {
    AlignedYaw(dt);
  } else if (autoYaw_ != 0) {
    AutomaticYaw(dt);
  } else {
    ManualYaw(dt);
  }
}

// Returns true only when the yaw was moved. A push past the limits returns false, so the automatic
// modes go on as if the stick were at rest.
bool ExplorationCameraController::ManualYaw(float dt) {
  const float e = yawInputOff_ != 0 ? 0.0f : input_.YawInput(input, dt);
  if (std::fabs(e) <= kInputDeadZone) {
    leaveTimer_ = 0.0f;
    return false;
  }
  const float yaw = yaw_.GetValue();
  float g = WrapAngleTwoPiAbs(yaw - e * kPi);
  if (yawLimitsOn_) {
    float lo = yawMin_, hi = yawMax_;
    if (yawLimitsRelative_) {
      lo += headingFilter_.Output();
      hi += headingFilter_.Output();
    }
    lo = WrapAngleTwoPiAbs(lo);
    hi = WrapAngleTwoPiAbs(hi);
    // Keeps the arc in one piece across zero: limits -0.5 and 0.5 wrap to 5.78 and 0.5, hi becomes
    // 6.78, and the centre is 6.28 with half-width 0.5.
    if (lo > hi) hi += kTwoPi;
    const float c = (lo + hi) * 0.5f;
    const float r = hi - c;
    float b = WrapAngleTwoPiAbs(yaw - c);
    if (b > kPi) b -= kTwoPi;
    bool near = false;
    // Positive input lowers the yaw, so it pushes outward when the yaw is below the centre. Turns
    // back towards the centre meet no resistance.
    const bool outward = (b > 0.0f && e < 0.0f) || (b < 0.0f && e > 0.0f);
    if (outward && input_.resistanceCurve != nullptr) {
      // The curve is read at 0 in the centre of the arc and at 1 on its edge, and scales the step.
      // A factor under 0.05 counts as standing at the limit.
      const float k = EvalByteCurve16(input_.resistanceCurve, std::fabs(b) / r);
      g = WrapAngleTwoPiAbs(yaw - k * e * kPi);
      near = std::fabs(k) < kNearLimit;
    }
    float cc = WrapAngleTwoPiAbs(g - c);
    if (cc > kPi) cc -= kTwoPi;
    const bool beyond = std::fabs(cc) > r && outward;
    if (beyond || near) {
      const float threshold = data_ != nullptr ? data_->pushThreshold : 1.0f;
      // Time builds up only while the raw stick input is held at the threshold or above; a weaker
      // push at the limit starts it again from zero.
      leaveTimer_ = std::fabs(input_.yawSpring.input) >= threshold ? leaveTimer_ + dt : 0.0f;
    }
    if (beyond) return false;
  }
  // Shifting both ends of a running blend by the same amount adds the turn without stopping the
  // blend.
  if (!yaw_.IsFinished()) {
    const float move = g - yaw;
    yaw_.start = WrapAngleOnce(yaw_.start + move);
    yaw_.target = WrapAngleOnce(yaw_.target + move);
  } else {
    yaw_ = BlendedAngle::At(g);
  }
  CameraStatistics& statistics = CameraComponentArray::Get().statistics;
  // Wrapped so that crossing zero counts as the small turn it is: from 0.1 to 6.18 adds 0.2, not
  // 6.08.
  statistics.lookYawTurned += std::fabs(WrapAnglePi(g - yaw));
  ++statistics.lookTurnFrames;
  return true;
}

void ExplorationCameraController::ApplyYawSpeed(float dt) {
  yawSpeed_.Step(dt);
  const float move = dt * yawSpeed_.current;
  if (!yaw_.IsFinished()) {
    yaw_.start = WrapAngleOnce(yaw_.start + move);
    yaw_.target = WrapAngleOnce(yaw_.target + move);
  } else {
    yaw_ = BlendedAngle::At(WrapAngleOnce(yaw_.GetValue() + move));
  }
}

// Swings the yaw towards the character's heading once the character has been fast enough, far
// enough off the view axis and moving long enough. The side push can turn it without that delay.
void ExplorationCameraController::AutomaticYaw(float dt) {
  if (ManualYaw(dt)) {
    yawSpeed_.current = yawSpeed_.target = yawSpeed_.velocity = 0.0f;
    recentreTimer_ = 0.0f;
    return;
  }
  // A scripted or requested blend has priority, and the delay starts over after it.
  if (!yaw_.IsFinished()) {
    recentreTimer_ = 0.0f;
    return;
  }
  const float y = yaw_.GetValue();
  const float heading = headingFilter_.Output();
  const float m = AngleDelta(heading, y);
  const float o = std::fabs(m);
  const float s = speed_;
  const float q = speedLimit_;
  const float t = ExplorationCameraInput::Action(input, kStickSideAction);
  if (s > kCharacterMoving) {
    if (t > kStickSide) {
      collision_.sideDirection = 1;
      if (m > 0.0f) collision_.sidePush = 0.0f;
    } else if (t < -kStickSide) {
      collision_.sideDirection = -1;
      if (m <= 0.0f) collision_.sidePush = 0.0f;
    }
  }
  const float lateral = s * Sin(o);
  // The minimum distance is needed only to start; once turning, the active flag keeps the
  // condition true.
  const bool moved = autoYawActive_ || yawDistance_ >= minimumMove_;
  float f = 0.0f;
  if (dt > 0.0f && collision_.sidePush != 0.0f && s / q >= yawRatio_ && moved) {
    const Vector3 g = cam::Add(displacement_, cam::Sub(collision_.sideTarget, collision_.sideHit.point));
    f = AngleDelta(std::atan2(g.y, g.x) + kHalfPi, y) * kSwingShare * q / dt;
    // From here f is a magnitude, kept only where the swing and the turn to the heading agree in
    // sign with the stick's side; the sign of m is put back when the target is set.
    if (t > 0.0f) {
      f = (f <= 0.0f && m <= 0.0f) ? -f : 0.0f;
    } else if (f < 0.0f || m < 0.0f) {
      f = 0.0f;
    }
    if (f > kSwingLimit * q) f = kSwingLimit * q;
  }
  // Reach grows with sideways speed: 300 straight across the view gives 45, while 100 would give
  // 15 and is raised to 25.
  collision_.reach[0] = collision_.reach[1] = std::fmax(kReachBase, lateral * kReachPerSpeed);
  // No recentring within backAngle_ of the heading, nor within frontAngle_ of facing it, so a
  // character running at the camera does not spin it round.
  const bool counts = s / q >= yawRatio_ && o >= backAngle_ && kPi - o >= frontAngle_ && moved;
  if (counts && recentreTimer_ > recentreDelay_) {
    // Maps the angle to a half sine that is 0 at both ends of the range and 1 at the peak. With
    // back angle 0.2 and peak 1.2, an angle of 0.7 gives qq = 45 degrees and a weight of 0.71.
    const float n = peakAngle_;
    const float qq = o < n ? (o - backAngle_) / (n - backAngle_) * kHalfPi
                           : (o - n) / (kPi - n - frontAngle_) * kHalfPi + kHalfPi;
    const float speed = std::fabs(Cos(qq - kHalfPi)) * recentreSpeed_ * speedFactor_ * q;
    // The faster of the two turns wins, and the swing brings its own quicker follower settings.
    if (f > speed) {
      Target(&yawSpeed_, m < 0.0f ? -f : f, kFastMaxStep, kFastDivisor);
    } else {
      Target(&yawSpeed_, m < 0.0f ? -speed : speed, recentreMaxStep_, recentreDivisor_);
    }
    autoYawActive_ = true;
  } else if (f == 0.0f) {
    Target(&yawSpeed_, 0.0f, idleMaxStep_, idleDivisor_);
    autoYawActive_ = false;
  } else {
    Target(&yawSpeed_, m < 0.0f ? -f : f, kFastMaxStep, kFastDivisor);
    autoYawActive_ = true;
  }
  ApplyYawSpeed(dt);
  // Updated last, so the delay is tested against earlier frames only; one frame that fails the
  // conditions resets it.
  recentreTimer_ = counts ? recentreTimer_ + dt : 0.0f;
}

// Turns to a fixed angle on the side the character is travelling to, or straight to the heading
// for purely vertical travel. Travel thresholds apply only until the active flag is set; the
// velocity thresholds apply throughout.
void ExplorationCameraController::AlignedYaw(float dt) {
  if (ManualYaw(dt)) {
    yawSpeed_.current = yawSpeed_.target = yawSpeed_.velocity = 0.0f;
    return;
  }
  if (!yaw_.IsFinished()) return;
  const Vector3& average = history_.Average();
  const AlignedGroup& g3 = groups_[2];
  const bool right = (autoYawActive_ || yawDistance_ > g3.travelThreshold) && average.x > g3.velocityThreshold;
  const bool left = (autoYawActive_ || yawDistance_ > g3.travelThreshold) && -average.x > g3.velocityThreshold;
  const bool up = (autoPitchActive_ || heightChange_ > groups_[0].travelThreshold) &&
                  average.z > groups_[0].velocityThreshold;
  const bool down = (autoPitchActive_ || -heightChange_ > groups_[1].travelThreshold) &&
                    -average.z > groups_[1].velocityThreshold;
  const float heading = headingFilter_.Output();
  float e;
  if (right) {
    e = WrapAnglePi(heading + g3.angle);
    autoYawActive_ = true;
  } else if (left) {
    e = WrapAnglePi(heading - g3.angle);
    autoYawActive_ = true;
  } else if (!up && !down) {
    // Aiming at the present yaw makes the difference zero, which lets the speed run down, unless
    // the limits below move the aim.
    e = yaw_.GetValue();
    autoYawActive_ = false;
  } else {
    e = WrapAnglePi(heading);
    autoYawActive_ = true;
  }
  bool clamped = false;
  if (yawLimitsOn_) {
    float lo = yawMin_, hi = yawMax_;
    if (yawLimitsRelative_) {
      lo += heading;
      hi += heading;
    }
    const float c = ClampAngleToArc(e, lo, hi, true);
    if (std::fabs(c - e) > kClampTolerance) {
      e = c;
      clamped = true;
    }
  }
  const float h = AngleDifference(yaw_.GetValue(), e);
  if (h == 0.0f) {
    Target(&yawSpeed_, 0.0f, g3.idleMaxStep, g3.idleDivisor);
  } else {
    // Eases in near the aim: 30 degrees away turns at half speed, 90 or more at full speed.
    const float k = std::fabs(h) < kHalfPi ? std::fabs(Sin(std::fabs(h))) : 1.0f;
    const float speed = clamped ? k * recentreSpeed_ * speedFactor_ : k * g3.speed;
    if (clamped) {
      Target(&yawSpeed_, h < 0.0f ? -speed : speed, g3.idleMaxStep, g3.idleDivisor);
    } else {
      Target(&yawSpeed_, h < 0.0f ? -speed : speed, g3.turningMaxStep, g3.turningDivisor);
    }
  }
  ApplyYawSpeed(dt);
}

void ExplorationCameraController::ControlPitch(float dt, Instance* instance) {
  if (!(holdTimer_ > 0.0f)) {
    if (AlignedMode()) {
      AlignedPitch(dt, instance);
    } else if (autoPitch_ != 0 && autoYaw_ != 0 && instance != nullptr) {
      AutomaticPitch(dt, instance);
    } else {
      ManualPitch(dt);
    }
  }
  // The ceiling push needs the whole pitch, offset included, and runs even while the hold timer
  // suspends the control above.
  const float p = ClampAngleToArc(pitchOffset_.GetValue() + pitch_.GetValue(), pitchMin_, pitchMax_, false);
  CeilingPush(dt, instance, p);
}

// Unlike yaw, positive input raises the angle, and the result is true even when the limit absorbs
// the whole step.
bool ExplorationCameraController::ManualPitch(float dt) {
  const float b = pitchInputOff_ != 0 ? 0.0f : input_.PitchInput(input, dt);
  if (std::fabs(b) <= kInputDeadZone) return false;
  const float l = b * kHalfPi;
  const float o = pitchOffset_.target;
  const float v = pitch_.GetValue();
  float u = o + v + l;
  const float c = (pitchMax_ + pitchMin_) * 0.5f;
  const float r = pitchMax_ - c;
  const float a = v - c;
  if (((a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f)) && input_.resistanceCurve != nullptr)
    u = o + v + EvalByteCurve16(input_.resistanceCurve, std::fabs(a) / r) * l;
  // The limits apply to offset plus pitch, but pitch_ stores its share alone. With offset 0.1,
  // pitch 0.3 and a step of 0.16, the sum 0.56 is cut to a maximum of 0.5 and 0.4 is stored.
  const float clamped = ClampAngleToArc(u, pitchMin_, pitchMax_, false);
  if (pitch_.IsFinished()) {
    pitch_ = BlendedFloat::At(clamped - o);
  } else {
    const float move = clamped - o - v;
    pitch_.start += move;
    pitch_.target += move;
  }
  return true;
}

// Ends with a fixed value, which would cut off a running blend; both callers return earlier while
// one runs.
void ExplorationCameraController::ApplyPitchSpeed(float dt) {
  pitchSpeed_.Step(dt);
  const float o = pitchOffset_.target;
  const float value = o + pitch_.GetValue() + dt * pitchSpeed_.current;
  pitch_ = BlendedFloat::At(ClampAngleToArc(value, pitchMin_, pitchMax_, false) - o);
}

void ExplorationCameraController::AutomaticPitch(float dt, Instance* instance) {
  if (ManualPitch(dt) || !pitch_.IsFinished()) {
    if (pitch_.IsFinished()) pitchSpeed_.current = pitchSpeed_.target = pitchSpeed_.velocity = 0.0f;
    pitchTimer_ = 0.0f;
    return;
  }
  const Vector3 d = cam::Sub(GetInstanceAttachPoint(instance, attachPoint_), lastFollowed_);
  // Too short a step gives no reliable direction, so the last slope is kept.
  if (d.LengthSquaredXY() >= kSlopeMinimumSquared && d.IsNormalizable()) {
    Vector3 n = d;
    n.NormalizeOrZero();
    // The flat length of a unit vector is the cosine of its slope: 4 across and 3 up gives 0.8, or
    // 36.9 degrees, negated because it climbs.
    const float h = n.LengthXY();
    float slope = std::acos(h > 1.0f ? 1.0f : h);
    if (d.z > 0.0f) slope = -slope;
    lastSlope_ = slope;
  }
  // Full slope when looking along the heading, none from the side, reversed when looking back at
  // the character.
  const float k = Cos(AngleDifference(yaw_.GetValue(), headingFilter_.Output()));
  float c = k * lastSlope_ - (pitchOffset_.target + pitch_.GetValue());
  if (motionTest_ != 0) {
    if (isPlayer_) {
      motionAnswer_ = !(player_.movementDirection.LengthSquaredXY() == 0.0f &&
                        player_.secondMotion.LengthSquaredXY() > 0.0f);
    }
    if (!motionAnswer_ && c < 0.0f) c = 0.0f;
  }
  const bool counts = speed_ / speedLimit_ >= pitchRatio_ && (autoPitchActive_ || pitchDistance_ >= minimumMove_);
  if (counts && pitchTimer_ > recentreDelay_) {
    const float x = Cos(c);
    // Weight is 1 - |cos c|: an error of 60 degrees gives 0.5, 90 gives 1, and small errors fade
    // out almost entirely.
    float w = x < 0.0f ? x + 1.0f : 1.0f - x;
    if (w > 1.0f) w = 1.0f;
    const float speed = autoPitchSpeed_ * w * autoPitchFactor_ * speedLimit_;
    Target(&pitchSpeed_, c < 0.0f ? -speed : speed, recentreMaxStep_, recentreDivisor_);
    autoPitchActive_ = true;
  } else {
    Target(&pitchSpeed_, 0.0f, idleMaxStep_, idleDivisor_);
    autoPitchActive_ = false;
  }
  ApplyPitchSpeed(dt);
  pitchTimer_ = counts ? pitchTimer_ + dt : 0.0f;
}

// Pitches to the instance's own tilt plus the angle of the climbing or descending group; sideways
// travel alone uses the bare tilt.
void ExplorationCameraController::AlignedPitch(float dt, Instance* instance) {
  if (ManualPitch(dt)) {
    pitchSpeed_.current = pitchSpeed_.target = pitchSpeed_.velocity = 0.0f;
    return;
  }
  if (!pitch_.IsFinished()) return;
  const float h = instance != nullptr ? -instance->rotation.x : 0.0f;
  const Vector3& average = history_.Average();
  const bool up = (autoPitchActive_ || heightChange_ > groups_[0].travelThreshold) &&
                  average.z > groups_[0].velocityThreshold;
  const bool down = (autoPitchActive_ || -heightChange_ > groups_[1].travelThreshold) &&
                    -average.z > groups_[1].velocityThreshold;
  const bool side = std::fabs(average.x) > groups_[2].velocityThreshold;
  if (!up && !down && !side) {
    Target(&pitchSpeed_, 0.0f, groups_[0].idleMaxStep, groups_[0].idleDivisor);
    autoPitchActive_ = false;
  } else {
    float a = h;
    if (up) a = h + groups_[0].angle;
    if (down) a = h + groups_[1].angle;
    a = WrapAnglePi(a);
    const float i = AngleDifference(pitch_.GetValue() + pitchOffset_.GetValue(), a);
    // With sideways travel only, the sign of the remaining angle decides whose speeds apply.
    const AlignedGroup& g = up ? groups_[0] : (down ? groups_[1] : (i > 0.0f ? groups_[1] : groups_[0]));
    const float k = std::fabs(i) < kHalfPi ? std::fabs(Sin(std::fabs(i))) : 1.0f;
    Target(&pitchSpeed_, i < 0.0f ? -g.speed * k : g.speed * k, g.turningMaxStep, g.turningDivisor);
    autoPitchActive_ = true;
  }
  ApplyPitchSpeed(dt);
}

float ExplorationCameraController::CeilingPush(float dt, Instance* instance, float p) {
  if (ceilingProbe_ == 0 || data_ == nullptr) return ceiling_.Value();
  const Vector3 attach = GetInstanceAttachPoint(instance, data_->ceilingAttachPoint);
  const Vector3 probe =
      cam::Add(attach, {data_->ceilingOffset[0], data_->ceilingOffset[1], data_->ceilingOffset[2], 0.0f});
  Vector3 stop;
  const float threshold = data_->ceilingPitchThreshold * cam::kDegreesToRadians;
  float target = 0.0f;
  if (SweepSphere(&stop, attach, probe, kCeilingProbeRadius, nullptr, instance, kCameraCollisionMask) &&
      p > threshold) {
    ceiling_.frequency = data_->ceilingBlockedFrequency;
    ceiling_.damping = data_->ceilingBlockedDamping;
    // The push is the excess over the threshold, negated: a pitch of 45 degrees against 30 gives
    // -15.
    target = threshold - p;
  } else {
    ceiling_.frequency = data_->ceilingFreeFrequency;
    ceiling_.damping = data_->ceilingFreeDamping;
  }
  if (dt > 0.0f) {
    ceiling_.Update(target, dt);
  } else {
    // With no time step the filter is rebuilt from the target, keeping the frequency and damping
    // just chosen.
    ceiling_ = {target, 0.0f, 0.0f, ceiling_.frequency, ceiling_.damping};
  }
  return ceiling_.Value();
}

}  // namespace zyn
