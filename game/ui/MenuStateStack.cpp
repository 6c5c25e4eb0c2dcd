/*
 * Keeps menu-state ids in a fixed array whose last used slot is the top. Each change that succeeds
 * also rewrites currentIndex from the new top, so the two must be updated together. Closing,
 * popping or replacing on an empty stack changes nothing and answers false.
 */
#include "game/ui/MenuStateStack.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"

namespace zyn {

void MenuStateStack::Push(int32_t id) {
  if (depth_ == kDepth) return;  // the real stack is the menu layer's; this one only keeps ids
  ids_[depth_++] = id;
  currentIndex = static_cast<uint16_t>(id);
}

void MenuStateStack::Clear() {
  depth_ = 0;
  currentIndex = kMenuStateNone;
}

bool MenuStateStack::Contains(int32_t id) const {
  for (int32_t i = 0; i < depth_; ++i)
    if (ids_[i] == id) return true;
  return false;
}

bool MenuStateStack::Close(int32_t id) {
  for (int32_t i = 0; i < depth_; ++i) {
    if (ids_[i] != id) continue;
    // The ids above close the gap and keep their order: closing 49 in 5, 49, 7 leaves 5, 7 with 7
    // still shown. Only the lowest entry with the id goes.
    for (int32_t j = i + 1; j < depth_; ++j) ids_[j - 1] = ids_[j];
    --depth_;
    currentIndex = depth_ > 0 ? static_cast<uint16_t>(ids_[depth_ - 1]) : kMenuStateNone;
    return true;
  }
  return false;
}

bool MenuStateStack::Pop() {
  if (depth_ == 0) return false;
  --depth_;
  currentIndex = depth_ > 0 ? static_cast<uint16_t>(ids_[depth_ - 1]) : kMenuStateNone;
  return true;
}

bool MenuStateStack::ReplaceTop(int32_t id) {
  if (depth_ == 0) return false;
  ids_[depth_ - 1] = id;
  currentIndex = static_cast<uint16_t>(id);
  return true;
}

void BroadcastMenuStateChange(int32_t phase, int32_t first, int32_t second) {
  EventManager* events = GetEventManager();
  if (events == nullptr) return;
  const MenuStateChange change = {phase, first, second};
  events->BroadcastByName("evMenuStateChanged", nullptr, sizeof change, &change, 0);
}

void MenuStateStack::ApplyPending() {
  // Any other pending id is simply discarded by the reset below.
  if (pendingIndex == kMenuPendingExitAll) Clear();
  pendingIndex = kMenuStateNone;
}

}  // namespace zyn
