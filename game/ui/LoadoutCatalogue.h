#pragma once
// The queries of the loadout screens and the profile on the multiplayer loadout catalogue: the
// loaded multiplayer item data (the "globalmultiplayerloadout" object or the content pack that
// replaces it). Both groups (4 and 5, the two sides) choose from the item category of the weapons
// and gear; an item's category is its kind (0 primary, 1 secondary, 2 thrown, 3 booster,
// 4 relic), its number and id are its item id, which also names it on the panels, and both of a
// firearm's attachment lists are its upgrade list. Extra lists A and B are the boosters and the
// relics. The checks reset loadouts whose items are not installed or not unlocked to the side's
// defaults. Without data every query answers null, 0 or nothing, and a group keeps 5 loadouts.
//
//   const zyn::LoadoutCatalogue catalogue(zyn::MultiplayerItemData::Current());
//   std::vector<const zyn::MpItemRecord*> weapons;
//   catalogue.ListLoadoutItems(4, 0, installed, &weapons);

#include <cstdint>
#include <functional>
#include <vector>

#include "game/player/profile/PlayerProfileData.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "platform/flash/KitValue.h"

namespace zyn {

class PlayerProfile;

class LoadoutCatalogue {
 public:
  /// The groups: side 0's and side 1's.
  static constexpr int32_t kSideZeroGroup = 4;
  static constexpr int32_t kSideOneGroup = 5;
  /// The item category both groups choose from.
  static constexpr uint32_t kLoadoutItemCategory = 4;
  /// The loadouts of a group.
  static constexpr uint32_t kLoadoutsPerGroup = kLoadoutsPerSide;
  /// Item categories (kinds).
  enum Category : int32_t { kPrimary = 0, kSecondary = 1, kThrown = 2, kBooster = 3, kRelic = 4 };
  /// The name word of a choice not made or not found.
  static constexpr int32_t kNoName = -1;
  /// The names ResolveLoadoutNames writes: primary, its two attachments, secondary, its two
  /// attachments, thrown, extra A, extra B.
  static constexpr uint32_t kResolvedNames = 9;

  /// True when the content of a pack (its single-bit mask, 0 the base game) with its features
  /// is installed.
  using ContentTest = std::function<bool(uint32_t packMask, uint32_t featureMask)>;
  /// True when the profile meets an unlock requirement.
  using UnlockTest = std::function<bool(const MpRequirementRecord& requirement)>;

  explicit LoadoutCatalogue(const MultiplayerItemData& data) : data_(data) {}

  uint32_t GetLoadoutsPerGroup() const { return kLoadoutsPerGroup; }
  /// The item of the id in the group; null without data, group or item.
  const MpItemRecord* FindLoadoutItemById(int32_t groupKey, int32_t id) const;
  const MpItemRecord* FindLoadoutItemByNumber(int32_t groupKey, int32_t number) const;
  /// The name word of the first item of that number in any group; 0 when none.
  int32_t GetLoadoutItemNameByNumber(int32_t number) const;
  /// Appends every item of the group whose category matches and whose content is installed.
  void ListLoadoutItems(int32_t groupKey, int32_t category, const ContentTest& installed,
                        std::vector<const MpItemRecord*>* out) const;
  /// The firearm of the id and kind (kPrimary or kSecondary) in the group, whose stats the edit
  /// screens show; null without data, group or such a firearm.
  const MpItemRecord* FindWeaponRecord(int32_t groupKey, int32_t id, int32_t kind) const;
  /// Appends the entries of the item's attachment list 1 or 2.
  void ListLoadoutAttachments(int32_t groupKey, int32_t id, int32_t list, std::vector<const MpItemRecord*>* out) const;
  /// Appends every record of extra list A (the boosters), respectively B (the relics).
  void ListLoadoutExtraRecordsA(std::vector<const MpItemRecord*>* out) const;
  void ListLoadoutExtraRecordsB(std::vector<const MpItemRecord*>* out) const;
  /// The names of a loadout: every word kNoName, then the items' names and those of the
  /// attachments and extra records at the given positions (negative or past the end: none).
  void ResolveLoadoutNames(int32_t groupKey, int32_t primaryId, int32_t secondaryId, int32_t thrownId,
                           const int8_t (&attachmentPositions)[4], int32_t extraAPosition, int32_t extraBPosition,
                           int32_t (&out)[kResolvedNames]) const;

  /// ResolveLoadoutNames for loadout `loadout` (0-4) of the group's side of a profile's block.
  void ResolveBlockLoadoutNames(int32_t groupKey, const LoadoutBlock& block, uint32_t loadout,
                                int32_t (&out)[kResolvedNames]) const;
  /// The panel table of the group's loadouts: the row count and the values per row, then per
  /// loadout "<side name> <n>" (n from 1) and its nine names; `out` is emptied first.
  void BuildLoadoutSummary(int32_t groupKey, const char* sideName, const LoadoutBlock& block,
                           std::vector<flashkit::Value>* out) const;
  /// Marks every upgrade of the groups' items and every booster seen in the profile (the
  /// profile's item ids 1 to 511), so the screens stop showing them as new.
  void MarkLoadoutItemsSeen(PlayerProfile* profile) const;

  /// Resets every slot whose item exists but is not installed to the side's default, and the
  /// firearms' attachments to none; true when the block changed.
  bool ValidateLoadoutContent(LoadoutBlock* block, const ContentTest& installed) const;
  /// Returns a side's locked selection to 0, replaces every item the profile has not unlocked
  /// (every item of a locked loadout) by the default, sets the firearms' attachments to none
  /// and the extra selections to the defaults; true when the block changed.
  bool ValidateLoadoutUnlocks(LoadoutBlock* block, const UnlockTest& unlocked) const;

 private:
  /// The item category of a group key; null for another key or without data.
  const MpItemCategory* GroupCategory(int32_t groupKey) const;
  /// The group's items of the category, in order.
  void ListOfCategory(const MpItemCategory& items, int32_t category, std::vector<const MpItemRecord*>* out) const;

  const MultiplayerItemData& data_;
};

}  // namespace zyn
