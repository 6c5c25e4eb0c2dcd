/*
 * Narrows the loadout edit screen to the categories that show a single list. On entry the base
 * loads the stored choice and has the section filled, which asks for the selection; an accepted
 * item comes back through ApplyItem, and the choice is written to the profile on exit. Between
 * these calls editedItem holds the choice, as an item id for thrown items and as a list position
 * for the other two.
 */
#include "game/ui/menus/loadouts/UiMenuStateLoadoutsEditViewAccessories.h"

#include <vector>

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/LoadoutCatalogue.h"
#include "game/ui/menus/LoadoutContentCheck.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"

namespace zyn {
namespace loadout_accessory_edit {

constexpr const char* kBuySkillKey = "WeaponLoadouts_BuySurvivalSkillDialog_Title";
// The list kinds: thrown items, boosters, relics.
constexpr int32_t kThrownList = 0;
constexpr int32_t kBoosterList = 1;
constexpr int32_t kOnlySection = 0;

// Gives the list kinds above only while the catalogue's thrown, booster and relic categories stay
// consecutive and in that order.
int32_t ListKindOf(int32_t category) { return category - LoadoutCatalogue::kThrown; }

}  // namespace loadout_accessory_edit

bool UiMenuStateLoadoutsEditViewAccessories::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateLoadoutsEditViewBase::OnEnter(from, to)) return false;
  // With 4 items the grid waits for the next update; with 5 it is built at once.
  layoutRefreshPending = navItemCount <= kSettledLayoutItems;
  if (!layoutRefreshPending) BuildNavGrid();
  return true;
}

void UiMenuStateLoadoutsEditViewAccessories::Update(float seconds) {
  UiMenuStateLoadoutsEditViewBase::Update(seconds);
  if (!layoutRefreshPending) return;
  // Cleared here so that the grid is rebuilt once per entry and not at each frame.
  layoutRefreshPending = false;
  BuildNavGrid();
}

// The pointer reaches into the caller's block, so writing through it changes that block; it is
// null for a category outside the three.
int32_t* UiMenuStateLoadoutsEditViewAccessories::ChoiceIn(LoadoutBlock& block) const {
  const uint32_t slot = BlockSlot();
  switch (category) {
    case LoadoutCatalogue::kThrown: return &block.thrown[slot];
    case LoadoutCatalogue::kBooster: return &block.boosters[slot];
    case LoadoutCatalogue::kRelic: return &block.relics[slot];
    default: return nullptr;
  }
}

void UiMenuStateLoadoutsEditViewAccessories::LoadSelection() {
  editedItem = kNoLoadoutItem;
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LoadoutBlock* stored = profile != nullptr ? profile->GetLoadoutData() : nullptr;
  if (stored == nullptr) return;
  // ChoiceIn needs a block it may write to, so the const stored one is copied.
  LoadoutBlock block = *stored;
  if (const int32_t* choice = ChoiceIn(block)) editedItem = *choice;
}

void UiMenuStateLoadoutsEditViewAccessories::SaveSelection() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LoadoutBlock* stored = profile != nullptr ? profile->GetLoadoutData() : nullptr;
  if (stored == nullptr) return;
  // The edit goes to a copy, which StoreIfChanged can then compare with the block still stored.
  LoadoutBlock edited = *stored;
  int32_t* choice = ChoiceIn(edited);
  if (choice == nullptr) return;
  *choice = editedItem;
  StoreIfChanged(*profile, edited);
}

void UiMenuStateLoadoutsEditViewAccessories::FillSection(int32_t section, bool refresh) {
  using namespace loadout_accessory_edit;
  if (section != kOnlySection) return;
  const LoadoutCatalogue catalogue(MultiplayerItemData::Current());
  std::vector<const MpItemRecord*> items;
  // A category outside the three leaves the list empty, and the empty section is still sent.
  if (category == LoadoutCatalogue::kThrown)
    catalogue.ListLoadoutItems(GroupKey(), category, IsLoadoutContentInstalled, &items);
  else if (category == LoadoutCatalogue::kBooster)
    catalogue.ListLoadoutExtraRecordsA(&items);
  else if (category == LoadoutCatalogue::kRelic)
    catalogue.ListLoadoutExtraRecordsB(&items);
  const int32_t listKind = ListKindOf(category);
  SendSection(section, nullptr, listKind, listKind != kThrownList, std::move(items), refresh);
}

int32_t UiMenuStateLoadoutsEditViewAccessories::GetSectionSelection(int32_t section) {
  if (section != loadout_accessory_edit::kOnlySection) return kNoChoice;
  // A booster or relic value already is the position in the list, so only its sign is tested.
  if (category != LoadoutCatalogue::kThrown) return editedItem >= 0 ? editedItem : kNoChoice;
  // This searches the items last sent, so SendSection has to store them before it asks for the
  // selection; an id not listed gives no choice.
  const std::vector<const MpItemRecord*>& thrown = SectionItems(section);
  for (size_t i = 0; i < thrown.size(); ++i)
    if (thrown[i]->id == editedItem) return static_cast<int32_t>(i);
  return kNoChoice;
}

const char* UiMenuStateLoadoutsEditViewAccessories::GetPurchaseDialogTitle(const EntryRecord& record) {
  return record.listKind == loadout_accessory_edit::kBoosterList ? LocalText(*this, loadout_accessory_edit::kBuySkillKey)
                                                                 : nullptr;
}

// Changes editedItem and the panel's mark only; the profile's block is not touched until
// SaveSelection.
void UiMenuStateLoadoutsEditViewAccessories::ApplyItem(int32_t /*navIndex*/, int32_t section, int32_t itemIndex) {
  if (category == LoadoutCatalogue::kThrown) {
    const std::vector<const MpItemRecord*>& thrown = SectionItems(section);
    if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= thrown.size()) return;
    editedItem = thrown[static_cast<size_t>(itemIndex)]->id;
  } else {
    editedItem = itemIndex;
  }
  CallPanel("SetSectionSelectionIndex", {PanelNumber(section), PanelNumber(itemIndex)});
}

}  // namespace zyn
