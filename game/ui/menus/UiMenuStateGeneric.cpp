#include "game/ui/menus/UiMenuStateGeneric.h"

#include "engine/core/log/Log.h"
#include "game/ui/MenuStateStack.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateTable.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

// The auto-repeat delay after a press and the repeat rate.
constexpr float kRepeatDelaySeconds = 0.3f;
constexpr float kRepeatRateSeconds = 0.1f;

}  // namespace

bool UiMenuStateGeneric::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateBase::OnEnter(from, to)) return false;
  BroadcastMenuStateChange(MenuStateChange::kMenuStateEntered, from, to);
  return true;
}

void UiMenuStateGeneric::OnPreExit(int32_t from, int32_t to, float /*delay*/) {
  BroadcastMenuStateChange(MenuStateChange::kMenuStateLeaving, from, to);
}

bool UiMenuStateGeneric::OnExit(int32_t from, int32_t to) {
  if (!IsValidMenuStateId(from)) return false;
  // An overlay closes only back to the state it was opened over, or to none.
  const int32_t under = Manager() != nullptr ? Manager()->PreviousId() : -1;
  if (!coversScreen && to != under && to != -1) return false;
  BroadcastMenuStateChange(MenuStateChange::kMenuStateLeft, from, to);
  ReleasePanelValues();
  hasExited = true;
  return true;
}

void UiMenuStateGeneric::OnButtonDown(int32_t code, int32_t /*value*/) {
  if (Navigate(code, false)) AfterMove(kRepeatDelaySeconds);
  if (code == kMenuCodeSelect) OnSelect(selectedIndex);
}

void UiMenuStateGeneric::OnButtonRepeat(int32_t code, int32_t /*value*/) {
  if (Navigate(code, true)) AfterMove(kRepeatRateSeconds);
}

void UiMenuStateGeneric::AfterMove(float lockSeconds) {
  if (Manager() != nullptr) Manager()->LockInput(lockSeconds);
  Log("MenuState: %s highlights item %d", GetMenuStateEntry(Id()).name, selectedIndex);
}

}  // namespace zyn
