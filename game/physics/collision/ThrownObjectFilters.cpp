/*
 * Decides which contacts of thrown objects are tested, through four pair filters registered with
 * the physics world. ThrownPair first sorts the two shapes into a thrown side and another side and
 * reads their owners. The filters then ask the installed state service, the character queries or
 * the hierarchy whether the pair should be skipped. Missing owners lead to a pair being tested.
 */
#include "game/physics/collision/ThrownObjectFilters.h"

#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/CharacterContactQueries.h"
#include "game/physics/collision/CollisionClasses.h"

namespace zyn {
namespace {

/// The thrown side of a pair and the other side's owner (either may be missing).
struct ThrownPair {
  PhysicsShape* thrown = nullptr;
  Instance* thrownOwner = nullptr;
  Instance* otherOwner = nullptr;

  ThrownPair(PhysicsShape* a, PhysicsShape* b) {
    // If a is not of the thrown class, b is taken as the thrown one without a check, so the pair
    // must contain a thrown shape. When both are thrown, a takes that role.
    const bool aThrown = a != nullptr && a->collisionClass == collision_class::kThrown;
    thrown = aThrown ? a : b;
    if (const ShapeUserRecord* record = GetShapeUserRecord(thrown)) thrownOwner = record->owner;
    if (const ShapeUserRecord* record = GetShapeUserRecord(aThrown ? b : a)) otherOwner = record->owner;
  }
  bool NonColliding() const {
    return thrown != nullptr && thrownOwner != nullptr &&
           ThrownObjectStatesSlot().Get().NonColliding(*thrownOwner, *thrown);
  }
};

}  // namespace

bool ThrownObjectFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  return !ThrownPair(shapeA, shapeB).NonColliding();
}

// Skips the pair when the player is the thrown object's current holder, so the object does not
// collide with the hands that carry it.
bool ThrownPlayerFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const ThrownPair pair(shapeA, shapeB);
  return pair.thrownOwner == nullptr || pair.otherOwner == nullptr ||
         GetCharacterContactQueries().Holder(*pair.thrownOwner) != pair.otherOwner;
}

bool ThrownNpcFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const ThrownPair pair(shapeA, shapeB);
  // An NPC attached to the thrown object (hanging from it) does not meet it.
  return pair.thrownOwner == nullptr || pair.otherOwner == nullptr || HierarchyParentOf(pair.otherOwner) != pair.thrownOwner;
}

bool ThrownStaticFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  return !ThrownPair(shapeA, shapeB).NonColliding();
}

void InstallThrownObjectFilters(PhysicsWorld& world) {
  using namespace collision_class;
  world.SetPairFilter(kThrown, kLooseObject, &ThrownObjectFilter);
  world.SetPairFilter(kThrown, kPlayer, &ThrownPlayerFilter);
  world.SetPairFilter(kThrown, kNpc, &ThrownNpcFilter);
  world.SetPairFilter(kThrown, kStaticWorld, &ThrownStaticFilter);
}

ServiceSlot<ThrownObjectStates>& ThrownObjectStatesSlot() {
  // The default is built before the slot that refers to it, and as a function static it is also
  // destroyed after it.
  static NoThrownObjectStates least;
  static ServiceSlot<ThrownObjectStates> slot(least);
  return slot;
}

}  // namespace zyn
