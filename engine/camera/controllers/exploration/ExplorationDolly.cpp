// The exploration camera's distance along its boom (instant, pulled in with a stick-
// dependent divisor, eased back out), the side offset along a type-13 markup, and the static
// placement that predicts where the camera would stand for given data.

#include <cmath>

#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/controllers/exploration/ExplorationCameraController.h"
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

constexpr float kSettleTolerance = 0.00001f;

Quaternion Rotation(float angle, float x, float y, float z) { return Quaternion::FromAxisAngle({x, y, z, 0.0f}, angle); }

// A timed blend counts as finished only at progress 1; a follower counts as finished once it is
// within the tolerance of its target.
bool IsSettling(const SmoothedFloat& d) {
  if (!d.following) return d.blend.progress != 1.0f;
  return std::fabs(d.follower.current - d.follower.target) >= kSettleTolerance;
}

}  // namespace

// Moves the pivot along the markup's tangent by the gap between the wanted side distance and the
// mixed x offset, weighted by how closely the yaw matches the markup's side heading.
// FollowPivot::Step adds the two springs to the pivot.
void ExplorationCameraController::UpdateSideOffset(float dt) {
  float wx = 0.0f, wy = 0.0f;
  if (player_.onType13Markup) {
    const float u = player_.markupParameter;
    // The side flips at parameter 1: with a side distance of 40 and an x offset of 25, the gap is
    // 15 below 1 and -65 from 1 on.
    const float s = u >= 1.0f ? -sideDistance_ : sideDistance_;
    const float e = s - mixed().offset.GetValue().x;
    const float h = HeadingOf(cam::Scale(player_.markupSide, -1.0f));
    const float a = std::fabs(AngleDelta(yaw_.GetValue(), h));
    float weight = 0.0f;
    if (a < sideInner_) {
      weight = 1.0f;
    } else if (a < sideOuter_) {
      // Only angles from inner up to outer get here, so the divisor is above zero. With inner 0.5
      // and outer 1.0, an angle of 0.75 evaluates the ease at 0.5.
      weight = EvalBezierEase(1.0f - (a - sideInner_) / (sideOuter_ - sideInner_), kBlendEaseInOut);
    }
    wx = e * player_.markupTangent.x * weight;
    wy = e * player_.markupTangent.y * weight;
  }
  // Also stepped off the markup, with target 0, so the offset springs back instead of vanishing.
  pivotFollow_.sideX.Update(wx, dt);
  pivotFollow_.sideY.Update(wy, dt);
}

// Takes the boom as ResolveCameraPosition left it; its length from the pivot is the distance to
// reach.
void ExplorationCameraController::Dolly(float dt, const Vector3& pivot, const Vector3& boom, bool pulled,
                                        Instance* instance) {
  const float l = cam::Sub(boom, pivot).Length();
  const float mixedDistance = mixed().distance.GetValue();
  // The variable is looked up only when pulled, with a followed handle and an instance at hand.
  const bool instant = firstFrame_ ||
                       (pulled && followed_.IsSet() && instance != nullptr &&
                        VariableRef(followed_, "explorationcamera_useInstantCollisionDollyOut").GetBool());
  if (instant) {
    distance_ = SmoothedFloat::At(l);
    distance_.FollowTo(l, 0.0f, 1.0f);
    return;
  }
  // Pulls in only if the current distance is longer than the free length; otherwise the easing at
  // the end handles the change.
  if (pulled && mixedDistance > l && distance_.Value() > l) {
    const float yaw = yawInputOff_ != 0 ? 0.0f : input_.RawYaw(input);
    const float pitch = pitchInputOff_ != 0 ? 0.0f : input_.RawPitch(input);
    // The raw stick values are used, so the divisor answers without the spring's lag, and a
    // switched-off axis counts as 0. A full diagonal gives about 1.41, which DollyOutDivisor
    // clamps to 1.
    distance_.FollowTo(l, 0.0f, collision_.DollyOutDivisor(std::sqrt(yaw * yaw + pitch * pitch)));
    distance_.Step(dt);
    ++CameraComponentArray::Get().statistics.boomPullInFrames;
    return;
  }
  // A timed blend still under way is left to finish; the follower takes over afterwards. This
  // branch sets the target without stepping it.
  if (distance_.following || !IsSettling(distance_))
    distance_.FollowTo(l, collision_.easeMaxStep, collision_.easeDivisor);
}

