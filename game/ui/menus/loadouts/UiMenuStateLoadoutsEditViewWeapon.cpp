/*
 * Edits one firearm and its two upgrade choices on working fields, editedItem and editedUpgrades,
 * instead of directly on the profile. LoadSelection fills these fields from the profile's loadout
 * block and SaveSelection writes them back; in between, ApplyItem changes them and resends the
 * upgrade lists that depend on them. Selection stats follow a choice, preview stats follow the
 * highlight. Upgrades are held as positions in the lists of the edited firearm, so a position
 * means nothing without editedItem and the two must change together.
 */
#include "game/ui/menus/loadouts/UiMenuStateLoadoutsEditViewWeapon.h"

#include <algorithm>
#include <vector>

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/LoadoutCatalogue.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/LoadoutContentCheck.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"

namespace zyn {
namespace loadout_weapon_edit {

constexpr const char* kWeaponsTitleKey = "$WeaponLoadouts_Weapons";
// The titles of the first and second upgrade list: the block keeps the first list's choice as
// the barrel and the second's as the grip.
constexpr const char* kUpgradeTitleKeys[2] = {"$WeaponLoadouts_Upgrades_Barrel", "$WeaponLoadouts_Upgrades_Grip"};
constexpr const char* kBuyUpgradeKey = "WeaponLoadouts_BuyUpgradeDialog_Title";
constexpr const char* kDirection = "Direction";
constexpr const char* kMenuLabel = "MenuLabel";
// The list kind goes into EntryRecord::listKind and tells a firearm from an upgrade. Both upgrade
// sections share one kind, so only the section number separates them.
constexpr int32_t kWeaponList = 0;
constexpr int32_t kUpgradeList = 1;
// These numbers serve both as panel sections and as the list argument of ListLoadoutAttachments.
// Arrays that hold one entry per upgrade list are indexed with the number minus one.
constexpr int32_t kFirstUpgradeList = 1;
constexpr int32_t kSecondUpgradeList = 2;
constexpr bool kSaveNow = true;
// The block's upgrade pair of a firearm: the second list's choice, then the first's.
constexpr uint32_t kBlockSecondList = 0;
constexpr uint32_t kBlockFirstList = 1;

using Stats = double[MpItemRecord::kStatCount];

// The upgrade at a position of a firearm's list; null when none is chosen or it lies outside.
const MpItemRecord* UpgradeAt(const LoadoutCatalogue& catalogue, int32_t group, int32_t weaponId, int32_t list,
                              int32_t position) {
  // kNoChoice is -1, so a list without a choice ends here before the catalogue is asked for
  // anything.
  if (position < 0) return nullptr;
  std::vector<const MpItemRecord*> upgrades;
  catalogue.ListLoadoutAttachments(group, weaponId, list, &upgrades);
  // A position past the end, such as 4 in a list of three, gives null, which AddUpgrades counts as
  // no upgrade.
  return static_cast<size_t>(position) < upgrades.size() ? upgrades[static_cast<size_t>(position)] : nullptr;
}

// Adds the additions of the upgrades that count.
void AddUpgrades(const MpItemRecord* first, const MpItemRecord* second, Stats& sums) {
  // The additions go on top of what `sums` already holds, so the caller sets the start: the
  // firearm's own stats for the selection, zeros for the preview.
  for (uint32_t s = 0; s < MpItemRecord::kStatCount; ++s) {
    if (first != nullptr) sums[s] += first->stats[s];
    if (second != nullptr) sums[s] += second->stats[s];
  }
}

void SendStats(UiMenuStateBase& screen, const char* function, const Stats& stats) {
  std::vector<flashkit::Value> values;
  for (double stat : stats) values.emplace_back(stat);
  screen.Invoke(function, nullptr, values.data(), static_cast<uint32_t>(values.size()));
}

// Any category other than primary is treated as secondary, so this must only be called for a
// firearm category. The pointer leads into the given block and lives no longer than it does.
uint8_t* FirearmUpgrades(LoadoutBlock& block, int32_t category, uint32_t slot) {
  return category == LoadoutCatalogue::kPrimary ? block.primaryUpgrades[slot] : block.secondaryUpgrades[slot];
}

int32_t* FirearmId(LoadoutBlock& block, int32_t category, uint32_t slot) {
  return category == LoadoutCatalogue::kPrimary ? &block.primary[slot] : &block.secondary[slot];
}

}  // namespace loadout_weapon_edit

// The base must enter first, because it loads the selection and fills the sections that the stats
// below are built from. When it refuses, nothing is sent from here.
bool UiMenuStateLoadoutsEditViewWeapon::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateLoadoutsEditViewBase::OnEnter(from, to)) return false;
  SendSelectionStats();
  // On entry the preview shows the edited firearm with its own upgrades, whatever entry holds the
  // highlight.
  SendPreviewStats(editedItem, UpgradeChoice(loadout_weapon_edit::kFirstUpgradeList),
                   UpgradeChoice(loadout_weapon_edit::kSecondUpgradeList));
  BuildNavGrid();
  return true;
}

