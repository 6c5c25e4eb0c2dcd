#pragma once
// The object's Flammable data as loaded: its fire (fuel, heat, resistance, area damage, flame
// points), whether it may ignite, which burn profile it uses,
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

/// One flame point of the fire: the marker its flame sits on, the effect made there and the
/// reach of its flame.
struct FlamePointData {
  int32_t marker;
  uint32_t effectId;
  float radius;
};
static_assert(sizeof(FlamePointData) == 12);

/// How a burning object shows itself to AI navigation.
inline constexpr uint32_t kFireNavNone = 0;
inline constexpr uint32_t kFireNavObstacle = 1;
inline constexpr uint32_t kFireNavRepulsor = 2;

struct FlammableData {
  // The fire: fuel, heat and resistance, its area damage and threat, its flame points.
  float initialFuel;
  float burnRate;             ///< fuel per second
  float heatPerContact;       ///< heat handed to each touched object per burning step
  float ignitionResistance;   ///< negative: never ignites, ignores heat
  float resistanceRecovery;   ///< regained per second while not burning
  float spreadValue;
  float areaDamageRate;       ///< per second while burning; truncated at set-up
  uint8_t damagesSelf;
  uint8_t damagesOwnerOnly;
  uint8_t areaDamage;
  uint8_t threatens;          ///< the burning step threatens NPCs
  Ptr32<const char> effectSegment;  ///< segment name the effects start at; null: the owner
  Ptr32<const FlamePointData> flamePoints;
  uint32_t flamePointCount;
  float startValue;           ///< negative: lit as soon as it is set up
  uint32_t effects[3];        ///< on ignition, burning out, extinguishing; 0 none
  uint32_t navMode;           ///< kFireNav...
  float repulsor[3];
  uint32_t threatOnIgnition;  ///< the threat step runs at once when the fire ignites
  int32_t falloffPercent;     ///< area damage lost from the flame point to its radius
  uint32_t damageType;
  int32_t firstMarker;        ///< the first flame point's marker; the others follow
  uint8_t damagedByFires;     ///< 0: other fires never damage this object
  uint8_t reserved93[3];
  float threatRanges[2];
  uint8_t reserved104[4];
  uint32_t ignitionAllowed;
  int32_t profileIndex;  // kNoFlammableProfile: none
  uint32_t reserved1;
  Ptr32<const FlammableProfile> profiles;
};
static_assert(sizeof(FlammableData) == 124);
static_assert(offsetof(FlammableData, areaDamageRate) == 24 && offsetof(FlammableData, damagesSelf) == 28 &&
              offsetof(FlammableData, effectSegment) == 32 && offsetof(FlammableData, flamePointCount) == 40 &&
              offsetof(FlammableData, startValue) == 44 && offsetof(FlammableData, navMode) == 60 &&
              offsetof(FlammableData, falloffPercent) == 80 && offsetof(FlammableData, damagedByFires) == 92 &&
              offsetof(FlammableData, threatRanges) == 96);
static_assert(offsetof(FlammableData, ignitionAllowed) == 108 && offsetof(FlammableData, profiles) == 120);

/// The selected profile row, or null (index -1, or no rows).
const FlammableProfile* SelectFlammableProfile(const FlammableData& data);

/// True when the data, its flame points and effect segment name, its selected profile row, the
/// row's overrides and burn curve lie inside
/// the section's bytes [section, section + size); loaded data is checked before use.
bool FlammableDataFits(const FlammableData* data, const void* section, size_t size);

}  // namespace zyn
