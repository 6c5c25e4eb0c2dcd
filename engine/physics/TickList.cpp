/*
 * Keeps per-frame objects in a fixed array in the order they were added; it does not own them, so
 * an object has to be removed before it is destroyed.
 */
#include "engine/physics/TickList.h"

namespace zyn {

namespace {
TickList* g_tickList = nullptr;
}

void TickList::Create() {
  static TickList list;
  if (g_tickList == nullptr) g_tickList = &list;
}

bool TickList::Add(TickObject* object) {
  if (count_ == kCapacity) return false;
  objects_[count_++] = object;
  return true;
}

void TickList::Remove(TickObject* object) {
  for (uint32_t i = 0; i < count_; ++i) {
    if (objects_[i] != object) continue;
    // Shifts the later objects down one place, which keeps the tick order.
    for (uint32_t j = i + 1; j < count_; ++j) objects_[j - 1] = objects_[j];
    --count_;
    return;
  }
}

void TickList::RunAll() {
  for (uint32_t i = 0; i < count_; ++i) objects_[i]->Tick();
}

TickList* GetTickList() { return g_tickList; }

}  // namespace zyn
