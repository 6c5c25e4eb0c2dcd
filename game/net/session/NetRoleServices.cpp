/*
 * Connects the lower layers' service slots to objects that answer for the network game, and gives
 * component code a hook that clears a component's entries from the network manager. The answering
 * objects are function-local statics: the first call builds them, and the addresses handed to the
 * slots stay the same afterwards.
 */
#include "game/net/session/NetRoleServices.h"

#include "engine/instance/componentcore/NetInstanceCallback.h"
#include "game/net/npc/GameNpcNetwork.h"
#include "game/net/npc/NetInSightClient.h"
#include "game/net/npc/NetSeizeServices.h"
#include "game/net/npc/NetTransitionQueue.h"
#include "game/net/session/GameBirthQueueNetwork.h"
#include "game/net/session/GameEffectsNetwork.h"
#include "game/net/session/GameHealthNetwork.h"
#include "game/net/session/GameNetworkNeighbour.h"
#include "game/net/session/GamePlayerSessionService.h"
#include "game/net/session/NetManagerBase.h"

namespace zyn {

void InstallNetRoleServices() {
  static GameNetworkNeighbour neighbour;
  static GameHealthNetwork health;
  static GamePlayerSessionService player;
  static GameBirthQueueNetwork births;
  static GameEffectsNetwork effects;
  static GameNpcNetwork npcs;
  static NetInSightClient sight;
  // This object and the next are built from what their slots hold now, so they must be constructed
  // before the Install calls below replace it. Being static, they read the slots once, and a
  // second call can't hand them themselves.
  static NetSeizeServices seizes(SeizeServicesSlot().Get());
  static NetTransitionQueue transitions(TransitionQueueSlot().Get());
  NetworkNeighbourSlot().Install(neighbour);
  HealthNetworkSlot().Install(health);
  PlayerSessionServiceSlot().Install(player);
  BirthQueueNetworkSlot().Install(births);
  EffectsNetworkSlot().Install(effects);
  NpcNetworkSlot().Install(npcs);
  InSightClientSlot().Install(sight);
  SeizeServicesSlot().Install(seizes);
  TransitionQueueSlot().Install(transitions);
  SetNetCallbackGoneHook(&DropNetCallbackPairs);
}

// The manager drops one pair a call; a component queued twice for its instance has two.
void DropNetCallbackPairs(NetInstanceCallback& callback) {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  if (manager == nullptr) return;
  // The count is the only sign of progress: with five pairs, two of them this callback's, it goes
  // 5, 4, 3, and the third drop changes nothing and ends the loop.
  for (size_t before = manager->GetInstanceCallbackCount(); before != 0; before = manager->GetInstanceCallbackCount()) {
    manager->DropInstanceCallback(callback);
    if (manager->GetInstanceCallbackCount() == before) return;
  }
}

}  // namespace zyn
