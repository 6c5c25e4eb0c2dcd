/*
 * Shows the open loadouts of one side as rows and leads from the highlighted category to its edit
 * screen. OnEnter settles the loadout count, side and selected loadout before it sends the rows;
 * steps and clicks then move currentLoadout within that count. The edit screens take the side and
 * loadout from this screen, so its fields must stay valid while one of them is open on top. Coming
 * back from an edit screen sends the rows again but keeps the player's side and loadout.
 */
#include "game/ui/menus/loadouts/UiMenuStateWeaponLoadoutsOverview.h"

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/LoadoutRowsPanel.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/loadouts/CatalogueLoadoutLists.h"
#include "game/ui/menus/loadouts/LoadoutSlots.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"

namespace zyn {
namespace loadouts_overview {

/// The new-item markers, by category.
constexpr const char* kNewItemMarkers[UiMenuStateWeaponLoadoutsOverview::kCategoryCount] = {
    "SetNewPrimaryWeaponVisible", "SetNewSecondaryWeaponVisible", "SetNewExplosiveVisible",
    "SetOffensiveSkillVisible", "SetSurvivalSkillVisible"};
/// The categories whose items are firearms with upgrades.
constexpr int32_t kLastFirearmCategory = 1;
constexpr const char* kSubNav = "SubNav";
constexpr const char* kSubNavBar = "SubNavigationBar";
constexpr const char* kSubNavPrevious = "SubNavigationBarPrevious";
constexpr const char* kSubNavNext = "SubNavigationBarNext";
// Sent in place of an index to take the sub-navigation's highlight away.
constexpr int32_t kNoHighlight = -1;

}  // namespace loadouts_overview

bool UiMenuStateWeaponLoadoutsOverview::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  // Runs on the first entry and whenever the profile screen opens this one. Other entries skip it,
  // as it would put the profile's stored loadout in place of the one the player had stepped to.
  if (from == kMenuStateMpCharacterProfile || !counted_) {
    CountLoadouts();
    // The side has to be settled before the block is read below, because each side has its own
    // selected loadout.
    if (from == kMenuStateMpCharacterProfile && Manager() != nullptr) {
      if (const UiMenuStateBase* profileScreen = Manager()->GetState(kMenuStateMpCharacterProfile))
        side = profileScreen->team == kNoTeam ? kDefaultSide : profileScreen->team;
    }
    PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    if (const LoadoutBlock* block = profile != nullptr ? profile->GetLoadoutData() : nullptr)
      currentLoadout = block->selectedLoadout[LoadoutBlock::SideOfTeam(side)];
  }
  // Needed on every entry: OnExit empties the rows, and an edit screen may have changed the block
  // since.
  SendEntries();
  // Navigation runs over the categories and not the loadouts, so selectedIndex is a category, as
  // OpenEditView expects.
  navItemCount = kCategoryCount;
  SetLoadoutIndex(currentLoadout);
  ForceContentRefresh();
  return true;
}

bool UiMenuStateWeaponLoadoutsOverview::OnExit(int32_t from, int32_t to) {
  entries.clear();
  // Clearing alone keeps the vector's capacity; this asks for the memory back until SendEntries
  // builds the rows again.
  entries.shrink_to_fit();
  return UiMenuStateGeneric::OnExit(from, to);
}

void UiMenuStateWeaponLoadoutsOverview::CountLoadouts() {
  // Set whatever the result, so a count of 0 is not taken for a count that was never made.
  counted_ = true;
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const uint32_t slots = LoadoutSlotCount();
  // Counts the unbroken run of open slots from slot 0: with 0, 1 and 3 open the result is 2. Each
  // index below loadoutCount is therefore an open slot, and the steps need no test of their own.
  uint32_t open = 0;
  while (open < slots && IsLoadoutSlotOpen(profile, open)) ++open;
  loadoutCount = static_cast<uint8_t>(open);
}

