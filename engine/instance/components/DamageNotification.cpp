/*
 * Turns a hit on an instance into the events that others listen for. AfterHit runs a hit through
 * the region cells and then sends the feedback and hit reaction, NotifyReceiveDamage reports an
 * amount to victim and attacker, and OnKilled announces the death that NotifyReceiveDamage
 * detects. Messages go either straight to the instance or through the health host.
 */
#include "engine/core/events/EventWorld.h"
#include "engine/instance/DamageServices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/components/DamageMessage.h"
#include "engine/instance/components/HealthComponentArray.h"
#include "engine/instance/components/HealthHost.h"

namespace zyn {

namespace {

// Damage types that count as kills of the victim's own.
constexpr int32_t kFirstKillType = 16;
constexpr int32_t kLastKillType = 19;
constexpr uint32_t kHitReactionResponse = 1;

// The payload of the damage-received event.
struct DamageReceivedPayload {
  float amount;
  int32_t damageType;
  uint32_t victimIntroId;
  uint32_t attackerIntroId;
  uint32_t unused[2];
};
static_assert(sizeof(DamageReceivedPayload) == 24);

// The payload of "Notify_Message_ReceiveDamage": the address of the damage record.
struct DamageRecordPayload {
  const DamageInfo* record;
};

// The id is made on the first call and kept, so later hits skip the name conversion.
EventId CollideForceEvent() {
  static const EventId id = MakeEventId("evCollideForce");
  return id;
}

EventId HitReactEvent() {
  static const EventId id = MakeEventId("NPCOnHitReact");
  return id;
}

}  // namespace

void HealthComponent::AfterHit(DamageInfo& damage) {
  ArmourHit destroyed;
  ApplyRegionCells(damage, destroyed, nullptr);
  if (damage.kind == DamageInfo::kDeferred) {
    StoreLastDamage(damage);
    return;
  }
  // The flag is set before anything is sent, so a further hit that arrives while these events are
  // handled stops here.
  if ((stateFlags & kHitReactionSent) != 0 || owner == nullptr) return;
  stateFlags |= kHitReactionSent;
  HealthHost& host = HealthHostSlot().Get();
  // Without room on the scratch buffer the feedback is dropped, but the hit reaction below still
  // goes out.
  if ((damage.flags & DamageInfo::kHitFeedback) != 0 && QueryScratchBuffer::Fits(sizeof(DamageMessage))) {
    DamageMessage* message = PushDamageMessage(GetInstance(damage.source), damage.impulse);
    if ((owner->flags & Instance::kPlayerFlag) != 0) {
      Instance::SendMessage(owner, CollideForceEvent(), message);
    } else {
      host.SendEvent(*owner, CollideForceEvent(), message, sizeof *message);
    }
  }
  const uint32_t now = DamageServicesSlot().Get().GameTimeMs();
  // Compares game time in milliseconds: a second call within the same millisecond sends no second
  // reaction.
  if (now != lastDownedHitReaction) {
    host.SendEvent(*owner, HitReactEvent(), nullptr, 0);
    lastDownedHitReaction = now;
  }
}

void NotifyReceiveDamage(Instance* attacker, Instance* victim, const DamageInfo& damage) {
  // An amount of 0 or less reports nothing. A null attacker passes this test and loses just its
  // own copy of the received event.
  if (damage.amount < 1 || victim == nullptr) return;
  HealthHost& host = HealthHostSlot().Get();
  if ((damage.flags & DamageInfo::kHitFeedback) != 0) {
    Instance::SendMessage(victim, CollideForceEvent(), PushDamageMessage(attacker, damage.impulse));
  }
  // Type -1 skips both events in this block, so a hit-reaction response has no effect with it.
  if (damage.damageType != -1) {
    static const EventId damaged = MakeEventId("evObjectDamaged");
    Instance::SendMessage(victim, damaged, &damage);
    if (damage.response == kHitReactionResponse) host.SendEvent(*victim, HitReactEvent(), nullptr, 0);
  }
  HealthComponent* health = FindHealthComponent(victim);
  if (health != nullptr && damage.damageType >= kFirstKillType && damage.damageType <= kLastKillType) {
    ++health->killCount;
  }
  static const EventId received = HealthTransitionEvent(HealthComponent::kDamagedTransition);
  const DamageReceivedPayload payload{static_cast<float>(damage.amount), damage.damageType,
                                      IntroIdOfInstance(victim), IntroIdOfInstance(attacker), {0, 0}};
  host.SendEvent(*victim, received, &payload, sizeof payload);
  static const EventId notify = MakeEventId("Notify_Message_ReceiveDamage");
  // Carries the address of the caller's record, so a listener must not keep it beyond the caller's
  // use of that record.
  const DamageRecordPayload record{&damage};
  host.SendEvent(*victim, notify, &record, sizeof record);
  if (attacker != nullptr) host.SendEvent(*attacker, received, &payload, sizeof payload);
  // Tested last, so the damage events go out ahead of the death events. Health is read here, not
  // lowered: 1 survives, 0 is a kill.
  if (health != nullptr && health->currentHealth < 1) health->OnKilled(damage);
}

void HealthComponent::OnKilled(const DamageInfo& /*damage*/) {
  if (owner == nullptr) return;
  static const EventId die = MakeEventId("evActionDie");
  Instance::SendMessage(owner, die, nullptr);
  static const EventId killed = HealthTransitionEvent(kKilledTransition);
  HealthHostSlot().Get().SendEvent(*owner, killed, nullptr, 0);
}

}  // namespace zyn
