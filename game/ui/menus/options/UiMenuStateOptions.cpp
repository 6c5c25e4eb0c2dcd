#include "game/ui/menus/options/UiMenuStateOptions.h"

#include "engine/core/log/Log.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateTable.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/options/UiMenuStateOptionsParent.h"

namespace zyn {
namespace {

// The neighbouring tabs of the front end's top row, and the input lock after a switch.
constexpr int32_t kHubExtrasTab = 6;
constexpr int32_t kHubMultiplayerTab = 19;
constexpr int32_t kHubTabLeftCode = 296;
constexpr int32_t kHubTabRightCode = 297;
constexpr float kHubTabLockSeconds = 0.75f;
constexpr bool kHubProfileSaveFlag = true;
constexpr uint32_t kHubMoveWord = 0;

struct HubItemRoute {
  int32_t state;     ///< where the item leads
  int32_t otherBack; ///< a second screen that returns to the item (-1 none)
};
constexpr HubItemRoute kHubItemRoutes[UiMenuStateOptions::kItemCount] = {
    {10, 9},   // mouse and keyboard; the control options come back here too
    {15, 12},  // graphics; and the display options
    {84, 13},  // matchmaking; and the third option tab
    {11, -1},  // controls
};

}  // namespace

int32_t UiMenuStateOptions::ItemState(int32_t item) {
  return item >= 0 && item < kItemCount ? kHubItemRoutes[item].state : -1;
}

int32_t UiMenuStateOptions::ReturnItem(int32_t from) {
  if (from < 0) return -1;  // -1 also marks a route without a second screen
  for (int32_t item = 0; item < kItemCount; ++item)
    if (kHubItemRoutes[item].state == from || kHubItemRoutes[item].otherBack == from) return item;
  return -1;
}

bool UiMenuStateOptions::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  const int32_t item = ReturnItem(from);
  if (item >= 0) {
    SetSelectedIndex(item);
    SetHighlight(item, 0);
  }
  GetUiFrontEndServices().ReleaseFrontEndCharacter();
  return true;
}

void UiMenuStateOptions::OnAccept(int32_t /*value*/) {
  PlayMenuSound(kMenuSoundSelect);
  const int32_t state = ItemState(selectedIndex);
  Log("MenuState: %s takes item %d \"%s\"", GetMenuStateEntry(Id()).name, selectedIndex, ItemLabel(selectedIndex));
  if (state >= 0 && Manager() != nullptr) Manager()->RequestState(state, true, false, 0.0f);
}

void UiMenuStateOptions::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (Manager() == nullptr) return;
  switch (code) {
    case kMenuCodeBack: Manager()->PopState(true, 0.0f); return;
    case kMenuCodeSelect: OnAccept(value); return;
    case kHubTabLeftCode:
    case kHubTabRightCode:
      Manager()->ReplaceTopState(code == kHubTabLeftCode ? kHubExtrasTab : kHubMultiplayerTab, 0.0f);
      Manager()->LockTransitionInput(kHubTabLockSeconds);
      return;
    default: return;
  }
}

bool UiMenuStateOptions::OnExit(int32_t from, int32_t to) {
  const bool left = UiMenuStateGeneric::OnExit(from, to);
  if (!IsOptionScreen(to)) GetUiGameServices().RequestProfileSave(kHubProfileSaveFlag);
  return left;
}

void UiMenuStateOptions::PlayMenuSound(int32_t kind) {
  if (kind == kMenuSoundMove) {
    PlayGlobalSound(kHubMoveWord);
    return;
  }
  UiMenuStateGeneric::PlayMenuSound(kind);
}

}  // namespace zyn
