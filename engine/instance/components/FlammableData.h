#pragma once
// The object's Flammable data as loaded: whether it may ignite, which burn profile it uses,
// and the profile rows (burn times, where the parts come from, per-part overrides, the burn
// curve and the effects of the stages). Read in place; pointers are relocated 32-bit words.
//
//   const zyn::FlammableProfile* row = zyn::SelectFlammableProfile(*data);   // null for index -1

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Curves.h"

namespace zyn {

/// Where a profile's parts come from.
inline constexpr uint32_t kPartsFromFireTable = 1;
inline constexpr uint32_t kPartsFromModelAndCloth = 2;
/// A profile index of no profile.
inline constexpr int32_t kNoFlammableProfile = -1;

struct FlammableOverride {
  uint16_t partIndex;
  uint8_t startAtStageZero;
  uint8_t invertEffects;
  uint8_t reserved[16];
};
static_assert(sizeof(FlammableOverride) == 20);

struct BurnCurve {
  uint32_t pointCount;
  Ptr32<const CurvePoint> points;
};
static_assert(sizeof(BurnCurve) == 8);

struct FlammableProfile {
  float shortestBurn;  // seconds
  float longestBurn;
  uint32_t partSource;
  uint8_t neededForAskingIgnition;
  uint8_t effectsStartDisabled;
  uint8_t reserved[2];
  uint32_t overrideCount;
  Ptr32<const FlammableOverride> overrides;
  Ptr32<const BurnCurve> burnCurve;
  uint32_t ignitionEffect;
  uint32_t stage2Effect;
  uint32_t stage3Effect;
};
static_assert(sizeof(FlammableProfile) == 40);
static_assert(offsetof(FlammableProfile, overrideCount) == 16 && offsetof(FlammableProfile, burnCurve) == 24);

struct FlammableData {
  uint8_t reserved0[108];
  uint32_t ignitionAllowed;
  int32_t profileIndex;  // kNoFlammableProfile: none
  uint32_t reserved1;
  Ptr32<const FlammableProfile> profiles;
};
static_assert(sizeof(FlammableData) == 124);
static_assert(offsetof(FlammableData, ignitionAllowed) == 108 && offsetof(FlammableData, profiles) == 120);

/// The selected profile row, or null (index -1, or no rows).
const FlammableProfile* SelectFlammableProfile(const FlammableData& data);

/// True when the data, its selected profile row, the row's overrides and burn curve lie inside
/// the section's bytes [section, section + size); loaded data is checked before use.
bool FlammableDataFits(const FlammableData* data, const void* section, size_t size);

}  // namespace zyn
