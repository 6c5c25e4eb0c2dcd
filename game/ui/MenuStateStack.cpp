#include "game/ui/MenuStateStack.h"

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
    for (int32_t j = i + 1; j < depth_; ++j) ids_[j - 1] = ids_[j];
    --depth_;
    currentIndex = depth_ > 0 ? static_cast<uint16_t>(ids_[depth_ - 1]) : kMenuStateNone;
    return true;
  }
  return false;
}

void MenuStateStack::ApplyPending() {
  if (pendingIndex == kMenuPendingExitAll) Clear();
  pendingIndex = kMenuStateNone;
}

}  // namespace zyn
