/*
 * Decides whether a projectile shape may touch another shape, and reports the contacts that
 * result. The installed filter first asks the gate of each projectile side, then the pair filter,
 * which weighs the other shape and the projectile's own handles. Contacts that get through reach
 * the handler, which records surfaces, posts messages and asks again whether the projectile passes
 * through. Gate, filter and handler all take the projectile component and its rules from
 * ProjectilePartsSlot, and a shape without such a component is mostly let through.
 */
#include "game/physics/families/projectiles/ProjectileShapeCallbacks.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/CollisionClassHandlers.h"
#include "game/physics/collision/CollisionClasses.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/projectiles/ProjectileParts.h"

namespace zyn {

namespace {

/// Object flag of a shooter that holds what it launches.
constexpr uint32_t kHoldingShooterFlag = 0x8;

Instance* OwnerOf(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  return record != nullptr ? record->owner : nullptr;
}

bool IsProjectileShape(const PhysicsShape* shape) {
  return shape != nullptr && shape->collisionClass == kProjectileShapeClass;
}

// A disabled instance or one with collision off refuses outright. Otherwise the primitive decides,
// and a shape without a record or primitive is accepted.
bool OtherRefusesContact(const PhysicsShape& other, Instance* instance) {
  if (instance != nullptr) {
    if ((instance->flags & Instance::kDisabled) != 0) return true;
    const CollideComponent* collide = FindCollideComponent(instance);
    if (collide != nullptr && (collide->flags & CollideComponent::kCollisionOff) != 0) return true;
  }
  const ShapeUserRecord* record = GetShapeUserRecord(&other);
  if (record == nullptr || record->primitive == nullptr) return false;
  const CollisionPrimRef& primitive = *record->primitive;
  const uint8_t surface = CollisionPrimRef::GetSurfaceType(primitive);
  return !primitive.IsEnabled() || surface == collision_class::kOffensive ||
         surface == collision_class::kOffensiveWide;
}

// Called once in each direction, so each owner with a collide component remembers the other's
// surface; a later contact overwrites it.
void TakeOtherSurface(const PhysicsShape* toucher, const PhysicsShape* touched) {
  Instance* owner = OwnerOf(toucher);
  const ShapeUserRecord* record = GetShapeUserRecord(touched);
  if (owner == nullptr || record == nullptr) return;
  if (CollideComponent* collide = FindCollideComponent(owner)) collide->lastMaterial = GetShapeUserValue(*record);
}

}  // namespace

// A projectile shape with a user record but no owner or projectile component stays open. The
// launch clearance applies only while a flagged shooter holds a live instance.
bool ProjectileContactGate(const PhysicsShape* shape) {
  if (!IsProjectileShape(shape) || GetShapeUserRecord(shape) == nullptr) return false;
  Instance* owner = OwnerOf(shape);
  if (owner == nullptr) return true;
  ProjectileParts& parts = ProjectilePartsSlot().Get();
  ProjectileComponent* projectile = parts.ProjectileOf(*owner);
  if (projectile == nullptr) return true;
  if (parts.CollisionMode(*projectile) == 0) return false;
  Instance* shooter = parts.Shooter(*owner);
  if (shooter != nullptr && shooter->objectData != nullptr &&
      (shooter->objectData->flagWord & kHoldingShooterFlag) != 0 && parts.HoldsLiveInstance(*shooter)) {
    // Strictly greater: at exactly 23.0 units from launchA contacts are still ignored, at 23.1
    // they count.
    return Distance(owner->position, projectile->launchA) > kHeldLaunchClearance;
  }
  return true;
}

bool ProjectilePairFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  // When both shapes are projectiles, only shapeA's projectile is judged here.
  PhysicsShape* own = IsProjectileShape(shapeA) ? shapeA : shapeB;
  PhysicsShape* other = own == shapeA ? shapeB : shapeA;
  Instance* owner = OwnerOf(own);
  if (owner == nullptr || other == nullptr) return true;
  ProjectileParts& parts = ProjectilePartsSlot().Get();
  ProjectileComponent* projectile = parts.ProjectileOf(*owner);
  if (projectile == nullptr) return true;
  Instance* instance = OwnerOf(other);
  const InstanceHandle handle = HandleOf(instance);
  // The null test matters: an ownerless shape, such as world geometry, must not match a handle
  // field that is simply unset.
  if (instance != nullptr &&
      (handle == projectile->shooter || handle == projectile->hitTarget || handle == projectile->pinnedTo)) {
    return false;
  }
  if (OtherRefusesContact(*other, instance)) return false;
  if (projectile->kind == kProjectileIgnoresPairFilter) return false;
  return !parts.PassesThrough(*projectile);
}

bool ProjectileContactHandler(ContactPoint* contacts, uint32_t count) {
  // Must come before contacts[0] is read. The shapes of that first contact stand for the whole
  // batch.
  if (count == 0) return true;
  SoundRecordsOnly(contacts, count);
  const PhysicsShape* shape1 = contacts[0].shape1;
  const PhysicsShape* shape2 = contacts[0].shape2;
  TakeOtherSurface(shape1, shape2);
  TakeOtherSurface(shape2, shape1);
  Instance* owner1 = OwnerOf(shape1);
  Instance* owner2 = OwnerOf(shape2);
  // Shapes of one owner, or two without owners, keep their contacts but post nothing; sounds and
  // surfaces have already been handled.
  if (owner1 == owner2) return true;
  if (PhysicsWorld* world = GetMultibodyClient().World()) {
    ContactMessages::Get().PostContacts(*world, kRigidBodyContactNotify, owner1, contacts, count);
    ContactMessages::Get().PostContacts(*world, kRigidBodyContactNotify, owner2, contacts, count);
  }
  Instance* projectileOwner = IsProjectileShape(shape1) ? owner1 : owner2;
  ProjectileParts& parts = ProjectilePartsSlot().Get();
  ProjectileComponent* projectile = projectileOwner != nullptr ? parts.ProjectileOf(*projectileOwner) : nullptr;
  // Passing through only keeps the contacts from the solver; both owners' notifications are
  // already posted by now.
  return projectile == nullptr || !parts.PassesThrough(*projectile);
}

bool GatedProjectilePairFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  for (const PhysicsShape* side : {shapeA, shapeB}) {
    // The gate answers false for any shape that is not a projectile, so the class test must come
    // first or every mixed pair would be refused.
    if (IsProjectileShape(side) && !ProjectileContactGate(side)) return false;
  }
  return ProjectilePairFilter(context, shapeA, shapeB);
}

// Covers every class, including projectiles against projectiles. InstallProjectileHitFilters has
// to run afterwards, so that its class-specific filters are the ones left in place.
void InstallProjectileShapeCallbacks(PhysicsWorld& world) {
  for (uint32_t other = 0; other < PhysicsWorld::kCollisionClasses; ++other) {
    const auto otherClass = static_cast<uint8_t>(other);
    world.SetPairFilter(kProjectileShapeClass, otherClass, &GatedProjectilePairFilter);
    world.SetPairContactHandler(kProjectileShapeClass, otherClass, &ProjectileContactHandler);
  }
}

}  // namespace zyn
