/*
 * Turns an explosion into damage, knock-back messages and a push on physics bodies.
 * ApplyExplosionDamage walks the used instances, measures each with ReachOf and hands the falloff
 * to DealDamage and then SendKnockBack; the bodies are pushed once, after the walk. A centreDamage
 * of 0 or less skips the whole walk, knock-back messages included, yet the bodies can still be
 * pushed. ExplodeThrownObject builds the parameters from a thrown object's state and data, then
 * either runs the blast at once or switches to the multi-explosion path.
 */
#include "game/physics/families/reactions/ExplosionDamage.h"

#include <cmath>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/physics/effects/ExplosionDesc.h"
#include "game/physics/FamilyState.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/collision/ShapeClosestPoint.h"
#include "game/physics/families/reactions/ExplosionFalloff.h"
#include "game/physics/families/reactions/ExplosionParts.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"

namespace zyn {

namespace {

constexpr EventId kCollideForceEvent = MakeEventId(kEventCollideForce);
/// The portable object's id: its holder is spared like a carrier.
constexpr uint32_t kPortableObjectId = 50;
/// Object data flag: the object ignores knock-back.
constexpr uint8_t kIgnoresKnockBack = 0x10;
/// Effect flags and flag byte of the physics blast.
constexpr uint32_t kBlastEffects = ExplosionDesc::kFirstSightTest;
constexpr int32_t kBlastDamageType = 1;
constexpr uint8_t kBlastSetBits = 0x04;
constexpr uint8_t kBlastClearedBits = 0x01 | 0x08;
constexpr int32_t kFeedbackDamageType = 1;
constexpr int32_t kThrownDamageType = 1;
/// Object data flag: a thrown object's body leaves the physics world when it explodes.
constexpr uint8_t kLeavesPhysics = 0x40;

/// Truncation towards zero that saturates instead of overflowing (NaN gives 0).
int32_t TruncateAmount(float value) {
  if (!(value == value)) return 0;
  // INT32_MAX has no exact float, so this literal is really 2147483648; the >= therefore catches
  // the first value that would not fit, and the cast below stays in range.
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

CollideForceMessage KnockBackRecord(Instance* source, float strength, float heading, const ExplosionParams& params,
                              int32_t kind) {
  return {source,
          0,
          {0.125f, 400.0f, 400.0f, 0.25f, 32000.0f, -32000.0f, 32000.0f},
          strength,
          heading,
          static_cast<float>(params.angleDegrees) * kRadiansPerDegree,
          -1,
          params.knockBackWord,
          {0, 0},
          0,
          kind};
}

bool IsCharacter(const Instance& instance) {
  return (instance.flags & (Instance::kPlayerFlag | Instance::kNpcFlag)) != 0;
}

/// Damage for one target; players holding the exploding portable object and targets without
/// health are spared as the rules say.
void DealDamage(Instance& target, Instance* source, float damage, const ExplosionParams& params,
                ExplosionParts& parts) {
  HealthComponent* health = FindHealthComponent(&target);
  // Players leave early when they have no health component, while other targets without one still
  // reach NotifyReceiveDamage at the end.
  if ((target.flags & Instance::kPlayerFlag) != 0) {
    // Either sign is enough: the object id or a portable component on the source.
    const bool portableSource =
        source != nullptr && ((source->objectData != nullptr && source->objectData->objectId == kPortableObjectId) ||
                              FindPortableComponent(source) != nullptr);
    if (portableSource && parts.HoldsOrOwns(target, *source)) return;
    if (health == nullptr) return;
  }
  DamageInfo hit;
  hit.amount = TruncateAmount(damage);
  hit.damageType = params.damageType;
  hit.SetSourceInstance(source);
  if (source != nullptr) hit.hitPosition = source->position;
  hit.secondPosition = target.position;
  if (params.damageType == kFeedbackDamageType) hit.flags |= DamageInfo::kHitFeedback;
  // A health component reports the damage itself when its health falls; reporting it here
  // as well would tell the target of one blast twice.
  if (health != nullptr) {
    health->ReceiveDamage(hit);
    return;
  }
  NotifyReceiveDamage(source, &target, hit);
}

void SendKnockBack(Instance& target, Instance* source, const Vector3& away, float falloff,
                   const ExplosionParams& params, CollideForceMessage* shared) {
  Vector3 direction = away;
  float heading = HeadingOf(direction);
  if (!direction.IsNormalizable()) heading -= kTwoPi;
  const float strength = KnockBackStrength(params.centreStrength, params.edgeStrength, falloff);
  if (!IsCharacter(target)) {
    // Only plain objects consult this flag; characters branch past it and get the message
    // regardless.
    if (target.objectData != nullptr && (target.objectData->flags & kIgnoresKnockBack) != 0) return;
    *shared = KnockBackRecord(source, strength, heading, params, CollideForceMessage::kPlainObject);
    // The shared record is refilled for the next plain object and ends with the caller's walk, so
    // a receiver must copy what it wants to keep.
    Instance::SendMessage(&target, kCollideForceEvent, shared);
    return;
  }
  // Characters keep their record a little longer: it lives in the query scratch ring.
  auto* own = static_cast<CollideForceMessage*>(QueryScratchBuffer::Alloc(sizeof(CollideForceMessage)));
  *own = KnockBackRecord(source, strength, heading, params, CollideForceMessage::kCharacter);
  Instance::SendMessage(&target, kCollideForceEvent, own);
}

void PushBodiesInRadius(const ExplosionParams& params, const Vector3& centre) {
  PushBodiesAround(params.source, centre, params.radius, static_cast<float>(params.angleDegrees) * kRadiansPerDegree,
                   params.centreStrength);
}

}  // namespace

void PushBodiesAround(Instance* source, const Vector3& centre, float radius, float liftRadians, int32_t strength) {
  ExplosionDesc blast{};
  blast.instigator = HandleOf(source);
  blast.centre = centre;
  blast.radius = radius;
  blast.lift = liftRadians;
  blast.impulseAtEdge = strength;
  blast.impulseAtCentre = strength;
  blast.effectFlags = kBlastEffects;
  blast.damageType = kBlastDamageType;
  // Starts from the descriptor's initial byte and touches three bits only: 0x04 is set, 0x01 and
  // 0x08 are cleared, the others pass through.
  blast.damageFlag = static_cast<uint8_t>((blast.damageFlag | kBlastSetBits) & ~kBlastClearedBits);
  GetMultibodyClient().ApplyExplosion(blast);
}

void ApplyExplosionDamage(const ExplosionParams& params) {
  Instance* source = params.source;
  // Without a source the centre starts at the origin, so an offset then acts as the world position
  // of the blast.
  Vector3 centre = source != nullptr ? source->position : Vector3{};
  if (params.offset != nullptr) centre += *params.offset;
  centre.w = 0.0f;
  const bool knocksBack = params.centreStrength >= 1;

  if (params.centreDamage > 0.0f) {
    ExplosionParts& parts = ExplosionPartsSlot().Get();
    const ExplosionRing ring = {params.radius, params.innerRadius, static_cast<float>(params.heightLimit)};
    const bool portable = source != nullptr && FindPortableComponent(source) != nullptr;
    Instance* carrier = portable ? parts.Carrier(*source) : nullptr;
    Instance* parent = source != nullptr ? source->parent : nullptr;
    CollideForceMessage shared{};
    for (Instance* target = FirstUsedInstance(); target != nullptr; target = NextUsedInstance(*target)) {
      // This comes before the direct-hit test, so the source and the carrier of a portable source
      // are skipped even when named as directHit.
      if (target == source || (portable && target == carrier)) continue;
      Vector3 point = target->position;
      const ProxyComponent* proxy = FindProxyComponent(target);
      // Distance is taken to the nearest point of the shape, so a large object is reached by its
      // surface: with radius 300, a wall whose origin is 500 away but whose face is 100 away is
      // still hit.
      if (proxy != nullptr && proxy->shape != nullptr) point = ClosestPointOnShape(*proxy->shape, centre);
      // The source's parent counts as standing at the centre. With an innerRadius of 0 that gives
      // distance 0 and falloff 1, so full damage; with a larger one, distance 0 lies inside the
      // hole of the ring.
      if (target == parent) point = centre;
      Vector3 d = {centre.x - point.x, centre.y - point.y, centre.z - point.z, 0.0f};
      // The reach must be measured before d is replaced below, because a direct hit still takes
      // its falloff from the real distance.
      const ExplosionReach reach = ReachOf(d, ring);
      if (target == params.directHit) {
        const Vector3 motion = source != nullptr ? parts.MotionVelocity(*source) : Vector3{};
        // d runs from the target to the centre and is negated again for the knock-back, so storing
        // the negated motion throws a direct hit along the source's flight.
        d = {-motion.x, -motion.y, -motion.z, 0.0f};
      } else if (!reach.inReach) {
        continue;
      }
      // With edge damage 20, centre damage 100, radius 300 and no inner radius, a target at
      // distance 150 has falloff 0.5 and takes 20 + 80 * 0.5 = 60.
      DealDamage(*target, source, FalloffValue(params.edgeDamage, params.centreDamage, reach.falloff), params, parts);
      if (knocksBack) SendKnockBack(*target, source, {-d.x, -d.y, -d.z, 0.0f}, reach.falloff, params, &shared);
    }
  }
  // Standing outside the damage block, this also serves a blast that has strength but no damage.
  if (knocksBack) PushBodiesInRadius(params, centre);
}

void ExplodeThrownObject(Instance& instance) {
  FamilyState* state = FindFamilyState(&instance);
  const ThrownObjectFamilyData* data = ThrownObjectPartsSlot().Get().FamilyData(instance);
  // Writing the damage test as a negated comparison also turns away NaN, which a plain <= 0 would
  // let through.
  if (state == nullptr || data == nullptr || !(state->explosionDamage > 0.0f) || state->explosionRadius <= 0) return;
  ExplosionParts& parts = ExplosionPartsSlot().Get();
  const float scaled = state->explosionDamage * state->explosionDamageScale;
  if (data->explosionCount > 1) {
    // The multi-explosion path gets its damage through the state, so the scale is folded in here:
    // 80 at a scale of 1.5 is stored as 120. The single blast below leaves the state's damage as
    // it was.
    state->explosionDamage = scaled;
    parts.SwitchToMultiExplosion(instance);
    return;
  }
  parts.ClearAttachedTarget(instance);
  // Fields not set below stay zero or null: no offset, so the blast is centred on the object; no
  // directHit, so each target must pass the reach test; and no inner radius, so the ring starts at
  // the centre.
  ExplosionParams blast{};
  blast.source = &instance;
  blast.centreDamage = scaled;
  blast.radius = static_cast<float>(state->explosionRadius);
  blast.heightLimit = state->explosionHeightLimit;
  blast.knockBackWord = state->explosionKnockBackWord;
  blast.centreStrength = state->explosionKnockBackStrength;
  blast.angleDegrees = state->explosionKnockBackAngle;
  blast.damageType = kThrownDamageType;
  blast.edgeDamage = data->edgeDamage;
  blast.edgeStrength = data->edgeStrength;
  ApplyExplosionDamage(blast);
  const bool leavesPhysics = instance.objectData != nullptr && (instance.objectData->flags & kLeavesPhysics) != 0;
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  // The body is taken out only after the blast has been applied, and only if the object has one.
  if (leavesPhysics && rigid != nullptr && rigid->body != nullptr) GetMultibodyClient().RemoveInstance(instance);
}

}  // namespace zyn
