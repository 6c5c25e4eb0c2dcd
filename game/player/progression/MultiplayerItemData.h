#pragma once
// The multiplayer loadout and item data: the data record of the multiplayer loadout object
// (content data kind 2), its own resource beside the progression record. It holds the default
// loadouts per side and loadout, the requirement of each loadout slot, and the item
// categories of the menus and the store with their 120-byte items (each with the content pack
// it needs, if any) and upgrade lists. Every
// table is checked against the record's size when the view is made; a record that fails is
// no data.
//
//   zyn::MultiplayerItemData::SetCurrent(zyn::MultiplayerItemData(record, size));  // the shell
//   const zyn::MpDefaultLoadout* loadout = zyn::MultiplayerItemData::Current().GetDefaultLoadout(side, n);
//
// Record head (byte offsets):
//   +0 default loadout count, +4 address of the 20-byte default loadouts (side × 5 + loadout)
//   +8 category count, +12 address of the 12-byte categories
//   +16, +20 reserved (0)
//   +24 slot requirement count, +28 the 12-byte slot requirements, in place
// Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// A requirement of an item or a loadout slot: kind 1 level, 2 prestige, other none.
struct MpRequirementRecord {
  int32_t kind;
  int32_t value;
  uint8_t anyPrestigeMeetsLevel;  ///< any prestige above 0 meets a level requirement
  uint8_t pad[3];
};
static_assert(sizeof(MpRequirementRecord) == 12);

/// The weapons, booster and relic a loadout starts with (-1: none for booster and relic).
struct MpDefaultLoadout {
  int32_t primary;
  int32_t secondary;
  int32_t thrown;
  int32_t booster;
  int32_t relic;
};
static_assert(sizeof(MpDefaultLoadout) == 20);

/// An item of a category: its menu kind (0 and 1 firearms, 2 to 4 the rest), its
/// requirement, its store price, the items of its category that are its upgrades and its seven
/// stats as the loadout screens show them (a firearm's own values; an upgrade's additions to
/// its firearm's), each with whether the screens show it.
struct MpItemRecord {
  static constexpr uint16_t kNoContent = 0xFFFF;
  static constexpr uint32_t kStatCount = 7;
  uint16_t id;
  uint16_t contentIndex;  ///< unlocked-content index of a priced item; 65535 none
  int32_t kind;
  MpRequirementRecord requirement;
  uint8_t priced;  ///< non-zero: bought in the store
  uint8_t pad[3];
  int32_t price;           ///< salvage
  uint32_t upgradeCount;
  Ptr32<const uint16_t> upgrades;  ///< indices of items of the same category
  uint32_t packMask;     ///< the single-bit mask of the content pack it comes with; 0 the base game
  uint32_t featureMask;  ///< the features of that pack it needs
  float stats[kStatCount];
  uint8_t statShown[kStatCount];  ///< non-zero: the screens show the stat
  uint8_t pad2;
  uint8_t reserved[40];
};
static_assert(sizeof(MpItemRecord) == 120);
static_assert(offsetof(MpItemRecord, stats) == 44 && offsetof(MpItemRecord, statShown) == 72);
static_assert(offsetof(MpItemRecord, packMask) == 36 && offsetof(MpItemRecord, featureMask) == 40);
static_assert(offsetof(MpItemRecord, requirement) == 8 && offsetof(MpItemRecord, priced) == 20 &&
              offsetof(MpItemRecord, price) == 24 && offsetof(MpItemRecord, upgrades) == 32);

/// An item category: its number (the menus' category) and its items.
struct MpItemCategory {
  uint32_t number;
  uint32_t itemCount;
  Ptr32<const MpItemRecord> items;
};
static_assert(sizeof(MpItemCategory) == 12);

/// Byte offsets of the record head.
enum : uint32_t {
  kMpItemDefaultCount = 0,
  kMpItemDefaults = 4,
  kMpItemCategoryCount = 8,
  kMpItemCategories = 12,
  kMpItemSlotCount = 24,
  kMpItemSlots = 28,
};

class MultiplayerItemData {
 public:
  static constexpr uint32_t kSides = 2;
  static constexpr uint32_t kLoadoutsPerSide = 5;

  /// No data.
  MultiplayerItemData() = default;
  /// A view over a loaded record; no data when a table, an item's upgrade list or an
  /// upgrade index lies outside it.
  MultiplayerItemData(const void* record, uint32_t size);

  bool IsValid() const { return base_ != nullptr; }
  /// The default loadout of a side's loadout; null past the table or without data.
  const MpDefaultLoadout* GetDefaultLoadout(uint32_t side, uint32_t loadout) const;
  uint32_t GetSlotCount() const { return slotCount_; }
  /// The requirement of loadout slot n; null past the table.
  const MpRequirementRecord* GetSlotRequirement(uint32_t slot) const;
  uint32_t GetCategoryCount() const { return categoryCount_; }
  const MpItemCategory* GetCategoryAt(uint32_t n) const;
  /// The category of a number; null when none.
  const MpItemCategory* FindCategory(uint32_t number) const;
  /// The item of an id in a category; null when none.
  const MpItemRecord* FindItem(const MpItemCategory& category, uint16_t id) const;
  /// Every category's items in order: the store's list.
  uint32_t GetItemCount() const { return itemCount_; }
  const MpItemRecord* GetItemAt(uint32_t n) const;

  static const MultiplayerItemData& Current();
  static void SetCurrent(const MultiplayerItemData& data);

 private:
  const uint8_t* base_ = nullptr;
  uint32_t defaultCount_ = 0;
  const MpDefaultLoadout* defaults_ = nullptr;
  uint32_t categoryCount_ = 0;
  const MpItemCategory* categories_ = nullptr;
  uint32_t slotCount_ = 0;
  const MpRequirementRecord* slots_ = nullptr;
  uint32_t itemCount_ = 0;
};

}  // namespace zyn
