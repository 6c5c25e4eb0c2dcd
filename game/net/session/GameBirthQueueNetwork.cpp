/*
 * Maps the network manager's role queries to a birth role, testing offline first and falling
 * through to kNoSession when none holds.
 */
#include "game/net/session/GameBirthQueueNetwork.h"

#include "game/net/session/NetManagerBase.h"

namespace zyn {

BirthNetworkRole GameBirthQueueNetwork::GetRole() {
  if (NetManagerBase::IsOffline()) return BirthNetworkRole::kOffline;
  if (NetManagerBase::IsHost()) return BirthNetworkRole::kHost;
  if (NetManagerBase::IsClient()) return BirthNetworkRole::kClient;
  return BirthNetworkRole::kNoSession;
}

}  // namespace zyn