void UiMenuStateWeaponLoadoutsOverview::SendEntries() {
  using namespace loadouts_overview;
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LoadoutBlock* block = profile != nullptr ? profile->GetLoadoutData() : nullptr;
  // Without a block neither rows nor markers are sent. Past this point `profile` is known not to
  // be null, which the marker loop relies on.
  if (block == nullptr) return;
  entries.assign(loadoutCount, UiLoadoutLists::Row{});
  for (uint32_t i = 0; i < loadoutCount; ++i) CatalogueLoadoutLists::FillRow(side, *block, i, &entries[i]);
  SendLoadoutRows(*this, "SetLoadoutSlotInfo", entries.data(), loadoutCount);
  for (int32_t category = 0; category < kCategoryCount; ++category)
    CallPanel(kNewItemMarkers[category],
              {flashkit::Value(profile->HasNewItems(static_cast<uint32_t>(category), category <= kLastFirearmCategory))});
}

void UiMenuStateWeaponLoadoutsOverview::StepLoadout(int32_t step) {
  // With no loadouts the remainder below would divide by zero.
  if (loadoutCount == 0) return;
  const int32_t count = loadoutCount;
  // A remainder in C++ keeps the sign of its left side, so it is taken twice: with 5 loadouts, a
  // step of -1 from 0 gives -1, then (-1 + 5) % 5 = 4.
  currentLoadout = ((currentLoadout + step) % count + count) % count;
  PlayMenuSound(kMenuSoundMove);
  SetLoadoutIndex(currentLoadout);
}

void UiMenuStateWeaponLoadoutsOverview::OpenEditView() {
  if (selectedIndex < 0 || selectedIndex >= kCategoryCount || Manager() == nullptr) return;
  PlayMenuSound(kMenuSoundSelect);
  // The category is added to the first edit state, so the edit states must follow one another in
  // category order. The range test above keeps other states from being opened this way.
  Manager()->PushState(kFirstEditState + selectedIndex, kTransitionSeconds);
}

void UiMenuStateWeaponLoadoutsOverview::OnAccept(int32_t /*value*/) { OpenEditView(); }

void UiMenuStateWeaponLoadoutsOverview::OnButtonDown(int32_t code, int32_t value) {
  switch (code) {
    case kMenuCodeSelect: OpenEditView(); return;
    case kMenuCodeBack:
      if (Manager() != nullptr) Manager()->PopState(true, kTransitionSeconds);
      return;
    case kMpCodePreviousPage: StepLoadout(-1); return;
    case kMpCodeNextPage: StepLoadout(1); return;
    default: UiMenuStateGeneric::OnButtonDown(code, value); return;
  }
}

void UiMenuStateWeaponLoadoutsOverview::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  using namespace loadouts_overview;
  if (IsPanelTarget(target, kSubNav) || IsPanelTarget(target, kSubNavBar)) {
    // A click names the loadout directly and does not wrap; an index outside the rows is ignored,
    // which keeps currentLoadout valid.
    if (index >= 0 && index < loadoutCount) {
      currentLoadout = index;
      SetLoadoutIndex(currentLoadout);
    }
  } else if (IsPanelTarget(target, kSubNavPrevious)) {
    StepLoadout(-1);
  } else if (IsPanelTarget(target, kSubNavNext)) {
    StepLoadout(1);
  } else if (IsButtonGrid(target)) {
    // Each button of the grid goes back here, whatever its index.
    OnButtonDown(kMenuCodeBack, 0);
  } else {
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
  }
}

bool UiMenuStateWeaponLoadoutsOverview::SendRollOver(int32_t index, const char* target, bool on) {
  using namespace loadouts_overview;
  if (IsPanelTarget(target, kSubNav)) {
    CallPanel("HighLightSubNav", {PanelNumber(on ? index : kNoHighlight)});
    return true;
  }
  // The result tells the caller whether the page bar took the element.
  return SendPageBarRollOver(*this, index, target, on);
}

void UiMenuStateWeaponLoadoutsOverview::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  // The index of a hovered sub-navigation element is a loadout and not a category, so it is kept
  // from the generic handler.
  if (SendRollOver(index, target, true)) return;
  UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
}

void UiMenuStateWeaponLoadoutsOverview::OnMouseRollOut(int32_t kind, int32_t index, const char* target) {
  // The result is not needed, because a roll-out goes on to the generic handler in either case.
  SendRollOver(index, target, false);
  UiMenuStateGeneric::OnMouseRollOut(kind, index, target);
}

}  // namespace zyn
