/*
 * Turns a physics contact between two instances into damage in both directions. PostImpactDamage
 * runs on the contact, copies what it needs into one ImpactHit per side and posts two commands;
 * StrikeVictim later resolves the handles and does the game work. Because the work is deferred,
 * nothing in it may rely on the contact or the shapes, only on the copied values and on instances
 * that still exist. Damage tables give the amount from the striker's type and the victim's speed,
 * and questions about weapons and delivery go to the service in ImpactDamagePartsSlot.
 */
#include "game/physics/effects/ImpactDamage.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/damage/DamageComponent.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/CharacterContactQueries.h"

namespace zyn {
namespace {

/// What the step knew of one hit, copied for after it (runtime pointers only).
struct ImpactHit {
  // The defaults matter: a shape without a body or collision entry leaves its fields at zero, and
  // the later code reads zero vectors and null primitives as "not known".
  Vector3 position{};
  Vector3 normal{};
  Vector3 victimVelocity{};   ///< the victim body's velocity at the contact
  Vector3 victimMovement{};   ///< the victim geometry's movement since the last step
  Vector3 strikerPosition{};
  Quaternion strikerOrientation{0.0f, 0.0f, 0.0f, 1.0f};
  const CollisionPrimRef* victimPrimitive = nullptr;
  const CollisionPrimRef* strikerPrimitive = nullptr;
  uint8_t victimHasBody = 0;
};
// A field added to ImpactHit counts against the command queue's payload limit, and this stops the
// build when it no longer fits.
static_assert(sizeof(ImpactHit) <= PhysicsCommandQueue::kMaxPayload, "an impact hit fits a command");

Vector3 Difference(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// Linear velocity plus the turn's share at the point. An angular velocity of (0, 0, 2) and an arm
// of (3, 0, 0) add (0, 6, 0), so a spinning body can strike hard while its centre stands still.
Vector3 VelocityAt(const PhysicsBody& body, const Vector3& point) {
  const Vector3 arm = Difference(point, body.position);
  const Vector3 turn = Cross(body.angularVelocity, arm);
  return Vector3{body.linearVelocity.x + turn.x, body.linearVelocity.y + turn.y, body.linearVelocity.z + turn.z, 0.0f};
}

/// The victim's speed: its body's at the contact, else its primitive's segment's movement
/// since the last frame (0 without segment matrices).
float VictimSpeed(Instance& victim, const ImpactHit& hit) {
  if (hit.victimHasBody != 0) return hit.victimVelocity.Length();
  if (hit.victimPrimitive == nullptr) return 0.0f;
  CollideInstanceParts& parts = GetCollideInstanceParts();
  const SegmentMatrices now = parts.GetSegmentMatrices(victim, false);
  const SegmentMatrices before = parts.GetSegmentMatrices(victim, true);
  // The segment index is checked against both matrix sets, as either may be absent or hold fewer
  // segments than the primitive names.
  const uint32_t segment = hit.victimPrimitive->segment;
  if (now.matrices == nullptr || before.matrices == nullptr || segment >= now.segmentCount ||
      segment >= before.segmentCount) {
    return 0.0f;
  }
  const Matrix& a = now.Segment(segment);
  const Matrix& b = before.Segment(segment);
  // Row 3 of each matrix holds the segment's translation. A shift of (0.3, 0.4, 0) between the two
  // gives 0.5; rotation in place gives 0.
  return Vector3{a.m[3][0] - b.m[3][0], a.m[3][1] - b.m[3][1], a.m[3][2] - b.m[3][2], 0.0f}.Length();
}

/// The geometry's movement, else the body's velocity, else the line from the projectile's
/// owner to the victim, else the contact normal; normalised.
Vector3 HitDirection(Instance& victim, const ImpactHit& hit, ImpactDamageParts& parts) {
  Vector3 direction = hit.victimMovement;
  // Each source is tried only when the one before it is too short to normalise, so an entry that
  // did not move falls back to the body's velocity.
  if (!direction.IsNormalizable()) direction = hit.victimVelocity;
  if (!direction.IsNormalizable()) {
    Instance* shooter = parts.ProjectileOwner(victim);
    direction = shooter != nullptr ? Difference(victim.position, shooter->position) : hit.normal;
  }
  direction.NormalizeOrZero();
  return direction;
}

// Command callback: handle 0 is the victim and handle 1 the striker, in the order PostImpactDamage
// posts them. Either may have gone since the contact, and then the hit is dropped. The tests that
// follow end it for a victim held by the striker, flagged against impact damage, counted as a
// weapon or projectile, or without a damage component.
void StrikeVictim(const InstanceHandle* handles, uint32_t, const void* payload) {
  Instance* victim = GetInstance(handles[0]);
  Instance* striker = GetInstance(handles[1]);
  if (victim == nullptr || striker == nullptr) return;
  const ImpactHit& hit = *static_cast<const ImpactHit*>(payload);
  ImpactDamageParts& parts = ImpactDamagePartsSlot().Get();
  if (GetCharacterContactQueries().Holder(*victim) == striker) return;
  const CollideComponent* collide = FindCollideComponent(victim);
  if (collide != nullptr && (collide->flags & CollideComponent::kNoImpactDamage) != 0) return;
  if (parts.IsWeaponOrProjectile(*victim)) return;
  const DamageComponent* damage = FindDamageComponent(victim);
  if (damage == nullptr) return;

  int32_t damageType = kDefaultImpactDamageType;
  // The default is assigned again on failure, so a value the lookup may have left behind is not
  // used.
  if (!parts.StrikerDamageType(*striker, &damageType)) damageType = kDefaultImpactDamageType;
  DamageHitPart part;
  if (hit.victimPrimitive != nullptr) {
    part.hasPrimitive = true;
    part.primitiveKind = hit.victimPrimitive->Kind();
    part.subGroup = CollisionPrimRef::GetSubGroup(*hit.victimPrimitive);
  }
  int32_t hitValue = 0;
  uint8_t subType = 0;
  // The striker's damage type and the victim's speed select the entry. Besides the amount, the
  // call fills hitValue, which becomes the record's damage type, and subType, which chooses the
  // fragments run at the end.
  const int32_t amount = damage->GetDamageForPrimitive(static_cast<uint32_t>(damageType), &part,
                                                       VictimSpeed(*victim, hit), hitValue, subType, false);
  if (amount < 1) return;

  DamageInfo info;
  info.amount = amount;
  info.damageType = hitValue;
  info.hitPosition = hit.position;
  // The victim is entered as the source here, and the primitive is the victim's, while the
  // collision group and the second position and orientation come from the striker.
  info.SetSourceInstance(victim);
  info.primitive = hit.victimPrimitive;
  if (hit.strikerPrimitive != nullptr) info.collisionGroup = CollisionPrimRef::GetGroup(*hit.strikerPrimitive);
  info.direction = HitDirection(*victim, hit, parts);
  info.secondPosition = hit.strikerPosition;
  info.orientation = hit.strikerOrientation;
  // The striker gets the first chance to deliver the record. Otherwise a notification goes to the
  // record's target if that resolves to an instance, else to the victim.
  if (!parts.DeliverThroughStriker(*striker, info)) {
    Instance* target = GetInstance(info.target);
    NotifyReceiveDamage(striker, target != nullptr ? target : victim, info);
  }
  // Runs whichever way the damage was delivered, but not for hits that ended earlier with an
  // amount below 1.
  parts.RunImpactFragments(*victim, subType, info);
}

Instance* ImpactOwnerOf(const PhysicsShape* shape) {
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  return record != nullptr ? record->owner : nullptr;
}

// Called once per side with the roles swapped. Position and normal are the same for both, while
// velocity and movement are read from the shape in the victim's role.
ImpactHit ReadHit(const ContactPoint& contact, const PhysicsShape& victim, const PhysicsShape& striker) {
  ImpactHit hit;
  hit.position = contact.position;
  hit.normal = contact.normal;
  if (victim.body != nullptr) {
    hit.victimHasBody = 1;
    hit.victimVelocity = VelocityAt(*victim.body, contact.position);
  }
  if (const CollisionGeomEntry* entry = victim.collisionEntry) {
    hit.victimMovement = Difference(entry->position, entry->previousPosition);
  }
  if (const CollisionGeomEntry* entry = striker.collisionEntry) {
    hit.strikerPosition = entry->position;
    hit.strikerOrientation = entry->orientation;
  }
  if (const ShapeUserRecord* record = GetShapeUserRecord(&victim)) hit.victimPrimitive = record->primitive;
  if (const ShapeUserRecord* record = GetShapeUserRecord(&striker)) hit.strikerPrimitive = record->primitive;
  return hit;
}

}  // namespace

void PostImpactDamage(PhysicsWorld& world, const ContactPoint* contacts, uint32_t count) {
  // Only the first contact of the batch is used, so one call posts at most one pair of commands
  // however many points touch.
  if (count == 0 || contacts[0].shape1 == nullptr || contacts[0].shape2 == nullptr) return;
  const PhysicsShape& a = *contacts[0].shape1;
  const PhysicsShape& b = *contacts[0].shape2;
  Instance* p = ImpactOwnerOf(&a);
  Instance* q = ImpactOwnerOf(&b);
  // Both shapes need an owner, and contacts between two shapes of the same instance deal no
  // damage.
  if (p == nullptr || q == nullptr || p == q) return;
  const ImpactHit pStruck = ReadHit(contacts[0], a, b);
  const ImpactHit qStruck = ReadHit(contacts[0], b, a);
  const InstanceHandle pq[2] = {p->handle, q->handle};
  const InstanceHandle qp[2] = {q->handle, p->handle};
  // Payload and handle order must agree: pStruck was read with p's shape as the victim, so p's
  // handle comes first. The second command is the mirror image.
  world.Commands().PostGame(&StrikeVictim, pq, 2, &pStruck, sizeof(pStruck));
  world.Commands().PostGame(&StrikeVictim, qp, 2, &qStruck, sizeof(qStruck));
}

ServiceSlot<ImpactDamageParts>& ImpactDamagePartsSlot() {
  // Built on the first call and declared before the slot that refers to it, so the fallback exists
  // before the slot and outlives it at shutdown.
  static NoImpactDamageParts least;
  static ServiceSlot<ImpactDamageParts> slot(least);
  return slot;
}

}  // namespace zyn
