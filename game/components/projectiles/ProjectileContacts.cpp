// Contacts of a projectile: queued from the physics contacts messages, one chosen and applied
// per frame, the network's and the shooter's predicted contacts applied at once.
#include "game/components/projectiles/ProjectileContacts.h"

#include <cstring>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/projectiles/ProjectileImpactParts.h"
#include "game/components/projectiles/ProjectileNeighbours.h"
#include "game/components/projectiles/ProjectileResponses.h"
#include "game/components/projectiles/ProjectileSurface.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/physics/families/projectiles/ProjectileParts.h"
#include "game/physics/collision/ContactMessages.h"

namespace zyn {

namespace {

Instance* ResolveContactHandle(const InstanceHandle& handle) { return handle.IsSet() ? GetInstance(handle) : nullptr; }

// A null instance, or one without a collide component, counts as having its collision on.
bool CollisionIsOff(const Instance* instance) {
  const CollideComponent* collide = instance != nullptr ? FindCollideComponent(instance) : nullptr;
  return collide != nullptr && (collide->flags & CollideComponent::kCollisionOff) != 0;
}

// The position comes from the shape's body when there is one, else from the instance; with
// neither, as can happen on the world's side, party.first keeps its default.
ContactParty ContactPartyOf(const PhysicsShape* shape, Instance* instance, const Vector3& normal) {
  ContactParty party;
  const PhysicsBody* body = shape != nullptr ? shape->body : nullptr;
  if (body != nullptr)
    party.first = body->position;
  else if (instance != nullptr)
    party.first = instance->position;
  party.third = normal;
  party.kind = shape != nullptr ? shape->collisionClass : 0;
  return party;
}

// The rope may attach here only within the range the data leaves it.
bool RopeMayAttach(const ProjectileComponent& projectile, float distance) {
  if (!AnyProjectileResponse(projectile.data, ProjectileResponse::kRope)) return false;
  if ((projectile.extraFlags & ProjectileComponent::kExtraRequestFlag) == 0) return false;
  // The distance already flown and the distance to this contact are added and must stay strictly
  // below the limit. With a maxDistance of 50 and 30 travelled, a contact 15 away passes (50 > 45)
  // and one 20 away fails (50 > 50). A rangeLimited of 0 skips the comparison.
  return projectile.data->rangeLimited == 0 || projectile.data->maxDistance > projectile.travelledDistance + distance;
}

const CollisionPrimRef* ContactPrimitive(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  return record != nullptr ? record->primitive : nullptr;
}

Instance* ContactShapeOwner(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  return record != nullptr ? record->owner : nullptr;
}

// The hit primitive's rope bytes within the rope's range: whether the rope may hold there and
// whether it pulls hard.
void TakeObjectRopeSurface(ProjectileComponent& projectile, QueuedContact& contact, Instance& hit) {
  // Out of range, neither flag is set: the tough pull is dropped together with the attachment.
  // Within range the two are independent, so a surface can pull hard without letting the rope
  // hold.
  if (!RopeMayAttach(projectile, contact.distance)) return;
  const PrimitiveSurface surface = PrimitiveSurfaceOf(contact.hitPrimitive);
  if (surface.ropeAttachable != 0 &&
      ProjectileImpactPartsSlot().Get().CanRopeAttach(projectile, &hit, contact.hitPrimitive))
    contact.flags |= QueuedContact::kRopeAttachable;
  if (surface.toughPull != 0) contact.flags |= QueuedContact::kToughPull;
}

// Fills the object side of a contact: its flags and response. False: not to be queued.
bool TakeObjectSide(ProjectileComponent& projectile, QueuedContact& queued, const PhysicsShape* other) {
  Instance* hit = ContactShapeOwner(other);
  // The instance that spawned the projectile never yields a contact here. The owner is read
  // without a test because QueueProjectileContacts has already returned when there is none.
  if (hit == nullptr || CollisionIsOff(hit) || hit == projectile.owner->spawner) return false;
  queued.hitInstance = hit->handle;
  queued.hitPrimitive = ContactPrimitive(other);
  TakeObjectRopeSurface(projectile, queued, *hit);
  queued.response = ProjectileResponseToObject(projectile, *hit, queued.hitPrimitive);
  return true;
}

// Needs projectile.data to be set; both callers test it first. The surface bits come from the
// physics contact when queued and from the record when predicted.
void TakeWorldSide(ProjectileComponent& projectile, QueuedContact& queued, uint32_t surface) {
  ProjectileImpactParts& parts = ProjectileImpactPartsSlot().Get();
  if (projectile.data->announceLaunch != 0 && (surface & kWorldSurfaceKeep) != 0)
    queued.flags |= QueuedContact::kKeepSurface;
  // Set before the range check, so a world hit beyond the rope's reach still gets its response.
  queued.response = ProjectileResponseToWorld(projectile);
  if (!RopeMayAttach(projectile, queued.distance)) return;
  Instance* shooter = ResolveContactHandle(projectile.shooter);
  // One surface bit lets any projectile's rope hold; the other does so only when the shooter is
  // still there and has the trait. CanRopeAttach has the last word in both cases, with null for
  // instance and primitive because the world was hit.
  const bool attachable = (surface & kWorldSurfaceRopeAttachable) != 0 ||
                          ((surface & kWorldSurfaceRopeWithTrait) != 0 && shooter != nullptr &&
                           parts.HasRopeAttachTrait(*shooter));
  if (attachable && parts.CanRopeAttach(projectile, nullptr, nullptr)) queued.flags |= QueuedContact::kRopeAttachable;
}

// The contact the queue offers: the first, or with the data's nearest choice the one nearest
// along the launch direction (a contact from a sweeping body is only replaced by another).
const QueuedContact* ChooseQueued(const ProjectileComponent& projectile) {
  // The queue must not be empty, since front() is taken at once; ChooseAndApplyContact returns
  // before this call when it is.
  const std::vector<QueuedContact>& queue = projectile.contactQueue;
  const QueuedContact* chosen = &queue.front();
  if (projectile.data == nullptr || projectile.data->nearestContact == 0) return chosen;
  Vector3 along = projectile.launchVelocity;
  along.NormalizeOrZero();
  const Vector3 from = projectile.owner->position;
  // A signed length along the launch direction, not a plain distance: a contact behind the
  // projectile measures negative and wins. Measures of 3, -1 and 2 choose the one at -1.
  const auto measure = [&](const QueuedContact& c) {
    return Dot3({c.point.x - from.x, c.point.y - from.y, c.point.z - from.z, 0.0f}, along);
  };
  // Decided by the first contact alone. If it is sweeping at 5, a plain contact at 2 is passed
  // over and a sweeping one at 4 is taken; if it is plain, all contacts compete.
  const bool sweepOnly = (chosen->flags & QueuedContact::kSweeping) != 0;
  float best = measure(*chosen);
  for (const QueuedContact& c : queue) {
    if (sweepOnly && (c.flags & QueuedContact::kSweeping) == 0) continue;
    const float s = measure(c);
    // The strict comparison keeps the earlier contact on a tie, so when the launch direction is
    // zero every measure is 0 and the first contact stays chosen.
    if (s < best) {
      best = s;
      chosen = &c;
    }
  }
  return chosen;
}

bool ContactAlreadyHit(const ProjectileComponent& projectile, const InstanceHandle& handle) {
  for (const InstanceHandle& hit : projectile.hitInstances)
    if (hit == handle) return true;
  return false;
}

}  // namespace

// Only gathers: each record becomes a QueuedContact with its response already worked out, and
// nothing happens to the projectile until the post-step pass chooses one.
void QueueProjectileContacts(ProjectileComponent& projectile, const ContactRecordsPayload& contacts,
                             bool character) {
  Instance* owner = projectile.owner;
  if (owner == nullptr || contacts.records == nullptr) return;
  if ((projectile.flags & ProjectileComponent::kIgnoreContacts) != 0 || CollisionIsOff(owner)) return;
  const PhysicsBody* body = projectile.Body();
  ProjectileImpactParts& parts = ProjectileImpactPartsSlot().Get();
  for (uint32_t i = 0; i < contacts.count; ++i) {
    const ContactPoint& contact = contacts.records[i];
    // The projectile's own side is the shape it owns; the other is the world when it has none.
    const bool ownFirst = ContactShapeOwner(contact.shape1) == owner;
    const PhysicsShape* own = ownFirst ? contact.shape1 : contact.shape2;
    const PhysicsShape* other = ownFirst ? contact.shape2 : contact.shape1;
    QueuedContact queued;
    queued.point = contact.position;
    queued.normal = contact.normal;
    if (body != nullptr) {
      queued.velocity = body->linearVelocity;
      if ((body->flags & PhysicsBody::kSweepReporting) != 0) queued.flags |= QueuedContact::kSweeping;
    }
    if (character) queued.flags |= QueuedContact::kCharacter;
    // The separation corrects the distance for a gap or an overlap: a point 2.0 away with a
    // separation of -0.1 counts as 1.9. The rope's range check uses this value, so it must be set
    // before either side is taken.
    queued.distance = Distance(contact.position, owner->position) + contact.separation;
    queued.ownPrimitive = ContactPrimitive(own);
    queued.ownParty = ContactPartyOf(own, owner, contact.normal);
    queued.hitParty = ContactPartyOf(other, ContactShapeOwner(other), contact.normal);
    if (other != nullptr && ContactShapeOwner(other) != nullptr) {
      if (!TakeObjectSide(projectile, queued, other)) continue;
    } else {
      // Without data a world contact is skipped, because TakeWorldSide reads the data; object
      // contacts are still queued.
      if (projectile.data == nullptr) continue;
      TakeWorldSide(projectile, queued, parts.WorldSurfaceFlags(contact));
    }
    projectile.contactQueue.push_back(queued);
  }
}

// A null contact means one is chosen from the queue. A contact passed in skips the released-state,
// empty-queue and predicted-contact checks, but not the test for an instance already hit.
void ChooseAndApplyContact(ProjectileComponent& projectile, const QueuedContact* contact) {
  if (projectile.owner == nullptr) return;
  if (contact == nullptr) {
    // A released projectile discards what the step queued, so the next line ends the call.
    if (projectile.state == ProjectileState::kReleased) projectile.contactQueue.clear();
    if (projectile.contactQueue.empty()) return;
    contact = ChooseQueued(projectile);
    // A predicted contact keeps the queue out until it is applied.
    if ((projectile.extraFlags & ProjectileComponent::kExtraPredictedContact) != 0) return;
  }
  // The chosen contact is copied: the paths may change the queue's storage.
  const QueuedContact applied = *contact;
  // The call ends here without trying another queued contact, and before any flag is taken over
  // from this one.
  if (applied.hitInstance.IsSet() && ContactAlreadyHit(projectile, applied.hitInstance)) return;
  if ((applied.flags & QueuedContact::kKeepSurface) != 0) projectile.flags |= ProjectileComponent::kKeepOnTimeOut;
  if ((applied.flags & QueuedContact::kRopeAttachable) != 0) projectile.flags |= ProjectileComponent::kRopeAttachable;
  if ((applied.flags & QueuedContact::kToughPull) != 0) projectile.flags |= ProjectileComponent::kToughPull;
  Instance* hit = ResolveContactHandle(applied.hitInstance);
  // The handle is tested, not the resolved pointer: a set handle whose instance has gone also
  // resolves to null and would otherwise be treated as a hit on the world.
  if (!applied.hitInstance.IsSet()) {
    ProjectileHitWorld(projectile, applied, (applied.flags & QueuedContact::kSweeping) != 0);
  } else if (hit == nullptr) {
    return;  // the instance went away since the step
  } else if ((applied.flags & QueuedContact::kCharacter) != 0 || (hit->flags & Instance::kPlayerFlag) != 0) {
    ProjectileHitCharacter(projectile, applied);
  } else {
    ProjectileHitObject(projectile, applied);
  }
  if (WeaponComponent* weapon = FindWeaponComponent(ResolveContactHandle(projectile.weapon))) {
    weapon->PlayImpactEffect(kAimImpactList, applied.point);
    weapon->EmitProjectileNoise(applied.point, hit, projectile.owner, true);
  }
  // The paths may have killed the hit instance; damage goes only to one still there.
  hit = ResolveContactHandle(applied.hitInstance);
  if (hit != nullptr) ApplyProjectileHitDamage(projectile, *hit, applied);
}

// The queue is cleared whatever the outcome, so contacts that were not chosen, or were held back
// by a predicted contact, do not carry over to the next frame.
void ApplyQueuedProjectileContact(ProjectileComponent& projectile) {
  ChooseAndApplyContact(projectile, nullptr);
  projectile.contactQueue.clear();
}

// Reaches ApplyQueuedProjectileContact through the array's updater, which answers kPostStep with
// it. It has to run after the physics step has queued its contacts.
void ProcessQueuedProjectileContacts() {
  RunComponentPass(&ProjectileComponentArray(), ComponentPass::kPostStep, 0.0f, nullptr);
}

void NotifyProjectileOwner(ProjectileComponent& projectile, bool forced) {
  if ((projectile.flags & ProjectileComponent::kOwnerNotified) != 0) return;
  // Marked before the shooter and the event manager are looked up, so a call that finds either
  // missing uses up the notice too, and later calls return at once while the flag stands.
  projectile.flags |= ProjectileComponent::kOwnerNotified;
  Instance* shooter = ResolveContactHandle(projectile.shooter);
  EventManager* events = GetEventManager();
  if (shooter == nullptr || events == nullptr) return;
  const bool forcedOrDead = forced || projectile.state == ProjectileState::kDead;
  const ProjectileOwnerNotice payload = {HandleOf(projectile.owner), shooter->handle, projectile.impactInstance,
                                         projectile.impactKind, forcedOrDead ? ProjectileOwnerNotice::kForced : 0u};
  events->SendByName("ProjectileNotifyOwner", shooter, sizeof(payload), &payload, 0);
}

// Applies a contact described by a record instead of the queue: the projectile is moved to the
// recorded point, the contact is rebuilt from the live shapes there, and it goes straight to
// ChooseAndApplyContact.
void ApplyProjectileContactRecord(ProjectileComponent& projectile, const PredictedContact& record) {
  Instance* owner = projectile.owner;
  if (owner == nullptr) return;
  Instance* hit = ResolveContactHandle(record.instance);
  // A record naming neither a live instance nor the world has nothing to apply.
  if (hit == nullptr && !record.hitsWorld) {
    // A refused record must clear the bit as well: while it stands, ChooseAndApplyContact applies
    // nothing from the queue.
    projectile.extraFlags &= ~ProjectileComponent::kExtraPredictedContact;
    return;
  }
  // Points from the network must be numbers; anything else is dropped.
  if (!record.point.IsFinite() || !record.normal.IsFinite() || !record.velocity.IsFinite()) {
    projectile.extraFlags &= ~ProjectileComponent::kExtraPredictedContact;
    return;
  }
  projectile.extraFlags &= ~ProjectileComponent::kExtraPredictedContact;
  QueuedContact contact;
  contact.point = record.point;
  contact.normal = record.normal;
  contact.velocity = record.velocity;
  // When the record says the world was hit and its instance no longer resolves, the unset handle
  // sends the contact down the world path.
  contact.hitInstance = hit != nullptr ? hit->handle : InstanceHandle{0, 0};
  // Measured before the calls below move the projectile to the point, so it is the distance from
  // where the projectile stood; unlike a queued contact, no separation is added.
  contact.distance = Distance(record.point, owner->position);
  if (PhysicsBody* body = projectile.Body()) {
    // The body's current velocity replaces the launch velocity before the contact is applied; the
    // record's own velocity travels only in the contact.
    projectile.launchVelocity = body->linearVelocity;
    body->flags |= PhysicsBody::kPushAlongVelocity;
    for (PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody) {
      if (ShapeUserRecord* user = GetShapeUserRecord(shape); user != nullptr && user->primitive != nullptr)
        const_cast<CollisionPrimRef*>(user->primitive)->SetEnabled(true);
    }
    body->SetPosition(record.point);
    ProjectilePartsSlot().Get().Place(*owner, record.point);
    if ((body->flags & PhysicsBody::kSweepReporting) != 0) contact.flags |= QueuedContact::kSweeping;
  } else {
    owner->RemoveFromPhysicsWorld();
    owner->AddToPhysicsWorld(true);
  }
  if (hit != nullptr) {
    // This return and the ones below come after the projectile was placed at the point: the new
    // position stands although no impact is applied, and the queue is open again because the
    // predicted bit is already cleared.
    if (CollisionIsOff(hit)) return;
    // The record names the shape by group and subgroup, and the primitive, party and response are
    // then read from the local instance; if no such shape is found the contact is dropped.
    PhysicsShape* shape = ProjectileComponent::FindShape(*hit, record.subGroup, record.group);
    if (shape == nullptr) return;
    contact.hitPrimitive = ContactPrimitive(shape);
    contact.hitParty = ContactPartyOf(shape, hit, record.normal);
    contact.response = ProjectileResponseToObject(projectile, *hit, contact.hitPrimitive);
    TakeObjectRopeSurface(projectile, contact, *hit);
  } else {
    if (projectile.data == nullptr) return;
    TakeWorldSide(projectile, contact, record.worldSurface);
  }
  // The character flag is never set on this contact, so only a hit instance with the player flag
  // takes the character path; others are handled as objects.
  ChooseAndApplyContact(projectile, &contact);
}

}  // namespace zyn
