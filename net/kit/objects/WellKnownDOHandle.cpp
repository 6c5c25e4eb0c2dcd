#include "net/kit/objects/WellKnownDOHandle.h"

namespace Corvane {

namespace {
constexpr uint32_t kFirstObjectId = 1;
// Registered while the classes are declared, on one thread.
WellKnownDOHandle* gWellKnownHead = nullptr;
uint32_t gNextObjectId = kFirstObjectId;
}  // namespace

void WellKnownDOHandle::Register(uint32_t classId) {
  next_ = gWellKnownHead;
  gWellKnownHead = this;
  registered_ = true;
  handle_ = DOHandle::Make(classId, gNextObjectId++);
}

void WellKnownDOHandle::ResetAll() {
  for (WellKnownDOHandle* entry = gWellKnownHead; entry != nullptr;) {
    WellKnownDOHandle* next = entry->next_;
    entry->registered_ = false;
    entry->flag_ = 0;
    entry->next_ = nullptr;
    entry = next;
  }
  gWellKnownHead = nullptr;
  gNextObjectId = kFirstObjectId;
}

bool WellKnownDOHandle::IsWellKnown(DOHandle handle) {
  for (const WellKnownDOHandle* entry = gWellKnownHead; entry != nullptr; entry = entry->next_) {
    if (entry->handle_ == handle) return true;
  }
  return false;
}

WellKnownDOHandle* WellKnownDOHandle::GetFirst() { return gWellKnownHead; }

}  // namespace Corvane
