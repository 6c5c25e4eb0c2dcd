// The aim camera's look input: stick rates shaped by the profile's curves with acceleration
// towards a top speed, the mouse, the invert options, and the lock-on target with the aim
// assist that steers the camera towards it.

#include <cmath>

#include "engine/camera/controllers/AimCameraController.h"
#include "engine/camera/controllers/AimCameraData.h"
#include "engine/camera/CameraAngles.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Curves.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr float kAimInputDeadZone = 0.0001f;
// Stands in for a ramp time of 0, which would otherwise divide by zero in StickRate.
constexpr float kShortestRamp = 0.001f;
constexpr float kHalfTurnDegrees = 180.0f;
constexpr int32_t kProfileCurveBytes = 32;

// The profile's three curves of one axis: speed by deflection, acceleration and top speed by
// stick magnitude.
struct AxisCurves {
  const uint8_t* speed;
  const uint8_t* accel;
  const uint8_t* top;
};
AxisCurves CurvesOf(const AimTuningProfile& p, bool yawAxis) {
  return yawAxis ? AxisCurves{p.yawSpeedCurve, p.yawAccelCurve, p.yawTopCurve}
                 : AxisCurves{p.pitchSpeedCurve, p.pitchAccelCurve, p.pitchTopCurve};
}
float Curve(const uint8_t* table, float x) { return EvalByteCurve(table, kProfileCurveBytes, x); }

}  // namespace

bool AimCameraController::YawInverted() const { return CameraInputServicesSlot().Get().IsAimLookInverted(false); }

// The pitch has a second source of inversion, a variable on the owner. It affects the stick only,
// because MouseInput asks the input service alone.
bool AimCameraController::PitchInverted() const {
  if (CameraInputServicesSlot().Get().IsAimLookInverted(true)) return true;
  return VariableRef(InstanceHandle{ownerIndex_, ownerId_}, "aimcamera_pitchinvert").GetBool();
}

float AimCameraController::MouseInput(bool yawAxis) const {
  if (player_.assistActive) return 0.0f;
  CameraInputServices& services = CameraInputServicesSlot().Get();
  float a = services.AxisValue(yawAxis ? kInputAxisMouseX : kInputAxisMouseY);
  const float scale = services.RawMouseScale();
  // A scale of 0 leaves the raw axis value undivided.
  if (scale != 0.0f) a /= scale;
  a *= (yawAxis ? yawSign_ * yawControl_ : pitchSign_ * pitchControl_) * services.MouseSensitivity();
  return CameraInputServicesSlot().Get().IsAimLookInverted(!yawAxis) ? -a : a;
}

