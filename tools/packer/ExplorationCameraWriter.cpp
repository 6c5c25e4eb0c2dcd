/*
 * Fills an ExplorationCameraData from the source and returns a copy of its raw bytes. The struct
 * is cleared first, then the source's values and fixed tuning constants are written over it.
 * Switches such as cover, autoYaw and collision set only their own flag; the values that go with
 * them are written either way.
 */
#include "tools/packer/ExplorationCameraWriter.h"

#include <cstring>

#include "engine/camera/controllers/exploration/ExplorationCameraData.h"

namespace packer {

std::vector<uint8_t> WriteExplorationCameraBlock(const ExplorationCameraSource& source) {
  zyn::ExplorationCameraData d;
  // Clearing the whole struct also covers padding and the fields that are not set below, so equal
  // sources give equal bytes.
  std::memset(&d, 0, sizeof d);
  d.attachPoint = source.attachPoint;
  d.initialPitch = source.initialPitch;
  d.initialYaw = source.initialYaw;
  for (int i = 0; i < 3; ++i) {
    zyn::FramingKeyData& k = d.keys[i];
    k.pitchKey = source.pitchKeys[i];
    k.distance = source.distances[i];
    // Only element 2 of the offset comes from the source; the other two stay 0.
    k.offset[2] = source.offsetZ[i];
    k.fieldOfView = source.fieldOfView;
    // Without a positive coverDistance each key falls back to its own distance, so cover framing
    // then keeps the distances of the normal keys.
    const float coverDistance = source.coverDistance > 0.0f ? source.coverDistance : source.distances[i];
    d.cover[i] = {coverDistance, {0.0f, 0.0f, source.offsetZ[i]}, source.fieldOfView};
  }
  // The upper pair's weight falls as the curve rises, the lower pair's rises with it: a
  // rising and a falling line keep each key whole at its own pitch.
  for (int i = 0; i < 8; ++i) {
    // Integer division gives 0, 36, 72, 109, 145, 182, 218, 255. The lower curve is 255 minus the
    // same value, so the two add up to 255 at each point.
    d.upperMixCurve[i] = static_cast<uint8_t>(i * 255 / 7);
    d.lowerMixCurve[i] = static_cast<uint8_t>(255 - i * 255 / 7);
  }
  d.coverEnabled = source.cover ? 1 : 0;
  d.coverBlendIn = d.coverBlendOut = source.coverBlend;
  d.sideOffsetDistance = source.sideOffset;
  d.sideOffsetOuterAngle = source.sideOuterAngle;
  d.sideOffsetInnerAngle = source.sideInnerAngle;
  d.sideSpringFrequency = 5.0f;
  d.sideSpringDamping = 3.0f;
  d.autoYaw = source.autoYaw ? 1 : 0;
  d.speedRatioThreshold = 150.0f;
  d.minimumMove = 200.0f;
  d.recentreBackAngle = 5.0f;
  d.recentreFrontAngle = 30.0f;
  d.recentreSpeed = 120.0f;
  d.recentreSpeedFactor = 1.0f;
  d.recentreMaxStep = 0.5f;
  d.recentreDivisor = 2.0f;
  d.idleMaxStep = 8.0f;
  d.idleDivisor = 2.0f;
  d.recentrePeakAngle = 90.0f;
  d.autoPitch = source.autoPitch ? 1 : 0;
  d.autoPitchSpeed = 60.0f;
  d.autoPitchSpeedFactor = 1.0f;
  // The order follows the layout of d.lookInput, which is overwritten as a block; the copy takes
  // its size from this local array.
  const float lookInput[10] = {1.0f, 1.0f, 0.13f, 0.13f, 10.0f, 10.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  std::memcpy(d.lookInput, lookInput, sizeof lookInput);
  // The limits are written as given and initialPitch is not clamped to them, so a source that
  // narrows the range has to keep its starting pitch inside.
  d.pitchMinimum = source.pitchMinimum;
  d.pitchMaximum = source.pitchMaximum;
  d.yawMinimum = source.yawMinimum;
  d.yawMaximum = source.yawMaximum;
  d.distanceMinimum = source.distanceMinimum;
  d.distanceMaximum = source.distanceMaximum;
  // Element 1 of both limits is not set, so it stays 0 to 0.
  d.offsetMinimum[0] = -300.0f;
  d.offsetMaximum[0] = 300.0f;
  d.offsetMinimum[2] = -500.0f;
  d.offsetMaximum[2] = 500.0f;
  d.lookPitchOffsetMinimum = d.lookYawOffsetMinimum = d.rollMinimum = -90.0f;
  d.lookPitchOffsetMaximum = d.lookYawOffsetMaximum = d.rollMaximum = 90.0f;
  d.fieldOfViewMinimum = 1.0f;
  d.fieldOfViewMaximum = 90.0f;
  // memset works per byte, so each byte of the curve becomes 255, its full value.
  std::memset(d.inputMultiplierCurve, 255, sizeof d.inputMultiplierCurve);
  // Falls in equal steps of 17 from 255 at entry 0 to exactly 0 at entry 15, as 15 * 17 = 255.
  for (int i = 0; i < 16; ++i) d.limitResistanceCurve[i] = static_cast<uint8_t>(255 - i * 17);
  d.pitchInputDamping = d.yawInputDamping = 8.0f;
  // The source's yaw limits default to 0 and 0, so clearing yawLimitsOff without setting them
  // writes a range with no width.
  d.yawLimitsOff = source.yawLimitsOff ? 1 : 0;
  d.ceilingProbe = source.ceilingProbe ? 1 : 0;
  d.ceilingPitchThreshold = source.ceilingThreshold;
  d.ceilingOffset[2] = source.ceilingProbeHeight;
  d.ceilingBlockedFrequency = d.ceilingFreeFrequency = 4.0f;
  d.ceilingBlockedDamping = d.ceilingFreeDamping = 1.0f;
  d.aligned = source.aligned ? 1 : 0;
  d.leaveRequest = source.leaveRequest ? 1 : 0;
  d.leaveTime = source.leaveTime;
  d.pushThreshold = source.pushThreshold;
  d.leavePitchMinimum = 0.0f;
  d.leavePitchMaximum = 180.0f;
  d.leaveCameraDataId = source.leaveCameraDataId;
  zyn::ExplorationCameraTuning& t = d.tuning;
  t.inputFlags = 0x3F;
  const int32_t actions[9] = {35, 36, 0, 39, 40, 33, 34, 37, 38};
  std::memcpy(t.actions, actions, sizeof actions);
  zyn::CameraCollisionParams& c = t.collision;
  c.enabled = source.collision ? 1 : 0;
  // One source radius serves both probes; they cannot be set apart from here.
  c.pivotProbeRadius = c.cameraProbeRadius = source.probeRadius;
  c.attachA = 0;
  c.attachB = 2;
  c.attachC = 8;
  c.easeMaxStep = 8.0f;
  c.easeDivisor = 3.0f;
  c.pullInDivisorLow = c.pullInDivisorHigh = 1.0f;
  for (int i = 0; i < 3; ++i) {
    zyn::AlignedGroupData& g = d.alignedGroups[i];
    // The three groups differ only in this angle: -60, 60 and 70.
    g.angle = i == 0 ? -60.0f : (i == 1 ? 60.0f : 70.0f);
    g.velocityThreshold = g.travelThreshold = 50.0f;
    g.speed = 10.0f;
    g.turningMaxStep = 0.5f;
    g.turningDivisor = 2.0f;
    g.idleMaxStep = 8.0f;
    g.idleDivisor = 2.0f;
  }
  // Viewing an object through a byte pointer is allowed by the aliasing rules, and the vector
  // copies the bytes before d goes out of scope.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&d);
  return std::vector<uint8_t>(bytes, bytes + sizeof d);
}

}  // namespace packer
