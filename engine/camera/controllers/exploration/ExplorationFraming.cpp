/*
 * Holds the framing at three pitch keys (upper, middle, lower) and mixes the pair around the
 * current pitch into one set. Load and Retarget fill the keys from the data, Advance steps their
 * blends, and Adjust applies the tuning inputs. These change only the keys, so Mix has to run
 * after them for `mixed` to show the result.
 */
#include "engine/camera/controllers/exploration/ExplorationFraming.h"

#include <cmath>

#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"
#include "engine/core/math/Curves.h"

namespace zyn {

const uint8_t kRisingMixCurve[8] = {0, 36, 72, 109, 145, 182, 218, 255};
const uint8_t kFallingMixCurve[8] = {255, 219, 183, 146, 110, 73, 37, 0};

namespace {

// Serves both as the pitch of the outer keys and as the default field of view, so a change here
// moves both.
constexpr float kDefaultKeyStep = 0.9599311f;
constexpr float kDefaultKeyDistance = 260.0f;
constexpr float kDefaultCoverDistance = 162.0f;
constexpr float kFieldOfViewThreshold = 0.1f;
constexpr float kAdjustThreshold = 0.0001f;
constexpr float kFieldOfViewScale = 0.39269908f;  // pi / 8
constexpr int32_t kMixCurveBytes = 8;


// The field of view arrives in degrees and is kept in radians; distance and offset are copied
// unscaled.
void CopyCover(ExplorationFramingKey* key, const CoverFramingData& cover) {
  key->coverDistance = cover.distance;
  key->coverOffset = {cover.offset[0], cover.offset[1], cover.offset[2], 0.0f};
  key->coverFieldOfView = cover.fieldOfView * cam::kDegreesToRadians;
}

}  // namespace

// k is the share of the cover framing: an x offset of 40 with a cover offset of 20 gives 35 at k
// 0.25. k is not clamped here.
Vector4 ExplorationFramingKey::OffsetAt(float k) const {
  const Vector4 o = set.offset.GetValue();
  return {(1.0f - k) * o.x + k * coverOffset.x, (1.0f - k) * o.y + k * coverOffset.y,
          (1.0f - k) * o.z + k * coverOffset.z, (1.0f - k) * o.w + k * coverOffset.w};
}

ExplorationFraming::ExplorationFraming() {
  for (int32_t i = 0; i < 3; ++i) {
    CameraFramingSet& s = keys[i].set;
    s.Init();
    s.pitchKey = BlendedFloat::At(i == kUpper ? kDefaultKeyStep : (i == kLower ? -kDefaultKeyStep : 0.0f));
    s.distance = BlendedFloat::At(kDefaultKeyDistance);
    s.offset = BlendedVector::At({});
    s.lookPitchOffset = s.lookYawOffset = s.roll = BlendedFloat::At(0.0f);
    s.fieldOfView = BlendedFloat::At(kDefaultKeyStep);
    keys[i].coverDistance = kDefaultCoverDistance;
  }
  // Gives readers a usable framing before the first Mix.
  mixed = keys[kMiddle].set;
}

void ExplorationFraming::Load(const ExplorationCameraData& data) {
  for (int32_t i = 0; i < 3; ++i) {
    keys[i].set.Load(data.keys[i]);
    CopyCover(&keys[i], data.cover[i]);
  }
}

// The framing sets get a time and curve to blend over, but the cover values switch at once.
void ExplorationFraming::Retarget(const ExplorationCameraData& data, float time, int32_t curve) {
  for (int32_t i = 0; i < 3; ++i) {
    keys[i].set.Retarget(data.keys[i], time, curve);
    CopyCover(&keys[i], data.cover[i]);
  }
}

void ExplorationFraming::Advance(float dt) {
  for (ExplorationFramingKey& key : keys) key.set.Advance(dt);
}

// Applies the same step to all three keys, so an adjustment holds when the pitch moves on to
// another pair.
void ExplorationFraming::Adjust(float fieldOfView, float offsetX, float offsetZ, float distance,
                                const FramingClamps& clamps) {
  for (ExplorationFramingKey& key : keys) {
    CameraFramingSet& s = key.set;
    // The threshold tests the input before scaling: 0.1 is ignored, while 0.5 adds about 0.196.
    if (std::fabs(fieldOfView) > kFieldOfViewThreshold) {
      s.fieldOfView.SetBoth(cam::Clamp(s.fieldOfView.GetValue() + fieldOfView * kFieldOfViewScale, clamps.fieldOfViewMin,
                                  clamps.fieldOfViewMax));
    }
    Vector4 o = s.offset.GetValue();
    // Only a moved axis is clamped, so an offset that the data puts outside the limits does not
    // jump when the other axis is tuned.
    const bool moveX = std::fabs(offsetX) > kAdjustThreshold;
    const bool moveZ = std::fabs(offsetZ) > kAdjustThreshold;
    if (moveX) o.x = cam::Clamp(o.x + offsetX, clamps.offsetMin.x, clamps.offsetMax.x);
    if (moveZ) o.z = cam::Clamp(o.z + offsetZ, clamps.offsetMin.z, clamps.offsetMax.z);
    if (moveX || moveZ) s.offset.SetBoth(o);
    if (std::fabs(distance) > kAdjustThreshold)
      s.distance.SetBoth(cam::Clamp(s.distance.GetValue() + distance, clamps.distanceMin, clamps.distanceMax));
  }
}

// A pitch exactly on the middle key uses the upper pair. The pitch key of `mixed` is not written.
void ExplorationFraming::Mix(float pitch, float k, const ExplorationCameraData* data) {
  const uint8_t* upperCurve = data != nullptr ? data->upperMixCurve : kRisingMixCurve;
  const uint8_t* lowerCurve = data != nullptr ? data->lowerMixCurve : kFallingMixCurve;
  const float m = keys[kMiddle].set.pitchKey.GetValue();
  const ExplorationFramingKey* first;
  const ExplorationFramingKey* second;
  float w;
  if (pitch >= m) {
    first = &keys[kUpper];
    second = &keys[kMiddle];
    // The upper curve is inverted and the lower one is not, because both give the middle key's
    // weight, and the middle is second in this pair but first in the other. A curve value of 0.25
    // here mixes distances 200 (upper) and 300 (middle) to 0.75 * 200 + 0.25 * 300 = 225.
    w = 1.0f - EvalByteCurve(upperCurve, kMixCurveBytes,
                             FramingPairFraction(pitch, keys[kUpper].set.pitchKey.GetValue(), m));
  } else {
    first = &keys[kMiddle];
    second = &keys[kLower];
    w = EvalByteCurve(lowerCurve, kMixCurveBytes, FramingPairFraction(pitch, m, keys[kLower].set.pitchKey.GetValue()));
  }
  w = cam::Clamp(w, 0.0f, 1.0f);
  const float v = 1.0f - w;
  const CameraFramingSet& a = first->set;
  const CameraFramingSet& b = second->set;
  mixed.distance.SetBoth(w * first->DistanceAt(k) + v * second->DistanceAt(k));
  // Look offsets and roll have no cover values, so k does not affect them.
  mixed.lookPitchOffset.SetBoth(w * a.lookPitchOffset.GetValue() + v * b.lookPitchOffset.GetValue());
  mixed.lookYawOffset.SetBoth(w * a.lookYawOffset.GetValue() + v * b.lookYawOffset.GetValue());
  mixed.roll.SetBoth(w * a.roll.GetValue() + v * b.roll.GetValue());
  mixed.fieldOfView.SetBoth(w * first->FieldOfViewAt(k) + v * second->FieldOfViewAt(k));
  const Vector4 oa = first->OffsetAt(k);
  const Vector4 ob = second->OffsetAt(k);
  mixed.offset.SetBoth({w * oa.x + v * ob.x, w * oa.y + v * ob.y, w * oa.z + v * ob.z, w * oa.w + v * ob.w});
}

}  // namespace zyn