// Works without springs or collision. Null data leaves a default state in *out. As *out is reset
// before previous is read, the two must not be the same object.
void ExplorationStaticPlacement(CameraState* out, const ExplorationCameraData* data, Instance* followed,
                                const CameraState* previous, bool matchYaw, bool matchPitch) {
  *out = CameraState();
  if (data == nullptr) return;
  using cam::kDegreesToRadians;
  float pitch = data->initialPitch * kDegreesToRadians;
  float yaw = data->initialYaw * kDegreesToRadians;
  const FramingKeyData* keys = data->keys;  // upper, middle, lower
  const float ku = keys[0].pitchKey * kDegreesToRadians;
  const float km = keys[1].pitchKey * kDegreesToRadians;
  const float kl = keys[2].pitchKey * kDegreesToRadians;
  if ((matchYaw || matchPitch) && previous != nullptr) {
    Euler e;
    e.FromQuaternion(previous->orientation);
    // The boom's yaw is half a turn from the look's yaw, which is built below with + kPi.
    if (matchYaw) yaw = e.z - kPi;
    if (matchPitch) {
      const bool upperPair = km <= e.x;
      const FramingKeyData& a = upperPair ? keys[0] : keys[1];
      const FramingKeyData& b = upperPair ? keys[1] : keys[2];
      const float ka = upperPair ? ku : km;
      const float kb = upperPair ? km : kl;
      const float la = a.lookPitchOffset * kDegreesToRadians;
      const float lb = b.lookPitchOffset * kDegreesToRadians;
      // Equal key pitches would make the slope divide by zero, and nearly equal look offsets need
      // no slope, so the offset is taken as the constant lb.
      if (std::fabs(la - lb) <= 0.01f || ka == kb) {
        pitch = -(e.x + lb);
      } else {
        // p + lb + (la - lb) (p - kb) / (ka - kb) = -X, solved for p.
        const float slope = (la - lb) / (ka - kb);
        // The look pitch X is -(p + offset at p). With X -0.3, la 0.3, lb 0.1, ka 0 and kb -0.5,
        // the slope is 0.4 and p is (0.3 - 0.1 - 0.2) / 1.4 = 0; the offset there is 0.3, which
        // gives X back.
        pitch = (-e.x - lb + slope * kb) / (1.0f + slope);
      }
      // The solved pitch can fall outside the range the data allows.
      pitch = ClampAngleToArc(pitch, data->pitchMinimum * kDegreesToRadians, data->pitchMaximum * kDegreesToRadians,
                              false);
    }
  }
  // Linear interpolation between the keys' data values at the pitch.
  auto at = [&](float FramingKeyData::*field, float scale) {
    if (km <= pitch) {
      const float t = ku != km ? (pitch - km) / (ku - km) : 0.0f;
      return (keys[0].*field + (keys[1].*field - keys[0].*field) * t) * scale;
    }
    const float t = km != kl ? (pitch - kl) / (km - kl) : 1.0f;
    return (keys[1].*field + (keys[2].*field - keys[1].*field) * t) * scale;
  };
  auto offsetAt = [&](int32_t lane) {
    if (km <= pitch) {
      const float t = ku != km ? (pitch - km) / (ku - km) : 0.0f;
      return keys[0].offset[lane] + (keys[1].offset[lane] - keys[0].offset[lane]) * t;
    }
    const float t = km != kl ? (pitch - kl) / (km - kl) : 1.0f;
    return keys[1].offset[lane] + (keys[2].offset[lane] - keys[1].offset[lane]) * t;
  };
  const float distance = at(&FramingKeyData::distance, 1.0f);
  const float lookPitch = at(&FramingKeyData::lookPitchOffset, kDegreesToRadians);
  const float lookYaw = at(&FramingKeyData::lookYawOffset, kDegreesToRadians);
  const float roll = at(&FramingKeyData::roll, kDegreesToRadians);
  const float fieldOfView = at(&FramingKeyData::fieldOfView, kDegreesToRadians);
  const Vector3 offset = {offsetAt(0), offsetAt(1), offsetAt(2), 0.0f};
  const Vector3 attach = GetInstanceAttachPoint(followed, data->attachPoint);
  // The data's yaw is relative to the followed instance's heading: 0.5 wraps to w = -0.5 and gives
  // heading + 0.5 - lookYaw. Taking lookYaw off here cancels the one added to the look rotation,
  // so the view keeps the wanted heading and the boom shifts instead.
  if (!matchYaw && followed != nullptr) {
    const float w = WrapAnglePi(kTwoPi - yaw);
    yaw = followed->rotation.z - w - lookYaw;
  }
  const Quaternion yawRotation = Rotation(yaw, 0.0f, 0.0f, 1.0f);
  Quaternion o;
  QuaternionMultiply(&o, yawRotation, Rotation(pitch, 1.0f, 0.0f, 0.0f));
  const Vector3 right = QuaternionRotate(o, {1.0f, 0.0f, 0.0f, 0.0f});
  // Turned by the yaw alone, so the y offset stays level however far the boom is pitched.
  const Vector3 forward = QuaternionRotate(yawRotation, {0.0f, 1.0f, 0.0f, 0.0f});
  Vector3 pivot = cam::Sub(cam::Sub(attach, cam::Scale(right, offset.x)), cam::Scale(forward, offset.y));
  pivot = cam::Add(pivot, cam::Up(offset.z));
  // The camera stands out along the boom's y axis, so the look rotation has to turn by half a
  // circle and negate the pitch to face back at the pivot.
  out->position = cam::Add(pivot, cam::Scale(QuaternionRotate(o, {0.0f, 1.0f, 0.0f, 0.0f}), distance));
  Quaternion look;
  QuaternionMultiply(&look, Rotation(yaw + kPi + lookYaw, 0.0f, 0.0f, 1.0f),
                     Rotation(-(pitch + lookPitch), 1.0f, 0.0f, 0.0f));
  QuaternionMultiply(&out->orientation, look, Rotation(roll, 0.0f, 1.0f, 0.0f));
  out->fieldOfView = fieldOfView;
  // Comes last, once position, orientation and field of view are set.
  out->Finalize(nullptr);
}

}  // namespace zyn
