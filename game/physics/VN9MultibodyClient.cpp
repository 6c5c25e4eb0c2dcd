/*
 * Adds the game's collision rules, handlers, filters and contact callback to the physics world,
 * and gives access to the client through a service slot.
 */
#include "game/physics/VN9MultibodyClient.h"

#include "game/physics/CharacterFilters.h"
#include "game/physics/CollisionClassHandlers.h"
#include "game/physics/CollisionClassRules.h"
#include "game/physics/ImpactNotifier.h"
#include "game/physics/PlantPush.h"
#include "game/physics/ThrownObjectFilters.h"

namespace zyn {

void VN9MultibodyClient::OnInitialised() {
  // The world is null before Initialise, and then nothing is installed, so this stage has to run
  // second.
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
  static VN9MultibodyClient client;
  static ServiceSlot<MultibodySystem> slot(client);
  return slot;
}

MultibodySystem& GetMultibodyClient() { return MultibodyClientSlot().Get(); }

}  // namespace zyn
