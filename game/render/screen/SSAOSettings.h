#pragma once
// The ambient-occlusion settings as level data stores them (the 48-byte block at byte 560 of
// a unit's settings; an occlusion override's data has the same layout) and how a frame's
// settings are gathered: the camera unit's block, moved toward each blending neighbour by the
// weights' shares, then toward the view's occlusion override layers from layer 3 down.
//
//   zyn::SSAOSettings frame = zyn::GatherSSAOSettings(unitId, overrides.GetLayers(zyn::kOverrideSSAO));
//   if (frame.aoEnabled) ...

#include <cstddef>
#include <cstdint>

namespace zyn {

struct OverrideLayers;

/// Little-endian as stored; the flag byte is followed by three unread bytes.
struct SSAOSettings {
  static constexpr uint32_t kStoredBytes = 48;
  static constexpr uint32_t kReservedFloats = 4;
  /// The strength above which occlusion is on.
  static constexpr float kLeastStrength = 0.01f;

  uint8_t aoEnabled;     // +0 recomputed after blending
  uint8_t reserved1[3];
  float aoParam0;        // +4
  float aoParam1;        // +8 the pixel method divides by it
  float aoParam2;        // +12
  float aoStrength;      // +16 0..1
  float aoReserved[kReservedFloats];  // +20 not read
  float aoFadeStart;     // +36 depth where the fade ramp starts
  float aoFadeRange;     // +40 length of the ramp (0: none)
  float aoReserved2;     // +44
};
static_assert(sizeof(SSAOSettings) == SSAOSettings::kStoredBytes);
static_assert(offsetof(SSAOSettings, aoStrength) == 16 && offsetof(SSAOSettings, aoFadeStart) == 36);
static_assert(offsetof(SSAOSettings, aoFadeRange) == 40);

/// One block (kStoredBytes bytes) as blending starts from it: switched off, no strength.
SSAOSettings ReadSSAOBlock(const uint8_t* block);

/// The camera unit's block blended with its neighbours' and the layers; `aoEnabled` is
/// recomputed from the strength. A unit that is not loaded gives a zero block.
SSAOSettings GatherSSAOSettings(int32_t streamUnitId, const OverrideLayers& layers);

/// The fade ramp's scale and offset: 1 / range and -start / range, or the fixed 100000 and
/// -100000 for a range of 0.
float FadeScale(const SSAOSettings& settings);
float FadeOffset(const SSAOSettings& settings);

}  // namespace zyn
