/*
 * Decides whether a projectile's shape may touch another shape, and what happens to the contacts
 * when it does. InstallProjectileHitFilters registers a filter, a contact handler or both for each
 * listed kind of other shape, and the physics world holds them from then on. Filters answer from
 * the shapes' user records, the projectile's state and hit list, and the response to the target.
 * Handlers return whether the contacts are kept, and send messages and changes to instances
 * through the world's queue instead of applying them on the spot.
 */
#include "game/physics/families/projectiles/ProjectileHitFilters.h"

#include <cmath>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/CollisionClassHandlers.h"
#include "game/physics/collision/CollisionClasses.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/projectiles/ProjectileParts.h"
#include "game/physics/families/projectiles/ProjectileShapeCallbacks.h"

namespace zyn {

namespace {

// About 0.00006, compared with each velocity axis on its own, not with the length.
constexpr float kPairNearZero = 1.0f / 16384.0f;
// Bit 3 of a geometry entry, which every entry starts with: an entry that lost it is inactive.
constexpr uint8_t kActiveGeometry = CollisionGeomEntry::kSweptStatic;

// The two sides of a pair or contact: the projectile's shape and the other.
struct PairSides {
  PhysicsShape* own;
  PhysicsShape* other;
};

// A pair can arrive in either order. When the first shape is not of the projectile class the
// second is taken as the projectile's without a check; between two projectiles the first counts as
// own.
PairSides PairSidesOf(PhysicsShape* a, PhysicsShape* b) {
  const bool ownFirst = a != nullptr && a->collisionClass == kProjectileShapeClass;
  return ownFirst ? PairSides{a, b} : PairSides{b, a};
}

Instance* PairOwner(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  return record != nullptr ? record->owner : nullptr;
}

const CollisionPrimRef* PairPrimitive(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  return record != nullptr ? record->primitive : nullptr;
}

// Null when the shape has no user record, the record has no owner, or the owner is not a
// projectile; callers must decide what each pair does then.
ProjectileComponent* PairProjectile(const PhysicsShape* shape) {
  Instance* owner = PairOwner(shape);
  return owner != nullptr ? ProjectilePartsSlot().Get().ProjectileOf(*owner) : nullptr;
}

// A shape without a primitive counts as enabled, so only a primitive that is present and switched
// off refuses a pair.
bool PairPrimitiveDisabled(const PhysicsShape* shape) {
  const CollisionPrimRef* primitive = PairPrimitive(shape);
  return primitive != nullptr && !primitive->IsEnabled();
}

// A missing entry counts as active; only an entry whose flag bit is clear makes the shape
// inactive.
bool PairGeometryInactive(const PhysicsShape* shape) {
  const CollisionGeomEntry* entry = shape != nullptr ? shape->collisionEntry : nullptr;
  return entry != nullptr && (entry->flags & kActiveGeometry) == 0;
}

bool IsPartOfParent(const Instance* instance) {
  const ObjectComponent* object = instance != nullptr ? GetObjectComponent(instance) : nullptr;
  return object != nullptr && (object->stateFlags & kObjectPartOfParent) != 0;
}

bool PairAlreadyHit(const ProjectileComponent& projectile, const Instance* instance) {
  if (instance == nullptr) return false;
  for (const InstanceHandle& hit : projectile.hitInstances)
    if (hit == instance->handle) return true;
  return false;
}

// The IsSet test keeps an unset shooter from matching an instance by comparing empty handles.
bool PairIsShooter(const ProjectileComponent& projectile, const Instance* instance) {
  return instance != nullptr && projectile.shooter.IsSet() && instance->handle == projectile.shooter;
}

// The form tells the response lookup which set of rules to use: the character functions pass
// kCharacterHitResponse, the object ones kSecondHitResponse.
uint32_t PairResponse(ProjectileComponent& projectile, Instance* target, const PhysicsShape* shape, uint32_t form) {
  return ProjectilePartsSlot().Get().HitResponse(projectile, target, PairPrimitive(shape), form);
}

// The way the projectile flies: its body's velocity, else where its body points.
Vector3 PairFlightDirection(const ProjectileComponent& projectile) {
  const PhysicsBody* body = projectile.Body();
  if (body == nullptr) return {};
  const Vector3 v = body->linearVelocity;
  // One axis at or over the limit is enough to use the velocity, which is returned at its full
  // length, not normalised. A body drifting at 0.00001 on z alone falls through to its
  // orientation.
  if (std::fabs(v.x) >= kPairNearZero || std::fabs(v.y) >= kPairNearZero || std::fabs(v.z) >= kPairNearZero)
    return v;
  return QuaternionRotate(body->orientation, Vector3{0.0f, -1.0f, 0.0f, 0.0f});
}

bool PairShapeFilter(int32_t context, PhysicsShape* a, PhysicsShape* b) { return GatedProjectilePairFilter(context, a, b); }

// The character filters' common refusals; true when the pair may touch so far.
bool CharacterMayTouch(ProjectileComponent& projectile, Instance* target, const PhysicsShape* targetShape) {
  // Released projectiles and the shooter are refused before the response is looked up.
  if (projectile.state == ProjectileState::kReleased || PairIsShooter(projectile, target)) return false;
  // A bounce alone does not refuse the pair: the first touch goes through, and only a target
  // already in hitInstances is refused.
  return !(PairResponse(projectile, target, targetShape, kCharacterHitResponse) == ProjectileResponse::kBounce &&
           PairAlreadyHit(projectile, target));
}

// The collide component of the receiver keeps the other side's user value as its last contact.
void KeepLastContact(const InstanceHandle* handles, uint32_t, const void* payload) {
  // The command runs later than the contact, so the receiver is looked up again by handle and may
  // be gone.
  Instance* receiver = GetInstance(handles[0]);
  CollideComponent* collide = receiver != nullptr ? FindCollideComponent(receiver) : nullptr;
  if (collide != nullptr) collide->lastMaterial = *static_cast<const uint32_t*>(payload);
}

// The value is read from the other shape now, and only the number and the receiver's handle go
// into the queue, so the later command needs no shape pointer.
void PostLastContact(PhysicsWorld& world, Instance* receiver, const PhysicsShape* other) {
  const ShapeUserRecord* record = GetShapeUserRecord(other);
  if (receiver == nullptr || record == nullptr) return;
  const uint32_t value = GetShapeUserValue(*record);
  world.Commands().PostGame(&KeepLastContact, &receiver->handle, 1, &value, sizeof(value));
}

// The projectile's body stops answering collisions (it passes through), after the step.
void PassThrough(const InstanceHandle* handles, uint32_t, const void*) {
  Instance* projectile = GetInstance(handles[0]);
  if (PhysicsBody* body = ProjectileComponent::BodyOf(projectile)) body->flags |= PhysicsBody::kExcluded;
}

// Body B's world is preferred, and body A's is used when B is absent or in no world. On null,
// callers skip their messages but still give an answer.
PhysicsWorld* PairWorld(const ContactPoint& contact) {
  if (contact.bodyB != nullptr && contact.bodyB->world != nullptr) return contact.bodyB->world;
  return contact.bodyA != nullptr ? contact.bodyA->world : nullptr;
}

bool PairPasses(ProjectileComponent* projectile) {
  return projectile != nullptr && ProjectilePartsSlot().Get().PassesThrough(*projectile);
}

// Both sides hear of the contacts and keep each other's value; the answer by the response
// (and a projectile that passes through keeps nothing).
bool HearAndAnswer(ContactPoint* contacts, uint32_t count, uint32_t form) {
  // An empty batch must leave here, because the pair is read from the first contact.
  if (count == 0) return true;
  const PairSides sides = PairSidesOf(contacts[0].shape1, contacts[0].shape2);
  Instance* own = PairOwner(sides.own);
  Instance* other = PairOwner(sides.other);
  // Contacts within one instance are kept without messages; this also covers two shapes that both
  // lack an owner.
  if (own == other) return true;
  ProjectileComponent* projectile = PairProjectile(sides.own);
  // With no projectile owner or no primitive on the other side nothing is posted, and only the
  // pass-through test decides.
  if (own == nullptr || PairPrimitive(sides.other) == nullptr) return !PairPasses(projectile);
  PhysicsWorld* world = PairWorld(contacts[0]);
  if (world != nullptr) {
    // When the other side is the projectile's requested target, the last-contact values and the
    // sound step are skipped, but the contact messages still go to both sides.
    const bool aimedAt = projectile != nullptr && other != nullptr && projectile->requestTarget == other->handle;
    if (!aimedAt) {
      PostLastContact(*world, own, sides.other);
      PostLastContact(*world, other, sides.own);
      SoundRecordsOnly(contacts, count);
    }
    ContactMessages::Get().PostContacts(*world, kRigidBodyContactNotify, own, contacts, count);
    ContactMessages::Get().PostContacts(*world, kRigidBodyContactNotify, other, contacts, count);
  }
  if (projectile == nullptr) return true;
  const uint32_t response = PairResponse(*projectile, other, sides.other, form);
  // Bounce and stick both drop the contacts. Stick also queues the body's exclusion, so later
  // steps no longer collide it; the remaining responses keep the contacts unless the projectile
  // passes through.
  if (response == ProjectileResponse::kBounce) return false;
  if (response == ProjectileResponse::kStick) {
    if (world != nullptr) world->Commands().PostGame(&PassThrough, &own->handle, 1, nullptr, 0);
    return false;
  }
  return !PairPasses(projectile);
}

}  // namespace

// Climbs one level at most: a part whose parent is itself a part yields that parent, not the
// grandparent. A null instance comes back as null.
Instance* ProjectileHitReceiver(Instance* instance) {
  return IsPartOfParent(instance) && instance->parent != nullptr ? instance->parent : instance;
}

bool FilterProjectileWorldBodies(int32_t context, PhysicsShape* a, PhysicsShape* b) { return PairShapeFilter(context, a, b); }

bool FilterProjectileObjectBodies(int32_t context, PhysicsShape* a, PhysicsShape* b) {
  if (!PairShapeFilter(context, a, b)) return false;
  const PairSides sides = PairSidesOf(a, b);
  ProjectileComponent* projectile = PairProjectile(sides.own);
  // An own shape without a projectile is allowed here and in the NPC filter, while the character
  // filter refuses it.
  if (projectile == nullptr) return true;
  Instance* other = PairOwner(sides.other);
  return !(PairResponse(*projectile, other, sides.other, kSecondHitResponse) == ProjectileResponse::kBounce &&
           PairAlreadyHit(*projectile, other));
}

// The pair must pass every check in turn, with the player hit test last because it needs both a
// projectile and a target.
bool FilterProjectileCharacterPair(int32_t context, PhysicsShape* a, PhysicsShape* b) {
  if (!PairShapeFilter(context, a, b)) return false;
  const PairSides sides = PairSidesOf(a, b);
  if (PairGeometryInactive(sides.other)) return false;
  if (PairPrimitiveDisabled(sides.own) || PairPrimitiveDisabled(sides.other)) return false;
  ProjectileComponent* projectile = PairProjectile(sides.own);
  if (projectile == nullptr) return false;
  Instance* target = PairOwner(sides.other);
  if (!CharacterMayTouch(*projectile, target, sides.other)) return false;
  // The hit test takes the target by reference, so a shape without an owner is accepted before it.
  if (target == nullptr) return true;
  return ProjectilePartsSlot().Get().PlayerHitTest(*target, *projectile, PairFlightDirection(*projectile));
}

bool FilterProjectileNpcPair(int32_t context, PhysicsShape* a, PhysicsShape* b) {
  if (!PairShapeFilter(context, a, b)) return false;
  const PairSides sides = PairSidesOf(a, b);
  const CollisionPrimRef* primitive = PairPrimitive(sides.other);
  // Offensive surfaces are refused before the projectile is looked up, so this holds even for an
  // own shape without one. A shape with no primitive skips the test.
  if (primitive != nullptr) {
    const uint8_t surface = CollisionPrimRef::GetSurfaceType(*primitive);
    if (surface == collision_class::kOffensiveWide || surface == collision_class::kOffensive) return false;
  }
  if (PairGeometryInactive(sides.other)) return false;
  if (PairPrimitiveDisabled(sides.other) || PairPrimitiveDisabled(sides.own)) return false;
  ProjectileComponent* projectile = PairProjectile(sides.own);
  if (projectile == nullptr) return true;
  return CharacterMayTouch(*projectile, PairOwner(sides.other), sides.other);
}

bool RefuseProjectilePair(int32_t, PhysicsShape*, PhysicsShape*) { return false; }

bool OnProjectileTargetContacts(ContactPoint* contacts, uint32_t count) {
  // The general handler runs first, even for an empty batch, and its answer is returned unchanged;
  // the code below only adds messages.
  const bool keep = ProjectileContactHandler(contacts, count);
  if (count == 0) return keep;
  const PairSides sides = PairSidesOf(contacts[0].shape1, contacts[0].shape2);
  ProjectileComponent* projectile = PairProjectile(sides.own);
  PhysicsWorld* world = PairWorld(contacts[0]);
  // The requested target need not be part of this contact: it is told of the projectile's contacts
  // with something else, here the static world this handler is installed for.
  Instance* target = projectile != nullptr && projectile->requestTarget.IsSet() ? GetInstance(projectile->requestTarget)
                                                                                 : nullptr;
  if (target != nullptr && world != nullptr) {
    PostLastContact(*world, target, sides.own);
    ContactMessages::Get().PostContacts(*world, kRigidBodyContactNotify, target, contacts, count);
  }
  return keep;
}

bool OnProjectileObjectContacts(ContactPoint* contacts, uint32_t count) {
  return HearAndAnswer(contacts, count, kSecondHitResponse);
}

bool OnProjectileCharacterContacts(ContactPoint* contacts, uint32_t count) {
  SoundRecordsOnly(contacts, count);
  bool impact = false;
  // One contact at or over the threshold makes the whole batch an impact. Squared speeds are
  // compared, which saves the square root. A slower or empty batch is kept without messages, so
  // the first contact is read only when there is one.
  for (uint32_t i = 0; i < count && !impact; ++i)
    impact = contacts[i].relativeVelocity.LengthSquared() >= kProjectileImpactSquared;
  if (!impact) return true;
  const PairSides sides = PairSidesOf(contacts[0].shape1, contacts[0].shape2);
  // Parts hand the hit to their parent, so a projectile that is part of the very instance it
  // touches gives equal receivers and posts nothing.
  Instance* own = ProjectileHitReceiver(PairOwner(sides.own));
  Instance* target = ProjectileHitReceiver(PairOwner(sides.other));
  if (own == target) return true;
  if (PhysicsWorld* world = PairWorld(contacts[0])) {
    PostLastContact(*world, own, sides.other);
    PostLastContact(*world, target, sides.own);
    ContactMessages::Get().PostContacts(*world, kRigidBodyContactWithCharacterNotify, own, contacts, count);
    ContactMessages::Get().PostContacts(*world, kRigidBodyContactWithCharacterNotify, target, contacts, count);
  }
  // The projectile is looked up from the shape's own owner, not from the receiver raised to its
  // parent. PassesThrough is asked only when the response is not a bounce.
  ProjectileComponent* projectile = PairProjectile(sides.own);
  return projectile == nullptr ||
         (PairResponse(*projectile, target, sides.other, kCharacterHitResponse) != ProjectileResponse::kBounce &&
          !PairPasses(projectile));
}

bool OnProjectileNpcContacts(ContactPoint* contacts, uint32_t count) {
  // A projectile that is part of its parent keeps its NPC contacts with no messages and no
  // response lookup. The count is tested first because the first contact is read here.
  if (count != 0 && IsPartOfParent(PairOwner(PairSidesOf(contacts[0].shape1, contacts[0].shape2).own))) return true;
  return HearAndAnswer(contacts, count, kCharacterHitResponse);
}

bool RefuseProjectileContacts(ContactPoint*, uint32_t) { return false; }

// Call it for each world that should use these rules, since the entries are stored per world under
// the projectile class and the other kind.
void InstallProjectileHitFilters(PhysicsWorld& world) {
  using collision_class::kStaticWorld;
  struct Entry {
    uint8_t kind;
    PairFilterFunction filter;    ///< null: the shape filter stays
    PairContactHandler handler;   ///< null: the shape handler stays
  };
  static constexpr uint8_t kUnnamedKind = 3;
  const Entry entries[] = {
      {kStaticWorld, &FilterProjectileWorldBodies, &OnProjectileTargetContacts},
      {collision_class::kInstanceCollision, &FilterProjectileObjectBodies, &OnProjectileObjectContacts},
      {collision_class::kLooseObject, &FilterProjectileObjectBodies, &OnProjectileObjectContacts},
      {kUnnamedKind, nullptr, &RefuseProjectileContacts},
      {collision_class::kDataProxy, nullptr, &OnProjectileObjectContacts},
      {collision_class::kThrown, nullptr, &OnProjectileObjectContacts},
      {collision_class::kPlayer, &FilterProjectileCharacterPair, &OnProjectileCharacterContacts},
      {collision_class::kNpc, &FilterProjectileNpcPair, &OnProjectileNpcContacts},
      {collision_class::kPlant, &RefuseProjectilePair, &RefuseProjectileContacts},
      {kProjectileShapeClass, &RefuseProjectilePair, &RefuseProjectileContacts},
  };
  // A null filter is skipped, not registered, so pairs of that kind keep the filter already in
  // force while their contacts go to the new handler.
  for (const Entry& entry : entries) {
    if (entry.filter != nullptr) world.SetPairFilter(kProjectileShapeClass, entry.kind, entry.filter);
    if (entry.handler != nullptr) world.SetPairContactHandler(kProjectileShapeClass, entry.kind, entry.handler);
  }
}

}  // namespace zyn
