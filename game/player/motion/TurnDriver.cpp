// The turn driver's per-frame turn: the angle left, the speed curve's factor, the per-axis
// speed within its limits, and the new orientation applied as motion source 0.

#include "game/player/motion/TurnDriver.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"

namespace zyn {

namespace {
constexpr float kTurnDegreesToRadians = 0.017453292f;
// A turn whose size grows past this is remembered as the big turn.
constexpr float kBigTurn = 0.2617994f;
// An axis within this of its target has reached it.
constexpr float kReachedEpsilon = 0.00001f;
// A target frame whose up axis has z above this is upright; a current one below 1 is tilted.
constexpr float kUprightZ = 0.99f;

// Each point holds a duration, an angle floor in degrees and a speed factor. A zero duration or
// floor switches that test off, and the last point of a curve is never left.
constexpr TurnCurvePoint kFullSpeed[] = {{0, 0, 1.0f}};
constexpr TurnCurvePoint kRampUp[] = {{1, 0, 0.2f}, {1, 0, 0.4f}, {1, 0, 0.6f}, {1, 0, 0.8f}, {0, 0, 1.0f}};
// Driven by the angle alone: with 25 degrees left the floors 45 and 30 are passed over and the
// factor is 0.6.
constexpr TurnCurvePoint kSlowDown[] = {{0, 45, 1.0f}, {0, 30, 0.8f}, {0, 20, 0.6f}, {0, 10, 0.4f}, {0, 0, 0.2f}};
// The floors on the timed points let a short turn skip the ramp. A turn of 15 degrees runs one
// unit at 0.25, then goes to 0.5 until fewer than 10 degrees are left.
constexpr TurnCurvePoint kRampUpSlowDown[] = {{1, 10, 0.25f}, {1, 20, 0.5f}, {1, 30, 0.75f}, {0, 30, 1.0f},
                                              {0, 20, 0.75f}, {0, 10, 0.5f}, {0, 0, 0.25f}};
struct BuiltInCurve {
  const TurnCurvePoint* points;
  uint32_t count;
};
// StartCurve indexes this table directly, so it needs an entry for every index below kCustomCurve,
// in the order of the curve numbers.
constexpr BuiltInCurve kCurves[] = {{kFullSpeed, 1}, {kRampUp, 5}, {kSlowDown, 5}, {kRampUpSlowDown, 7}};

float& Lane(Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
float Lane(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
float& Lane(Euler& e, int i) { return i == 0 ? e.x : (i == 1 ? e.y : e.z); }
float Lane(const Euler& e, int i) { return i == 0 ? e.x : (i == 1 ? e.y : e.z); }

float ClampMagnitude(float d, float limit) { return d > limit ? limit : (d < -limit ? -limit : d); }

// The change of one axis's speed within its acceleration a and deceleration b.
float LimitAxisChange(float d, float v, float a, float b) {
  if (d == 0.0f) return 0.0f;
  // Equal limits need no split between speeding up and slowing down; when both are zero the change
  // passes unlimited.
  if (a == b) return a == 0.0f ? d : ClampMagnitude(d, a);
  const float up = a > 0.0f ? ClampMagnitude(d, a) : d;
  const float down = b > 0.0f ? ClampMagnitude(d, b) : d;
  // A change in the direction of the present speed, or from rest, counts as acceleration.
  if (v == 0.0f || (v > 0.0f) == (d > 0.0f)) return up;
  if (std::fabs(v) >= std::fabs(down)) return down;
  // The change crosses zero: decelerate to it, then accelerate.
  const float t = -v / down;
  // Here t is the share of the step spent slowing to zero. With v 1, d -5, a 1 and b 2, up is -1,
  // down is -2 and t is 0.5, so the change is -1.5 and the new speed -0.5.
  return (1.0f - t) * up + t * down;
}

Euler EulerOf(const Matrix& m) {
  Euler e;
  e.FromMatrix(m);
  return e;
}
}  // namespace

TurnDriver::TurnDriver() {
  targetFrame_.SetIdentity();
  Reset();
}

// Leaves the owner, the target, the angle left and the axis latch alone. With no curve point set,
// CurveFactor answers 0 until StartCurve runs.
void TurnDriver::Reset() {
  timeLeft_ = 0.0f;
  elapsed_ = 0.0f;
  timeInPoint_ = 0.0f;
  curveIndex_ = 0;
  exactTiming_ = 0;
  maximum_ = current_ = acceleration_ = deceleration_ = {};
  custom_ = nullptr;
  customEnd_ = nullptr;
  point_ = nullptr;
  curveEnd_ = nullptr;
}

void TurnDriver::Init(const Vector3& maximum, const Vector3& acceleration, const Vector3& deceleration, float timeLimit,
                      uint8_t exactTiming, uint8_t axisLatch, uint32_t curve, const TurnCurvePoint* custom,
                      uint32_t customCount) {
  // Comes first because it clears the fields set below; it also zeroes the current speed, so
  // acceleration limits build up from rest.
  Reset();
  maximum_ = maximum;
  acceleration_ = acceleration;
  deceleration_ = deceleration;
  timeLeft_ = timeLimit;
  exactTiming_ = exactTiming;
  axisLatch_ = axisLatch;
  // A custom curve comes with its count: the walk stops on its last point. Without points
  // the turn runs at full speed.
  const bool useCustom = curve >= kCustomCurve && custom != nullptr && customCount != 0;
  // Only the pointer is kept, so the caller's points must outlive their use here. Both ends are
  // set before StartCurve, which reads them.
  custom_ = useCustom ? custom : nullptr;
  customEnd_ = useCustom ? custom + customCount : nullptr;
  StartCurve(curve);
}

void TurnDriver::StartCurve(uint32_t index) {
  elapsed_ = 0.0f;
  timeInPoint_ = 0.0f;
  curveIndex_ = index;
  const bool useCustom = index >= kCustomCurve && custom_ != nullptr;
  // A custom index without points, or with an empty list, falls back to entry 0, full speed.
  const BuiltInCurve chosen = useCustom ? BuiltInCurve{custom_, static_cast<uint32_t>(customEnd_ - custom_)}
                                        : kCurves[index < kCustomCurve ? index : 0];
  point_ = chosen.points;
  curveEnd_ = chosen.points + chosen.count;
}

// Restarts the curve from its first point without touching speeds or time limit. Custom points
// given earlier stay stored, so the custom index can select them again.
void TurnDriver::SetCurve(uint32_t index) { StartCurve(index); }

void TurnDriver::SetCustomCurve(const TurnCurvePoint* points, uint32_t count) {
  const bool given = points != nullptr && count != 0;
  custom_ = given ? points : nullptr;
  customEnd_ = given ? points + count : nullptr;
  StartCurve(kCustomCurve);
}

void TurnDriver::SetMaxSpeed(float speed, uint8_t latch) { SetMaxSpeedVector({speed, speed, speed, 0.0f}, latch); }

// Also rewrites the axis latch, which Turn may have set by itself when the yaw arrived. A zero
// maximum means no speed without a time limit, but no ceiling while one runs.
void TurnDriver::SetMaxSpeedVector(const Vector3& speed, uint8_t latch) {
  maximum_ = speed;
  axisLatch_ = latch;
}

void TurnDriver::SetTimeLimit(float time, uint8_t exact) {
  timeLeft_ = time;
  exactTiming_ = exact;
}

void TurnDriver::SetAcceleration(float value) { acceleration_ = {value, value, value, 0.0f}; }

void TurnDriver::SetDeceleration(float value) { deceleration_ = {value, value, value, 0.0f}; }

void TurnDriver::SetTargetUniform(float maximum, float acceleration, float deceleration, float timeLimit,
                                  uint8_t exactTiming, uint8_t axisLatch, uint32_t curve, const TurnCurvePoint* custom,
                                  uint32_t customCount) {
  Init({maximum, maximum, maximum, 0.0f}, {acceleration, acceleration, acceleration, 0.0f},
       {deceleration, deceleration, deceleration, 0.0f}, timeLimit, exactTiming, axisLatch, curve, custom, customCount);
}

float TurnDriver::UpdateAngleLeft(const Matrix& current, const Matrix& target) {
  // The angle is worked out once per raised flag and the flag is lowered at the end; until it is
  // raised again, callers get the stored value.
  if (targetSet_ == 0) return angleLeft_;
  Quaternion from;
  Quaternion to;
  from.FromMatrix(current);
  to.FromMatrix(target);
  Quaternion inverse;
  QuaternionConjugate(&inverse, from);
  QuaternionMultiply(&relative_, inverse, to);
  Vector3 axis;
  float angle = 0.0f;
  relative_.ToAxisAngle(&axis, &angle);
  // Pointing the axis up gives the angle a sign: 90 degrees about (0, 0, -1) becomes -90 about (0,
  // 0, 1), the same rotation.
  if (axis.z < 0.0f) {
    axis = {-axis.x, -axis.y, -axis.z, -axis.w};
    angle = -angle;
  }
  angle = WrapAnglePi(angle);
  // Compares with the previous angle, so it must run before angleLeft_ is replaced. Going from 0.1
  // to 0.5 radians is recorded; a shrinking turn keeps the older record.
  if (std::fabs(angle) > std::fabs(angleLeft_) && std::fabs(angle) > kBigTurn) {
    bigTurnAxis_ = axis;
    bigTurnAngle_ = angle;
    bigTurnTime_ = GetShellNeighbour().GameClockMs();
  }
  axis_ = axis;
  angleLeft_ = angle;
  targetSet_ = 0;
  return angleLeft_;
}

float TurnDriver::CurveFactor(float step) {
  if (step <= 0.0f || point_ == nullptr) return 0.0f;
  float remaining = step;
  float sum = 0.0f;
  for (;;) {
    const TurnCurvePoint& p = *point_;
    const bool last = point_ + 1 == curveEnd_;
    // An angle skip uses up none of the step. The walk only goes forward, so an angle that grows
    // again does not bring back an earlier point.
    if (!last && p.angleFloor > 0.0f && p.angleFloor * kTurnDegreesToRadians > std::fabs(angleLeft_)) {
      timeInPoint_ = 0.0f;
      ++point_;
      continue;
    }
    // The comparison is strict, so a point used up exactly stays current until the next call,
    // where its part is 0 and adds nothing.
    if (!last && p.duration > 0.0f && p.duration < timeInPoint_ + remaining) {
      const float part = p.duration - timeInPoint_;
      if (part > 0.0f) {
        sum += p.factor * part / step;
        remaining -= part;
      }
      timeInPoint_ = 0.0f;
      ++point_;
      continue;
    }
    timeInPoint_ += remaining;
    elapsed_ += step;
    return sum + p.factor * remaining / step;
  }
}

Vector3 TurnDriver::StepSpeed(float step) {
  if (step <= 0.0f) return {};
  float factor = CurveFactor(step);
  Vector3 speed = maximum_;
  if (timeLeft_ > 0.0f) {
    // The speed that would cover the angle in the time left: 1.2 radians in 4 units need 0.3.
    // Without exact timing an axis maximum of 0.2 holds it to 0.2.
    const float wanted = std::fabs(angleLeft_ / timeLeft_);
    if (exactTiming_ != 0) {
      speed = {wanted, wanted, wanted, 0.0f};
      // Near the end the curve may no longer slow an exactly timed turn: 2 units left at factor
      // 0.4 give 0.8, so the factor becomes 1.
      if (timeLeft_ * factor < 1.0f) factor = 1.0f;
    } else {
      for (int i = 0; i < 3; ++i) {
        const float m = Lane(maximum_, i);
        Lane(speed, i) = m == 0.0f || wanted < m ? wanted : m;
      }
    }
    // Once this reaches 0 the time limit is off, and later steps use the plain maximum.
    timeLeft_ = step < timeLeft_ ? timeLeft_ - step : 0.0f;
  }
  return {factor * speed.x, factor * speed.y, factor * speed.z, 0.0f};
}

// Turn passes values already multiplied by the frame step, so current_ holds the angle of one
// call, and the limits bound its change from call to call. The step itself only decides whether
// anything changes.
Vector3 TurnDriver::LimitSpeed(const Vector3& wanted, float step) {
  if (step <= 0.0f) return current_;
  if (wanted.x == current_.x && wanted.y == current_.y && wanted.z == current_.z) return current_;
  const bool unlimited =
      acceleration_.x == 0.0f && acceleration_.y == 0.0f && acceleration_.z == 0.0f && deceleration_.IsZero();
  if (unlimited) {
    current_ = {wanted.x, wanted.y, wanted.z, current_.w};
    return current_;
  }
  for (int i = 0; i < 3; ++i) {
    const float v = Lane(current_, i);
    Lane(current_, i) = v + LimitAxisChange(Lane(wanted, i) - v, v, Lane(acceleration_, i), Lane(deceleration_, i));
  }
  return current_;
}

void TurnDriver::Turn(Matrix* out, const Vector3& step, const Matrix& current, const Matrix& target, float frameStep) {
  if (step.x == 0.0f && step.y == 0.0f && step.z == 0.0f) {
    // Nothing to turn: only a tilted player facing an upright target snaps upright.
    *out = target.m[2][2] > kUprightZ && current.m[2][2] < 1.0f ? target : current;
    return;
  }
  // This mode goes straight along the shortest rotation with step.z as its angle, so neither the
  // acceleration limits nor the axis latch apply.
  if (turnMode_ == kTurnByAngle) {
    Quaternion from;
    Quaternion to;
    from.FromMatrix(current);
    to.FromMatrix(target);
    Quaternion turned = from;
    const float dot = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    // The absolute value treats a quaternion and its negation as equal; orientations this close
    // are left as they are.
    if (1.0f - std::fabs(dot) >= kReachedEpsilon) QuaternionRotateTowards(&turned, from, to, step.z);
    out->FromQuaternion(turned);
    return;
  }
  // Without a target the step is a free spin: it keeps its signs, and no axis can arrive.
  if (targetMode_ == kTargetNone) {
    Matrix rotation;
    rotation.FromEuler({step.x, step.y, step.z, kEulerOrderDefault});
    MatrixMultiply(out, rotation, current);
    return;
  }
  const Euler from = EulerOf(current);
  const Euler to = EulerOf(target);
  Vector3 wanted = step;
  bool reached[3] = {};
  float difference[3] = {};
  for (int i = 0; i < 3; ++i) {
    const float c = WrapAnglePi(Lane(to, i) - Lane(from, i));
    float& r = Lane(wanted, i);
    difference[i] = c;
    // With the latch on, an axis arrives once the angle left is smaller than its step. With 0.05
    // left and a step of 0.08 it moves 0.05 and does not overshoot.
    if (axisLatch_ != 0) {
      if (std::fabs(c) < std::fabs(r))
        reached[i] = true;
      else
        r = c < 0.0f ? -std::fabs(r) : std::fabs(r);
      continue;
    }
    // The speed turns toward the target: a speed of the other sign would turn the player away.
    r = c < 0.0f ? -std::fabs(r) : std::fabs(r);
    if (std::fabs(c) < kReachedEpsilon || std::fabs(r) > std::fabs(c)) {
      if (std::fabs(c) < kReachedEpsilon) r = 0.0f;
      reached[i] = true;
      // Yaw is the last axis of the loop, so the latch set here first takes effect in the next
      // call.
      if (i == 2) axisLatch_ = 1;
    }
  }
  // Runs for arrived axes too, so the stored speed stays in step with what was asked for.
  const Vector3 limited = LimitSpeed(wanted, frameStep);
  Euler next = from;
  bool turned = false;
  for (int i = 0; i < 3; ++i) {
    // An axis within the epsilon is there: turning it by the rest would only add rounding.
    const float by =
        reached[i] ? (std::fabs(difference[i]) < kReachedEpsilon ? 0.0f : difference[i]) : Lane(limited, i);
    Lane(next, i) += by;
    turned = turned || by != 0.0f;
  }
  // Copying the matrix avoids a trip through angles and back, which lets Update find a difference
  // of exactly zero.
  if (!turned) {
    *out = current;
    return;
  }
  out->FromEuler(next);
  // The angles carry only orientation, so the position is put back.
  out->SetTranslation(current.GetTranslation());
}

void TurnDriver::OwnerFrame(Matrix* out) const {
  if (owner_ == nullptr) {
    out->SetIdentity();
    return;
  }
  owner_->GetWorldMatrix(*out);
}

void TurnDriver::Update(float frameStep) {
  if (owner_ == nullptr) return;
  Matrix current;
  OwnerFrame(&current);
  Matrix target;
  ComputeTargetFrame(&target);
  // The order matters: the target is needed for the angle, and StepSpeed reads the angle for both
  // the curve and the time limit.
  UpdateAngleLeft(current, target);
  Vector3 speed = StepSpeed(frameStep);
  Matrix next;
  bool produced = false;
  // The range tests here and below rely on the order of the mode constants: yaw alone keeps z,
  // modes up to pitch and yaw drop y, and later ones keep all three axes.
  if (turnMode_ >= kTurnYaw && turnMode_ <= kTurnByAngle) {
    if (turnMode_ == kTurnYaw) speed.x = 0.0f;
    if (turnMode_ <= kTurnPitchYaw) speed.y = 0.0f;
    speed = {speed.x * frameStep, speed.y * frameStep, speed.z * frameStep, 0.0f};
    Turn(&next, speed, current, target, frameStep);
    produced = true;
  } else if (turnMode_ == kTurnByCallback && turnCallback_ != nullptr) {
    turnCallback_(owner_, this, &next);
    produced = true;
  }
  Player* player = Player::Of(owner_);
  if (!produced || player == nullptr) return;
  // The difference is taken against the same reading of the current frame, so a frame that
  // adds nothing gives exactly zero.
  const Euler from = EulerOf(current);
  const Euler to = EulerOf(next);
  // Wrapping takes the short way across the seam: from 3.1 to -3.1 is a turn of about 0.08, not
  // -6.2.
  const Euler delta = {WrapAnglePi(to.x - from.x), WrapAnglePi(to.y - from.y), WrapAnglePi(to.z - from.z),
                       kEulerOrderDefault};
  // A link would turn with the player: it is released and made again around the turn.
  Instance* linked = player->GetLinkedInstance();
  // Bone and offset setting are read before the release, so the link can be made again with the
  // same values.
  const int32_t bone = player->link.bone;
  const uint8_t keepsOffset = player->link.keepsOffset;
  if (linked != nullptr) player->ReleaseLinkedInstance();
  player->RotateBy(delta, kSourceTurnDriver);
  if (linked != nullptr) player->LinkTo(linked, bone, keepsOffset);
  // Comes last, after the link is restored, since the callback receives the driver itself. It runs
  // on every update that adds no turn, not just the first.
  if (delta.x == 0.0f && delta.y == 0.0f && delta.z == 0.0f && doneCallback_ != nullptr) doneCallback_(owner_, this);
}

// Brings the angle up to date between updates without advancing the curve or the time limit,
// though it can record a big turn. Without an owner it returns the stored angle.
float TurnDriver::GetAngleLeft() {
  if (targetSet_ == 0 || owner_ == nullptr) return angleLeft_;
  Matrix current;
  OwnerFrame(&current);
  Matrix target;
  ComputeTargetFrame(&target);
  return UpdateAngleLeft(current, target);
}

}  // namespace zyn
