/*
 * Uses the collision pair filter as a hook for bending plants: it works out how fast and how heavy
 * the mover is, then hands that and the mover's position to the plant's bendie component. The push
 * happens inside the filter call itself, so nothing is stored between calls.
 */
#include "game/physics/effects/PlantPush.h"

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/components/BendieComponentArray.h"
#include "game/physics/collision/CharacterContactQueries.h"
#include "game/physics/collision/CollisionClasses.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyDef.h"

namespace zyn {
namespace {

/// How fast and how heavy a mover pushes.
struct MoverMotion {
  Vector3 velocity{};
  float mass = 1.0f;
};

/// Its body's velocity and mass, else its owner's movement since the last frame with mass 1;
/// characters take their body in the player force table (an NPC the longer of that and its
/// movement across the ground) and their listener's proxy factor on the mass.
MoverMotion MotionOf(const PhysicsShape& shape, Instance& owner, const ShapeUserRecord& record) {
  MoverMotion motion;
  Vector3 moved = owner.position;
  moved.SubAssign(owner.previousPosition);
  moved.w = 0.0f;
  if (shape.body != nullptr) {
    motion.velocity = shape.body->linearVelocity;
    motion.mass = shape.body->mass;
  } else {
    motion.velocity = moved;
  }
  const bool player = (owner.flags & Instance::kPlayerFlag) != 0;
  const bool npc = (owner.flags & Instance::kNpcFlag) != 0;
  if (!player && !npc) return motion;
  Vector3 bodyVelocity{};
  float bodyMass = 0.0f;
  // An entry for the character replaces both values taken from the shape; without one they stay as
  // set above.
  if (GetCharacterContactQueries().CharacterBodyMotion(owner, &bodyVelocity, &bodyMass)) {
    motion.velocity = bodyVelocity;
    motion.mass = bodyMass;
    // The comparison ignores height, but the vector taken keeps it. With a body velocity of (1, 0)
    // and a movement of (3, 4), the squared lengths are 1 and 25, so the movement wins while the
    // mass remains the body's.
    if (npc && moved.LengthSquaredXY() > bodyVelocity.LengthSquaredXY()) motion.velocity = moved;
  }
  // The cast relies on a character's contact listener being a ProxyComponent, so it must stay
  // behind the early return for other owners.
  const auto* listener = static_cast<const ProxyComponent*>(record.contactListener);
  // The factor scales whichever mass was chosen above: 50 with a factor of 0.5 pushes as 25.
  if (listener != nullptr && listener->definition != nullptr) motion.mass *= listener->definition->proxyFactor;
  return motion;
}

}  // namespace

bool PlantPushFilter(int32_t, PhysicsShape* plantShape, PhysicsShape* moverShape) {
  if (plantShape == nullptr || moverShape == nullptr || plantShape->collisionClass != collision_class::kPlant ||
      moverShape->collisionClass == collision_class::kPlant) {
    return false;
  }
  // Movers whose collision entry carries this flag are left out before any motion is worked out; a
  // shape without an entry passes.
  if (moverShape->collisionEntry != nullptr &&
      (moverShape->collisionEntry->flags & CollisionGeomEntry::kMovingBodyless) != 0) {
    return false;
  }
  const ShapeUserRecord* plant = GetShapeUserRecord(plantShape);
  const ShapeUserRecord* mover = GetShapeUserRecord(moverShape);
  BendieComponent* bendie = plant != nullptr ? FindBendieComponent(plant->owner) : nullptr;
  if (bendie == nullptr || mover == nullptr || mover->owner == nullptr) return false;
  const MoverMotion motion = MotionOf(*moverShape, *mover->owner, *mover);
  const uint8_t isPlayer = (mover->owner->flags & Instance::kPlayerFlag) != 0 ? 1 : 0;
  bendie->Push(mover->owner->position, motion.velocity, motion.mass, isPlayer);
  return false;
}

void InstallPlantPush(PhysicsWorld& world) {
  using namespace collision_class;
  for (const uint8_t other : {kInstanceCollision, kLooseObject, kPlayer, kNpc}) {
    world.SetPairFilter(kPlant, other, &PlantPushFilter);
  }
  world.SetPairFilter(kThrown, kPlant, &PlantPushFilter);
}

}  // namespace zyn
