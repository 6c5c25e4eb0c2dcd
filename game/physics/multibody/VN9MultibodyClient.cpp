/*
 * Installs the game's collision rules, filters and contact callback in the physics world, and owns
 * the slot that GetMultibodyClient and RemoveInstancePhysics go through.
 */
#include "game/physics/multibody/VN9MultibodyClient.h"

#include "game/physics/collision/CharacterFilters.h"
#include "game/physics/collision/CollisionClassHandlers.h"
#include "game/physics/collision/CollisionClassRules.h"
#include "game/physics/effects/ImpactNotifier.h"
#include "game/physics/effects/PlantPush.h"
#include "game/physics/collision/ThrownObjectFilters.h"

namespace zyn {

void VN9MultibodyClient::OnInitialised() {
  // World() is null until Initialise has run, so calling this earlier installs nothing.
  if (PhysicsWorld* world = World()) {
    InstallCollisionClassRules(*world);
    InstallCollisionClassHandlers(*world);
    InstallCharacterFilters(*world);
    InstallPlantPush(*world);
    InstallThrownObjectFilters(*world);
    world->globalContactCallback = &GameContactCallback;
  }
}

ServiceSlot<MultibodySystem>& MultibodyClientSlot() {
  // Function statics are built on first use, the client before the slot that is given it, and
  // destroyed in the reverse order.
  static VN9MultibodyClient client;
  static ServiceSlot<MultibodySystem> slot(client, ServiceDefault::kReal);
  return slot;
}

MultibodySystem& GetMultibodyClient() { return MultibodyClientSlot().Get(); }

void RemoveInstancePhysics(Instance& instance) { GetMultibodyClient().RemoveInstance(instance); }

}  // namespace zyn
