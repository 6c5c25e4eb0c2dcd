#pragma once
// The loot block of an object's data as loaded, read in place: weighted loot tables of
// 28-byte entries (what, how many, and the trait a receiver must or must not hold), the
// receiver's inventory conditions, the fallback item, the parts shown while the object is full
// and once it is emptied, and the multipliers of the counts. Pointers are relocated 32-bit
// words. Check a block with LootBlockFits before any pointer of it is followed.
//
//   if (!zyn::LootBlockFits(block, section, size, &why)) ...   // refused

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/hash/NameHash.h"

namespace zyn {

inline constexpr const char* kLootDataName = "LootComponent";

/// The ammunition keys loot names.
inline constexpr uint32_t kLootSalvageKey = NameHash("Ammo", "Salvage").Value();
inline constexpr uint32_t kLootArrowNormalKey = NameHash("Ammo", "ArrowNormal").Value();
inline constexpr uint32_t kLootBrokenShotgunKey = NameHash("Ammo", "BrokenShotgun").Value();
inline constexpr uint32_t kLootBrokenMachinegunKey = NameHash("Ammo", "BrokenMachinegun").Value();
inline constexpr uint32_t kLootBrokenPistolKey = NameHash("Ammo", "BrokenPistol").Value();
inline constexpr uint32_t kLootBrokenBowKey = NameHash("Ammo", "BrokenBow").Value();
/// The empty answer of a region's item list.
inline constexpr uint32_t kLootNoneKey = NameHash("Ammo", "None").Value();

/// Kinds of loot.
enum class LootKind : uint32_t { kItem = 0, kExperience = 1, kAmmoByWeaponUse = 2, kRegion = 3, kNetworkReward = 4 };

/// A trait an entry's receiver must hold (or, negated, must not).
struct LootTraitCondition {
  static constexpr uint16_t kNoTrait = 0xFFFF;
  uint16_t trait;
  uint16_t reserved;
  int32_t negate;
};
static_assert(sizeof(LootTraitCondition) == 8);

struct LootTableEntry {
  int32_t weight;    ///< percent of the table; 0 or less: never drawn
  uint32_t kind;     ///< LootKind
  uint32_t reference;
  uint32_t key;      ///< item key (kind 0)
  uint32_t minimum;
  uint32_t maximum;
  Ptr32<const LootTraitCondition> trait;  ///< null: none
};
static_assert(sizeof(LootTableEntry) == 28 && offsetof(LootTableEntry, trait) == 24);

struct LootTable {
  uint32_t count;
  Ptr32<const LootTableEntry> entries;
};
static_assert(sizeof(LootTable) == 8);

/// A count multiplier for the receivers holding a trait (or every one), for one item key (or
/// every key when the condition byte is 0).
struct LootMultiplier {
  float factor;
  uint16_t trait;  ///< 0xFFFF: any receiver
  uint8_t keyCondition;
  uint8_t pad;
  uint32_t key;
};
static_assert(sizeof(LootMultiplier) == 12);

struct LootBlock {
  uint32_t tableCount;
  Ptr32<const LootTable> tables;
  uint32_t reserved8[2];
  uint8_t needsRoom;   ///< an entry is drawn only when the receiver's inventory can take it
  uint8_t belowMax;    ///< ... only when the receiver holds fewer than the item's maximum
  uint8_t pad18[2];
  uint8_t hasFallback;
  uint8_t pad21[3];
  uint32_t fallbackKind;
  uint32_t fallbackReference;
  uint32_t fallbackKey;
  uint16_t fallbackCount;
  uint16_t pad38;
  uint32_t fullPartCount;  ///< parts shown while the object holds loot (n names part n - 1)
  Ptr32<const int32_t> fullParts;
  uint32_t emptyPartCount;  ///< parts shown once it is emptied
  Ptr32<const int32_t> emptyParts;
  uint8_t instinctOffWhenEmpty;
  uint8_t countsEmptied;
  uint8_t pad58[2];
  Ptr32<const LootMultiplier> multipliers;
  uint32_t multiplierCount;
};
static_assert(sizeof(LootBlock) == 68 && offsetof(LootBlock, needsRoom) == 16 && offsetof(LootBlock, belowMax) == 17 &&
              offsetof(LootBlock, hasFallback) == 20 && offsetof(LootBlock, fallbackKind) == 24 &&
              offsetof(LootBlock, fallbackKey) == 32 && offsetof(LootBlock, fallbackCount) == 36 &&
              offsetof(LootBlock, fullPartCount) == 40 && offsetof(LootBlock, emptyParts) == 52 &&
              offsetof(LootBlock, instinctOffWhenEmpty) == 56 && offsetof(LootBlock, countsEmptied) == 57);

/// True when every table, entry, condition and list the block names lies inside the section.
bool LootBlockFits(const LootBlock* block, const void* section, size_t size, const char** why);

/// Registers the block's load-time check with the component definitions.
void InstallLootDataHooks();

}  // namespace zyn
