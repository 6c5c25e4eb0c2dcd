/*
 * These natives carry the scripts' own requests to the menu manager, the notification display and
 * the menu state manager. Each one takes its values out of the argument words, resolves object
 * words to addresses, instances or HUD record keys, and makes its request within the same call.
 * Natives with an answer write it through the result pointer, and some leave it unwritten when an
 * argument, a manager or a handle is missing. The loadout natives share the script words of one
 * menu state, which they change in place, so the last writer wins.
 */
#include "game/shell/scripts/movies/NtMenuManagerRequests.h"

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventId.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/file/LocalizedText.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/events/EventListenerValues.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "game/shell/data/GameProgressRecord.h"
#include "game/shell/scripts/movies/MapMarkerWaypoint.h"
#include "game/shell/scripts/movies/NtMenuManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/utilities/UiText.h"

namespace zyn::menu_manager_natives {

namespace {

// The progress record's two sources of native 71, and the parameters its loadout screen gets.
constexpr int32_t kFirstProgressSource = 1, kSecondProgressSource = 2;
constexpr int32_t kProgressLoadoutFirstParameter = 1, kProgressLoadoutSecondParameter = 0;

// A localized text of the scripts: its string id, or "" when the table has none.
const char* LocalizedText(int32_t stringId) {
  // The lookup can fail by its flag or by a null pointer, so both are tested. Callers get a
  // terminated string in every case and need no check of their own.
  bool found = false;
  const char* text = GetLocalizedString(stringId, &found);
  return found && text != nullptr ? text : "";
}

// The notification kinds a script may ask for; any other shows as kind 0 (no buttons).
int32_t NotificationKind(int32_t kind) {
  // The two known kinds pass through unchanged; the value comes straight from a script, so it is
  // narrowed here before it reaches the record.
  return kind == NotificationRecord::kMessage || kind == NotificationRecord::kPrompt ? kind : 0;
}

// Both notification natives end here. With no display nothing is queued and the result stays
// unwritten; otherwise the result is what AddNotification returns.
void QueueNotification(int32_t textId, int32_t kind, const int32_t (&extraTexts)[3], void* result) {
  NotificationDisplayManagerBase* display = GetNotificationDisplayManager();
  if (display == nullptr) return;
  NotificationRecord record;
  record.kind = NotificationKind(kind);
  // The main text is resolved now and copied into the record's own array, cut to fit
  // kNotificationTextSize, so the record keeps no pointer into the string table.
  CopyStringTruncated(record.text, LocalizedText(textId), kNotificationTextSize);
  // The extra texts travel as numbers, not as resolved strings, with -1 standing for a text the
  // script did not give.
  for (uint32_t i = 0; i < 3; ++i) record.words[i] = extraTexts[i];
  StoreIntResult(result, display->AddNotification(record));
}

// Null means either no state manager or no state under this id, so a caller has to test the
// pointer before writing to it.
UiMenuStateBase* MenuState(int32_t id) {
  UiMenuStateManagerImpl* states = UiMenuStateManagerImpl::Instance();
  return states != nullptr ? states->GetState(id) : nullptr;
}

// `which` indexes scriptParameters without a range check; the callers pass 0 or 1. Without the
// state the value is dropped.
void SetLoadoutParameter(uint32_t which, int32_t value) {
  if (UiMenuStateBase* state = MenuState(kLoadoutEditMenuState)) state->scriptParameters[which] = value;
}

}  // namespace

void ReleaseMovieObject(void*, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* object = ScriptAddress(WordArgument(n, a, 0));
  // The argument is the address of a script value whose first word names the object, so the null
  // test must come before LoadWord.
  if (object != nullptr) GetMenuManagerImpl().ReleaseMenuObject(LoadWord(object));
}

void SetPendingName(void*, uint32_t n, const uint32_t* a, void*) {
  const char* name = TextArgument(n, a, 0);
  // An empty name is ignored, so a script cannot clear a pending name through this native.
  if (*name != '\0') GetMenuManagerImpl().SetPendingName(name);
}

void SoundComplete(void*, uint32_t, const uint32_t*, void*) { GetMenuManagerImpl().NotifyMenuSoundComplete(); }

// The listener's event names the prompt movie's definition; the prompt carries the priority,
// the blink and the localized label the script gives. No prompt movie for it: no handle.
void AddPrompt(void*, uint32_t n, const uint32_t* a, void* result) {
  // The player is argument 0 and the listener argument 1. The listener's event name is itself a
  // script address, so it needs a second resolve before it can be hashed or looked up as an event
  // id.
  const auto* listener = reinterpret_cast<const EventListenerValue*>(ScriptAddress(WordArgument(n, a, 1)));
  if (listener == nullptr) return;
  const char* event = reinterpret_cast<const char*>(ScriptAddress(listener->eventName));
  const int32_t handle =
      GetMenuManagerImpl().QueueActionPrompt(PlayerKey(n, a, 0), MakeEventId(event), LocalizedText(IntArgument(n, a, 2)),
                                             BoolArgument(n, a, 3), IntArgument(n, a, 4));
  // With no prompt the result is left as it was, so the number of kNoPrompt never reaches the
  // script.
  if (handle != MenuManagerImpl::kNoPrompt) StoreIntResult(result, handle);
}

void StatusShutdownRequested(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreBoolResult(result, GetMenuManagerImpl().GetPlayerHud(PlayerKey(n, a, 0)).shutdownRequested);
}

void RewardItem(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreIntResult(result, GetMenuManagerImpl().GetRewardItem(PlayerKey(n, a, 0)));
}

void InteractionTarget(void*, uint32_t n, const uint32_t* a, void* result) {
  if (result == nullptr) return;
  // The manager keeps the target as an intro id, so it is resolved to an instance and then to its
  // script object. If either step finds nothing, a null object word is stored, which still
  // overwrites the result.
  const Instance* target = FindInstanceByIntroID(GetMenuManagerImpl().GetInteractionTarget(PlayerKey(n, a, 0)));
  const ScriptObject* object = target != nullptr ? ScriptObjectOfInstance(target) : nullptr;
  StoreWord(static_cast<uint8_t*>(result), Ptr32<const ScriptObject>(object).Word());
}

// The object-list entry names the UI object whose movie opens as the interaction ends.
void LeaveInteraction(void*, uint32_t n, const uint32_t* a, void*) {
  const int32_t index = IntArgument(n, a, 1);
  // The sign test comes before the cast, since -1 would turn into index 4294967295. A negative or
  // unknown index gives object id 0, and the interaction is still left.
  const char* name = index >= 0 ? GetObjectListName(static_cast<uint32_t>(index)) : nullptr;
  const uint32_t objectId = name != nullptr ? FindObjectIDByName(name) : 0;
  GetMenuManagerImpl().LeaveInteraction(PlayerKey(n, a, 0), objectId, IntArgument(n, a, 2));
}

void HudHiddenByCall(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreBoolResult(result, GetMenuManagerImpl().GetPlayerHud(PlayerKey(n, a, 0)).hiddenByCall);
}

// The slot value's first byte is its slot number. The wheel shows as the choice does, so the
// script's show flag has nothing more to ask.
void SelectWeaponSlot(void*, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* slot = ScriptAddress(WordArgument(n, a, 1));
  if (slot != nullptr) GetMenuManagerImpl().OnWeaponSlotSelected(PlayerKey(n, a, 0), *slot);
}

void SetWeaponModelParts(void*, uint32_t n, const uint32_t* a, void*) {
  // The player is argument 1 here, not argument 0 as in the neighbouring natives.
  GetMenuManagerImpl().SetWeaponModelParts(WordArgument(n, a, 0), PlayerKey(n, a, 1), IntArgument(n, a, 2));
}

void RequestStatusMenu(void*, uint32_t n, const uint32_t* a, void*) {
  // Both arguments must be present, though the second is only tested and never read. A player word
  // that is not 0 but finds no instance passes this test and gives key 0, so the request goes to
  // the first record.
  if (WordArgument(n, a, 0) == 0 || ScriptAddress(WordArgument(n, a, 1)) == nullptr) return;
  GetMenuManagerImpl().RequestStatusMenu(PlayerKey(n, a, 0), MenuManagerImpl::kStatusRequestScript);
}

void ShowNotification(void*, uint32_t n, const uint32_t* a, void* result) {
  constexpr int32_t kNoTexts[3] = {-1, -1, -1};
  QueueNotification(IntArgument(n, a, 0), IntArgument(n, a, 1), kNoTexts, result);
}

void ShowNotificationWithTexts(void*, uint32_t n, const uint32_t* a, void* result) {
  // The argument order differs from the short form: main text, three extra texts, then the kind at
  // 4 instead of 1.
  const int32_t texts[3] = {IntArgument(n, a, 1), IntArgument(n, a, 2), IntArgument(n, a, 3)};
  QueueNotification(IntArgument(n, a, 0), IntArgument(n, a, 4), texts, result);
}

void StateResult(void*, uint32_t, const uint32_t*, void* result) {
  const UiMenuStateManagerImpl* states = UiMenuStateManagerImpl::Instance();
  const UiMenuStateBase* state = states != nullptr ? states->GetState(states->CurrentId()) : nullptr;
  // A script gets 0 both for a result of 0 and for no current state, and cannot tell the two
  // apart.
  StoreIntResult(result, state != nullptr ? state->resultValue : 0);
}

// The parameters are written into the state object itself, whether or not it is on display.
// OpenProgressLoadout overwrites both, so values set before that call are lost.
void SetLoadoutFirstParameter(void*, uint32_t n, const uint32_t* a, void*) { SetLoadoutParameter(0, IntArgument(n, a, 0)); }
void SetLoadoutSecondParameter(void*, uint32_t n, const uint32_t* a, void*) { SetLoadoutParameter(1, IntArgument(n, a, 0)); }

void OpenProgressLoadout(void*, uint32_t n, const uint32_t* a, void*) {
  if (ScriptAddress(WordArgument(n, a, 0)) == nullptr) return;
  const int32_t source = IntArgument(n, a, 1);
  // An unknown source ends the call before the push, so no screen opens for it.
  if (source != kFirstProgressSource && source != kSecondProgressSource) return;
  const GameProgressRecord* progress = GetGameProgressRecord();
  // Source 1 takes firstId and source 2 takes secondId. Without a record the id is 0 and the
  // screen still opens.
  const uint16_t id = progress == nullptr ? 0 : source == kFirstProgressSource ? progress->firstId : progress->secondId;
  // The id and parameters are set before the push, so they are in place by the time the state is
  // entered.
  if (UiMenuStateBase* state = MenuState(kLoadoutEditMenuState)) {
    state->gameFlowId = id;
    state->scriptParameters[0] = kProgressLoadoutFirstParameter;
    state->scriptParameters[1] = kProgressLoadoutSecondParameter;
  }
  GetUiMenuStateManager().PushState(kLoadoutEditMenuState, 0.0f);
}

void SetMarkerWaypoint(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreBoolResult(result, ToggleMapMarkerWaypoint(InstanceOfObjectWord(WordArgument(n, a, 0)), TextArgument(n, a, 1),
                                                  IntArgument(n, a, 2)));
}

void QuitConfirmationOpen(void*, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, GetMenuManagerImpl().IsQuitConfirmationOpen());
}

void RequestPopupClose(void*, uint32_t, const uint32_t*, void*) { GetMenuManagerImpl().RequestCampsitePopupClose(); }

}  // namespace zyn::menu_manager_natives
