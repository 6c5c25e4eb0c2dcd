/*
 * Keeps seven framing values that either jump to key data or blend towards it. Load and Retarget
 * apply the same unit conversions, so both leave angles in radians, and Advance then moves the
 * blends on by the frame's step. FramingPairFraction holds no state: it only turns a pitch and two
 * keys into a mixing fraction.
 */
#include "engine/camera/framing/CameraFramingSet.h"

#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"

namespace zyn {

namespace {


// Templated on the blend type so that one helper serves the six scalar blends and the vector
// offset.
template <class B>
void Settle(B* blend) {
  blend->curve = kBlendLinear;
  blend->progress = 1.0f;
  blend->duration = 0.0f;
  blend->rate = 0.0f;
}

Vector4 OffsetOf(const FramingKeyData& data) { return {data.offset[0], data.offset[1], data.offset[2], 0.0f}; }

}  // namespace

void CameraFramingSet::Init() {
  Settle(&pitchKey);
  Settle(&distance);
  Settle(&offset);
  Settle(&lookPitchOffset);
  Settle(&lookYawOffset);
  Settle(&roll);
  Settle(&fieldOfView);
}

void CameraFramingSet::Load(const FramingKeyData& data) {
  pitchKey.SetBoth(data.pitchKey * cam::kDegreesToRadians);
  distance.SetBoth(data.distance);
  offset.SetBoth(OffsetOf(data));
  lookPitchOffset.SetBoth(data.lookPitchOffset * cam::kDegreesToRadians);
  lookYawOffset.SetBoth(data.lookYawOffset * cam::kDegreesToRadians);
  roll.SetBoth(data.roll * cam::kDegreesToRadians);
  fieldOfView.SetBoth(data.fieldOfView * cam::kDegreesToRadians);
}

// Angles must be converted here exactly as in Load: a target left in degrees would be about 57
// times too large.
void CameraFramingSet::Retarget(const FramingKeyData& data, float time, int32_t curve) {
  pitchKey.SetTarget(data.pitchKey * cam::kDegreesToRadians, time, curve);
  distance.SetTarget(data.distance, time, curve);
  offset.SetTarget(OffsetOf(data), time, curve);
  lookPitchOffset.SetTarget(data.lookPitchOffset * cam::kDegreesToRadians, time, curve);
  lookYawOffset.SetTarget(data.lookYawOffset * cam::kDegreesToRadians, time, curve);
  roll.SetTarget(data.roll * cam::kDegreesToRadians, time, curve);
  fieldOfView.SetTarget(data.fieldOfView * cam::kDegreesToRadians, time, curve);
}

void CameraFramingSet::Advance(float dt) {
  pitchKey.Advance(dt);
  distance.Advance(dt);
  offset.Advance(dt);
  lookPitchOffset.Advance(dt);
  lookYawOffset.Advance(dt);
  roll.Advance(dt);
  fieldOfView.Advance(dt);
}

float FramingPairFraction(float pitch, float keyA, float keyB) {
  // Equal neighbouring keys would divide by zero: the key on the pitch's side wins.
  if (keyA == keyB) return pitch >= keyA ? 0.0f : 1.0f;
  // Gives 0 at keyA and 1 at keyB: with keys 0.6 and 0.2, a pitch of 0.3 gives 1 - 0.1 / 0.4 =
  // 0.75. Nothing clamps it, so a pitch of 0.8 gives -0.5.
  return 1.0f - (pitch - keyB) / (keyA - keyB);
}

}  // namespace zyn
