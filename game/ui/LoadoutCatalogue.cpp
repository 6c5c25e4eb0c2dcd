/*
 * Answers the loadout screens' questions from the multiplayer item data and resets choices whose
 * content is not installed or not unlocked. Item lookups go through GroupCategory, so an unknown
 * group or absent data ends as null or an empty result. Panel names are built in layers:
 * BuildLoadoutSummary walks a side's loadouts, ResolveBlockLoadoutNames takes one loadout out of
 * the block, and ResolveLoadoutNames turns its ids and list positions into name words. The list
 * functions append pointers into the item data, so that data must outlive the lists. Both
 * validators edit the caller's block in place.
 */
#include "game/ui/LoadoutCatalogue.h"

#include <cstdio>

#include "game/player/profile/PlayerProfile.h"

namespace zyn {
namespace loadout_catalogue {

constexpr uint32_t kSides = 2;
// Indexed by side: the validators count sides 0 and 1 to address the block, and this gives the
// group key, 4 or 5, that the item lookups expect.
constexpr int32_t kGroupOfSide[kSides] = {LoadoutCatalogue::kSideZeroGroup, LoadoutCatalogue::kSideOneGroup};

// A default loadout's item of a slot kind (0 primary, 1 secondary, 2 thrown).
int32_t DefaultOfSlot(const MpDefaultLoadout& defaults, uint32_t slot) {
  return slot == 0 ? defaults.primary : slot == 1 ? defaults.secondary : defaults.thrown;
}

// Returns a pointer into the block, so the validators can read the stored id and overwrite it in
// place. Any slot other than 0 and 1 means thrown, so callers stay below kItemSlots.
int32_t* SlotItem(LoadoutBlock* block, uint32_t slot, uint32_t index) {
  return slot == 0 ? &block->primary[index] : slot == 1 ? &block->secondary[index] : &block->thrown[index];
}

void ClearAttachments(LoadoutBlock* block, uint32_t index) {
  for (uint8_t& upgrade : block->primaryUpgrades[index]) upgrade = kNoUpgrade;
  for (uint8_t& upgrade : block->secondaryUpgrades[index]) upgrade = kNoUpgrade;
}

constexpr uint32_t kItemSlots = 3;
/// A summary row's name room, its terminating zero included.
constexpr size_t kSummaryNameBytes = 32;
/// A summary row: the name and the nine resolved names.
constexpr int32_t kSummaryValuesPerRow = 1 + static_cast<int32_t>(LoadoutCatalogue::kResolvedNames);
/// The item ids the profile keeps seen marks for.
constexpr uint16_t kFirstMarkedId = 1;
constexpr uint16_t kLastMarkedId = 511;

// The stored mark for no upgrade becomes -1, a position that ResolveLoadoutNames answers with
// kNoName.
int8_t UpgradePosition(uint8_t stored) { return stored == kNoUpgrade ? -1 : static_cast<int8_t>(stored); }

}  // namespace loadout_catalogue

// The key is only checked, not used to choose: groups 4 and 5 both get the same category.
const MpItemCategory* LoadoutCatalogue::GroupCategory(int32_t groupKey) const {
  if (!data_.IsValid() || (groupKey != kSideZeroGroup && groupKey != kSideOneGroup)) return nullptr;
  return data_.FindCategory(kLoadoutItemCategory);
}

const MpItemRecord* LoadoutCatalogue::FindLoadoutItemById(int32_t groupKey, int32_t id) const {
  const MpItemCategory* items = GroupCategory(groupKey);
  // The range is tested before the cast to 16 bits, which would otherwise wrap: id 65540 would
  // find item 4.
  if (items == nullptr || id < 0 || id > UINT16_MAX) return nullptr;
  return data_.FindItem(*items, static_cast<uint16_t>(id));
}

const MpItemRecord* LoadoutCatalogue::FindLoadoutItemByNumber(int32_t groupKey, int32_t number) const {
  return FindLoadoutItemById(groupKey, number);
}

// The requested kind is tested first, so asking for a thrown item, booster or relic gives null
// even when the id exists; a primary's id asked for as a secondary gives null too.
const MpItemRecord* LoadoutCatalogue::FindWeaponRecord(int32_t groupKey, int32_t id, int32_t kind) const {
  if (kind != kPrimary && kind != kSecondary) return nullptr;
  const MpItemRecord* item = FindLoadoutItemById(groupKey, id);
  return item != nullptr && item->kind == kind ? item : nullptr;
}

int32_t LoadoutCatalogue::GetLoadoutItemNameByNumber(int32_t number) const {
  for (int32_t group : loadout_catalogue::kGroupOfSide)
    if (const MpItemRecord* item = FindLoadoutItemByNumber(group, number)) return item->id;
  return 0;
}

void LoadoutCatalogue::ListOfCategory(const MpItemCategory& items, int32_t category,
                                      std::vector<const MpItemRecord*>* out) const {
  for (uint32_t i = 0; i < items.itemCount; ++i)
    if (items.items.Get()[i].kind == category) out->push_back(&items.items.Get()[i]);
}

void LoadoutCatalogue::ListLoadoutItems(int32_t groupKey, int32_t category, const ContentTest& installed,
                                        std::vector<const MpItemRecord*>* out) const {
  const MpItemCategory* items = GroupCategory(groupKey);
  if (items == nullptr) return;
  for (uint32_t i = 0; i < items->itemCount; ++i) {
    // A reference, not a copy: its address goes into the caller's list and has to point into the
    // item table.
    const MpItemRecord& item = items->items.Get()[i];
    if (item.kind == category && installed(item.packMask, item.featureMask)) out->push_back(&item);
  }
}

void LoadoutCatalogue::ListLoadoutAttachments(int32_t groupKey, int32_t id, int32_t list,
                                              std::vector<const MpItemRecord*>* out) const {
  const MpItemCategory* items = GroupCategory(groupKey);
  const MpItemRecord* item = FindLoadoutItemById(groupKey, id);
  // A null category makes the item null as well, so this test also guards the use of items below.
  if (item == nullptr || (list != 1 && list != 2)) return;
  // The view has proved every upgrade index inside the category.
  for (uint32_t u = 0; u < item->upgradeCount; ++u) out->push_back(&items->items.Get()[item->upgrades.Get()[u]]);
}

void LoadoutCatalogue::ListLoadoutExtraRecordsA(std::vector<const MpItemRecord*>* out) const {
  if (const MpItemCategory* items = GroupCategory(kSideZeroGroup)) ListOfCategory(*items, kBooster, out);
}

void LoadoutCatalogue::ListLoadoutExtraRecordsB(std::vector<const MpItemRecord*>* out) const {
  if (const MpItemCategory* items = GroupCategory(kSideZeroGroup)) ListOfCategory(*items, kRelic, out);
}

void LoadoutCatalogue::ResolveLoadoutNames(int32_t groupKey, int32_t primaryId, int32_t secondaryId, int32_t thrownId,
                                           const int8_t (&attachmentPositions)[4], int32_t extraAPosition,
                                           int32_t extraBPosition, int32_t (&out)[kResolvedNames]) const {
  for (int32_t& word : out) word = kNoName;
  auto at = [](const std::vector<const MpItemRecord*>& list, int32_t position) {
    return position >= 0 && static_cast<size_t>(position) < list.size() ? static_cast<int32_t>(list[position]->id)
                                                                        : kNoName;
  };
  const int32_t firearms[2] = {primaryId, secondaryId};
  // Each firearm fills three words of the result and reads two positions. For the secondary (f =
  // 1), its id goes to out[3], and its list 2 attachment uses attachmentPositions[3] and goes to
  // out[5]. An unknown firearm leaves its three words at kNoName.
  for (uint32_t f = 0; f < 2; ++f) {
    const MpItemRecord* item = FindLoadoutItemById(groupKey, firearms[f]);
    if (item == nullptr) continue;
    out[f * 3] = item->id;
    for (int32_t list = 1; list <= 2; ++list) {
      std::vector<const MpItemRecord*> attachments;
      ListLoadoutAttachments(groupKey, firearms[f], list, &attachments);
      out[f * 3 + static_cast<uint32_t>(list)] =
          at(attachments, attachmentPositions[f * 2 + static_cast<uint32_t>(list) - 1]);
    }
  }
  if (const MpItemRecord* thrown = FindLoadoutItemById(groupKey, thrownId)) out[6] = thrown->id;
  std::vector<const MpItemRecord*> extras;
  ListLoadoutExtraRecordsA(&extras);
  out[7] = at(extras, extraAPosition);
  // The list functions append, so without this the relic position would count from the first
  // booster.
  extras.clear();
  ListLoadoutExtraRecordsB(&extras);
  out[8] = at(extras, extraBPosition);
}

bool LoadoutCatalogue::ValidateLoadoutContent(LoadoutBlock* block, const ContentTest& installed) const {
  using namespace loadout_catalogue;
  if (!data_.IsValid()) return false;
  // The result compares the block with this copy, so overwriting a slot with the value it already
  // held does not count as a change.
  const LoadoutBlock before = *block;
  for (uint32_t side = 0; side < kSides; ++side) {
    for (uint32_t n = 0; n < kLoadoutsPerGroup; ++n) {
      const MpDefaultLoadout* defaults = data_.GetDefaultLoadout(side, n);
      // Without defaults there is nothing to reset to, so the loadout stays as it is.
      if (defaults == nullptr) continue;
      const uint32_t index = side * kLoadoutsPerSide + n;
      for (uint32_t slot = 0; slot < kItemSlots; ++slot) {
        int32_t* chosen = SlotItem(block, slot, index);
        const MpItemRecord* item = FindLoadoutItemById(kGroupOfSide[side], *chosen);
        // An id the catalogue does not know is left alone; only a known item whose content is
        // absent is replaced.
        if (item == nullptr || installed(item->packMask, item->featureMask)) continue;
        *chosen = DefaultOfSlot(*defaults, slot);
        // Attachments are stored as positions in the firearm's own upgrade list, so they would
        // name other upgrades once the firearm is replaced.
        if (slot == 0)
          for (uint8_t& upgrade : block->primaryUpgrades[index]) upgrade = kNoUpgrade;
        if (slot == 1)
          for (uint8_t& upgrade : block->secondaryUpgrades[index]) upgrade = kNoUpgrade;
      }
    }
  }
  return !block->SameAs(before);
}

bool LoadoutCatalogue::ValidateLoadoutUnlocks(LoadoutBlock* block, const UnlockTest& unlocked) const {
  using namespace loadout_catalogue;
  if (!data_.IsValid()) return false;
  const LoadoutBlock before = *block;
  auto slotLocked = [&](uint32_t n) {
    const MpRequirementRecord* requirement = data_.GetSlotRequirement(n);
    return requirement != nullptr && !unlocked(*requirement);
  };
  for (uint32_t side = 0; side < kSides; ++side) {
    // Settled before the loadouts are walked, so the selection falls back even where the locked
    // loadout has no defaults and is skipped below.
    if (slotLocked(block->ValidSelection(side))) block->selectedLoadout[side] = 0;
    for (uint32_t n = 0; n < GetLoadoutsPerGroup(); ++n) {
      const MpDefaultLoadout* defaults = data_.GetDefaultLoadout(side, n);
      if (defaults == nullptr) continue;
      const uint32_t index = side * kLoadoutsPerSide + n;
      const bool locked = slotLocked(n);
      for (uint32_t slot = 0; slot < kItemSlots; ++slot) {
        int32_t* chosen = SlotItem(block, slot, index);
        const MpItemRecord* item = FindLoadoutItemById(kGroupOfSide[side], *chosen);
        // A locked loadout loses all three items whatever their own requirements. In an open one,
        // an unknown id is kept and only an item that fails its requirement is replaced.
        if (locked || (item != nullptr && !unlocked(item->requirement))) *chosen = DefaultOfSlot(*defaults, slot);
      }
      // This and the two lines below run for open loadouts too, so the function also returns true
      // when clearing an attachment or resetting a booster or relic is the only change.
      ClearAttachments(block, index);
      block->boosters[index] = defaults->booster;
      block->relics[index] = defaults->relic;
    }
  }
  return !block->SameAs(before);
}

void LoadoutCatalogue::ResolveBlockLoadoutNames(int32_t groupKey, const LoadoutBlock& block, uint32_t loadout,
                                                int32_t (&out)[kResolvedNames]) const {
  using namespace loadout_catalogue;
  // The block holds side 0's loadouts first, then side 1's. With 5 per side, loadout 2 of group 5
  // is entry 7. The loadout number is not checked here, so the caller keeps it below
  // kLoadoutsPerSide.
  const uint32_t slot = (groupKey == kSideZeroGroup ? 0 : 1) * kLoadoutsPerSide + loadout;
  // The block keeps each firearm's second list's choice before its first's.
  const int8_t positions[4] = {
      UpgradePosition(block.primaryUpgrades[slot][1]), UpgradePosition(block.primaryUpgrades[slot][0]),
      UpgradePosition(block.secondaryUpgrades[slot][1]), UpgradePosition(block.secondaryUpgrades[slot][0])};
  ResolveLoadoutNames(groupKey, block.primary[slot], block.secondary[slot], block.thrown[slot], positions,
                      block.boosters[slot], block.relics[slot], out);
}

void LoadoutCatalogue::BuildLoadoutSummary(int32_t groupKey, const char* sideName, const LoadoutBlock& block,
                                           std::vector<flashkit::Value>* out) const {
  using namespace loadout_catalogue;
  out->clear();
  out->emplace_back(static_cast<double>(kLoadoutsPerGroup));
  // The reader needs this width to split the flat list into rows: 2 leading values and 5 rows of
  // 10 make 52 values.
  out->emplace_back(static_cast<double>(kSummaryValuesPerRow));
  for (uint32_t n = 0; n < kLoadoutsPerGroup; ++n) {
    char name[kSummaryNameBytes];
    // A long side name is cut so that the text fits 31 characters and its terminating zero, which
    // can drop the number at the end.
    std::snprintf(name, sizeof name, "%s %d", sideName, static_cast<int>(n + 1));
    out->emplace_back().SetOwnedString(name);  // the row outlives this buffer
    int32_t names[kResolvedNames];
    ResolveBlockLoadoutNames(groupKey, block, n, names);
    for (int32_t word : names) out->emplace_back(static_cast<double>(word));
  }
}

void LoadoutCatalogue::MarkLoadoutItemsSeen(PlayerProfile* profile) const {
  using namespace loadout_catalogue;
  if (profile == nullptr) return;
  std::vector<const MpItemRecord*> marked;
  // Both groups choose from one category: its firearms' upgrades (one list serves as both).
  for (const int32_t kind : {static_cast<int32_t>(kPrimary), static_cast<int32_t>(kSecondary)}) {
    std::vector<const MpItemRecord*> firearms;
    // The test accepts any content, so upgrades of firearms from packs that are not installed are
    // marked as well.
    ListLoadoutItems(kSideZeroGroup, kind, [](uint32_t, uint32_t) { return true; }, &firearms);
    for (const MpItemRecord* firearm : firearms) ListLoadoutAttachments(kSideZeroGroup, firearm->id, 1, &marked);
  }
  ListLoadoutExtraRecordsA(&marked);
  // An upgrade shared by several firearms is in the list once for each, and is then marked
  // repeatedly. Ids outside 1 to 511 are passed over.
  for (const MpItemRecord* item : marked)
    if (item->id >= kFirstMarkedId && item->id <= kLastMarkedId) profile->MarkItemSeen(item->id, kLoadoutItemCategory);
}

}  // namespace zyn
