/*
 * Answers whether this machine may act as settled master for a network handle, and publishes that
 * answer through a service slot.
 */
#include "game/net/instances/DuplicatedObjects.h"

#include "net/objects/DuplicatedObject.h"
#include "net/kit/objects/DOHandle.h"
#include "net/objects/RefTemplate.h"

namespace zyn {

bool ReplicatedObjectAuthority::IsSettledMaster(uint32_t netHandle) {
  const Corvane::DORef ref{Corvane::DOHandle(netHandle)};
  Corvane::DuplicatedObject* object = ref.Get();
  if (object == nullptr) return true;
  // NetObject::IsSettledMaster's test, which holds for every duplicated object.
  return object->IsADuplicationMaster() && !object->HasPendingOperation();
}

ServiceSlot<DuplicatedObjects>& DuplicatedObjectsSlot() {
  // Declared before the slot, whose constructor takes it; both are made once, on the first call.
  static ReplicatedObjectAuthority authority;
  static ServiceSlot<DuplicatedObjects> slot(authority, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
