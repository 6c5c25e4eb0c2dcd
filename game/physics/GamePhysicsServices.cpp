/*
 * Connects the engine's physics slots to the game's implementations in a single call. Code that
 * goes through one of these slots reaches the game's object only after this has run.
 */
#include "game/physics/GamePhysicsServices.h"

#include "game/physics/collision/GameCollideBodies.h"
#include "game/physics/GameEntryInstances.h"
#include "game/physics/GameInstanceLinks.h"
#include "game/physics/GameInstancePhysicsWorld.h"
#include "game/physics/GameOriginShiftHooks.h"
#include "game/physics/components/GameJointKindServices.h"
#include "game/physics/components/GamePhysicsComponentParts.h"
#include "game/physics/components/GameUberJointParts.h"

namespace zyn {

void InstallGamePhysicsServices() {
  // The objects are static so that they outlive this call, as the slots are used long after it
  // returns. A repeated call installs the same objects again and builds no new ones.
  static GameCollideBodies bodies;
  static GameEntryInstances entries;
  static GameInstanceLinks links;
  static GameInstancePhysicsWorld world;
  static GameJointKindServices joints;
  static GameUberJointParts uberJoints;
  static GamePhysicsComponentParts componentParts;
  static GameOriginShiftHooks originShift;
  CollideBodiesSlot().Install(bodies);
  EntryInstancesSlot().Install(entries);
  MultibodyInstanceLinksSlot().Install(links);
  InstancePhysicsWorldSlot().Install(world);
  JointKindServicesSlot().Install(joints);
  UberJointPartsSlot().Install(uberJoints);
  PhysicsComponentPartsSlot().Install(componentParts);
  OriginShiftHooksSlot().Install(originShift);
}

}  // namespace zyn