// Returns one axis's turn for this step in half turns: base speed times speed curve times a boost
// factor that grows while the stick is held. With the default yaw values, base is 27 / 180 = 0.15,
// ratio is 9 and accel is (9 - 0.15) / 1.3, about 6.8 per second. If curves and sensitivity read
// 1, the boost is full after about 1.3 seconds and the rate is 0.15 * 10 = 1.5 half turns, or 270
// degrees, per second.
float AimCameraController::StickRate(bool yawAxis, float dt) {
  const float m = input != nullptr ? input->ActionValue(kActionLookStickMagnitude) : 0.0f;
  const float base = (yawAxis ? look_.yawBase : look_.pitchBase) / kHalfTurnDegrees;
  const float baseDegrees = yawAxis ? look_.yawBase : look_.pitchBase;
  const float topDegrees = yawAxis ? look_.yawTop : look_.pitchTop;
  float ramp = yawAxis ? look_.yawRamp : look_.pitchRamp;
  if (ramp == 0.0f) ramp = kShortestRamp;
  // A base speed of 0 in the data would make the ratio infinite: such an axis has no boost.
  const float ratio = baseDegrees != 0.0f ? topDegrees / baseDegrees - 1.0f : 0.0f;
  const float accel = (ratio - base) / ramp;
  float x = 0.0f;
  if (input != nullptr && !player_.assistActive) {
    const Vector3 v = input->ActionVector(kActionLookStickDirection);
    const float s = yawAxis ? look_.yawShaping : look_.pitchShaping;
    if (yawAxis) {
      // k compares this axis with the stronger one, and the shaping value mixes it with the plain
      // component. For a stick at (0.3, 0.6), k is 0.5 for yaw and 1 for pitch. The strict
      // comparison means the divisor is never 0.
      const float k = std::fabs(v.x) < std::fabs(v.y) ? std::fabs(v.x) / std::fabs(v.y) : 1.0f;
      const float sgn = v.x > 0.0f ? 1.0f : -1.0f;
      x = m * (s * (-sgn * k) + (1.0f - s) * (-v.x));
    } else {
      const float k = std::fabs(v.x) > std::fabs(v.y) ? std::fabs(v.y) / std::fabs(v.x) : 1.0f;
      const float sgn = v.y > 0.0f ? 1.0f : -1.0f;
      x = m * (s * sgn * k + (1.0f - s) * v.y);
    }
  }
  const float sign = x < 0.0f ? -1.0f : 1.0f;
  const float a = std::fabs(x);
  const float sensitivity = CameraInputServicesSlot().Get().LookSensitivity();
  float r = 0.0f, g = 0.0f, top = 0.0f;
  if (current_ != nullptr) {
    const AxisCurves c = CurvesOf(*current_, yawAxis);
    r = Curve(c.speed, a) * sign * base;
    g = Curve(c.accel, m) * sign * accel * sensitivity;
    top = Curve(c.top, m) * ratio * sensitivity;
    if (secondary_ != nullptr && mappedWeight_ > 0.0f) {
      const AxisCurves c2 = CurvesOf(*secondary_, yawAxis);
      const float w = mappedWeight_;
      r += (Curve(c2.speed, a) * sign * base - r) * w;
      g += (Curve(c2.accel, m) * sign * accel * sensitivity - g) * w;
      top += (Curve(c2.top, m) * ratio * sensitivity - top) * w;
    }
  }
  // A reference, so the boost written below stays in the member for the next step.
  float& boost = yawAxis ? yawBoost_ : pitchBoost_;
  float b = boost + g * dt;
  float factor;
  // The boost keeps the sign of the input, and each branch cuts off the opposite sign. A boost of
  // 5 built up one way therefore drops to 0 as soon as the input reverses, and the factor never
  // falls below 1.
  if (sign > 0.0f) {
    b = b < top ? b : top;
    if (b < 0.0f) b = 0.0f;
    factor = 1.0f + b;
  } else {
    b = b < 0.0f ? b : 0.0f;
    if (b < -top) b = -top;
    factor = 1.0f - b;
  }
  boost = b;
  r *= factor;
  if (dt > 0.0f) {
    SpringDamper& spring = yawAxis ? yawOutput_ : pitchOutput_;
    const float before = spring.Value();
    spring.Update(r, dt);
    // While there is input the spring merely follows and the unsmoothed rate is used, so the
    // response has no lag. Once the rate is 0 the spring's remaining value takes over and the turn
    // eases out.
    if (r == 0.0f) {
      r = spring.Value();
      boost = spring.Value() - before;
    }
  }
  r *= yawAxis ? yawSign_ * yawControl_ : pitchSign_ * pitchControl_;
  if (yawAxis ? YawInverted() : PitchInverted()) r = -r;
  return r * dt;
}

