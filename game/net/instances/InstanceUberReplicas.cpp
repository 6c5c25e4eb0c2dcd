/*
 * Answers a composite's questions about its replicated object by looking the handle up anew on
 * each call, so no pointer is kept between calls. Section presence lives in the NetInstance's part
 * mask, which limits section indices to 0-31.
 */
#include "game/net/instances/InstanceUberReplicas.h"

#include <cstdint>

#include "game/net/instances/NetInstance.h"
#include "game/net/session/NetManagerBase.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"

namespace zyn {

UberReplicaLookup InstanceUberReplicas::FindComposite(uint32_t netHandle) {
  // Looks the object up directly instead of through Resolve, which returns null both for a missing
  // object and for one of another class.
  const Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(netHandle));
  if (object == nullptr) return UberReplicaLookup::kMissing;
  return object->IsAKindOf(NetInstance::StaticClassId()) ? UberReplicaLookup::kFound : UberReplicaLookup::kWrongClass;
}

bool InstanceUberReplicas::SectionExists(uint32_t netHandle, uint32_t index) {
  const NetInstance* composite = NetInstance::Resolve(netHandle);
  return composite != nullptr && index < NetInstance::kPartBits && composite->IsPartPresent(static_cast<int32_t>(index));
}

void InstanceUberReplicas::SectionRemoved(uint32_t netHandle, uint32_t index) {
  NetInstance* composite = NetInstance::Resolve(netHandle);
  // The range check must come before the cast: an index of 0xFFFFFFFF would become -1, which
  // SetPartPresent takes to mean every part.
  if (composite != nullptr && index < NetInstance::kPartBits) composite->SetPartPresent(static_cast<int32_t>(index), false);
}

void InstanceUberReplicas::ReplicateSection(Instance& section) {
  // Without a network manager the section simply stays unreplicated.
  if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->CreateInstanceNetObject(&section, false);
}

void InstanceUberReplicas::SignalError(uint32_t code) { Corvane::SignalErrorCode(code); }

}  // namespace zyn
