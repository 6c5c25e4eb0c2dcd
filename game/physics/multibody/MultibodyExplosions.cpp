/*
 * Applies an explosion to the shapes around it: damage to their owners, impulses to their bodies,
 * fire to flammable owners. ApplyExplosion raises the AI stimulus, gathers shapes by bounding box,
 * filters them by target and finally pushes the ropes; ApplyExplosionToInstance reaches the shapes
 * of one instance's bodies without those filters. Both leave the real work to
 * ApplyExplosionToShape, which handles one shape at a time, so a body with several shapes in reach
 * can be pushed once for each.
 */
#include <algorithm>
#include <cmath>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/RopeSim.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/physics/collision/CollisionSet.h"
#include "game/physics/effects/ExplosionDesc.h"
#include "game/physics/effects/ExplosionSight.h"
#include "game/physics/multibody/MultibodyClient.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/collision/ShapeClosestPoint.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/WholeNumbers.h"

namespace zyn {

namespace {

/// Shapes one explosion reaches at most.
constexpr uint32_t kInstanceQueryRoom = 64;
constexpr uint32_t kWorldQueryRoom = 400;
/// Below this the centre is on the shape: push straight up.
constexpr float kOnTheShape = 0.00001f;
constexpr float kStrengthPercent = 0.01f;
/// The AI stimulus an explosion raises, reaching twice as far.
constexpr int32_t kExplosionStimulus = 13;
constexpr float kStimulusReach = 2.0f;
/// The fire message a flammable owner gets, and the damage record's flags.
constexpr uint32_t kExplosionFireMessage = 0x293DD5B1u;
constexpr uint32_t kExplosionDamageFlags = 0x0C;
constexpr uint32_t kExplosionRawFlag = 0x10;
constexpr uint32_t kExplosionPassedOnFlag = 0x40;
/// Impulse cap per unit of mass.
constexpr float kImpulseCapPerMass = 200.0f;

// The shape's strength factor; false when the explosion has no effect on it.
bool StrengthOf(const PhysicsShape& shape, float* s) {
  *s = 1.0f;
  // A shape without a user record takes the explosion at full strength.
  const ShapeUserRecord* record = GetShapeUserRecord(&shape);
  if (record == nullptr) return true;
  if (record->primitive == nullptr) {
    // A proxy whose definition says so is left alone.
    const auto* proxy = static_cast<const ProxyComponent*>(record->contactListener);
    return proxy == nullptr || proxy->definition == nullptr || proxy->definition->explosionProof == 0;
  }
  // The strength is a signed percentage: 50 gives a factor of 0.5, a negative value turns the push
  // into a pull, and 0 exempts the shape. A primitive without these bytes gets a factor of 0.01.
  int8_t strength = 0;
  uint8_t surface = 0;
  *s = PrimitiveExplosionBytes(*record->primitive, &strength, &surface) ? strength * kStrengthPercent
                                                                        : kStrengthPercent;
  return *s != 0.0f;
}

bool Overlaps(const PhysicsShape& shape, const Vector3& low, const Vector3& high) {
  if (shape.collisionEntry == nullptr) return false;
  const Aabb box = shape.collisionEntry->ComputeBounds();
  // Bounds that merely touch count as overlapping.
  return box.minimum.x <= high.x && box.maximum.x >= low.x && box.minimum.y <= high.y && box.maximum.y >= low.y &&
         box.minimum.z <= high.z && box.maximum.z >= low.z;
}

// The world's shapes whose bounds meet the box centre +- radius, at most room of them.
uint32_t QueryShapes(PhysicsWorld& world, const ExplosionDesc& explosion, PhysicsShape** out, uint32_t room) {
  // The box reaches past the blast's sphere at its corners, so ApplyExplosionToShape measures the
  // true distance again.
  const Vector3 reach{explosion.radius, explosion.radius, explosion.radius, 0.0f};
  const Vector3 low = phys::Sub(explosion.centre, reach);
  const Vector3 high = phys::Add(explosion.centre, reach);
  uint32_t count = 0;
  // Shapes are taken in the order of the active list, not by distance, and the walk ends once the
  // room is used up.
  for (PhysicsShape* shape = world.ActiveShapes(); shape != nullptr && count < room; shape = shape->nextActive) {
    if (Overlaps(*shape, low, high)) out[count++] = shape;
  }
  return count;
}

// The explosion's damage record for the owner: to its health component, else reported.
void DeliverDamage(const ExplosionDesc& explosion, Instance& owner, const CollisionPrimRef* primitive,
                   const Vector3& q, const Vector3& d, float falloff, float strength) {
  DamageInfo damage;
  // Runs in a straight line from the edge value to the centre value: 10 at the edge, 50 at the
  // centre and a falloff of 0.25 give 10 + 40 * 0.25 = 20.
  damage.amount =
      TruncateToInt32(explosion.damageAtEdge + (explosion.damageAtCentre - explosion.damageAtEdge) * falloff);
  damage.damageType = explosion.damageType;
  damage.kind = DamageInfo::kOncePerSource;
  damage.hitPosition = q;
  damage.direction = d;
  // The names cross over here: the record's source is the explosion's instigator, and its
  // responsible party is the explosion's source.
  damage.source = explosion.instigator;
  damage.responsible = explosion.source;
  damage.SetTargetInstance(&owner);
  damage.impulse = strength;
  damage.flags = kExplosionDamageFlags;
  if ((explosion.damageFlag & 1) != 0) damage.flags |= kExplosionRawFlag;
  if ((explosion.targetFlags & ExplosionDesc::kPassOnTarget) != 0) damage.flags |= kExplosionPassedOnFlag;
  if (primitive != nullptr) {
    damage.primitive = primitive;
    damage.collisionGroup = CollisionPrimRef::GetGroup(*primitive);
  }
  if (HealthComponent* health = FindHealthComponent(&owner)) {
    health->ReceiveDamage(damage);
  } else {
    NotifyReceiveDamage(GetInstance(explosion.source), &owner, damage);
  }
}

// A shape without an owner counts among the others. The excluded handle is tested before the
// flags, so no target flag can let it back in, and an owner flagged as both player and NPC is
// judged as the player.
bool TargetAllowed(const Instance* owner, const ExplosionDesc& explosion) {
  if (owner == nullptr) return (explosion.targetFlags & ExplosionDesc::kAffectOthers) != 0;
  if (owner->handle == explosion.excluded) return false;
  if ((owner->flags & Instance::kPlayerFlag) != 0) return (explosion.targetFlags & ExplosionDesc::kAffectPlayer) != 0;
  if ((owner->flags & Instance::kNpcFlag) != 0) return (explosion.targetFlags & ExplosionDesc::kAffectNpcs) != 0;
  return (explosion.targetFlags & ExplosionDesc::kAffectOthers) != 0;
}

}  // namespace

// Needs a radius above zero, which both callers below check, because the falloff divides by it.
void MultibodyClient::ApplyExplosionToShape(const ExplosionDesc& explosion, PhysicsShape* shape) {
  if (shape == nullptr) return;
  float s = 1.0f;
  if (!StrengthOf(*shape, &s)) return;
  const Vector3 q = ClosestPointOnShape(*shape, explosion.centre);
  Vector3 d = phys::Sub(q, explosion.centre);
  float dist = d.Length();
  if (!(dist <= explosion.radius)) return;  // also a centre that is not a place
  // The difference is too short to give a direction, so it is replaced in effect by one unit
  // straight up. The distance grows to match: with a radius of 200 the falloff becomes about 1 - 1
  // / 200 = 0.995.
  if (dist < kOnTheShape) {
    d.z += 1.0f;
    dist += 1.0f;
  }
  // 1 at the centre and 0 at the radius: a distance of 50 in a radius of 200 gives 0.75.
  const float falloff = 1.0f - dist / explosion.radius;
  const ShapeUserRecord* record = GetShapeUserRecord(shape);
  Instance* owner = record != nullptr ? record->owner : nullptr;
  // Both sight tests come before any effect, so a shape hidden from the blast gets no damage, push
  // or fire.
  if ((explosion.effectFlags & ExplosionDesc::kFirstSightTest) != 0 &&
      !StaticSightClear(world_.Collision(), losFilterA, explosion.centre, q)) {
    return;
  }
  if ((explosion.effectFlags & ExplosionDesc::kSecondSightTest) != 0 &&
      !SightReachesOwner(world_.Collision(), losFilterB, explosion.centre, q, GetInstance(explosion.instigator),
                         owner)) {
    return;
  }
  // The lift grows with the distance, so it tilts near and far pushes alike: 30 units to the side
  // with a lift of 0.5 adds 15 to z. It changes the direction alone, since the vector is
  // normalised below.
  if (explosion.lift > 0.0f) d.z += explosion.lift * dist;
  // Lift can cancel the direction: a point 30 units straight below with a lift of 1 gives -30 + 30
  // = 0. Such a push goes straight up.
  if (d.IsNearZero()) d = Vector3{0.0f, 0.0f, 1.0f, 0.0f};
  d = phys::FastNormal(d);
  // The fraction is dropped before the shape's factor applies: 100 at the edge, 501 at the centre
  // and a falloff of 0.5 give 300.5, cut to 300, and a factor of 0.5 makes it 150.
  const float magnitude =
      std::trunc(explosion.impulseAtEdge + (explosion.impulseAtCentre - explosion.impulseAtEdge) * falloff) * s;
  PhysicsBody* body = shape->body;
  // A body of mass 2 takes at most 400. A shape without a body is capped as if its mass were 1,
  // since the strength still goes into the damage record.
  const float cap = body != nullptr ? kImpulseCapPerMass * body->mass : kImpulseCapPerMass;
  const float strength = std::min(magnitude, cap);
  const Vector3 impulse = phys::Scale(d, strength);
  // An explosion with no damage at either end only pushes. The record can't be null here, because
  // the owner was read from it.
  if (owner != nullptr && (explosion.damageAtEdge > 0 || explosion.damageAtCentre > 0)) {
    DeliverDamage(explosion, *owner, record->primitive, q, d, falloff, strength);
  }
  if (body != nullptr) {
    if ((explosion.effectFlags & ExplosionDesc::kWakeBodies) != 0) body->Wake();
    body->ApplyImpulseAtPoint(impulse, q);
  }
  if (owner != nullptr && (explosion.effectFlags & ExplosionDesc::kSetFire) != 0 &&
      FindFlammableComponent(owner) != nullptr) {
    static const uint32_t kFireArgument = 2;
    Instance::SendMessage(owner, kExplosionFireMessage, &kFireArgument);
  }
  // A ragdoll bone's own body takes the push too.
  if (record != nullptr && record->objectRecord != nullptr) {
    PhysicsBody* boneBody = static_cast<const RagdollBone*>(record->objectRecord)->body;
    // When the bone's body is the shape's own, it was pushed above, and this test keeps it from
    // being pushed twice.
    if (boneBody != nullptr && boneBody != body) boneBody->ApplyImpulseAtPoint(impulse, q);
  }
}

// Sends no stimulus, leaves ropes alone and ignores the target flags, the excluded handle and
// disabled primitives, all of which ApplyExplosion takes into account.
void MultibodyClient::ApplyExplosionToInstance(const ExplosionDesc& explosion, Instance* instance) {
  if (instance == nullptr || !(explosion.radius > 0.0f) || !world_.IsInitialised()) return;
  PhysicsShape* shapes[kInstanceQueryRoom];
  const uint32_t count = QueryShapes(world_, explosion, shapes, kInstanceQueryRoom);
  for (uint32_t i = 0; i < count; ++i) {
    if (shapes[i]->body != nullptr && shapes[i]->body->owner == instance) ApplyExplosionToShape(explosion, shapes[i]);
  }
}

void MultibodyClient::ApplyExplosion(const ExplosionDesc& explosion) {
  // Written as a negated comparison so that a NaN radius is turned away too.
  if (!(explosion.radius > 0.0f) || !world_.IsInitialised()) return;
  // The stimulus goes out before the shapes are gathered, so it is sent even when none is in
  // reach. A radius of 300 alerts out to 600.
  if ((explosion.targetFlags & ExplosionDesc::kAffectNpcs) != 0) {
    BattleStimulus stimulus{};
    stimulus.Init(kExplosionStimulus, GetInstance(explosion.source), kStimulusReach * explosion.radius);
    stimulus.position = explosion.centre;
    stimulus.flags |= BattleStimulus::kPositionSet;
    GetBattleStimulusSink().Broadcast(stimulus);
  }
  PhysicsShape* shapes[kWorldQueryRoom];
  const uint32_t count = QueryShapes(world_, explosion, shapes, kWorldQueryRoom);
  for (uint32_t i = 0; i < count; ++i) {
    const ShapeUserRecord* record = GetShapeUserRecord(shapes[i]);
    // Disabled primitives are passed over; a shape without a record or primitive goes on to the
    // target test.
    if (record != nullptr && record->primitive != nullptr && !record->primitive->IsEnabled()) continue;
    if (!TargetAllowed(record != nullptr ? record->owner : nullptr, explosion)) continue;
    ApplyExplosionToShape(explosion, shapes[i]);
  }
  // Ropes get the blast whatever the target flags say, with the centre impulse and no shape
  // factor.
  for (RopeSim* rope = RopeSim::Head(); rope != nullptr; rope = rope->Next()) {
    rope->ApplyBlast(explosion.centre, explosion.radius, static_cast<float>(explosion.impulseAtCentre));
  }
}

}  // namespace zyn
