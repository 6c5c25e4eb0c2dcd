/*
 * Stateless helpers that the multiplayer screens call with themselves as the argument: pointer and
 * caption changes go out through the screen's CallPanel, and text is looked up through its
 * manager's host. The rest read the current profile, the active user or the event and notification
 * managers afresh on each call, and fall back to a plain default or do nothing when one is absent.
 */
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"

#include <cstdio>
#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/UiOnlineServices.h"

namespace zyn {
namespace {

constexpr const char* kButtonGrid = "ButtonGrid";
constexpr double kCloseButton = 0.0;
constexpr double kNoButton = -1.0;
constexpr int32_t kNoticeAnyUser = -1;
constexpr uint32_t kNoEventPayloadWord = 0;
constexpr int32_t kNoticeRefusalPriority = 1;
constexpr const char* kPageBarPrevious = "SubNavigationBarPrevious";
constexpr const char* kPageBarNext = "SubNavigationBarNext";
constexpr const char* kPageBar = "SubNavigationBar";
constexpr int32_t kPreviousPageButton = 0;
constexpr int32_t kNextPageButton = 1;
constexpr int32_t kLegendCloseEntry = 0;
constexpr int32_t kNoHighlight = -1;

// Looked up on every call and not kept, so a change of profile shows at once. Null covers both no
// profile and a profile without a loadout.
const LoadoutBlock* CurrentLoadout() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  return profile != nullptr ? profile->GetLoadoutData() : nullptr;
}

}  // namespace

void BroadcastMenuEvent(const char* event) {
  // Without an event manager the event is dropped, not queued for later.
  if (EventManager* events = GetEventManager()) events->SendWithoutPayloadByName(event, nullptr, kNoEventPayloadWord);
}

bool IsButtonGrid(const char* target) { return target != nullptr && std::strcmp(target, kButtonGrid) == 0; }

// A true result means the target was one of these and the panel has been told; on false nothing
// was sent, so the caller can go on to its own targets.
bool SendPageBarRollOver(UiMenuStateBase& screen, int32_t index, const char* target, bool on) {
  if (IsButtonGrid(target)) {
    if (on) screen.PlayMenuSound(kMenuSoundMove);
    screen.CallPanel("SetLegendSelection", {PanelNumber(on ? kLegendCloseEntry : kNoHighlight)});
  } else if (IsPanelTarget(target, kPageBarPrevious) || IsPanelTarget(target, kPageBarNext)) {
    const int32_t button = IsPanelTarget(target, kPageBarPrevious) ? kPreviousPageButton : kNextPageButton;
    screen.CallPanel("HighlightNavButton", {PanelNumber(on ? button : kNoHighlight)});
  } else if (IsPanelTarget(target, kPageBar)) {
    screen.CallPanel("SetHighlighedPage", {PanelNumber(on ? index : kNoHighlight)});
  } else {
    return false;
  }
  return true;
}

void ShowGridButtonHovered(UiMenuStateBase& screen, bool hovered) {
  if (hovered) screen.PlayMenuSound(kMenuSoundMove);
  screen.CallPanel("SetSelectedGridButton", {flashkit::Value(hovered ? kCloseButton : kNoButton)});
}

void SendCloseCaption(UiMenuStateBase& screen) {
  screen.CallPanel("SetGridButtonCaption", {flashkit::Value(LocalText(screen, "Menu_CloseLabel"))});
}

const char* LocalText(const UiMenuStateBase& screen, const char* key) {
  // Without a manager the result is the caller's own key pointer, so it lives only as long as that
  // key does.
  return screen.Manager() != nullptr ? screen.Manager()->Host().LocalizeString(key) : key;
}

void ShowAnyUserNotice(const UiMenuStateBase& screen, const char* key) {
  if (NotificationDisplayManagerBase* notices = GetNotificationDisplayManager())
    notices->AddMessage(kNoticeAnyUser, nullptr, kNoticeRefusalPriority, LocalText(screen, key));
}

// A result of 0 can also be a real team value; CurrentProfileHasLoadout tells the two cases apart.
uint32_t CurrentCharacterValue() {
  const LoadoutBlock* block = CurrentLoadout();
  return block != nullptr ? static_cast<uint32_t>(block->team) : 0;
}

bool CurrentProfileHasLoadout() { return CurrentLoadout() != nullptr; }

uint8_t ActiveLocalUser() {
  const uint8_t user = GetUiOnlineServices().ActiveUserSlot();
  // No active user and user slot 0 both come out as 0, so the result cannot be used to test
  // whether anyone is signed in.
  return user == UiOnlineServices::kNoUser ? 0 : user;
}

void FormatWithNumber(const char* text, int32_t number, char* out, uint32_t room) {
  if (room == 0) return;
  // "%d" is looked for through the whole text before "%i" is tried, and only the first marker
  // found is replaced; a second one stays in the output as written.
  const char* marker = std::strstr(text, "%d");
  if (marker == nullptr) marker = std::strstr(text, "%i");
  if (marker == nullptr) {
    std::snprintf(out, room, "%s", text);
    return;
  }
  // For "Level %d!" and 12 the marker is 6 characters in, so this writes "Level ", then 12, then
  // the "!" found two characters past the marker. The text goes in only as an argument, and a
  // result longer than the room is cut short.
  std::snprintf(out, room, "%.*s%d%s", static_cast<int>(marker - text), text, number, marker + 2);
}

}  // namespace zyn
