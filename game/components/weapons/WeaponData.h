#pragma once
// The weapon record of an object's data ("WeaponComponent" definition) as loaded: magazine,
// bloom, launch, muzzle, jam and heat tuning, the loadouts with their item links (ammunition
// slots), modifiers and animation sets, the ammunition types and the trait modifier lists.
// Read in place; pointers are relocated 32-bit words. Check a record with WeaponDataFits
// before any pointer of it is followed.
//
//   const char* why = "";
//   if (!zyn::WeaponDataFits(data, section, size, &why)) ...   // refused: `why` names the record
//   const zyn::WeaponLoadout& first = data->loadouts[0];

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Curves.h"
#include "game/components/weapons/ShotData.h"

namespace zyn {

/// A loadout or partner index of none.
inline constexpr int32_t kNoLoadout = -1;
/// Loadout indices are kept in signed 16-bit fields by the weapon; a record with more
/// loadouts than that range is refused.
inline constexpr uint32_t kMaxWeaponLoadouts = 0x7FFF;
/// An ammunition-type index byte that stands for type 0.
inline constexpr uint8_t kDefaultAmmoTypeIndex = 255;
/// Hands a loadout can be for (0 and 1).
inline constexpr int32_t kWeaponHands = 2;
/// Base and event animation entries at the head of an item definition.
inline constexpr uint32_t kWeaponAnimationEntries = 12;

/// One holder variable an animation set gives: the variable's symbol id and its value.
struct AnimSetPair {
  uint16_t variable;
  uint16_t reserved;
  int32_t value;
};
static_assert(sizeof(AnimSetPair) == 8);

/// A stat or variable modifier: kinds 0, 1, 2, 5 set the loadout factors to `a` (a float);
/// kinds 3/6 scale the variable named by a's low 16 bits by b (a float), 4/7 set it to b.
struct WeaponModifier {
  uint16_t kind;
  uint16_t reserved;
  uint32_t a;
  uint32_t b;
};
static_assert(sizeof(WeaponModifier) == 12);

/// The modifiers that apply while the holder has a trait.
struct TraitModifierList {
  uint16_t trait;
  uint16_t reserved;
  Ptr32<const WeaponModifier> modifiers;
  uint32_t modifierCount;
};
static_assert(sizeof(TraitModifierList) == 12);

/// One sound choice of an ammunition slot.
struct AmmoSoundChoice {
  uint16_t condition;
  uint16_t reserved;
  Ptr32<const void> conditionData;
  uint32_t sound;
};
static_assert(sizeof(AmmoSoundChoice) == 12);

/// Ammunition modes of a link: a shot consumes a loaded shot (0, 2) or none (1).
inline constexpr int32_t kAmmoModeFromClip = 0;
inline constexpr int32_t kAmmoModeFree = 1;
inline constexpr int32_t kAmmoModeFromClipAlso = 2;

/// An item link of a loadout: one ammunition slot, fed from the inventory or from a section
/// weapon of the composite parent.
struct WeaponAmmoSlot {
  uint8_t usesInventory;     ///< +0 also: the link is active
  uint8_t shared;            ///< +1 the slot lives on a section weapon (links another weapon)
  uint8_t reserved0[2];
  int32_t ammoKey;           ///< +4 the ammunition kind the link belongs to
  uint16_t ammoObjectId;     ///< +8
  uint8_t reserved1[2];
  int32_t sectionIndex;      ///< +12 in the composite parent; checked when resolved
  uint32_t inventoryName;    ///< +16 NameHash of the inventory ammunition (the ammunition item)
  uint16_t sectionLoadout;   ///< +20 loadout to select on the section weapon
  uint8_t reserved2[2];
  int32_t ammoMode;          ///< +24 1: a shot consumes no loaded shot
  uint8_t reserved3[16];
  Ptr32<const AmmoSoundChoice> soundChoices;  ///< +44
  uint16_t soundChoiceCount;                  ///< +48
  uint8_t reserved4[2];
};
static_assert(sizeof(WeaponAmmoSlot) == 52);
static_assert(offsetof(WeaponAmmoSlot, sectionLoadout) == 20 && offsetof(WeaponAmmoSlot, soundChoices) == 44);

/// The ammunition type a loadout names by index; only its byte at +9 is read.
struct WeaponAmmoType {
  uint8_t reserved0[9];
  uint8_t typeByte;  ///< +9
  uint8_t reserved1[18];
};
static_assert(sizeof(WeaponAmmoType) == 28);

/// Modes of the weapon's value curve: over the seconds since the weapon was drawn, over the
/// caller's input; any other mode gives the constant.
inline constexpr uint32_t kValueCurveSinceDrawn = 1;
inline constexpr uint32_t kValueCurveOverInput = 2;

/// A value curve: its mode, its constant, its input range [0, inputMax] and its points (y as
/// given).
struct WeaponValueCurve {
  uint32_t mode;
  float constant;
  float inputMax;
  Ptr32<const CurvePoint> points;
  uint32_t pointCount;
};
static_assert(sizeof(WeaponValueCurve) == 20);

/// The display name of a loadout that names none.
inline constexpr int32_t kNoLoadoutName = 0;

/// One way of using the weapon.
struct WeaponLoadout {
  uint8_t usable;               ///< +0 0: never
  uint8_t reserved0;
  uint16_t traitA;              ///< +2 trait requirements (0xFFFF none)
  uint16_t traitB;              ///< +4
  uint16_t thirdWord;           ///< +6
  uint8_t reserved1[2];
  uint8_t usableWhenAvailable;  ///< +10
  uint8_t reserved2;
  Ptr32<const WeaponAmmoSlot> ammoSlots;  ///< +12 item links
  uint32_t ammoSlotCount;                 ///< +16
  Ptr32<const AnimSetPair> animSet;       ///< +20
  uint32_t animSetCount;                  ///< +24
  uint8_t usableThirdCondition;  ///< +28
  uint8_t keepWhenStowed;        ///< +29
  uint8_t reserved3;
  uint8_t requirements[5];       ///< +31 (the first is also the loadout's name byte)
  int32_t ammoIcon;              ///< +36 an "EnumAmmoIcon" value
  // The aim's keep-lock byte is byte 41; the reticule, placed by no reader, takes byte 40
  // alone (its values fit a byte).
  uint8_t reticule;              ///< +40 an "EnumReticule" value (0 to 16)
  uint8_t keepsLock;             ///< +41 the aim may keep its lock on a target (keep-lock byte)
  uint8_t noLandingNoise;        ///< +42 the equipped loadout's shots make no landing noise
  uint8_t hudAmmoName;           ///< +43 the HUD's name of its ammunition: an index of kWeaponHudAmmoNames (0 none); this project's place
  uint32_t inventoryValue;       ///< +44 stored in the inventory slot on selection
  uint8_t reserved5;
  uint8_t ammoTypeIndex;         ///< +49 kDefaultAmmoTypeIndex: 0
  uint8_t hasAmmoKind;           ///< +50
  uint8_t reserved6;
  int32_t ammoKind;              ///< +52
  int32_t hand;                  ///< +56 0 or 1
  int32_t partnerLoadout;        ///< +60 for the other hand; kNoLoadout none
  Ptr32<const WeaponValueCurve> valueCurve;  ///< +64 used while selected (null: the weapon's); this project's place
  int32_t displayName;           ///< +68 the localized text key of the loadout's name (kNoLoadoutName none); this project's place
  Ptr32<const WeaponModifier> modifiers;  ///< +72
  uint32_t modifierCount;                 ///< +76
  uint8_t selectsSecondHand;     ///< +80
  uint8_t reserved8[3];
  int32_t secondHandLoadout;     ///< +84 kNoLoadout none
};
static_assert(sizeof(WeaponLoadout) == 88 && offsetof(WeaponLoadout, hudAmmoName) == 43);

/// The HUD's ammunition names a loadout's hudAmmoName picks (index 0: none).
inline constexpr const char* kWeaponHudAmmoNames[] = {
    nullptr,          "arrow_normal",       "arrow_fire",          "arrow_rope",           "arrow_explosive",
    "arrow_napalm",   "shotgun",            "shotgun_choke",       "shotgun_incendiary",   "machinegun",
    "machinegun_ext_mag", "machinegun_grenade", "machinegun_flashbang", "machinegun_silenced", "handgun",
    "handgun_burst",  "handgun_silenced",   "grenade_frag",        "grenade_flash",        "grenade_smoke",
    "grenade_fire",   "fake_ammo",          "landmine",            "dynamite",             "flare",
};
inline constexpr uint32_t kWeaponHudAmmoNameCount = sizeof(kWeaponHudAmmoNames) / sizeof(kWeaponHudAmmoNames[0]);
static_assert(offsetof(WeaponLoadout, requirements) == 31 && offsetof(WeaponLoadout, ammoIcon) == 36 &&
              offsetof(WeaponLoadout, reticule) == 40 && offsetof(WeaponLoadout, keepsLock) == 41 &&
              offsetof(WeaponLoadout, noLandingNoise) == 42 &&
              offsetof(WeaponLoadout, inventoryValue) == 44 &&
              offsetof(WeaponLoadout, hand) == 56 && offsetof(WeaponLoadout, valueCurve) == 64 &&
              offsetof(WeaponLoadout, displayName) == 68 &&
              offsetof(WeaponLoadout, modifiers) == 72 &&
              offsetof(WeaponLoadout, secondHandLoadout) == 84);

/// A point of the bloom curve: x over the recent shots' share, y its weight.
using BloomPoint = CurvePoint;

/// A recoil curve over the shot number: its input range [0, range], its points (y the kick
/// as given), and, for the horizontal blocks, the chance in 100 that a kick goes the positive
/// way. The recoil fields' places in the weapon record are this project's layout.
struct WeaponRecoilCurve {
  float range;
  Ptr32<const CurvePoint> points;
  uint32_t pointCount;
  float positivePercentage;
};
static_assert(sizeof(WeaponRecoilCurve) == 16);

/// The weapon record. The loadout count at +640 is one 32-bit word (a 16-bit reading of it
/// sees the same value: the writer keeps counts below kMaxWeaponLoadouts).
struct WeaponData {
  int32_t magazineCapacity;   ///< +0
  int32_t initialShots;       ///< +4 the clip size a new weapon holds
  int32_t unlimited;          ///< +8 non-zero: unlimited ammunition
  /// +12 one more than the selected loadout's ammunition slot that the HUD counts as the
  /// alternate ammunition (0: none); this project's place.
  uint8_t alternateAmmoSlot;
  uint8_t reserved0[3];
  int32_t lowAmmo;            ///< +16 published as "low_ammo"
  int32_t lowClip;            ///< +20 the HUD's low-clip threshold; this project's place
  Ptr32<const WeaponShotPattern> shotPattern;  ///< +24 null: one projectile a shot, no spread, full damage
  float secondaryPerShot;     ///< +28 secondary shots (reload value) per shot multiplier
  uint8_t reserved2[8];
  int32_t defaultAmmoKind;    ///< +40 when the loadout gives none
  uint8_t reserved3[20];
  int32_t bloomAngleNone;     ///< +64 degrees
  int32_t bloomAngleFull;     ///< +68
  float bloomScaleEasy;       ///< +72 difficulty 0
  float bloomScaleHard;       ///< +76 difficulty 2
  float recentShotSeconds;    ///< +80 also the fire interval
  int32_t bloomFullCount;     ///< +84
  float driftStep;            ///< +88 degrees
  float driftStepEasy;        ///< +92
  float driftStepHard;        ///< +96
  float longestBurst;         ///< +100 seconds
  uint32_t bloomPointCount;   ///< +104
  Ptr32<const BloomPoint> bloomPoints;  ///< +108
  uint32_t limitA;            ///< +112 copied into the weapon, lowered by trait modifiers
  uint8_t reserved4[8];
  uint32_t limitB;            ///< +124
  WeaponRecoilCurve recoilPitch;     ///< +128 the vertical kick
  WeaponRecoilCurve recoilYaw[2];    ///< +144 the horizontal kick's two blocks
  uint8_t recoilYawBlock;            ///< +176 the block a sample takes unless its caller picks
  uint8_t recoilMode;                ///< +177 kRecoilModeReturn: the camera returns after a burst
  uint8_t recoilYawEnabled;          ///< +178 the shots kick sideways too
  uint8_t recoilReverseAtLimit;      ///< +179 a sideways kick past the limit bounces back
  float recoilMaxYaw;                ///< +180 degrees either way the sideways kicks may reach
  uint8_t recoilSeparateYawCount;    ///< +184 the sideways kicks count their own shots
  uint8_t reserved5a[3];
  float recoilMaxPitch;              ///< +188 degrees the vertical kicks may move from the start
  int32_t recoveryShotLimit;         ///< +192 a longer burst is not taken back (0: the default)
  float recoveryTime;                ///< +196 seconds of the return blend (0: the default)
  float recoveryFactor;              ///< +200 share of the kicks taken back (0: the default)
  uint16_t drawTimeVariable;         ///< +204 symbol of the holder's variable: the bow's draw frames
  uint16_t destabiliseVariable;      ///< +206 ... the time the drawn bow stays steady
  uint16_t hudValueVariable;         ///< +208 ... the value the HUD shows for the item
  uint8_t reserved5[126];
  // What an NPC's shot solution reads of its weapon; this project's place.
  float standOffDistance;     ///< +336 an NPC's shot is aimed this much short of its target; 0: none
  uint8_t aimAtPosition;      ///< +340 an NPC aims at its target's position, not its aim point
  uint8_t reserved5b[3];
  int32_t arcKind;            ///< +344 1, 2: a lobbed shot (its line is tested with a lob)
  int32_t launchMode;         ///< +348
  int32_t computeAimPoint;    ///< +352
  uint32_t launchParams[8];   ///< +356
  WeaponValueCurve valueCurve;  ///< +388 the spread angle of a shot (query 54)
  Ptr32<const void> threatParams;        ///< +408 default WeaponThreatParams
  Ptr32<const void> secondThreatParams;  ///< +412
  uint8_t reserved7[8];
  uint8_t muzzleKind;         ///< +424 1, 2: a marker on the instance
  uint8_t reserved8;
  int16_t muzzleIndex;        ///< +426 marker index, or the model segment for other kinds
  uint8_t cameraRule;         ///< +428 0: shots start by the camera rule
  uint8_t reserved9[3];
  uint32_t ammoValue;         ///< +432
  uint8_t reserved10[20];
  uint8_t jamEnabled;         ///< +456
  uint8_t reserved11[3];
  float jamInterval;          ///< +460 seconds
  float jamThreshold;         ///< +464
  uint8_t heatEnabled;        ///< +468
  uint8_t reserved12[3];
  float heatLossHeld;         ///< +472
  float heatLossOther;        ///< +476
  float heatPerShot;          ///< +480
  float heatClear;            ///< +484
  uint8_t reserved14[12];
  float noiseRadius;          ///< +500 landing noise of the weapon's shots (projectile data may override)
  uint8_t noiseFlag;          ///< +504
  uint8_t reserved14b[3];
  float noiseValue;           ///< +508
  float defaultLoadoutValue;  ///< +512
  uint8_t reserved15[28];
  uint32_t flags;             ///< +544 bit 1: shown ammunition kept
  uint8_t reserved16[88];
  Ptr32<const WeaponLoadout> loadouts;    ///< +636
  uint32_t loadoutCount;                  ///< +640
  Ptr32<const WeaponAmmoType> ammoTypes;  ///< +644 indexed by the loadouts' type bytes
  uint8_t reserved17[4];
  Ptr32<const TraitModifierList> traitModifiers;  ///< +652
  uint32_t traitModifierCount;                    ///< +656
};
static_assert(sizeof(WeaponData) == 660);
static_assert(offsetof(WeaponData, standOffDistance) == 336 && offsetof(WeaponData, aimAtPosition) == 340 &&
              offsetof(WeaponData, arcKind) == 344);
static_assert(offsetof(WeaponData, alternateAmmoSlot) == 12 && offsetof(WeaponData, lowClip) == 20);
static_assert(offsetof(WeaponData, shotPattern) == 24 && offsetof(WeaponData, heatPerShot) == 480 &&
              offsetof(WeaponData, noiseRadius) == 500 && offsetof(WeaponData, noiseFlag) == 504 &&
              offsetof(WeaponData, noiseValue) == 508);
static_assert(offsetof(WeaponData, recoilPitch) == 128 && offsetof(WeaponData, recoilYaw) == 144 &&
              offsetof(WeaponData, recoilYawBlock) == 176 && offsetof(WeaponData, recoilMaxYaw) == 180 &&
              offsetof(WeaponData, recoilMaxPitch) == 188 && offsetof(WeaponData, recoveryFactor) == 200 &&
              offsetof(WeaponData, hudValueVariable) == 208);

/// The recoil mode whose camera returns after the burst; the recovery's defaults for fields the
/// data leaves at 0.
inline constexpr uint8_t kRecoilModeReturn = 2;
inline constexpr int32_t kDefaultRecoveryShotLimit = 5;
inline constexpr float kDefaultRecoveryTime = 1.0f;
inline constexpr float kDefaultRecoveryFactor = 1.0f;
static_assert(offsetof(WeaponData, bloomPointCount) == 104 && offsetof(WeaponData, limitB) == 124 &&
              offsetof(WeaponData, launchMode) == 348 && offsetof(WeaponData, valueCurve) == 388 && offsetof(WeaponData, threatParams) == 408 &&
              offsetof(WeaponData, muzzleKind) == 424 && offsetof(WeaponData, ammoValue) == 432 &&
              offsetof(WeaponData, jamEnabled) == 456 && offsetof(WeaponData, heatEnabled) == 468 &&
              offsetof(WeaponData, heatClear) == 484 && offsetof(WeaponData, defaultLoadoutValue) == 512 &&
              offsetof(WeaponData, flags) == 544 && offsetof(WeaponData, loadouts) == 636 &&
              offsetof(WeaponData, loadoutCount) == 640 && offsetof(WeaponData, traitModifiers) == 652);

/// The definition key of weapon records.
inline constexpr const char* kWeaponDataName = "WeaponComponent";

/// True when the record and everything it points at lie inside the section's bytes
/// [section, section + size) and its indices are in range (hands 0/1, partner and second-hand
/// loadouts below the count, ammunition types, the shot pattern and its damage curve); on false `why` names the broken record.
bool WeaponDataFits(const WeaponData* data, const void* section, size_t size, const char** why);

/// Registers WeaponDataFits as the load check of "WeaponComponent" definitions, and the
/// ammunition shot records' check (ShotData.h).
void InstallWeaponDataHooks();

}  // namespace zyn
