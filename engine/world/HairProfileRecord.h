#pragma once
// The hair profiles as the player's object data stores them, the game's hair settings blend
// them and the hair simulation reads them: four 52-byte records a profile. The game keeps
// the profile in force; the renderer takes a copy of it at a frame boundary.
//
//   const zyn::HairProfile& profile = zyn::GetHairSettings().current;
//   device->GetHairData()->SetProfiles(profile);

#include <cstddef>
#include <cstdint>

namespace zyn {

/// One of a profile's four records (52 bytes). The game blends every float and both
/// iteration counts between profiles; the bytes at +8 and +9 switch half way.
struct HairProfileRecord {
  float shadingA;          ///< the fibre radius of the shading
  float shadingB;          ///< the fibre alpha
  uint8_t templateFlag;    ///< +8: the game's section template, 0 the first; not drawn
  uint8_t collision;       ///< +9: capsule collision on
  uint8_t padding[2];
  int32_t simulationIterations;  ///< +12: length-constraint iterations
  int32_t localIterations;       ///< +16: only the low byte is used
  float blendOnly;               ///< +20: blended with the others; the simulation does not read it
  float constants[5];            ///< to the block's damping, gravity, local and global stiffness, range
  float timeStepScale;           ///< +44: stored, not blended
  float windScale;               ///< +48: stored, not blended
};
static_assert(sizeof(HairProfileRecord) == 52);
static_assert(offsetof(HairProfileRecord, templateFlag) == 8 && offsetof(HairProfileRecord, collision) == 9);
static_assert(offsetof(HairProfileRecord, simulationIterations) == 12 && offsetof(HairProfileRecord, blendOnly) == 20);
static_assert(offsetof(HairProfileRecord, constants) == 24 && offsetof(HairProfileRecord, timeStepScale) == 44);

inline constexpr uint32_t kHairProfileCount = 4;

/// A profile: the four records (208 bytes).
struct HairProfile {
  HairProfileRecord sections[kHairProfileCount];
};
static_assert(sizeof(HairProfile) == 208);

}  // namespace zyn
