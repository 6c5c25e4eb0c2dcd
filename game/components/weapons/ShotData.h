#pragma once
// The loaded records a shot reads besides the weapon record: the ammunition object's shot
// record ("AmmunitionData" definition of the ammunition object: how the shot resolves, its
// damage, impulse, impact effects and notices), the weapon's shot pattern (projectiles a shot,
// the ones fired without spread, the damage curve over distance) and the threat record that
// warns NPCs. Read in place; check each with its Fits routine before any pointer is followed.
//
//   const char* why = "";
//   if (!zyn::AmmunitionDataFits(definition, section, size, &why)) ...   // refused
//   const zyn::AmmunitionData* ammo = zyn::AmmunitionDataOf(objectData);   // null: none

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Curves.h"

namespace zyn {

struct ObjectData;

/// How a shot of the ammunition resolves.
inline constexpr uint32_t kShotHitscan = 0;
inline constexpr uint32_t kShotProjectile = 1;
inline constexpr uint32_t kShotPellets = 2;

/// The ammunition object's shot record.
struct AmmunitionData {
  uint32_t shotKind;         ///< +0 kShotHitscan, kShotProjectile or kShotPellets
  float damage;              ///< +4
  float damageEasy;          ///< +8 added at difficulty 0
  float damageHard;          ///< +12 added at difficulty 2
  int32_t damageType;        ///< +16 -1 none
  uint32_t muzzleEffect;     ///< +20 played on the firing instance along the launch; 0 none
  float impulse;             ///< +24 along the hit normal; 0 none
  uint32_t impactKind;       ///< +28
  uint32_t impactEffect;     ///< +32
  int32_t impactEvery;       ///< +36 above 1: impact effects on every n-th shot only
  uint8_t reserved40[2];
  uint8_t criticalHit;       ///< +42 the damage record's critical-hit flag
  uint8_t reserved43;
  float noticeRadius;        ///< +44 NPCs within hear the shot
  uint8_t reserved48[4];
  uint8_t passThroughTrace;  ///< +52 the trace's second flag
  uint8_t reserved53[3];
  uint32_t passThroughMaterials[2];  ///< +56 materials a shot is traced on through
  float launchSpeed;         ///< +64 of a projectile shot
  float previewScroll;       ///< +68 the preview's pattern scroll speed (a second)
  float range;               ///< +72 the hit-distance range of the damage curve (no range record)
  float gravity;             ///< +76 scale of the projectile's fall (kind 1 only)
  float fade;                ///< +80 share of the preview's velocity lost a frame; 0: the default
  uint32_t previewNear;      ///< +84 preview colour at the muzzle (ARGB)
  uint32_t previewFar;       ///< +88 preview colour at the end of the arc (ARGB)
  uint8_t reserved92[4];
  uint32_t previewSegments;  ///< +96 segments of the preview; 0 none drawn
  uint8_t predictedHit;      ///< +100 online: the projectile's hit is predicted at the shot
  uint8_t reserved101[3];
  uint32_t trailEffect;      ///< +104 runs from the muzzle toward the target point; 0 none
  uint8_t reserved108[8];
  uint8_t noCelebration;     ///< +116 no projectile celebration
  uint8_t reserved117[3];
};
static_assert(sizeof(AmmunitionData) == 120);
static_assert(offsetof(AmmunitionData, damageType) == 16 && offsetof(AmmunitionData, impulse) == 24 &&
              offsetof(AmmunitionData, impactEvery) == 36 && offsetof(AmmunitionData, criticalHit) == 42 &&
              offsetof(AmmunitionData, noticeRadius) == 44 && offsetof(AmmunitionData, passThroughTrace) == 52 &&
              offsetof(AmmunitionData, launchSpeed) == 64 && offsetof(AmmunitionData, range) == 72 && offsetof(AmmunitionData, predictedHit) == 100 &&
              offsetof(AmmunitionData, noCelebration) == 116);
// The launch effects and the preview's fields: their places are this project's layout.
static_assert(offsetof(AmmunitionData, muzzleEffect) == 20 && offsetof(AmmunitionData, previewScroll) == 68 &&
              offsetof(AmmunitionData, gravity) == 76 && offsetof(AmmunitionData, fade) == 80 &&
              offsetof(AmmunitionData, previewNear) == 84 && offsetof(AmmunitionData, previewFar) == 88 &&
              offsetof(AmmunitionData, previewSegments) == 96 && offsetof(AmmunitionData, trailEffect) == 104);

/// The weapon's shot pattern (pointed at by the weapon record's word at +24).
struct WeaponShotPattern {
  uint32_t projectilesPerShot;  ///< +0 0 counts as 1
  uint8_t reserved4[40];
  uint32_t unspreadCount;       ///< +44 the first shots of a pattern fly straight
  uint8_t reserved48[392];
  uint8_t shotByte;             ///< +440 passed into every shot
  uint8_t reserved441[3];
  float damageLow;              ///< +444 output range of the damage curve
  float damageHigh;             ///< +448
  Ptr32<const CurvePoint> damageCurve;  ///< +452 over distance, input range [0, shot speed]
  uint32_t damageCurvePoints;           ///< +456
};
static_assert(sizeof(WeaponShotPattern) == 460);
static_assert(offsetof(WeaponShotPattern, unspreadCount) == 44 && offsetof(WeaponShotPattern, shotByte) == 440 &&
              offsetof(WeaponShotPattern, damageLow) == 444 && offsetof(WeaponShotPattern, damageCurve) == 452);

/// The record a "threatenNpc" announcement is made from.
struct WeaponThreatParams {
  float radius;           ///< +0
  uint8_t byte4;          ///< +4
  uint8_t byte5;          ///< +5
  uint8_t byte6;          ///< +6
  uint8_t useCallerValue; ///< +7
  float baseValue;        ///< +8
  uint8_t hasExtraValue;  ///< +12
  uint8_t reserved13[3];
  float extraValue;       ///< +16
};
static_assert(sizeof(WeaponThreatParams) == 20 && offsetof(WeaponThreatParams, extraValue) == 16);

/// Most points a damage curve may have, and most projectiles a shot may fire.
inline constexpr uint32_t kMaxShotCurvePoints = 64;
inline constexpr uint32_t kMaxShotProjectiles = 64;
/// Most segments a trajectory preview may draw.
inline constexpr uint32_t kMaxAmmoPreviewSegments = 128;

/// The definition key of ammunition shot records.
inline constexpr const char* kAmmunitionDataName = "AmmunitionData";

/// True when the record lies inside the section's bytes [section, section + size), its shot
/// kind is known and its preview has at most kMaxAmmoPreviewSegments segments; on false `why` names
/// the fault.
bool AmmunitionDataFits(const void* definition, const void* section, size_t size, const char** why);
/// True when the pattern and its damage curve lie inside the section, the curve has at most
/// kMaxShotCurvePoints points and a shot at most kMaxShotProjectiles; on false `why` names the
/// fault.
bool ShotPatternFits(const WeaponShotPattern* pattern, const void* section, size_t size, const char** why);
/// The checked shot record of an object's data, or null.
const AmmunitionData* AmmunitionDataOf(const ObjectData* object);
/// Registers AmmunitionDataFits as the load check of "AmmunitionData" definitions.
void InstallAmmunitionDataHooks();

}  // namespace zyn
