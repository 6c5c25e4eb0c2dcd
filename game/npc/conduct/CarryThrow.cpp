// The throw of the carried object on the throw animation's cue: it leaves the hand where the
// hand is, fires itself when it is a weapon, else is lobbed at the attack target with an
// impulse its mass and the throw's speed give (a lobbed body joins the recently thrown objects).
#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcFacing.h"
#include "game/npc/conduct/CarryNotices.h"
#include "game/npc/conduct/CarryThrowAim.h"
#include "game/npc/conduct/NpcCarryOperations.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/components/RagdollComponent.h"
#include "game/physics/components/RagdollComponentArray.h"

namespace {

/// The instance query an object answers non-zero to when it throws itself (it is fired).
constexpr uint32_t kThrowsItselfQuery = 54;
/// The spin modes of the kind's throw: tumbling off the centre, or turned to a fixed heading.
constexpr int8_t kSpinTumbles = 1;
constexpr int8_t kSpinTurned = 2;
constexpr float kTurnedHeading = 1.0f;
/// The kind of impulse record a body-less object is told of.
constexpr int32_t kThrowImpulseKind = 12;
/// A body-less object without a ragdoll weighs as a person.
constexpr float kBodylessMass = 75.0f;

/// The impulse record of a throw sent to an object without a rigid body.
struct NpcThrowImpulse {
  int32_t kind = kThrowImpulseKind;
  zyn::InstanceHandle source = {0, 0};
  zyn::Vector3 point = {};
  zyn::Vector3 impulse = {};
};

/// Where the object leaves the NPC: the segment it hangs from, else its own place. It is
/// detached and put there.
zyn::Vector3 Release(zyn::Instance& object, const zyn::Instance& npc) {
  zyn::Vector3 point = object.position;
  zyn::HierarchyComponent* links = zyn::HierarchyComponent::Of(&object);
  if (links != nullptr && links->parent == &npc) {
    if (links->parentSegment != zyn::kNoSegment) {
      zyn::Matrix segment;
      links->GetParentSegmentMatrix(&segment);
      point = {segment.m[3][0], segment.m[3][1], segment.m[3][2], 0.0f};
    }
    links->Detach();
  }
  object.position = point;
  return point;
}

/// The off-centre point a tumbling throw pushes at: up to K to either side, and from K / 2 to
/// 3K / 2 below, with K growing with the mass.
zyn::Vector3 TumblePoint(const zyn::Vector3& centre, float mass) {
  const float k = (mass / 300.0f + 1.0f) * 10.0f;
  zyn::Vector3 q = centre;
  q.x += zyn::RandomFloatInRange(0.0f, 2.0f * k) - k;
  q.y += zyn::RandomFloatInRange(0.0f, 2.0f * k) - k;
  q.z -= 0.5f * k + zyn::RandomFloatInRange(0.0f, k);
  return q;
}

zyn::Vector3 Scaled(const zyn::Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

}  // namespace

void NpcCarryOperations::ThrowCarriedObject(NpcComponent& npc) {
  zyn::Instance* object = CarriedObject(npc);
  if (object == nullptr || npc.instance == nullptr) return;
  npc.throwReleaseDue = false;
  StoreCarriedObject(npc, nullptr, false);
  SendCarryTransition(*object, CarryNotice(*npc.instance, 0));
  SendCarryEvent(kThrownByNpcEvent, nullptr, CarryNotice(*npc.instance, 0));  // no longer carried: listeners only
  const zyn::Vector3 p = Release(*object, *npc.instance);
  zyn::Instance* attackTarget = npc.GetAttackTarget();
  if (zyn::Instance::Query(object, kThrowsItselfQuery) != 0) {
    npc.FireWeapon(object, attackTarget != nullptr ? attackTarget : npc.GetTarget());
    return;
  }
  const NpcData& data = *npc.npcData;
  const float heading = zyn::HeadingOfForward(*npc.instance);
  const float angle = attackTarget != nullptr ? npc.GetFacingAngleTo(attackTarget->position) : 0.0f;
  const ThrowAim aim = AimThrow(npc.instance->position, heading, attackTarget != nullptr ? &attackTarget->position : nullptr,
                                angle, p, data.tossMaxRange);
  const float speed = ThrowSpeedAt(aim.distance, data.tossMinRange, data.tossMaxRange, data.tossSpeedNear, data.tossSpeedFar);
  const zyn::Vector3 forward = npc.GetForward();
  zyn::RigidbodyComponent* rigid = zyn::FindRigidbodyComponent(object);
  if (zyn::PhysicsBody* body = rigid != nullptr ? rigid->body : nullptr) {
    body->SetPosition(object->position);
    zyn::Vector3 q;
    body->GetPosition(&q);
    const float mass = body->mass;
    if (data.tossSpinMode == kSpinTumbles) q = TumblePoint(q, mass);
    if (data.tossSpinMode == kSpinTurned) {
      zyn::Euler turned = object->rotation;
      turned.z = kTurnedHeading;
      object->SetRotation(turned);
    }
    const zyn::Vector3 impulse = Scaled(ThrowDirection(aim.point, q, forward), speed * (mass / 150.0f + 0.25f) * 30.0f);
    body->Wake();
    body->ApplyImpulseAtPoint(impulse, q);
    BattleConductor::Get().RecordThrow(*object);
    return;
  }
  const zyn::RagdollComponent* ragdoll = zyn::FindRagdollComponent(object);
  const zyn::Ragdoll* limbs = ragdoll != nullptr ? ragdoll->GetRagdoll() : nullptr;
  const float mass = limbs != nullptr ? limbs->GetTotalMass() : kBodylessMass;
  NpcThrowImpulse record;
  record.source = npc.instance->handle;
  record.point = p;
  record.impulse = Scaled(ThrowDirection(aim.point, p, forward), speed * (mass / 150.0f + 0.5f));
  if (zyn::EventManager* events = zyn::GetEventManager())
    events->SendMessage(object, kThrownMessage, reinterpret_cast<uintptr_t>(&record));
}
