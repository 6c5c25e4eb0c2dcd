/*
 * Fills the world's class table with filters that refuse pairs before they are tested and with
 * handlers that throw contacts away afterwards. The filters fetch primitive and owner from each
 * shape's user record, judge the surface types first and then how the two owners are related: same
 * instance, shared hierarchy, thrower or player. They hold no state and answer from the two shapes
 * alone, so the installer is the one place where classes and rules are tied together.
 */
#include "game/physics/collision/CollisionClassRules.h"

#include <cstdint>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/CollisionClasses.h"
#include "game/physics/collision/ThrowerPassing.h"

namespace zyn {

namespace {

/// The primitive flag both sides of an object pair need.
constexpr uint8_t kObjectPairFlag = 0x4;

// Refusing in the filter means the pair is not tested at all, whereas Discard lets the pair be
// tested and then withholds its contacts from the solver.
bool NeverTouch(int32_t, PhysicsShape*, PhysicsShape*) { return false; }
bool Discard(ContactPoint*, uint32_t) { return false; }

const CollisionPrimRef* PrimitiveOf(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  return record != nullptr ? record->primitive : nullptr;
}

Instance* OwnerOf(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  return record != nullptr ? record->owner : nullptr;
}

// Two instances' objects may touch: not one instance, not one hierarchy, not a thrown object
// and its thrower, both primitives marked for object pairs.
bool ObjectCheck(Instance* a, Instance* b, const CollisionPrimRef* pa, const CollisionPrimRef* pb) {
  // Two shapes without owners compare equal here, so they are refused before the hierarchy and
  // thrower questions are asked.
  if (a == b || SharesHierarchyRoot(a, b) || PassesItsThrower(a, b)) return false;
  // A missing primitive refuses the pair, and one marked side is not enough: tags 0x4 and 0x6
  // pass, 0x4 and 0x2 do not.
  return pa != nullptr && pb != nullptr && (pa->tag0 & kObjectPairFlag) != 0 && (pb->tag0 & kObjectPairFlag) != 0;
}

bool IsPlayer(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0;
}

}  // namespace

bool StaticSurfaceFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  // Only one shape is judged: B when there is one, otherwise A.
  const CollisionPrimRef* primitive = PrimitiveOf(shapeB != nullptr ? shapeB : shapeA);
  // Without a primitive there is no surface to object to, so the pair is tested; the object
  // filters refuse in that case.
  if (primitive == nullptr) return true;
  const uint8_t surface = CollisionPrimRef::GetSurfaceType(*primitive);
  return surface != collision_class::kStruck && surface != collision_class::kIgnoresStaticA;
}

bool ObjectObjectFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const CollisionPrimRef* pa = PrimitiveOf(shapeA);
  const CollisionPrimRef* pb = PrimitiveOf(shapeB);
  if (pa != nullptr && pb != nullptr) {
    const uint8_t sa = CollisionPrimRef::GetSurfaceType(*pa);
    const uint8_t sb = CollisionPrimRef::GetSurfaceType(*pb);
    if (sa == collision_class::kNoSurface || sb == collision_class::kNoSurface) return false;
    // Like against like is pointless for strikes: 8 with 8 and 9 with 9 are refused, while 9 with
    // 8 goes on to the owner checks and can become a strike in the contact handler.
    if (sa == sb && (sa == collision_class::kStruck || sa == collision_class::kOffensive)) return false;
  }
  return ObjectCheck(OwnerOf(shapeA), OwnerOf(shapeB), pa, pb);
}

bool ObjectPairFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const CollisionPrimRef* pa = PrimitiveOf(shapeA);
  const CollisionPrimRef* pb = PrimitiveOf(shapeB);
  if (pa != nullptr && pb != nullptr) {
    const uint8_t sa = CollisionPrimRef::GetSurfaceType(*pa);
    const bool striking = sa == collision_class::kStruck || sa == collision_class::kOffensive;
    // Same rule for equal strike surfaces as in ObjectObjectFilter, but a surface of 0 does not
    // refuse the pair here.
    if (sa == CollisionPrimRef::GetSurfaceType(*pb) && striking) return false;
  }
  return ObjectCheck(OwnerOf(shapeA), OwnerOf(shapeB), pa, pb);
}

bool ProxyClassFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  if (shapeA == nullptr || shapeB == nullptr) return false;
  // Sorts the pair so that x owns the proxy whichever way the shapes arrive. If both are proxies,
  // A's owner becomes x.
  const bool aIsProxy = shapeA->collisionClass == collision_class::kDataProxy;
  Instance* x = OwnerOf(aIsProxy ? shapeA : shapeB);
  Instance* y = OwnerOf(aIsProxy ? shapeB : shapeA);
  if (x == y || IsPlayer(y) || PassesItsThrower(x, y)) return false;
  // Parents here are the attachment ones: what carries or holds an instance.
  if (x != nullptr && HierarchyParentOf(x) == y) return false;
  const Instance* yParent = HierarchyParentOf(y);
  // An instance carried by the proxy's owner or by a player is refused, and so, above, is one that
  // carries the proxy's owner. Anything without a parent passes this last test.
  return yParent == nullptr || (yParent != x && !IsPlayer(yParent));
}

void InstallCollisionClassRules(PhysicsWorld& world) {
  struct FilterEntry {
    uint8_t a, b;
    PairFilterFunction filter;
  };
  const FilterEntry filters[] = {
      {collision_class::kStaticWorld, collision_class::kStaticWorld, &NeverTouch},
      {collision_class::kInstanceCollision, collision_class::kStaticWorld, &NeverTouch},
      {collision_class::kPlant, collision_class::kDataProxy, &NeverTouch},
      {collision_class::kPlant, collision_class::kPlant, &NeverTouch},
      {collision_class::kLooseObject, collision_class::kStaticWorld, &StaticSurfaceFilter},
      {collision_class::kDataProxy, collision_class::kStaticWorld, &StaticSurfaceFilter},
      {collision_class::kInstanceCollision, collision_class::kInstanceCollision, &ObjectObjectFilter},
      {collision_class::kLooseObject, collision_class::kLooseObject, &ObjectPairFilter},
      {collision_class::kInstanceCollision, collision_class::kLooseObject, &ObjectPairFilter},
      {collision_class::kThrown, collision_class::kInstanceCollision, &ObjectPairFilter},
      {collision_class::kDataProxy, collision_class::kInstanceCollision, &ProxyClassFilter},
      {collision_class::kDataProxy, collision_class::kLooseObject, &ProxyClassFilter},
  };
  for (const FilterEntry& e : filters) world.SetPairFilter(e.a, e.b, e.filter);
  // These classes are still tested against class 8, so the overlap is found, but the solver never
  // pushes them apart.
  const uint8_t discarded[] = {collision_class::kInstanceCollision, collision_class::kLooseObject, collision_class::kNpc,
                               collision_class::kPlayer};
  for (uint8_t other : discarded) world.SetPairContactHandler(collision_class::kNeverSolid, other, &Discard);
  world.SetPairContactHandler(collision_class::kInstanceCollision, collision_class::kStaticWorld, &Discard);
}

}  // namespace zyn