// Combines both axis rates into one speed and splits it again along the stick's direction, so a
// diagonal turn follows the stick even though each axis has its own curves.
void AimCameraController::EvaluateStick(float dt) {
  // One evaluation per game millisecond serves the yaw and the pitch alike.
  const uint32_t now = CameraShellServicesSlot().Get().GameTimeMs();
  if (now == lastEvaluation_) return;
  lastEvaluation_ = now;
  const float b = StickRate(true, dt);
  const float e = StickRate(false, dt);
  if (input == nullptr) {
    yawDelta_ = b;
    pitchDelta_ = e;
    return;
  }
  // Written as a negation so that a NaN step also ends here, before it can reach the springs.
  if (!(dt > 0.0f)) {
    yawDelta_ = pitchDelta_ = 0.0f;
    return;
  }
  const float m = input->ActionValue(kActionLookStickMagnitude);
  Vector3 direction = input->ActionVector(kActionLookStickDirection);
  if (m > 0.0f) {
    stickX_.Update(direction.x, dt);
    stickY_.Update(direction.y, dt);
  } else {
    // Without the stick the direction fades through its springs, so the turn eases out.
    stickX_.Update(0.0f, dt);
    stickY_.Update(0.0f, dt);
    direction = {stickX_.Value(), stickY_.Value(), 0.0f, 0.0f};
  }
  const float h = HeadingOf(direction);
  // Rates of 0.03 and 0.04 give a speed of 0.05, which the heading's sine and cosine divide
  // between yaw and pitch. The root loses the signs StickRate applied, so the reverse signs and
  // the invert options have to be applied again below.
  const float n = std::sqrt(b * b + e * e);
  const float boost = std::sqrt(yawBoost_ * yawBoost_ + pitchBoost_ * pitchBoost_);
  yawBoost_ = -yawSign_ * boost * Sin(h);
  pitchBoost_ = -pitchSign_ * boost * Cos(h);
  yawDelta_ = -yawSign_ * n * Sin(h);
  pitchDelta_ = -pitchSign_ * n * Cos(h);
  if (PitchInverted()) pitchDelta_ = -pitchDelta_;
  if (YawInverted()) yawDelta_ = -yawDelta_;
}

void AimCameraController::YawInput(float dt) {
  EvaluateStick(dt);
  float a = yawInputOff_ != 0 ? 0.0f : yawDelta_;
  // The assist is in radians and is divided by pi to match the half turns of the stick and the
  // mouse.
  if (dt > 0.0f && yawControl_ > 0.0f) a += yawAssist_ / kPi;
  a += MouseInput(true);
  // Tiny changes return before yaw_ is overwritten, so a yaw blend started by a setter can go on
  // while there is no input. A NaN fails the comparison too and leaves the yaw alone.
  if (!(std::fabs(a) > kAimInputDeadZone)) return;
  float v = yaw_.GetValue() - a * kPi;
  v = yawLimited_ != 0 ? ClampAngleToArc(v, yawMin_, yawMax_, true) : WrapAnglePi(v);
  yaw_ = BlendedAngle::At(v);
}

void AimCameraController::PitchInput(float dt) {
  float a = pitchInputOff_ != 0 ? 0.0f : pitchDelta_;
  if (dt > 0.0f && pitchControl_ > 0.0f) a += pitchAssist_ / kPi;
  a += MouseInput(false);
  if (!(std::fabs(a) > kAimInputDeadZone)) return;
  // The limits apply to zoom plus base. With zoom 0.2, base 0.5, a maximum of 0.6 and a = 0.01,
  // the sum of 0.731 is cut to 0.6 and the base becomes 0.4.
  const float v = cam::Clamp(zoom_.GetValue() + basePitch_.GetValue() + a * kPi, pitchMin_, pitchMax_);
  basePitch_ = BlendedFloat::At(v - zoom_.GetValue());
}

// Keeps the sensed target only while its aim point is in view; a missing or hidden target clears
// the lock.
void AimCameraController::LockTarget(Instance* owner) {
  Instance* target = GetInstance(player_.senseTarget);
  if (target != nullptr && owner != nullptr) {
    const Vector3 point = CameraFollowedPlayersSlot().Get().AimPoint(*owner, *target);
    if (CameraSessionServicesSlot().Get().IsPointInView(player_.viewKey, point, 1.0f)) {
      lockedTarget_ = target->handle;
      return;
    }
  }
  lockedTarget_ = {0, 0};
}