// `list` must be 1 or 2, as it indexes the pair without a check. The byte for no upgrade becomes
// -1; other values are list positions already.
int32_t UiMenuStateLoadoutsEditViewWeapon::UpgradeChoice(int32_t list) const {
  const uint8_t stored = editedUpgrades[list - 1];
  return stored == kNoUpgrade ? kNoChoice : stored;
}

void UiMenuStateLoadoutsEditViewWeapon::SetUpgradeChoice(int32_t list, int32_t position) {
  // The cast keeps only eight bits, so 256 would be stored as 0. ApplyItem therefore rejects
  // positions that do not fit before it calls this.
  editedUpgrades[list - 1] = position == kNoChoice ? kNoUpgrade : static_cast<uint8_t>(position);
}

void UiMenuStateLoadoutsEditViewWeapon::LoadSelection() {
  using namespace loadout_weapon_edit;
  // The fields are cleared first, so that without a profile or block the screen starts with no
  // choice and not with that of an earlier visit.
  editedItem = kNoLoadoutItem;
  editedUpgrades[0] = editedUpgrades[1] = kNoUpgrade;
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LoadoutBlock* stored = profile != nullptr ? profile->GetLoadoutData() : nullptr;
  if (stored == nullptr) return;
  // The helpers take a block that can be written to, while the stored one is const, hence the
  // copy.
  LoadoutBlock block = *stored;
  editedItem = *FirearmId(block, category, BlockSlot());
  const uint8_t* upgrades = FirearmUpgrades(block, category, BlockSlot());
  // The pair is swapped on the way in: a stored {2, 0} becomes editedUpgrades {0, 2}, position 0
  // in the first list and 2 in the second. SaveSelection swaps it back, so the two methods must
  // agree on the order.
  editedUpgrades[0] = upgrades[kBlockFirstList];
  editedUpgrades[1] = upgrades[kBlockSecondList];
}

void UiMenuStateLoadoutsEditViewWeapon::SaveSelection() {
  using namespace loadout_weapon_edit;
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LoadoutBlock* stored = profile != nullptr ? profile->GetLoadoutData() : nullptr;
  if (stored == nullptr) return;
  // Starting from a copy of the whole block keeps the other slots and categories as they are, so
  // the comparison in StoreIfChanged can only find a difference in this firearm and its upgrades.
  LoadoutBlock edited = *stored;
  *FirearmId(edited, category, BlockSlot()) = editedItem;
  uint8_t* upgrades = FirearmUpgrades(edited, category, BlockSlot());
  upgrades[kBlockFirstList] = editedUpgrades[0];
  upgrades[kBlockSecondList] = editedUpgrades[1];
  StoreIfChanged(*profile, edited);
}

