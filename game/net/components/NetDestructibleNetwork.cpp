/*
 * Answers the destructibles' network questions by resolving a handle to its twin on each call. A
 * handle that resolves to nothing, or to another class, counts as not being master and makes a
 * break request do nothing.
 */
#include "game/net/components/NetDestructibleNetwork.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/components/NetComponent.h"
#include "game/net/components/NetDestructibleComponent.h"
#include "game/net/session/NetManagerBase.h"
#include "net/objects/DOCore.h"

namespace zyn {

NetDestructibleComponent* NetDestructibleNetwork::Resolve(uint32_t handle) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  if (object == nullptr || !object->IsAKindOf(NetDestructibleComponent::StaticClassId())) return nullptr;
  return static_cast<NetDestructibleComponent*>(object);
}

bool NetDestructibleNetwork::IsHost() { return NetManagerBase::IsHost(); }

uint32_t NetDestructibleNetwork::CreateNetObject(Instance& owner) {
  // Nothing to fill in: the state's constructor already clears both destroyed flags.
  return PublishTwin<NetDestructibleComponent>(owner.netHandle, [](NetDestructibleComponent&) {});
}

bool NetDestructibleNetwork::IsFreeMaster(uint32_t handle) {
  const NetDestructibleComponent* twin = Resolve(handle);
  return twin != nullptr && twin->IsSettledMaster();
}

void NetDestructibleNetwork::RequestBreak(uint32_t handle, bool chain) {
  // SetDestroyed checks mastership and earlier destruction itself, so repeated requests are
  // harmless and its result is not needed.
  if (NetDestructibleComponent* twin = Resolve(handle)) twin->SetDestroyed(chain);
}

}  // namespace zyn
