/*
 * Decides which pairs of physics shapes may touch, by giving the world a function for each listed
 * pair of collision classes. InstallCollisionClassRules does the setup; after that a filter gets
 * two shapes and returns true to let them touch. The filters go from a shape through its user
 * record to its owner instance and its collision primitive, then test surface types, a primitive
 * flag and the instance hierarchy. Nothing is cached here, so an answer follows the shapes' and
 * instances' state at the time of the call.
 */
#include "game/physics/CollisionClassRules.h"

#include <cstdint>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeUserRecord.h"

namespace zyn {

namespace {

// These numbers are handed to the world as table indices and compared with a shape's
// collisionClass, so they must stay equal to the class numbers the shapes carry.
enum CollisionClass : uint8_t {
  kStaticWorld = 0,
  kInstanceCollision = 1,
  kLooseObject = 2,
  kDataProxy = 4,
  kPlayer = 5,
  kNpc = 6,
  kPlant = 7,
  kNeverSolid = 8,
  kThrown = 9,
};

/// Surface types the filters test.
constexpr uint8_t kNoSurface = 0;
constexpr uint8_t kIgnoresStaticA = 6;
constexpr uint8_t kStruck = 8;
constexpr uint8_t kOffensive = 9;
/// The primitive flag both sides of an object pair need.
constexpr uint8_t kObjectPairFlag = 0x4;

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

// Two instances' objects may touch: not one instance, not one hierarchy, both primitives
// marked for object pairs.
bool ObjectCheck(Instance* a, Instance* b, const CollisionPrimRef* pa, const CollisionPrimRef* pb) {
  // Comparing the pointers first also refuses two shapes that both have no owner.
  if (a == b || SharesHierarchyRoot(a, b)) return false;
  // A missing primitive on either side refuses the pair. The flag is tested as a bit, so a tag0 of
  // 0x6 passes and 0x3 does not.
  return pa != nullptr && pb != nullptr && (pa->tag0 & kObjectPairFlag) != 0 && (pb->tag0 & kObjectPairFlag) != 0;
}

bool IsPlayer(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0;
}

}  // namespace

// The surface comes from shapeB, and from shapeA only when shapeB is null. A shape without a
// primitive has no surface to test and is let through, unlike in the object filters.
bool StaticSurfaceFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const CollisionPrimRef* primitive = PrimitiveOf(shapeB != nullptr ? shapeB : shapeA);
  if (primitive == nullptr) return true;
  const uint8_t surface = CollisionPrimRef::GetSurfaceType(*primitive);
  return surface != kStruck && surface != kIgnoresStaticA;
}

bool ObjectObjectFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const CollisionPrimRef* pa = PrimitiveOf(shapeA);
  const CollisionPrimRef* pb = PrimitiveOf(shapeB);
  if (pa != nullptr && pb != nullptr) {
    const uint8_t sa = CollisionPrimRef::GetSurfaceType(*pa);
    const uint8_t sb = CollisionPrimRef::GetSurfaceType(*pb);
    // One side without a surface is enough to refuse here; ObjectPairFilter lacks this test and is
    // otherwise the same.
    if (sa == kNoSurface || sb == kNoSurface) return false;
    // Only equal surfaces are refused: 8 against 8 stops here, while 8 against 9 goes on to
    // ObjectCheck.
    if (sa == sb && (sa == kStruck || sa == kOffensive)) return false;
  }
  return ObjectCheck(OwnerOf(shapeA), OwnerOf(shapeB), pa, pb);
}

bool ObjectPairFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const CollisionPrimRef* pa = PrimitiveOf(shapeA);
  const CollisionPrimRef* pb = PrimitiveOf(shapeB);
  if (pa != nullptr && pb != nullptr) {
    const uint8_t sa = CollisionPrimRef::GetSurfaceType(*pa);
    if (sa == CollisionPrimRef::GetSurfaceType(*pb) && (sa == kStruck || sa == kOffensive)) return false;
  }
  return ObjectCheck(OwnerOf(shapeA), OwnerOf(shapeB), pa, pb);
}

bool ProxyClassFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  if (shapeA == nullptr || shapeB == nullptr) return false;
  // Either shape may be the proxy, so the owners are sorted first: x belongs to the proxy and y to
  // the other shape. When shapeA is not a proxy, shapeB is taken to be one, which holds for the
  // pairs installed below.
  const bool aIsProxy = shapeA->collisionClass == kDataProxy;
  Instance* x = OwnerOf(aIsProxy ? shapeA : shapeB);
  Instance* y = OwnerOf(aIsProxy ? shapeB : shapeA);
  if (x == y || IsPlayer(y)) return false;
  if (x != nullptr && x->parent == y) return false;
  const Instance* yParent = y != nullptr ? y->parent : nullptr;
  // Only direct parents are looked at, not the whole hierarchy: an object held by the proxy's
  // owner or by a player is refused, but one two levels below them is not.
  return yParent == nullptr || (yParent != x && !IsPlayer(yParent));
}

void InstallCollisionClassRules(PhysicsWorld& world) {
  struct FilterEntry {
    uint8_t a, b;
    PairFilterFunction filter;
  };
  const FilterEntry filters[] = {
      {kStaticWorld, kStaticWorld, &NeverTouch},
      {kInstanceCollision, kStaticWorld, &NeverTouch},
      {kPlant, kDataProxy, &NeverTouch},
      {kPlant, kPlant, &NeverTouch},
      {kLooseObject, kStaticWorld, &StaticSurfaceFilter},
      {kDataProxy, kStaticWorld, &StaticSurfaceFilter},
      {kInstanceCollision, kInstanceCollision, &ObjectObjectFilter},
      {kLooseObject, kLooseObject, &ObjectPairFilter},
      {kInstanceCollision, kLooseObject, &ObjectPairFilter},
      {kThrown, kInstanceCollision, &ObjectPairFilter},
      {kDataProxy, kInstanceCollision, &ProxyClassFilter},
      {kDataProxy, kLooseObject, &ProxyClassFilter},
  };
  // The table can be local because the world is given the class numbers and function pointer of
  // each entry, not the entry's address.
  for (const FilterEntry& e : filters) world.SetPairFilter(e.a, e.b, e.filter);
  const uint8_t discarded[] = {kInstanceCollision, kLooseObject, kNpc, kPlayer};
  for (uint8_t other : discarded) world.SetPairContactHandler(kNeverSolid, other, &Discard);
  world.SetPairContactHandler(kInstanceCollision, kStaticWorld, &Discard);
}

}  // namespace zyn
