/*
 * Small extras screens built on the generic panel state, each adding a little to what the generic
 * handlers do. The screens with an OnEnter let the generic one run first and do nothing more when
 * it fails. Screens with a timer set it in OnEnter and count it down in Update through CountDown.
 * The extras credits page leads to the credits roll in two ways: its timer replaces the page with
 * the roll, while Accept stops the timer and pushes the roll on top, so that closing the roll
 * comes back to the page.
 */
#include "game/ui/menus/extras/UiMenuStateExtrasScreens.h"

#include <algorithm>
#include <string>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiExtrasServices.h"

namespace zyn {
namespace {

constexpr bool kStoreSaveProfileNow = true;
constexpr uint32_t kNoEventWord = 0;
constexpr const char* kStreamLayerDemoEvent = "uiplus_streamlayerdemo";

Player* ExtrasLocalPlayer() { return GetPlayerList().GetLocalPlayer(0); }

// Counts a timer down by the step; true in the step it reaches 0.
bool CountDown(float& timer, float seconds) {
  // A timer at 0 counts as stopped, so the end is reported once. With 1.0 left and steps of 0.6,
  // the first call leaves 0.4 and returns false, the second clamps to 0 and returns true, and
  // later calls return false until the timer is set again.
  if (timer <= 0.0f) return false;
  timer = std::max(0.0f, timer - seconds);
  return timer <= 0.0f;
}

void PopWithBackSound(UiMenuStateManagerImpl* states) {
  if (states != nullptr) states->PopState(true, 0.0f);
}

}  // namespace

bool UiMenuStateExtrasCinematics::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  if (Manager() != nullptr) Manager()->LockTransitionInput(kExtrasTransitionLockSeconds);
  return true;
}

void UiMenuStateExtrasCinematics::OnButtonDown(int32_t code, int32_t value) {
  // The generic handler sees the code before the manager test, so panel handling still happens
  // when there is no manager to change states.
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (Manager() == nullptr) return;
  switch (code) {
    case kMenuCodeBack:
      Manager()->PopState(true, 0.0f);
      Manager()->LockTransitionInput(kExtrasTransitionLockSeconds);
      return;
    case kMenuCodePreviousPage: Manager()->ReplaceTopState(kMenuStateExtrasCharacterGallery, 0.0f); return;
    case kMenuCodeNextPage: Manager()->ReplaceTopState(kMenuStateExtrasCredits, 0.0f); return;
    default: return;
  }
}

bool UiMenuStateExtrasCredits::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  timer = kRollDelaySeconds;
  // Coming back from the pushed roll is not a new visit: the view is not counted again and input
  // is not locked. The timer above is set in both cases, so the page again waits one second before
  // the roll.
  if (from == kMenuStateCredits) {
    SetHighlight(selectedIndex, 0);
  } else {
    GetUiExtrasServices().CountExtrasView(ExtrasView::kExtrasCredits);
    // The call goes to the clip itself, not through "_root".
    if (IScaleformMovieInstance* target = ActiveMovie(); target != nullptr && panelClip != nullptr) {
      const flashkit::Value hide(true);
      // The temporary string lives until the whole call ends, so its c_str() stays valid for
      // Invoke. The null test on panelClip above must stay, because a std::string cannot be built
      // from a null pointer.
      target->Invoke((std::string(panelClip) + ".OnHideNavItems").c_str(), nullptr, &hide, 1, "");
    }
    if (Manager() != nullptr) Manager()->LockTransitionInput(kExtrasTransitionLockSeconds);
  }
  // Reached only after the generic entry succeeded; OnExit undoes it. Any new early return placed
  // after this line must show the HUD again.
  SetPlayerHudHidden(ExtrasLocalPlayer(), true);
  return true;
}

bool UiMenuStateExtrasCredits::OnExit(int32_t from, int32_t to) {
  // The HUD comes back before the generic exit runs, so it is restored whatever that exit returns.
  SetPlayerHudHidden(ExtrasLocalPlayer(), false);
  return UiMenuStateGeneric::OnExit(from, to);
}

void UiMenuStateExtrasCredits::Update(float seconds) {
  // CountDown stands first so that time passes even without a manager. The order matters: swapping
  // the two tests would freeze the timer while Manager() is null.
  if (CountDown(timer, seconds) && Manager() != nullptr) Manager()->ReplaceTopState(kMenuStateCredits, 0.0f);
}

void UiMenuStateExtrasCredits::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (Manager() == nullptr) return;
  if (code == kMenuCodeSelect) {
    timer = 0.0f;  // the roll is pushed instead: the timer must not replace it as well
    Manager()->PushState(kMenuStateCredits, 0.0f);
  } else if (code == kMenuCodeBack) {
    Manager()->PopState(true, 0.0f);
    Manager()->LockTransitionInput(kExtrasTransitionLockSeconds);
  }
}

bool UiMenuStateCredits::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  // A fresh entry restarts the full length, so a roll that was left early does not resume with the
  // time it had left.
  timer = kRollSeconds;
  GetUiExtrasServices().CountExtrasView(ExtrasView::kCredits);
  CallPanelByPath("PlayPS3");
  return true;
}

void UiMenuStateCredits::Update(float seconds) {
  if (CountDown(timer, seconds)) PopWithBackSound(Manager());
}

void UiMenuStateCredits::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeBack) PopWithBackSound(Manager());
}

bool UiMenuStateStreamLayerDemo::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  if (EventManager* events = GetEventManager()) events->SendWithoutPayloadByName(kStreamLayerDemoEvent, nullptr, kNoEventWord);
  return true;
}

void UiMenuStateStreamLayerDemo::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeBack) PopWithBackSound(Manager());
}

bool UiMenuStateDLCStore::OnExit(int32_t from, int32_t to) {
  // The save is requested ahead of the generic exit and does not depend on its result, so Back and
  // any other way out of the store both lead to it.
  GetUiGameServices().RequestProfileSave(kStoreSaveProfileNow);
  return UiMenuStateGeneric::OnExit(from, to);
}

void UiMenuStateDLCStore::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeBack) PopWithBackSound(Manager());
}

bool UiMenuStateDLCEnumerateOffers::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  timer = kEnumerateSeconds;
  return true;
}

void UiMenuStateDLCEnumerateOffers::Update(float seconds) { CountDown(timer, seconds); }

}  // namespace zyn
