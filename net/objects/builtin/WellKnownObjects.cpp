/*
 * Walks the linked registry of well-known handles under the main lock and looks each one up in the
 * object store of the moment. Without a store nothing resolves.
 */
#include "net/objects/builtin/WellKnownObjects.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/RefTemplate.h"

namespace Corvane {

namespace {

DuplicatedObject* Resolve(const WellKnownDOHandle& entry) {
  DOStore* store = DOStore::GetInstance();
  return store != nullptr ? store->Find(entry.GetHandle()) : nullptr;
}

}  // namespace

bool WellKnownObjects::AnyExists() {
  MainLockHold hold;
  for (WellKnownDOHandle* e = WellKnownDOHandle::GetFirst(); e != nullptr; e = e->GetNext()) {
    if (Resolve(*e) != nullptr) return true;
  }
  return false;
}

// An unresolved handle counts as unpublished, so without a store the answer is false unless the
// registry is empty.
bool WellKnownObjects::AllPublished() {
  MainLockHold hold;
  for (WellKnownDOHandle* e = WellKnownDOHandle::GetFirst(); e != nullptr; e = e->GetNext()) {
    DuplicatedObject* object = Resolve(*e);
    if (object == nullptr || !object->HasFlag(DuplicatedObject::kFlagPublished)) return false;
  }
  return true;
}

void WellKnownObjects::TouchAll() {
  MainLockHold hold;
  for (WellKnownDOHandle* e = WellKnownDOHandle::GetFirst(); e != nullptr; e = e->GetNext()) {
    // The reference ends with each iteration, so none is still held when the walk is over.
    DORef resolved(e->GetHandle());
  }
}

}  // namespace Corvane