// Gives the pitch and yaw, in radians, from the camera to the target's aim point. Without a target
// or owner it returns the camera's present angles, so state has to be set either way.
void AimCameraController::LookAtAngles(Instance* target, Instance* owner, float* pitch, float* yaw) const {
  Euler e;
  if (target == nullptr || owner == nullptr) {
    e.FromMatrix(state->transform);
    *pitch = e.x;
    *yaw = e.z;
    return;
  }
  const Vector3 g = CameraFollowedPlayersSlot().Get().AimPoint(*owner, *target);
  Vector3 f = cam::Sub(g, state->position);
  f.NormalizeOrZero();
  Vector3 r = Cross({0.0f, 0.0f, 1.0f, 0.0f}, f);
  r.NormalizeOrZero();
  Vector3 u = Cross(f, r);
  u.NormalizeOrZero();
  Matrix rows;
  rows.SetAxes(r, f, u);
  e.FromMatrix(rows);
  const Vector3 forward = {state->transform.m[2][0], state->transform.m[2][1], 0.0f, 0.0f};
  // A target behind the owner, as seen along the view, keeps the present view pitch, and only the
  // yaw is taken from the target.
  if (DotXY(cam::Sub(g, owner->position), forward) < 0.0f) {
    Euler view;
    view.FromQuaternion(state->orientation);
    *pitch = view.x;
  } else {
    Vector3 flat = {f.x, f.y, 0.0f, 0.0f};
    flat.NormalizeOrZero();
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN. For a direction of (0.8, 0, 0.6) the cosine is 0.8 and the pitch about 0.64 radians; a
    // target below gives a negative angle.
    const float c = cam::Clamp(Dot3(f, flat), -1.0f, 1.0f);
    *pitch = f.z < 0.0f ? -std::acos(c) : std::acos(c);
  }
  *yaw = e.z;
}

void AimCameraController::LockAssist(float dt, Instance* owner) {
  Instance* target = GetInstance(player_.assistTarget);
  float tx = 0.0f, tz = 0.0f;
  LookAtAngles(target, owner, &tx, &tz);
  if (target == nullptr) return;
  const float y = yaw_.GetValue();
  const float p = basePitch_.GetValue();
  const float s = player_.assistStrength;
  // Captures the starting angles once. Measuring from the current angles each frame would apply
  // the strength again to what is left and creep towards the target.
  if (!lockStarted_) {
    lockStarted_ = true;
    baseYaw_ = y;
    basePitchAtLock_ = p;
    yawAssist_ = pitchAssist_ = 0.0f;
  }
  if (s == 0.0f) return;
  // Below full strength the spring is set to the target pitch with no offset or velocity; at full
  // strength it steps from that state and smooths later changes.
  if (s < 1.0f) {
    assistPitch_.input = tx;
    assistPitch_.offset = assistPitch_.velocity = 0.0f;
  } else {
    assistPitch_.Update(tx, dt);
  }
  const float q = assistPitch_.Value();
  const float ay = WrapAnglePi(tz - lookYaw_.GetValue() - baseYaw_);
  const float ap = WrapAnglePi(-(zoom_.GetValue() + lookPitch_.GetValue() + q) - basePitchAtLock_);
  // Holds what is left to turn, negated because YawInput subtracts its sum. With a base of 0, a
  // target at 0.5, strength 0.5 and a current yaw of 0.1, this is -0.15 and YawInput arrives at
  // 0.25.
  yawAssist_ = -WrapAnglePi(baseYaw_ + s * ay - y);
  pitchAssist_ = WrapAnglePi(basePitchAtLock_ + s * ap - p);
  if (!player_.assistActive || player_.assistSticky || !player_.hasWeaponData || owner == nullptr) return;
  const float m = input != nullptr ? input->ActionValue(kActionLookStickMagnitude) : 0.0f;
  // A push beyond the break magnitude releases the assist whatever its direction; weaker pushes
  // are judged by the cone below.
  if (m > player_.lockBreakMagnitude) {
    CameraFollowedPlayersSlot().Get().ReleaseAimAssist(*owner);
    return;
  }
  // Past this test input cannot be null, since m is 0 without it.
  if (!(m > 0.0f)) return;
  Vector3 v = {-yawAssist_, pitchAssist_, 0.0f, 0.0f};
  // With no correction left there is no direction to compare the stick with, so the assist stays.
  if (!v.HasLengthXY()) return;
  v.NormalizeXYOrZero();
  Vector3 stick = input->ActionVector(kActionLookStickDirection);
  stick.z = 0.0f;
  stick.NormalizeXYOrZero();
  // Releases when the stick points further from the needed correction than the cone angle. For a
  // cone of 60 degrees the limit is 0.5, so a push at right angles, with a dot product of 0, lets
  // go.
  if (Cos(player_.lockCone * cam::kDegreesToRadians) > DotXY(stick, v))
    CameraFollowedPlayersSlot().Get().ReleaseAimAssist(*owner);
}

}  // namespace zyn
