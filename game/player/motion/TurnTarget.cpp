// The turn driver's target frame: set from a heading, a direction, two axes, a live point,
// direction or frame, or a callback, with an optional offset rotation that can follow the
// side on which the target lies.

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "game/player/motion/TurnDriver.h"

namespace zyn {

namespace {
// Horizontal lanes within this count as zero: the direction is vertical.
constexpr float kVerticalEpsilon = 0.000061f;

bool IsVertical(const Vector3& v) { return std::fabs(v.x) < kVerticalEpsilon && std::fabs(v.y) < kVerticalEpsilon; }

Vector3 Negated(const Vector3& v) { return {-v.x, -v.y, -v.z, 0.0f}; }

// The frame facing d: side, -d and up as rows.
void FacingFrame(Matrix* out, const Vector3& d) {
  // The cross product with the up axis is only as long as d's horizontal part, so a pitched d
  // needs its side normalised. Facing (0, -1, 0) gives side (1, 0, 0), row 1 (0, 1, 0) and up (0,
  // 0, 1), the identity frame.
  Vector3 side = Cross({0.0f, 0.0f, 1.0f, 0.0f}, d);
  side.NormalizeOrZero();
  out->SetAxes(side, Negated(d), Cross(d, side));
}
}  // namespace

void TurnDriver::ResetTarget() {
  targetMode_ = kTargetNone;
  targetFrame_.SetIdentity();
  MarkTargetSet();
}

bool TurnDriver::SetTargetYaw(float heading) {
  targetFrame_.FromEuler({0.0f, 0.0f, WrapAnglePi(heading), kEulerOrderDefault});
  targetMode_ = kTargetFixed;
  MarkTargetSet();
  return true;
}

bool TurnDriver::SetTargetDirection(const Vector3& direction) {
  Vector3 d;
  direction.GetNormalized(&d);
  // The up axis crossed with a vertical direction is about zero and would leave no side, so y
  // stands in. Straight up, d = (0, 0, 1), gives side (1, 0, 0) and row 2 (0, 1, 0).
  const Vector3 helper = IsVertical(d) ? Vector3{0.0f, 1.0f, 0.0f, 0.0f} : Vector3{0.0f, 0.0f, 1.0f, 0.0f};
  const Vector3 side = Cross(helper, d);
  targetFrame_.Build(side, Negated(direction), Cross(d, side), {});
  targetMode_ = kTargetFixed;
  MarkTargetSet();
  return true;
}

// Up wins over forward: it is kept as row 2, and row 1 is rebuilt from the side. With up (0, 0,
// 1), a forward of (0, -0.6, -0.8) ends as a level facing along -y.
void TurnDriver::SetTargetFrameFromAxes(const Vector3& forward, const Vector3& up) {
  Vector3 u = up;
  u.NormalizeOrZero();
  if (u.IsNearZero()) u = {0.0f, 0.0f, 1.0f, 0.0f};
  Vector3 f = forward;
  f.NormalizeOrZero();
  Vector3 side = Cross(u, f);
  side.NormalizeOrZero();
  targetFrame_.SetAxes(side, Cross(u, side), u);
  targetMode_ = kTargetFixed;
  MarkTargetSet();
}

// Only stores the pointers; ComputeTargetFrame reads them and takes the frame first, then the
// direction, then the point. With all three null it aims at the point stored last.
void TurnDriver::SetAimTarget(const Vector3* point, const Vector3* direction, const Matrix* frame) {
  livePoint_ = point;
  liveDirection_ = direction;
  liveFrame_ = frame;
  targetMode_ = kTargetAim;
  MarkTargetSet();
}

void TurnDriver::SetFixedFrame(const Matrix* frame) {
  liveFrame_ = frame;
  targetMode_ = kTargetFixed;
  MarkTargetSet();
}

void TurnDriver::SetFrameCallback(TurnFrameCallback callback) {
  frameCallback_ = callback;
  targetMode_ = kTargetCallback;
  MarkTargetSet();
}

void TurnDriver::SetOffset(const Euler& angles, bool sideFollow) {
  offset_ = angles;
  sideFollow_ = sideFollow ? 1 : 0;
  MarkTargetSet();
}

void TurnDriver::SetTargetFrame(const Matrix& frame) {
  // A live frame left here would replace the copy at the next computation.
  liveFrame_ = nullptr;
  targetFrame_ = frame;
  targetMode_ = kTargetFixed;
  MarkTargetSet();
}

void TurnDriver::HoldCurrentFrame() {
  turnMode_ = 0;
  livePoint_ = nullptr;
  liveDirection_ = nullptr;
  liveFrame_ = nullptr;
  targetPoint_ = {};
  // ComputeTargetFrame has no source for this mode, so the frame taken from the owner below is not
  // replaced there.
  targetMode_ = kTargetHold;
  OwnerFrame(&targetFrame_);
  MarkTargetSet();
}

void TurnDriver::SetTargetPoint(const Vector3& point) {
  livePoint_ = nullptr;
  liveDirection_ = nullptr;
  liveFrame_ = nullptr;
  targetMode_ = kTargetAim;
  targetPoint_ = point;
  MarkTargetSet();
}

bool TurnDriver::SetYawOffset(float angle, bool sideFollow) {
  SetOffset({0.0f, 0.0f, angle, kEulerOrderDefault}, sideFollow);
  return true;
}

// Samples the target's source into targetFrame_, then puts the offset on `out` alone and caches
// that. targetFrame_ stays without the offset, so repeated calls don't pile it up.
Matrix* TurnDriver::ComputeTargetFrame(Matrix* out) {
  bool produced = false;
  if (targetMode_ == kTargetAim) {
    if (liveFrame_ != nullptr) {
      targetFrame_ = *liveFrame_;
      produced = true;
    } else {
      Vector3 d = {};
      bool usable = true;
      if (liveDirection_ != nullptr) {
        liveDirection_->GetNormalized(&d);
      } else {
        if (livePoint_ != nullptr) targetPoint_ = *livePoint_;
        const Vector3 origin = owner_ != nullptr ? owner_->position : Vector3{};
        const Vector3 toward = {targetPoint_.x - origin.x, targetPoint_.y - origin.y, targetPoint_.z - origin.z, 0.0f};
        // A point straight above or below gives no facing: the frame stays as it was.
        usable = !IsVertical(toward);
        if (usable) toward.GetNormalized(&d);
      }
      if (usable) {
        FacingFrame(&targetFrame_, d);
        produced = true;
      }
    }
  } else if (targetMode_ == kTargetFixed && liveFrame_ != nullptr) {
    targetFrame_ = *liveFrame_;
    produced = true;
  } else if (targetMode_ == kTargetCallback && frameCallback_ != nullptr) {
    frameCallback_(owner_, this, &targetFrame_);
    produced = true;
  }
  // A source that was just read may have moved, so the offset has to be applied anew and the cache
  // refilled.
  if (produced) MarkTargetSet();
  *out = targetFrame_;
  if (dirty_ == 0) return out;
  if (offset_.x != 0.0f || offset_.y != 0.0f || offset_.z != 0.0f) {
    Quaternion q;
    q.FromMatrix(*out);
    Euler angles = {offset_.x, offset_.y, offset_.z, kEulerOrderDefault};
    // `relative` is the target as seen from the owner, and the signs of its angles tell the side.
    // A yaw offset of 0.2 becomes -0.2 with the target at yaw -0.5 and stays 0.2 at 0.3; a side of
    // exactly 0 keeps the given sign.
    if (sideFollow_ != 0) {
      const Matrix* world = owner_ != nullptr ? owner_->FindWorldMatrix() : nullptr;
      Quaternion t = {0.0f, 0.0f, 0.0f, 1.0f};
      if (world != nullptr) t.FromMatrix(*world);
      Quaternion inverse;
      QuaternionConjugate(&inverse, t);
      Quaternion relative;
      QuaternionMultiply(&relative, inverse, q);
      Euler side;
      side.FromQuaternion(relative);
      // The offset follows the side the target lies on.
      if (angles.x * side.x < 0.0f) angles.x = -angles.x;
      if (angles.y * side.y < 0.0f) angles.y = -angles.y;
      if (angles.z * side.z < 0.0f) angles.z = -angles.z;
    }
    Quaternion o;
    o.FromEuler(angles);
    Quaternion turned;
    QuaternionMultiply(&turned, q, o);
    out->FromQuaternion(turned);
  }
  cachedFrame_ = *out;
  dirty_ = 0;
  targetSet_ = 1;
  return out;
}

// While the cache is clean, a live point, direction or frame is not read again; ComputeTargetFrame
// samples it.
Matrix* TurnDriver::GetTargetFrame(Matrix* out) {
  if (dirty_ != 0) return ComputeTargetFrame(out);
  *out = cachedFrame_;
  return out;
}

}  // namespace zyn
