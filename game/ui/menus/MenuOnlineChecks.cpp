/*
 * Puts the menus' messages and prompts on the notification display, and guards online actions with
 * checks that can tell the player why they fail. The checks report through ShowMenuMessage, which
 * localises a key and passes the text to QueueMenuMessage. Without a display manager, messages are
 * dropped and prompts give kNoMenuPrompt, while the checks still return their answer.
 */
#include <cstring>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

// The notification style of the menus' messages.
constexpr int32_t kMenuMessageStyle = 2;
constexpr int32_t kAnyUser = -1;
// Prompts go to the first user in the prompt style.
constexpr int32_t kPromptUser = 0;
constexpr int32_t kPromptStyle = 1;

}  // namespace

void QueueMenuMessage(const char* text, CallbackBase2P<void, int, int>* closed) {
  NotificationDisplayManagerBase* notices = GetNotificationDisplayManager();
  if (notices == nullptr) return;
  const uint8_t slot = GetUiOnlineServices().ActiveUserSlot();
  notices->AddMessage(slot == UiOnlineServices::kNoUser ? kAnyUser : slot, closed, kMenuMessageStyle, text);
}

void ShowMenuMessage(UiMenuStateBase& screen, const char* key) {
  // A screen without a manager has no host to localise with, so the key itself is shown.
  QueueMenuMessage(screen.Manager() != nullptr ? screen.Manager()->Host().LocalizeString(key) : key, nullptr);
}

int32_t AddMenuPrompt(const char* text, CallbackBase2P<void, int, int>& answer) {
  NotificationDisplayManagerBase* notices = GetNotificationDisplayManager();
  if (notices == nullptr) return kNoMenuPrompt;
  return notices->AddPrompt(kPromptUser, &answer, kPromptStyle, text, 0);
}

bool ShowMenuPrompt(const char* text, CallbackBase2P<void, int, int>& answer) {
  // The id is dropped here; a caller that may need to withdraw the prompt uses AddMenuPrompt and
  // keeps it.
  return AddMenuPrompt(text, answer) != kNoMenuPrompt;
}

void RemoveMenuPrompt(int32_t id) {
  NotificationDisplayManagerBase* notices = GetNotificationDisplayManager();
  // An id from a failed AddMenuPrompt can be passed in without a test; it does nothing.
  if (notices != nullptr && id != kNoMenuPrompt) notices->Remove(id, kAnyUser);
}

bool RequireSignedIn(UiMenuStateBase& screen, bool report) {
  UiOnlineServices& online = GetUiOnlineServices();
  // Without an online layer there is no sign-in to ask for, so the check passes.
  if (!online.IsOnlineLayerPresent() || online.ActiveUserSigninState() == UiOnlineServices::kSignedInOnline)
    return true;
  if (report) ShowMenuMessage(screen, "Error_not_signed_in");
  return false;
}

bool RequireOnlineService(UiMenuStateBase& screen) {
  UiOnlineServices& online = GetUiOnlineServices();
  if (online.IsServiceAvailable()) return true;
  // The probe does not change this call's answer, which is false either way; a later call asks for
  // the availability again.
  online.ProbeService();
  ShowMenuMessage(screen, "KVR_ErrorServer");
  return false;
}

bool RequireNetworkSession(UiMenuStateBase& screen, bool report) {
  UiOnlineServices& online = GetUiOnlineServices();
  // Both answers are kept because the report below needs them to choose its messages.
  const bool sessionUsable = online.IsNetworkSessionUsable();
  const bool loggedOn = online.IsStoreLoggedOn();
  if (sessionUsable && loggedOn && online.IsOnlineConnected()) return true;
  if (report) {
    ShowMenuMessage(screen, "KVR_NotConnected");
    // Only the online connection missing is no cable fault.
    if (!(sessionUsable && loggedOn)) ShowMenuMessage(screen, "Error_cable_disconnected");
  }
  return false;
}

void JoinInfocastEntries(const char* const* entries, uint32_t count, const char* separator, char* out, size_t room) {
  // With no room, not even the terminator can be written, so the buffer is left untouched.
  if (room == 0) return;
  out[0] = '\0';
  size_t length = 0;
  const size_t separatorLength = std::strlen(separator);
  for (uint32_t i = 0; i < count; ++i) {
    const char* entry = entries[i] != nullptr ? entries[i] : "";
    // The separator goes before every entry but the first. A null entry counts as empty text and
    // still gets its separator.
    const size_t gap = i == 0 ? 0 : separatorLength;
    const size_t entryLength = std::strlen(entry);
    // Using >= keeps a byte for the terminator. With room 8 and separator ", ", "abc" and "de"
    // fill 7 characters; "f" would need 10, so joining stops there. Entries are never cut, and
    // later shorter ones are not tried.
    if (length + gap + entryLength >= room) break;
    std::memcpy(out + length, separator, gap);
    std::memcpy(out + length + gap, entry, entryLength);
    length += gap + entryLength;
    out[length] = '\0';
  }
}

}  // namespace zyn
