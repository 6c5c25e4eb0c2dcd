#pragma once
// The replicated players' answers to the player and instance layers, in force while the
// network manager that holds them lives: the player's network (PlayerNetwork), her markup's
// replication (PlayerMarkupReplication), the state controls' transition queue and the
// players' side of the instance layer's replicated objects. Each forwards what is not a
// replicated player's to the answer in force before it.
//
//   zyn::NetPlayerServices services;      // a member of the network manager

#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceNetObjects.h"
#include "game/net/character/NetPlayerInstanceObjects.h"
#include "game/net/character/NetPlayerMarkupNetwork.h"
#include "game/net/character/NetPlayerNetwork.h"
#include "game/net/character/NetPlayerTransitionQueue.h"
#include "game/player/services/TransitionQueue.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/traversal/markup/PlayerMarkupReplication.h"

namespace zyn {

class NetPlayerServices {
 public:
  NetPlayerServices() = default;
  NetPlayerServices(const NetPlayerServices&) = delete;
  NetPlayerServices& operator=(const NetPlayerServices&) = delete;

 private:
  NetPlayerNetwork network_{PlayerNetworkSlot().Get()};
  ScopedService<PlayerNetwork> useNetwork_{PlayerNetworkSlot(), network_};
  NetPlayerMarkupNetwork markups_{PlayerMarkupReplicationSlot().Get()};
  ScopedService<PlayerMarkupReplication> useMarkups_{PlayerMarkupReplicationSlot(), markups_};
  NetPlayerTransitionQueue transitions_{TransitionQueueSlot().Get()};
  ScopedService<TransitionQueue> useTransitions_{TransitionQueueSlot(), transitions_};
  NetPlayerInstanceObjects instanceObjects_{InstanceNetObjectsSlot().Get()};
  ScopedService<InstanceNetObjects> useInstanceObjects_{InstanceNetObjectsSlot(), instanceObjects_};
};

}  // namespace zyn
