/*
 * Steps through the loadout slots open to the profile and leaves the accepted one in
 * requestedLoadout, which stays set after the menus close. OnEnter picks the starting loadout,
 * StepLoadout moves it and tells the panel, and Accept copies it into the request before closing.
 * Clicks on the button grid are turned into key codes, so both inputs share one path. Update
 * closes the menus once the match no longer allows a choice.
 */
#include "game/ui/menus/loadouts/UiMenuStateWeaponLoadoutSelector.h"

#include "game/player/Player.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/loadouts/LoadoutSlots.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"

namespace zyn {
namespace loadout_selector {

constexpr const char* kDirectionArrows = "Direction_container_mc";
/// The grid button's index that accepts; its others go back.
constexpr int32_t kGridAcceptIndex = 0;
/// The arrows' index that steps back; the other steps on.
constexpr int32_t kArrowPreviousIndex = 0;

}  // namespace loadout_selector

bool UiMenuStateWeaponLoadoutSelector::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  // An earlier request goes before the profile's selection, so a selector opened again starts from
  // the loadout last accepted.
  if (requestedLoadout != kNoRequest) {
    currentLoadout = requestedLoadout;
  } else if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) {
    if (const LoadoutBlock* block = profile->GetLoadoutData())
      currentLoadout = block->selectedLoadout[LoadoutBlock::SideOfTeam(GetUiMatchServices().LocalTeam())];
  }
  SendLoadoutContent();
  // A step of 0 keeps a loadout that is in range, even if its slot is not open, and still sends
  // the index.
  StepLoadout(0);
  return true;
}

void UiMenuStateWeaponLoadoutSelector::StepLoadout(int32_t step) {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const int32_t count = static_cast<int32_t>(LoadoutSlotCount());
  const auto open = [&](int32_t slot) { return IsLoadoutSlotOpen(profile, static_cast<uint32_t>(slot)); };
  const bool hasCurrent = currentLoadout >= 0 && currentLoadout < count;
  if (step == 0 && !hasCurrent) {
    currentLoadout = kNoLoadout;
    for (int32_t slot = 0; slot < count; ++slot) {
      if (!open(slot)) continue;
      currentLoadout = slot;
      break;
    }
  } else if (step != 0 && hasCurrent) {
    const int32_t start = currentLoadout;
    const int32_t direction = step < 0 ? -1 : 1;
    // Each step moves to the next open loadout; a side with none open keeps its loadout.
    for (int32_t moved = 0; moved < (step < 0 ? -step : step); ++moved) {
      int32_t slot = currentLoadout;
      do {
        // Adding `count` keeps the remainder from going negative: with 5 slots, a step back from 0
        // gives (0 - 1 + 5) % 5 = 4. Reaching `start` ends the search, so it also stops when no
        // slot is open.
        slot = (slot + direction + count) % count;
      } while (slot != start && !open(slot));
      // The search can end on `start` without that slot being open, so it is tested once more
      // before it is taken.
      if (!open(slot)) break;
      currentLoadout = slot;
    }
  }
  SetLoadoutIndex(currentLoadout);
}

void UiMenuStateWeaponLoadoutSelector::OnButtonDown(int32_t code, int32_t /*value*/) {
  switch (code) {
    case kMenuCodeLeft: StepLoadout(-1); break;
    case kMenuCodeRight: StepLoadout(1); break;
    case kMenuCodeSelect: Accept(); break;
    case kMenuCodeBack:
      PlayMenuSound(kMenuSoundBack);
      CloseToGame();
      break;
    // Other codes return before the lock and so do not hold back the next key.
    default: return;
  }
  LockInput(kKeyHoldSeconds);
}

void UiMenuStateWeaponLoadoutSelector::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  using namespace loadout_selector;
  if (IsButtonGrid(target)) {
    OnButtonDown(index == kGridAcceptIndex ? kMenuCodeSelect : kMenuCodeBack, 0);
  } else if (IsPanelTarget(target, kDirectionArrows)) {
    // The arrows step directly, without the input lock that a key press sets.
    StepLoadout(index == kArrowPreviousIndex ? -1 : 1);
  } else {
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
  }
}

void UiMenuStateWeaponLoadoutSelector::Update(float seconds) {
  UiMenuStateGeneric::Update(seconds);
  const Player* local = GetPlayerList().GetLocalPlayer(0);
  // Without a local player there is nothing to ask, and the menu stays open.
  if (local != nullptr && !GetUiMatchServices().ReadStateControlBool(*local, UiMatchServices::kStateBoolC))
    CloseToGame();
}

void UiMenuStateWeaponLoadoutSelector::Accept() {
  PlayMenuSound(kMenuSoundSelect);
  // With no current loadout this stores -1, which equals kNoRequest, so such an accept leaves no
  // request.
  requestedLoadout = currentLoadout;
  CloseToGame();
}

void UiMenuStateWeaponLoadoutSelector::CloseToGame() {
  if (Manager() == nullptr) return;
  Manager()->RequestExitAll();
  Manager()->ExitAllStates();
}

}  // namespace zyn
