/*
 * Answers from NetManagerBase afresh at each call; nothing is cached here, so no answer outlives a
 * change of role.
 */
#include "game/net/session/GameNetworkNeighbour.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/net/session/NetManagerBase.h"

namespace zyn {

bool GameNetworkNeighbour::InSession() { return NetManagerBase::IsOnline(); }

bool GameNetworkNeighbour::IsOwnedHere(const Instance& instance) {
  // Offline is tested first, so the instance's own master state counts only outside offline play.
  return NetManagerBase::IsOffline() || instance.IsNetMaster();
}

bool GameNetworkNeighbour::IsHost() { return NetManagerBase::IsHost(); }

void GameNetworkNeighbour::QueueInstanceCallback(Instance& owner, ISavableComponent& component) {
  // Without a manager the request is dropped, not kept for a later one.
  if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->QueueInstanceCallback(owner, component);
}

}  // namespace zyn