void UiMenuStateLoadoutsEditViewWeapon::FillSection(int32_t section, bool refresh) {
  using namespace loadout_weapon_edit;
  const LoadoutCatalogue catalogue(MultiplayerItemData::Current());
  std::vector<const MpItemRecord*> items;
  if (section == kWeaponSection) {
    catalogue.ListLoadoutItems(GroupKey(), category, IsLoadoutContentInstalled, &items);
    // The vector is moved into the base here; later reads of the list go through SectionItems.
    SendSection(section, LocalText(*this, kWeaponsTitleKey), kWeaponList, true, std::move(items), refresh);
    return;
  }
  // Without an edited firearm its upgrade lists stay empty.
  catalogue.ListLoadoutAttachments(GroupKey(), editedItem, section, &items);
  // Section 0 has returned above, so `section` is expected to be 1 or 2 and picks title 0 or 1.
  SendSection(section, LocalText(*this, kUpgradeTitleKeys[section - 1]), kUpgradeList, true, std::move(items), refresh);
}

int32_t UiMenuStateLoadoutsEditViewWeapon::GetSectionSelection(int32_t section) {
  // Upgrades are stored as list positions and can be returned directly. The firearm is stored by
  // id, so its position has to be searched for in the weapon list last sent; an id that is not
  // listed counts as no choice.
  if (section != kWeaponSection) return section > 0 && section < kSections ? UpgradeChoice(section) : kNoChoice;
  const std::vector<const MpItemRecord*>& weapons = SectionItems(kWeaponSection);
  for (size_t i = 0; i < weapons.size(); ++i)
    if (weapons[i]->id == editedItem) return static_cast<int32_t>(i);
  return kNoChoice;
}

const char* UiMenuStateLoadoutsEditViewWeapon::GetPurchaseDialogTitle(const EntryRecord& record) {
  return record.listKind == loadout_weapon_edit::kUpgradeList ? LocalText(*this, loadout_weapon_edit::kBuyUpgradeKey)
                                                              : nullptr;
}

void UiMenuStateLoadoutsEditViewWeapon::ApplyItem(int32_t /*navIndex*/, int32_t section, int32_t itemIndex) {
  using namespace loadout_weapon_edit;
  if (section == kWeaponSection) {
    const std::vector<const MpItemRecord*>& weapons = SectionItems(kWeaponSection);
    if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= weapons.size()) return;
    const int32_t chosen = weapons[static_cast<size_t>(itemIndex)]->id;
    // Upgrade positions belong to one firearm's lists: position 2 may be another upgrade on the
    // next firearm, or none at all. Choosing the same firearm again keeps its upgrades.
    if (chosen != editedItem) {
      editedItem = chosen;
      editedUpgrades[0] = editedUpgrades[1] = kNoUpgrade;
    }
    // The ranges are read again as well, because another firearm can have lists of other lengths,
    // which moves the navigation indices.
    FillSection(kFirstUpgradeList, true);
    FillSection(kSecondUpgradeList, true);
    GetUiGameServices().RequestProfileSave(kSaveNow);
  } else if (section == kFirstUpgradeList || section == kSecondUpgradeList) {
    // A choice is kept in a byte whose last value means none.
    if (itemIndex < 0 || itemIndex >= kNoUpgrade) return;
    // Only this list's choice changes. With position 1 chosen, item 1 again stores none, while
    // item 2 replaces it.
    SetUpgradeChoice(section, UpgradeChoice(section) == itemIndex ? kNoChoice : itemIndex);
    FillSection(kFirstUpgradeList, true);
    FillSection(kSecondUpgradeList, true);
  } else {
    return;
  }
  SendSelectionStats();
  // A pointer press leaves the highlight where it is, while a key accept moves on to the next
  // section. From section 2 of three there is no next one, as 2 + 1 reaches sectionCount.
  if (PointerInUse() || section + 1 >= sectionCount) return;
  // The next section is entered at its chosen entry, or else at its first. If its list is empty
  // the highlight stays in this section.
  const int32_t next = ChosenIndex(section + 1);
  if (next != kNoChoice) {
    HighlightIndex(next);
  } else if (!SectionItems(section + 1).empty()) {
    HighlightIndex(sectionFirstIndex[static_cast<size_t>(section) + 1]);
  }
}

