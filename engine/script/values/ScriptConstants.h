#pragma once
// The name keys the script layer's users compare against at run time: script enumeration
// values and the named events the game sends, each computed once, at compile time, from
// its scope and name; and the records of the built-in value types.
//
//   if (mood == zyn::kThreatMoodKeys[zyn::kThreatMoodAlert]) ...
//   Broadcast(zyn::kScriptEventKeys.markupTouched, ...);

#include <cstdint>

#include "engine/core/hash/NameHash.h"
#include "engine/script/types/ScriptRecords.h"

namespace zyn {

enum ThreatMood : uint32_t { kThreatMoodPanicked, kThreatMoodAboutToPanic, kThreatMoodAlert, kThreatMoodCarefree };
inline constexpr NameHash kThreatMoodKeys[] = {
    NameHash("ThreatMood", "panicked"), NameHash("ThreatMood", "abouttopanic"), NameHash("ThreatMood", "alert"),
    NameHash("ThreatMood", "carefree")};

inline constexpr NameHash kWeaponTypeKeys[] = {
    NameHash("WeaponType", "Bow"),        NameHash("WeaponType", "Shotgun"),          NameHash("WeaponType", "GPS"),
    NameHash("WeaponType", "SurvivalInstinct"), NameHash("WeaponType", "Machinegun"), NameHash("WeaponType", "Pistol"),
    NameHash("WeaponType", "Explosives"), NameHash("WeaponType", "Turret"),           NameHash("WeaponType", "GrenadeLauncher"),
    NameHash("WeaponType", "MultiplayerPower")};

/// Every ammunition kind.
inline constexpr NameHash kAmmoKeys[] = {
    NameHash("Ammo", "ShotgunShell"),  NameHash("Ammo", "ShotgunShellFlaming"), NameHash("Ammo", "ShotgunShellSecondary"),
    NameHash("Ammo", "ArrowNormal"),   NameHash("Ammo", "ArrowExplosive"),      NameHash("Ammo", "ArrowFire"),
    NameHash("Ammo", "ArrowRope"),     NameHash("Ammo", "MachinegunShell"),     NameHash("Ammo", "HandgunBullet"),
    NameHash("Ammo", "Explosives"),    NameHash("Ammo", "ExplosivesTNT"),       NameHash("Ammo", "Grenade"),
    NameHash("Ammo", "GrenadeFlash"),  NameHash("Ammo", "Salvage"),             NameHash("Ammo", "BrokenBow"),
    NameHash("Ammo", "BrokenShotgun"), NameHash("Ammo", "BrokenMachinegun"),    NameHash("Ammo", "BrokenPistol")};
/// The three loot sets of ammunition.
inline constexpr NameHash kAmmoLootSet1[] = {NameHash("Ammo", "BrokenBow"), NameHash("Ammo", "BrokenShotgun"),
                                              NameHash("Ammo", "BrokenMachinegun"), NameHash("Ammo", "BrokenPistol"),
                                              NameHash("Ammo", "Salvage")};
inline constexpr NameHash kAmmoLootSet2[] = {NameHash("Ammo", "Salvage"), NameHash("Ammo", "ArrowNormal")};
inline constexpr NameHash kAmmoLootSet3[] = {NameHash("Ammo", "Salvage"),          NameHash("Ammo", "BrokenShotgun"),
                                              NameHash("Ammo", "BrokenMachinegun"), NameHash("Ammo", "BrokenPistol"),
                                              NameHash("Ammo", "BrokenBow"),        NameHash("Ammo", "None")};

inline constexpr NameHash kFoodEquippedKey("Event", "OnFoodEquipped");
inline constexpr NameHash kTorchEquippedKey("Event", "OnTorchEquipped");

/// Keys of the named events (scope "event").
struct ScriptEventKeys {
  NameHash shardSpawned{"event", "ShardSpawned"};
  NameHash npcOnHitReact{"event", "NPCOnHitReact"};
  NameHash markupTouched{"event", "MarkupTouched"};
  NameHash markupTouchedByOther{"event", "MarkupTouchedByOther"};
  NameHash armorDestroy{"event", "ArmorDestroy"};
  NameHash armorInvulnerableHit{"event", "ArmorInvulnerableHit"};
  NameHash armorHitButNotDestroyed{"event", "ArmorHitButNotDestroyed"};
};
inline constexpr ScriptEventKeys kScriptEventKeys{};

/// The object-transition events "ObjTrans_<n>" for the numbers that have one.
struct ObjectTransitionKey {
  uint32_t number;
  NameHash key;
};
inline constexpr ObjectTransitionKey kObjectTransitionKeys[] = {
    {44, NameHash("event", "ObjTrans_44")}, {46, NameHash("event", "ObjTrans_46")},
    {47, NameHash("event", "ObjTrans_47")}, {48, NameHash("event", "ObjTrans_48")},
    {49, NameHash("event", "ObjTrans_49")}, {50, NameHash("event", "ObjTrans_50")},
    {51, NameHash("event", "ObjTrans_51")}, {52, NameHash("event", "ObjTrans_52")}};
/// The key of "ObjTrans_<n>", or the null key for a number without one.
constexpr NameHash ObjectTransitionKeyOf(uint32_t number) {
  for (const ObjectTransitionKey& entry : kObjectTransitionKeys)
    if (entry.number == number) return entry.key;
  return NameHash();
}

/// The built-in value types, in order: void, bool, int, float, byte, string.
inline constexpr TypeDescriptor kBuiltInValueTypes[] = {
    {static_cast<uint32_t>(ValueKind::kVoid), 0, 0, nullptr},  {static_cast<uint32_t>(ValueKind::kBool), 0, 0, nullptr},
    {static_cast<uint32_t>(ValueKind::kInt), 0, 0, nullptr},   {static_cast<uint32_t>(ValueKind::kFloat), 0, 0, nullptr},
    {static_cast<uint32_t>(ValueKind::kByte), 0, 0, nullptr},  {static_cast<uint32_t>(ValueKind::kString), 0, 0, nullptr}};

}  // namespace zyn
