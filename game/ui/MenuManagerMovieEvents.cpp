// The menu manager's side of the calls its movies make: mouse events routed to the menu
// screens, the movies' script listeners and the campsite screen, and a close request no
// screen takes popping the menu-state stack.
#include <cstring>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MenuScreenOperations.h"
#include "game/ui/chat/TextChatDisplayManagerImpl.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/ScaleformMovieInstance.h"

namespace zyn {
namespace {

// Turns the calls movies make into actions on the menu screens, script listeners and campsite
// movies. A call's name is first mapped to an event kind; unknown names go to the current screen
// as panel calls, mouse events go through the routing, and a close request pops the menu state.
// The routing has a separate path for a few pointer-driven menu states and otherwise filters by
// input device, focus button and chat before anything is told. The order of these names must match
// the kMovieEvent constants, because the kind is used as an index in both directions.
constexpr const char* kMovieEventNames[] = {"requestclose", "onmousepress", "onmouserollover", "onmouserollout",
                                            "onmousereleased"};
constexpr char kNoLabel[] = "NONE";
/// Menu states on which the press of any item is the screen's accept (5 the main menu).
constexpr int32_t kPointerStatesFirst = 5, kPointerStatesLast = 7;
constexpr int32_t kInputAccept = 289;
constexpr int32_t kInputLastItem = 83;
constexpr int32_t kSelectSound = 0;
/// The movies whose close request leaves an answer in their user data.
constexpr int32_t kConfirmationMovie = 9, kConfirmationMovieAlternate = 10;
/// The campsite tabs' buttons that pick a panel, and the pop-up's own button.
constexpr int32_t kCampsiteSkillsButton = 1000, kCampsiteSalvageButton = 2000, kCampsiteTravelButton = 3000;
constexpr int32_t kCampsitePopupButton = 7774;

// A missing argument or one that is not a number reads as 0, so callers can't tell it from a real
// 0. Fractions are cut off.
int32_t NumberArg(const flashkit::Value* args, uint32_t count, uint32_t index) {
  return index < count && args[index].IsNumber() ? static_cast<int32_t>(args[index].GetNumber()) : 0;
}

// A screen acts only while its id equals the current menu state's index; a null screen never does,
// which lets the callers pass one on unchecked.
bool IsCurrent(const MenuScreenOperations* screen) {
  return screen != nullptr && screen->Id() == static_cast<int32_t>(GetUiMenuStateManager().CurrentIndex());
}

}  // namespace

// The comparison is exact and case-sensitive; a null name or one not in the table is
// kMovieEventOther.
uint32_t MenuManagerImpl::GetMovieEventKind(const char* name) {
  for (uint32_t kind = 0; kind < sizeof(kMovieEventNames) / sizeof(kMovieEventNames[0]); ++kind)
    if (name != nullptr && std::strcmp(name, kMovieEventNames[kind]) == 0) return kind;
  return kMovieEventOther;
}

int32_t MenuManagerImpl::OnMovieEvent(IScaleformMovieInstance* movie, const char* name, const flashkit::Value* args,
                                      uint32_t count, MenuScreenOperations* screen) {
  const uint32_t kind = GetMovieEventKind(name);
  if (kind == kMovieEventOther) {
    // The movie's external interface answers the call itself once the handler leaves it.
    if (IsCurrent(screen)) screen->OnPanelCall(name, args, count);
    return kMovieEventNotTaken;
  }
  // These two branches only note the event or pass it on; routing below still takes place for the
  // same call.
  if (ScaleformUserData* data = UserDataOf(movie);
      data != nullptr && kind == kMovieEventRequestClose && count > 0 &&
      (data->movieId == kConfirmationMovie || data->movieId == kConfirmationMovieAlternate))
    data->value = args[0];  // the answer the closing movie leaves behind
  else if (data != nullptr && data->movieId == kTextChatMovie)
    GetTextChatDisplayManager().OnMouseEvent(name, args, count);
  // Routing declines a close request at once, so it falls through to the pop. A mouse event it
  // declines is reported as not taken.
  if (RouteMouseEvent(kind, movie, args, count, screen)) return kMovieEventTaken;
  if (kind != kMovieEventRequestClose) return kMovieEventNotTaken;
  GetUiMenuStateManager().PopState();
  return kMovieEventTaken;
}

bool MenuManagerImpl::RouteMouseEvent(uint32_t kind, IScaleformMovieInstance* movie, const flashkit::Value* args,
                                      uint32_t count, MenuScreenOperations* screen) {
  // Rests on the press, roll and release kinds being consecutive, with the close request outside
  // their range.
  if (kind < kMovieEventPress || kind > kMovieEventRelease) return false;
  FlashUiHooks& hooks = GetFlashUiHooks();
  const int32_t current = static_cast<int16_t>(GetUiMenuStateManager().CurrentIndex());
  // In states 5 to 7, with no notification up, the cursor's own position decides whether a roll
  // event is real. A press ends here and never reaches the listeners or the campsite.
  if (current >= kPointerStatesFirst && current <= kPointerStatesLast && !IsNotificationShowing()) {
    float u = 0.0f, v = 0.0f;
    hooks.CursorPosition(&u, &v);
    const bool still = u == lastMouse_[0] && v == lastMouse_[1];
    if (still && (kind == kMovieEventRollOver || kind == kMovieEventRollOut)) return true;  // no movement: swallowed
    if (kind == kMovieEventPress) {
      if (IsCurrent(screen)) {
        // The last item sends its own input except in state 5, where it is an ordinary accept. In
        // state 6 with 4 items, selection 3 sends 83 and selection 2 sends 289.
        const bool lastItem = current != kPointerStatesFirst && screen->SelectionIndex() == screen->ItemCount() - 1;
        screen->OnButtonDown(lastItem ? kInputLastItem : kInputAccept, 0);
      }
      return true;
    }
    // Updated by roll and release events that get this far, not by presses, which have returned
    // already.
    lastMouse_[0] = u;
    lastMouse_[1] = v;
  }
  // While mouse and keyboard are not the active input, the event is swallowed: true reports it as
  // taken although nothing was done.
  if (!hooks.MouseKeyboardActive()) return true;
  const int32_t button = NumberArg(args, count, 0);
  const int32_t item = NumberArg(args, count, 1);
  const char* label = count > 2 && args[2].IsString() ? args[2].GetString() : kNoLabel;
  // Without a focus button the open chat pop-up takes the mouse; with one only its events pass.
  if (focusButton_ == kNoFocusButton ? GetTextChatDisplayManager().IsTakingTypedText() : button != focusButton_)
    return true;
  // Listeners hear presses and rolls before the screen does, even for an item that turns out to be
  // disabled; releases are not forwarded.
  if (kind != kMovieEventRelease) TellScriptListeners(movie, kMovieEventNames[kind], button, item);
  const bool onScreen = IsCurrent(screen);
  // The selection moves before the enabled test below, so a disabled item can become selected but
  // gets no press or highlight.
  if (onScreen && kind != kMovieEventRelease && item != screen->SelectionIndex()) screen->UpdateSelectionForItem(item);
  switch (kind) {
    case kMovieEventPress:
      if (onScreen) {
        // A disabled item declines the press, which also keeps it from the campsite routing.
        if (!screen->IsItemEnabled(item)) return false;
        screen->OnMouseEvent(button, item, label);
      }
      RouteCampsitePress(movie, button, item);
      return true;
    case kMovieEventRollOver:
    case kMovieEventRollOut:
      if (!onScreen) return true;
      if (!screen->IsItemEnabled(item)) return false;
      if (kind == kMovieEventRollOver) {
        screen->OnListboxHighlight(button, item, label);
        screen->PlayMenuSound(kSelectSound);
      } else {
        screen->OnMouseRollOut(button, item, label);
      }
      return true;
    default:
      if (onScreen) screen->OnMouseReleased(button, item, label);
      // A release is always left untaken, even after the screen has been told.
      return false;
  }
}

void MenuManagerImpl::TellScriptListeners(IScaleformMovieInstance* movie, const char* event, int32_t button,
                                          int32_t item) {
  if (movie == nullptr) return;
  const flashkit::Value args[] = {flashkit::Value(static_cast<double>(button)), flashkit::Value(static_cast<double>(item))};
  // The cast is unchecked, so a movie passed in must really be a ScaleformMovieInstance. Null is
  // turned away above, which lets callers hand over a lookup result directly.
  static_cast<ScaleformMovieInstance*>(movie)->ForwardCallToScripts(event, args, 2);
}

void MenuManagerImpl::RouteCampsitePress(IScaleformMovieInstance* movie, int32_t button, int32_t item) {
  const ScaleformUserData* data = UserDataOf(movie);
  // The movie's user object is read as the Player who owns it; without an owner that has an
  // instance there is no id to find the other movies by.
  const auto* owner = movie != nullptr ? static_cast<const Player*>(static_cast<ScaleformMovieInstance*>(movie)->UserObject())
                                       : nullptr;
  if (data == nullptr || owner == nullptr || owner->instance == nullptr) return;
  const uint32_t playerId = owner->instance->uniqueId;
  HudPlayerRecord& record = GetPlayerHud(playerId);
  const char* press = kMovieEventNames[kMovieEventPress];
  switch (data->movieId) {
    case kHudMovieCampsiteSkillsTab:
    case kHudMovieCampsiteTravelTab:
    case kHudMovieCampsiteSalvageTab: {
      const int32_t panel = button == kCampsiteSkillsButton   ? kHudMovieSkillsPanel
                            : button == kCampsiteSalvageButton ? kHudMovieSalvagePanel
                            : button == kCampsiteTravelButton  ? kHudMovieTravelPanel
                                                               : 0;
      // A tab's button goes to its panel first and then, by the fallthrough, to the main campsite
      // movie. Button 2000 is told to the salvage panel and then to the main one; a button that
      // picks no panel goes to the main one alone.
      if (panel != 0) TellScriptListeners(GetHudMovie(playerId, panel), press, button, item);
      [[fallthrough]];
    }
    case kHudMovieCampsiteExtra:
    case kHudMovieSkillsPanel:
    case kHudMovieTravelPanel:
    case kHudMovieSalvagePanel:
      // An open pop-up lets only its own button through to the campsite screen.
      if (!record.campsitePopup || button == kCampsitePopupButton)
        TellScriptListeners(GetHudMovie(playerId, kHudMovieCampsiteMain), press, button, item);
      return;
    default:
      return;
  }
}

int32_t MenuManagerImpl::OnMovieCall(IScaleformMovieInstance* movie, const char* method, const flashkit::Value* args,
                                     uint32_t count, uint32_t) {
  // Calls arriving this way carry no screen, so no screen method runs: presses can still reach
  // listeners and the campsite, and a close request still pops the state.
  return GetMenuManagerImpl().OnMovieEvent(movie, method, args, count, nullptr);
}

}  // namespace zyn