void UiMenuStateLoadoutsEditViewWeapon::SendSelectionStats() {
  using namespace loadout_weapon_edit;
  const LoadoutCatalogue catalogue(MultiplayerItemData::Current());
  const MpItemRecord* weapon = catalogue.FindWeaponRecord(GroupKey(), editedItem, category);
  if (weapon == nullptr) return;
  Stats sums = {};
  // The firearm's values are the starting sums: a stat of 5 with upgrades adding 1 and -2 is sent
  // as 4.
  for (uint32_t s = 0; s < MpItemRecord::kStatCount; ++s) sums[s] = weapon->stats[s];
  AddUpgrades(UpgradeAt(catalogue, GroupKey(), editedItem, kFirstUpgradeList, UpgradeChoice(kFirstUpgradeList)),
              UpgradeAt(catalogue, GroupKey(), editedItem, kSecondUpgradeList, UpgradeChoice(kSecondUpgradeList)),
              sums);
  SendStats(*this, "SetSelectionStats", sums);
}

void UiMenuStateLoadoutsEditViewWeapon::SendPreviewStats(int32_t weaponId, int32_t firstUpgrade,
                                                         int32_t secondUpgrade) {
  using namespace loadout_weapon_edit;
  const LoadoutCatalogue catalogue(MultiplayerItemData::Current());
  const MpItemRecord* weapon = catalogue.FindWeaponRecord(GroupKey(), weaponId, category);
  if (weapon == nullptr) return;
  std::vector<flashkit::Value> shown;
  Stats values = {};
  for (uint32_t s = 0; s < MpItemRecord::kStatCount; ++s) {
    // Visibility comes from the firearm's record alone, so an upgrade that adds to a stat not
    // shown for the firearm does not make it appear.
    shown.emplace_back(weapon->statShown[s] != 0);
    values[s] = weapon->stats[s];
  }
  Invoke("SetStatsVisibility", nullptr, shown.data(), static_cast<uint32_t>(shown.size()));
  SendStats(*this, "SetPreviewedWeaponStats", values);
  // The additions are summed apart from the firearm's values, unlike in SendSelectionStats: 5 with
  // additions of 1 and -2 goes out as 5 and -1 in two calls.
  Stats additions = {};
  AddUpgrades(UpgradeAt(catalogue, GroupKey(), weaponId, kFirstUpgradeList, firstUpgrade),
              UpgradeAt(catalogue, GroupKey(), weaponId, kSecondUpgradeList, secondUpgrade), additions);
  SendStats(*this, "SetPreviewedUpgradesStats", additions);
}

void UiMenuStateLoadoutsEditViewWeapon::PreviewHighlighted() {
  using namespace loadout_weapon_edit;
  const EntryRecord* record = FindRecord(selectedIndex);
  if (record == nullptr) return;
  if (record->section == kFirstUpgradeList) {
    // The highlighted upgrade takes the place of its own list's choice, while the other list keeps
    // its chosen one.
    SendPreviewStats(editedItem, record->itemIndex, UpgradeChoice(kSecondUpgradeList));
  } else if (record->section == kSecondUpgradeList) {
    SendPreviewStats(editedItem, UpgradeChoice(kFirstUpgradeList), record->itemIndex);
  } else {
    const std::vector<const MpItemRecord*>& weapons = SectionItems(kWeaponSection);
    if (static_cast<size_t>(record->itemIndex) >= weapons.size()) return;
    const int32_t weaponId = weapons[static_cast<size_t>(record->itemIndex)]->id;
    // Another firearm is previewed without upgrades, since the chosen positions refer to the
    // edited firearm's lists and would be cleared on a switch.
    const bool edited = weaponId == editedItem;
    SendPreviewStats(weaponId, edited ? UpgradeChoice(kFirstUpgradeList) : kNoChoice,
                     edited ? UpgradeChoice(kSecondUpgradeList) : kNoChoice);
  }
}

