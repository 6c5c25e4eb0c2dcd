#pragma once
// The game's own physics services in place for a test: the instance links, the instance
// physics world, the collide bodies, the entry instances and the game's multibody client,
// each put in its slot for the object's lifetime (and the previous one restored after).
//
//   ::test::GamePhysicsServices physics;
//   physics.client.Initialise();
//   physics.client.World()->BodyCount();

#include "engine/core/statics/Service.h"
#include "game/physics/GameEntryInstances.h"
#include "game/physics/GameInstanceLinks.h"
#include "game/physics/GameInstancePhysicsWorld.h"
#include "game/physics/collision/GameCollideBodies.h"
#include "game/physics/multibody/VN9MultibodyClient.h"

namespace test {

struct GamePhysicsServices {
  zyn::GameInstanceLinks links;
  zyn::GameInstancePhysicsWorld entry;
  zyn::GameCollideBodies bodies;
  zyn::GameEntryInstances entries;
  zyn::ScopedService<zyn::MultibodyInstanceLinks> useLinks{zyn::MultibodyInstanceLinksSlot(), links};
  zyn::ScopedService<zyn::InstancePhysicsWorld> useEntry{zyn::InstancePhysicsWorldSlot(), entry};
  zyn::ScopedService<zyn::CollideBodies> useBodies{zyn::CollideBodiesSlot(), bodies};
  zyn::ScopedService<zyn::EntryInstances> useEntries{zyn::EntryInstancesSlot(), entries};
  zyn::VN9MultibodyClient client;
  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), client};
};

}  // namespace test
