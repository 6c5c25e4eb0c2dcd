// The menu manager's side of the calls its movies make: mouse events routed to the menu
// screens, and a close request no screen takes popping the menu-state stack.
#include <cstring>

#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MenuScreenOperations.h"
#include "game/ui/flash/FlashUiHooks.h"

namespace zyn {
namespace {

constexpr const char* kMovieEventNames[] = {"requestclose", "onmousepress", "onmouserollover", "onmouserollout",
                                            "onmousereleased"};
constexpr char kNoLabel[] = "NONE";
/// Menu states on which the press of any item is the screen's accept (5 the main menu).
constexpr int32_t kPointerStatesFirst = 5, kPointerStatesLast = 7;
constexpr int32_t kInputAccept = 289;
constexpr int32_t kInputLastItem = 83;
constexpr int32_t kSelectSound = 0;

int32_t NumberArg(const flashkit::Value* args, uint32_t count, uint32_t index) {
  return index < count && args[index].IsNumber() ? static_cast<int32_t>(args[index].GetNumber()) : 0;
}

bool IsCurrent(const MenuScreenOperations* screen) {
  return screen != nullptr && screen->Id() == static_cast<int32_t>(GetUiMenuStateManager().CurrentIndex());
}

}  // namespace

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
    if (IsCurrent(screen)) screen->OnMovieCommand(name, args, count);
    return kMovieEventNotTaken;
  }
  if (RouteMouseEvent(kind, movie, args, count, screen)) return kMovieEventTaken;
  if (kind != kMovieEventRequestClose) return kMovieEventNotTaken;
  GetUiMenuStateManager().PopState();
  return kMovieEventTaken;
}

bool MenuManagerImpl::RouteMouseEvent(uint32_t kind, IScaleformMovieInstance*, const flashkit::Value* args,
                                      uint32_t count, MenuScreenOperations* screen) {
  if (kind < kMovieEventPress || kind > kMovieEventRelease) return false;
  FlashUiHooks& hooks = GetFlashUiHooks();
  const int32_t current = static_cast<int16_t>(GetUiMenuStateManager().CurrentIndex());
  if (current >= kPointerStatesFirst && current <= kPointerStatesLast && !IsNotificationShowing()) {
    float u = 0.0f, v = 0.0f;
    hooks.CursorPosition(&u, &v);
    const bool still = u == lastMouse_[0] && v == lastMouse_[1];
    if (still && (kind == kMovieEventRollOver || kind == kMovieEventRollOut)) return true;  // no movement: swallowed
    if (kind == kMovieEventPress) {
      if (IsCurrent(screen)) {
        const bool lastItem = current != kPointerStatesFirst && screen->SelectionIndex() == screen->ItemCount() - 1;
        screen->OnButtonDown(lastItem ? kInputLastItem : kInputAccept, 0);
      }
      return true;
    }
    lastMouse_[0] = u;
    lastMouse_[1] = v;
  }
  if (!hooks.MouseKeyboardActive()) return true;
  const int32_t button = NumberArg(args, count, 0);
  const int32_t item = NumberArg(args, count, 1);
  const char* label = count > 2 && args[2].IsString() ? args[2].GetString() : kNoLabel;
  if (focusButton_ != kNoFocusButton && button != focusButton_) return true;
  if (!IsCurrent(screen)) return kind != kMovieEventRelease;
  if (kind != kMovieEventRelease && item != screen->SelectionIndex()) screen->UpdateSelectionForItem(item);
  switch (kind) {
    case kMovieEventPress:
      if (!screen->IsItemEnabled(item)) return false;
      screen->OnMouseEvent(button, item, label);
      return true;
    case kMovieEventRollOver:
      if (!screen->IsItemEnabled(item)) return false;
      screen->OnListboxHighlight(button, item, label);
      screen->PlayMenuSound(kSelectSound);
      return true;
    case kMovieEventRollOut:
      if (!screen->IsItemEnabled(item)) return false;
      screen->OnMouseRollOut(button, item, label);
      return true;
    default:
      screen->OnMouseRelease(button, item, label);
      return false;
  }
}

int32_t MenuManagerImpl::OnMovieCall(IScaleformMovieInstance* movie, const char* method, const flashkit::Value* args,
                                     uint32_t count, uint32_t) {
  return GetMenuManagerImpl().OnMovieEvent(movie, method, args, count, nullptr);
}

}  // namespace zyn