void UiMenuStateLoadoutsEditViewWeapon::AfterHighlightMoved(int32_t before) {
  // `before` is the highlight the caller saw before it handled the input, so a key that moved
  // nothing causes no new grid and no preview.
  if (selectedIndex == before) return;
  BuildNavGrid();
  PreviewHighlighted();
}

void UiMenuStateLoadoutsEditViewWeapon::MoveInSection(int32_t step, bool repeat) {
  const auto range = std::find_if(sectionRanges.begin(), sectionRanges.end(),
                                  [this](const SectionRange& kept) { return kept.section == currentSection; });
  // A range whose last index lies before its first, like the defaults 0 and -1, is an empty
  // section. Without this return the wrap would highlight an entry that does not exist.
  if (range == sectionRanges.end() || range->maxIndex < range->minIndex) return;
  int32_t next = selectedIndex + step;
  // Noted before `next` is corrected, because afterwards it always lies in the range. In a range
  // of 4 to 6, a step of 1 from 6 gives 7 and lands on 4, and a step of -1 from 4 gives 3 and
  // lands on 6.
  const bool wrapped = next < range->minIndex || next > range->maxIndex;
  if (next < range->minIndex) next = range->maxIndex;
  if (next > range->maxIndex) next = range->minIndex;
  HighlightIndex(next);
  LockInput(repeat && !wrapped ? kRepeatLockSeconds : kMoveLockSeconds);
  PlayMenuSound(kMenuSoundMove);
}

void UiMenuStateLoadoutsEditViewWeapon::OnButtonDown(int32_t code, int32_t value) {
  const int32_t before = selectedIndex;
  if (code == kMenuCodeLeft || code == kMenuCodeRight) {
    // The highlight may have changed section since the last key, and MoveInSection finds its range
    // through currentSection, so the section is worked out again first.
    RecordCurrentSection();
    MoveInSection(code == kMenuCodeLeft ? -1 : 1, false);
  } else {
    UiMenuStateLoadoutsEditViewBase::OnButtonDown(code, value);
  }
  AfterHighlightMoved(before);
}

void UiMenuStateLoadoutsEditViewWeapon::OnButtonRepeat(int32_t code, int32_t value) {
  const int32_t before = selectedIndex;
  if (code == kMenuCodeLeftRepeat || code == kMenuCodeRightRepeat) {
    RecordCurrentSection();
    MoveInSection(code == kMenuCodeLeftRepeat ? -1 : 1, true);
  } else {
    UiMenuStateLoadoutsEditViewBase::OnButtonRepeat(code, value);
  }
  AfterHighlightMoved(before);
}

void UiMenuStateLoadoutsEditViewWeapon::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsPanelTarget(target, loadout_weapon_edit::kDirection)) {
    // The panel scrolls its list itself; the highlight is left alone and the base does not see the
    // event.
    CallPanel("ScrollItemList", {PanelNumber(kind), PanelNumber(index)});
    return;
  }
  UiMenuStateLoadoutsEditViewBase::OnMouseEvent(kind, index, target);
}

void UiMenuStateLoadoutsEditViewWeapon::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  UiMenuStateLoadoutsEditViewBase::OnListboxHighlight(kind, index, target);
  // The preview reads selectedIndex, so the base handles the highlight first. Unlike the key
  // handlers, this sends the preview even when the index is unchanged.
  if (IsPanelTarget(target, loadout_weapon_edit::kMenuLabel)) PreviewHighlighted();
}

}  // namespace zyn
