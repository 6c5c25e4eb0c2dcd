/*
 * Tracks the store's logged-on state and the multiplayer connection check, and reacts when either
 * is lost. Store events and finished tasks just set flags. The next Update acts on a pending
 * notice: it resets the menus or returns to the main menu, then queues a warning, or does nothing
 * if no online activity is affected. HandleSessionLoss acts at once and queues no warning.
 */
#include "online/UserManagerPC.h"

#include <algorithm>
#include <iterator>

#include "engine/cinematic/MoviePlayer.h"
#include "engine/core/notify/ErrorManager.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/ui/MenuLayer.h"
#include "online/OLAPI.h"
#include "online/OnlineShellHooks.h"
#include "platform/store/StoreClient.h"
#include "platform/store/StoreFriends.h"

namespace zyn {
namespace {

constexpr int8_t kNoticePriority = 1;
constexpr int32_t kShowAgainState = 2;
constexpr int32_t kShowAgainValue = 2;
constexpr uint32_t kPresentUserWord = 9;

template <size_t N>
bool Contains(const int32_t (&states)[N], int32_t state) {
  return std::find(std::begin(states), std::end(states), state) != std::end(states);
}

bool IsInSession() {
  return IsNetSessionActive();
}

bool AtMainTrackerMenu() { return GetOnlineShellHooks().MainTrackerState() == OnlineShellHooks::kMenuState; }

}  // namespace

void UserManager::SetActiveUser(uint8_t index) {
  activeUser_ = index;
  GetOLAPI().SetActiveUser(index);
}

void UserManager::SetUserValue(uint8_t index, uint8_t value) {
  (void)index;  // one user record on this platform
  userRecord_.value = value;
}

UserManagerPC::UserManagerPC() { platform::StoreClient::AddEventListener(&UserManagerPC::OnStoreEvent, this); }

// Removes the same function and pointer pair the constructor added, so no event reaches a
// destroyed manager.
UserManagerPC::~UserManagerPC() { platform::StoreClient::RemoveEventListener(&UserManagerPC::OnStoreEvent, this); }

UserManager& UserManagerPC::GetInstance() { return UserManagerSlot().Get(); }

void UserManagerPC::OnStoreEvent(int32_t event, void* user) {
  auto* manager = static_cast<UserManagerPC*>(user);
  if (event == platform::StoreClient::kServersConnected) manager->OnServersConnected();
  if (event == platform::StoreClient::kServersDisconnected) manager->OnServersDisconnected();
}

bool UserManagerPC::SetUserPresent(uint8_t flag) {
  userRecord_.present = 0;
  userRecord_.words[1] = kPresentUserWord;
  userFlag_ = flag;
  userCount_ = 1;
  return false;
}

bool UserManagerPC::IsStoreLoggedOn() const {
  if (!loggedOnKnown_) {
    loggedOn_ = platform::StoreFriends::IsLoggedOn();
    loggedOnKnown_ = true;
  }
  return loggedOn_;
}

bool UserManagerPC::IsServiceAvailable() const { return GetOLAPI().GetWebServiceClient().IsServiceAvailable(); }

// Away from the main tracker's menu an active user is enough. At the menu the current state must
// also be unlisted: 5 may act, 58 may not.
bool UserManagerPC::CanActOnInvite() const {
  if (activeUser_ == kNoActiveUser) return false;
  if (!AtMainTrackerMenu()) return true;
  return !Contains(kNoInviteMenuStates, GetUiMenuStateManager().CurrentIndex());
}

void UserManagerPC::OnServersConnected() {
  // Before the first query there is no cached answer to correct; IsStoreLoggedOn will ask the
  // store itself.
  if (loggedOnKnown_) loggedOn_ = true;
}

void UserManagerPC::OnServersDisconnected() {
  // Only a known change from logged on to logged off raises the notice, so a repeated disconnect
  // is ignored.
  if (!loggedOnKnown_ || !loggedOn_) return;
  loggedOn_ = false;
  noticePending_ = true;
}

// A notice needs a success directly followed by a failure. lastTaskSucceeded_ starts true, so a
// failing first task is held back by taskEverSucceeded_, still false when copied. Results 1, 0, 0
// raise it at the second task only; 0, 1, 0 at the third.
void UserManagerPC::OnConnectionTaskDone(int32_t result) {
  const bool succeeded = result == 1;
  const bool previousSucceeded = lastTaskSucceeded_;
  const bool firstTask = !taskSeen_;
  const bool succeededBefore = taskEverSucceeded_;
  lastTaskSucceeded_ = succeeded;
  if (firstTask || succeeded) taskEverSucceeded_ = succeeded;
  taskSeen_ = true;
  if (previousSucceeded && !succeeded && succeededBefore) noticePending_ = true;
}

void UserManagerPC::Update() {
  // Called for its side effect: the first call caches the logged-on answer, without which server
  // events are ignored.
  IsStoreLoggedOn();
  if (!noticePending_) return;
  HandleSigninChange();
  noticePending_ = false;
}

// Empties the menu states before pushing the new ones. With firstState 58 and thenMainMenu, 5 is
// pushed after 58 and the menus update again; a session loss pushes just 5.
void UserManagerPC::ResetMenus(int32_t firstState, bool thenMainMenu) {
  if (IsInSession()) GetOnlineShellHooks().ClearNetworkFlags();
  UiMenuStateManager& menus = GetUiMenuStateManager();
  menus.RequestExitAll();
  menus.ExitAllStates();
  menus.Update();
  menus.PushState(firstState, 0.0f);
  if (thenMainMenu) {
    menus.PushState(kMainMenuState, 0.0f);
    menus.Update();
  }
}

void UserManagerPC::HandleSigninChange() {
  const bool inSession = IsInSession();
  if (AtMainTrackerMenu()) {
    // With no session and no online menu open, nothing is reset and no warning is queued: state 5
    // is left alone, 16 is reset.
    if (!inSession && !Contains(kOnlineMenuStates, GetUiMenuStateManager().CurrentIndex())) return;
    ResetMenus(kSigninResetMenuState, true);
    GetOnlineShellHooks().ResetEffectSlots();
  } else {
    if (!inSession) return;
    RequestMovieStop();
    GetOnlineShellHooks().ReturnToMainMenu(kSigninChangeReturnReason, kReturnSecondArgument);
  }
  QueueNotice();
}

void UserManagerPC::QueueNotice() {
  ErrorManager* errors = GetErrorManager();
  if (errors == nullptr) return;
  // Still logged on: the connection check failed; otherwise the store itself went away.
  const bool connectionLost = loggedOn_;
  // Bound by reference so the id from AddError is stored in the member; while it is negative, the
  // error is added rather than shown again.
  int32_t& id = connectionLost ? connectionLostNotice_ : signinChangedNotice_;
  if (id >= 0) {
    errors->SetErrorState(id, kShowAgainState, kShowAgainValue);
    return;
  }
  const char* key = connectionLost ? kConnectionLostKey : kSigninChangedKey;
  id = errors->AddError(kNoticePriority, nullptr, nullptr, GetMenuManager().LocalizeString(key));
}

void UserManagerPC::HandleSessionLoss(int32_t) {
  if (!AtMainTrackerMenu()) {
    GetOnlineShellHooks().ReturnToMainMenu(kSessionLossReturnReason, kReturnSecondArgument);
    return;
  }
  ResetMenus(kMainMenuState, false);
}

ServiceSlot<UserManager>& UserManagerSlot() {
  // Built on the first call, which is when its constructor starts listening to the store.
  static UserManagerPC store;
  static ServiceSlot<UserManager> slot(store, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
