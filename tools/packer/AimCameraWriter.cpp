/*
 * Lays out an aim camera block as raw bytes: the fixed data, then an optional tuning block, then
 * the profile copies. The offsets of the later parts are worked out from the struct sizes before
 * anything is appended, so the order of the appends must match the order in which the offsets were
 * counted.
 */
#include "tools/packer/AimCameraWriter.h"

#include <cstring>

#include "engine/camera/controllers/AimCameraData.h"
#include "engine/camera/CameraData.h"

namespace packer {

namespace {

zyn::AimTuningProfile DefaultProfile(float yawTopSpeed) {
  zyn::AimTuningProfile p;
  // Fields not assigned below stay zero in the output.
  std::memset(&p, 0, sizeof p);
  p.distanceRate = 0.13f;
  p.distanceMax = 1000.0f;
  p.distanceMin = 30.0f;
  p.offsetXRate = 10.0f;
  p.offsetXMax = 300.0f;
  p.offsetXMin = -300.0f;
  p.offsetZRate = 10.0f;
  p.offsetZMax = 500.0f;
  p.offsetZMin = 50.0f;
  p.pitchBaseSpeed = 22.0f;
  p.pitchTopSpeed = 194.0f;
  p.pitchRampTime = 1.8f;
  p.pitchMax = 160.0f;
  p.pitchMin = 20.0f;
  p.yawBaseSpeed = 27.0f;
  p.yawTopSpeed = yawTopSpeed;
  p.yawRampTime = 1.3f;
  p.fieldOfViewRate = 1.0f;
  p.fieldOfViewMax = 90.0f;
  p.fieldOfViewMin = 1.0f;
  for (int i = 0; i < 32; ++i) {
    // Multiplying before dividing lets the ramp reach its ends: 0 at i = 0, 131 at 16 and 255 at
    // 31.
    const auto rising = static_cast<uint8_t>(i * 255 / 31);
    p.yawSpeedCurve[i] = p.yawAccelCurve[i] = p.yawTopCurve[i] = rising;
    p.pitchSpeedCurve[i] = p.pitchAccelCurve[i] = p.pitchTopCurve[i] = rising;
  }
  p.yawSpringFrequency = p.pitchSpringFrequency = 30.0f;
  p.yawSpringDamping = p.pitchSpringDamping = 8.0f;
  return p;
}

// Copies the object's memory as it stands, so T must be trivially copyable, and its layout and
// byte order become those of the block.
template <class T>
void Append(std::vector<uint8_t>* bytes, const T& value) {
  const auto* raw = reinterpret_cast<const uint8_t*>(&value);
  bytes->insert(bytes->end(), raw, raw + sizeof value);
}

}  // namespace

std::vector<uint8_t> WriteAimCameraBlock(const AimCameraSource& source, std::vector<uint32_t>* relocations) {
  zyn::AimCameraData d;
  std::memset(&d, 0, sizeof d);
  d.basePitch = source.basePitch;
  d.worldYaw = source.worldYaw;
  // This order must match the M, L, H order of pitchKeys and distances.
  zyn::FramingKeyData* sets[3] = {&d.setM, &d.setL, &d.setH};
  for (int i = 0; i < 3; ++i) {
    *sets[i] = {source.pitchKeys[i], source.distances[i], {source.shoulder[0], source.shoulder[1], source.shoulder[2]},
                0.0f, 0.0f, 0.0f, 55.0f};
  }
  // Each set whole at its own pitch key: the M-H weight rises, the L-M weight falls.
  for (int i = 0; i < 8; ++i) {
    // The two weights add up to 255 at each step: i = 3 gives 109 here and 146 below.
    d.curveMH[i] = static_cast<uint8_t>(i * 255 / 7);
    d.curveLM[i] = static_cast<uint8_t>(255 - i * 255 / 7);
  }
  d.defaultProfile = DefaultProfile(source.yawTopSpeed);
  std::memset(d.switches, 1, sizeof d.switches);
  d.profileIndex = source.profileIndex;
  d.assistProfileIndex = d.turnProfileIndex = 0;
  for (int i = 0; i < 16; ++i) d.secondaryCurve[i] = static_cast<uint8_t>(i * 17);
  d.profileCount = source.profileCount;
  // Offsets count from the record's start, while the returned bytes begin after the header;
  // subtract base to index into them.
  const uint32_t base = sizeof(zyn::CameraDataHeader);
  uint32_t next = base + sizeof d;
  if (source.tuningBlock) {
    d.tuning = zyn::Ptr32<const zyn::AimTuningBlock>::FromWord(next);
    // Moves the profiles behind the tuning block; without one they follow the fixed data directly.
    next += sizeof(zyn::AimTuningBlock);
    // The relocation is the position of the pointer word itself, not the offset stored in it.
    if (relocations != nullptr) relocations->push_back(base + offsetof(zyn::AimCameraData, tuning));
  }
  // With no profiles the pointer word stays zero from the memset and gets no relocation.
  if (source.profileCount != 0) {
    d.profiles = zyn::Ptr32<const zyn::AimTuningProfile>::FromWord(next);
    if (relocations != nullptr) relocations->push_back(base + offsetof(zyn::AimCameraData, profiles));
  }
  std::vector<uint8_t> bytes;
  // Copied only now, because the pointer words had to be filled in first.
  Append(&bytes, d);
  if (source.tuningBlock) {
    zyn::AimTuningBlock block;
    std::memset(&block, 0, sizeof block);
    zyn::AimProbeConfig& c = block.probe;
    // Turning collision off still writes the block, with the probe disabled. Without a tuning
    // block, collision and probeRadius have no effect.
    c.enabled = source.collision ? 1 : 0;
    c.radius = c.secondRadius = source.probeRadius;
    c.thirdAttach = 0;
    c.secondAttach = 2;
    c.firstAttach = 8;
    c.pullInStep = c.pullInDivisor = c.recoveryStep = 5.0f;
    c.recoveryDivisor = 15.0f;
    Append(&bytes, block);
  }
  for (uint32_t i = 0; i < source.profileCount; ++i) Append(&bytes, d.defaultProfile);
  return bytes;
}

}  // namespace packer
