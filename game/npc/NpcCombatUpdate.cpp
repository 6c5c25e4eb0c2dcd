// The frame's combat steps of an NPC: suppression and assault mode, and blocking allies.
#include <cmath>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcMovementSteps.h"
#include "game/npc/senses/NpcPerceptionSteps.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/threat/NpcThreatCounts.h"

namespace {

constexpr zyn::EventId kSuppressedStarted = zyn::MakeEventId("evActionSuppressedStarted");
constexpr zyn::EventId kSuppressedEnded = zyn::MakeEventId("evActionSuppressedEnded");
constexpr const char* kFiredUponVariable = "npc_fired_upon";
constexpr const char* kBecomingAssaultEvent = "evActionBecomingAssault";
constexpr const char* kAllyBlockingVariable = "npc_ally_blocking_me";
constexpr const char* kSidewaysVelocityVariable = "npc_sideways_velocity";
// The suppression events' kind word.
constexpr int32_t kSuppressionEventKind = 5;
// With this battle-conductor mode an NPC no one fires at is suppressed by its target.
constexpr uint32_t kSuppressedByTarget = 1;
// The next suppression check comes 200 ms plus up to 100 ms later.
constexpr float kSuppressionCheckSeconds = 0.2f;
constexpr float kSuppressionCheckSpread = 0.1f;
// A failed assault test ends assault mode for this long.
constexpr float kAssaultCooldownSeconds = 2.5f;
// Allies block within this distance and angle while they stand this close to their goals.
constexpr float kAllyBlockDistanceSquared = 300.0f * 300.0f;
// Radians: 45 degrees to either side of the facing.
constexpr float kAllyBlockAngle = 0.7853982f;
constexpr float kAllyAtGoalDistance = 100.0f;
constexpr float kSidewaysVelocityPerRadian = -12.0f;
constexpr uint32_t kReanchorIntervalMs = 2500;

// The 20-byte value of the suppression events.
struct SuppressionEventValue {
  // The id repeats the handle's uniqueId. The handle fills 8 bytes, which with three 4-byte words
  // gives the 20 asserted below.
  int32_t kind;
  uint32_t shooterId;
  zyn::InstanceHandle shooter;
  uint32_t unused;
};
static_assert(sizeof(SuppressionEventValue) == 20);

void SendSuppressionEvent(zyn::Instance& npc, zyn::EventId id, const zyn::Instance* shooter) {
  zyn::EventManager* events = zyn::GetEventManager();
  if (events == nullptr) return;
  const zyn::InstanceHandle handle = zyn::HandleOf(shooter);
  SuppressionEventValue value = {kSuppressionEventKind, handle.uniqueId, handle, 0};
  events->Send(id, &npc, sizeof value, &value, 0);
}

}  // namespace

// Both halves share one timer: the early return skips the assault part too, so assault mode is
// entered or left here only when a suppression check is due.
void NpcComponent::UpdateSuppressionAndAssault(uint32_t now) {
  if (now < nextSuppressionCheck) return;
  NpcPerceptionSteps& perception = GetNpcPerceptionSteps();
  const BattleConductor& conductor = BattleConductor::Get();
  zyn::Instance* shooter = now <= firedUponUntil ? zyn::GetInstance(shooterHandle) : GetTarget();
  bool threatened = shooter != nullptr;
  if (!threatened && conductor.suppressionMode == kSuppressedByTarget) {
    shooter = GetTarget();
    threatened = shooter != nullptr;
  }
  const uint32_t flags = npcData->suppressionFlags;
  // An NPC is immune without the kSuppressible bit, or when its definition exempts certain
  // shooters and this one is among them. A null shooter is never exempt.
  const bool immune = (flags & NpcData::kSuppressible) == 0 ||
                      ((flags & NpcData::kExemptShooters) != 0 && shooter != nullptr &&
                       perception.IsSuppressionExempt(*shooter));
  bool starts = threatened;
  // The perception search runs only if nobody threatens the NPC yet, the conductor's mode is 0 and
  // the NPC is not immune.
  if (!threatened && conductor.suppressionMode == 0 && !immune) {
    shooter = perception.FindShooter(*this);
    starts = shooter != nullptr;
  }
  if (threatened) {
    if (shooter != nullptr) CheckTakingFire(shooter);
    else zyn::VariableRef(instance->handle, kFiredUponVariable).SetBool(0);
  } else if (!starts && suppressed) {
    zyn::Instance* suppressor = zyn::GetInstance(suppressorHandle);
    // How long suppression outlasts its last renewal. With 4 seconds and a cover factor of 0.5, an
    // NPC in cover is released at the first check more than 2000 ms later. Immunity or a disarmed
    // suppressor cuts the time to 0, so the next check with any time elapsed ends it.
    float seconds = npcData->suppressionSeconds;
    if (npcData->suppressionCoverFactor != 1.0f && inCover) seconds *= npcData->suppressionCoverFactor;
    if (immune || (suppressor != nullptr && perception.IsSuppressorDisarmed(*suppressor))) seconds = 0.0f;
    if (now - suppressionStart > static_cast<uint32_t>(seconds * kNpcSecondsToMs)) {
      SendSuppressionEvent(*instance, kSuppressedEnded, suppressor);
      suppressed = false;
      suppressorHandle = {0, 0};
    }
  }
  if (starts) {
    // Must be worked out before BeginSuppression overwrites both fields, or it would always be
    // true. The same shooter only renews the time; a different one sends a new start event, with
    // no end event for the former.
    const bool again = suppressed && suppressorHandle == zyn::HandleOf(shooter);
    BeginSuppression(shooter);
    if (!again) SendSuppressionEvent(*instance, kSuppressedStarted, shooter);
  }
  // A draw of 0.5 puts the next check 250 ms away.
  const float r = zyn::RandomFloatInRange(0.0f, 1.0f);
  nextSuppressionCheck = now + static_cast<uint32_t>((kSuppressionCheckSeconds + kSuppressionCheckSpread * r) * kNpcSecondsToMs);

  // The attack target is preferred; the general target stands in when there is none.
  zyn::Instance* assaultTarget = GetAttackTarget();
  if (assaultTarget == nullptr) assaultTarget = GetTarget();
  // An assault under way is tested again and ends with a cooldown if it fails. A forced request
  // starts without any test. Otherwise the conductor's time and the NPC's own cooldown must both
  // have passed before CanAssault is asked.
  if (assaultMode) {
    if (!CanAssault(assaultTarget, true)) EndAssault(kAssaultCooldownSeconds);
  } else if (assaultRequest == kAssaultStart) {
    BeginAssault();
  } else if (assaultRequest != kAssaultNever && now >= conductor.nextAssaultTime && now >= assaultAllowedFrom &&
             CanAssault(assaultTarget, true)) {
    BeginAssault();
  }
}

// Also called to renew a suppression, so its duration counts from the latest call, not the first.
void NpcComponent::BeginSuppression(zyn::Instance* shooter) {
  suppressorHandle = zyn::HandleOf(shooter);
  suppressionStart = NpcNow();
  suppressed = true;
}

// Returns whether the NPC is in assault mode afterwards. The event and the threat count belong to
// the entry alone, so calling it during an assault has no effect.
bool NpcComponent::BeginAssault() {
  if (assaultMode) return true;
  // The conductor is asked last: a forced or always-assaulting NPC gets in without
  // TryAddAssaulter, so it cannot be refused there.
  assaultMode = assaultRequest == kAssaultStart || (npcData->assaultOptions & NpcData::kAlwaysAssaults) != 0 ||
                BattleConductor::Get().TryAddAssaulter(instance);
  if (!assaultMode) return false;
  assaultBegin = NpcNow();
  ++GetNpcThreatCounts().assaults;
  if (zyn::EventManager* events = zyn::GetEventManager(); events != nullptr && instance != nullptr)
    events->SendByName(kBecomingAssaultEvent, instance, 0, nullptr, 0);
  return true;
}

// A forced assault cannot be ended here; the request has to be changed first, as ShutDown does.
// The cooldown is armed even if no assault was running, and 0 or less leaves the earlier one in
// place.
void NpcComponent::EndAssault(float seconds) {
  if (assaultRequest == kAssaultStart) return;
  if (assaultMode) {
    assaultMode = false;
    assaultEnd = NpcNow();
    BattleConductor::Get().RemoveAssaulter(instance);
  }
  if (seconds > 0.0f) assaultAllowedFrom = NpcArmFor(seconds);
}

void NpcComponent::UpdateAllyBlocking(uint32_t now) {
  NpcMovementSteps& movement = GetNpcMovementSteps();
  // While the mover is off the graph, placing it is tried again every 2500 ms. InitMovement and
  // this step set the flag that asks for it.
  if (hasMover && reanchorMover && now >= reanchorTime) {
    movement.ReanchorMover(*this, instance->position);
    reanchorTime = now + kReanchorIntervalMs;
    reanchorMover = !movement.IsMoverOnGraph(*this);  // placed again: free to move
  }
  // Returning here leaves both animation variables at their last values.
  if (dead || moverState != 0) return;
  const BattleConductor& conductor = BattleConductor::Get();
  float angle = 0.0f;
  bool blocked = false;
  // Stops at the first ally that blocks, in the conductor's order, which need not be the nearest.
  for (uint32_t i = 0; i < conductor.GetNumIndividuals() && !blocked; ++i) {
    zyn::Instance* ally = conductor.GetIndividualAt(i);
    NpcComponent* other = GetInstanceNpcComponent(ally);
    if (other == nullptr || other == this || other->dead || !IsFriendlyTo(ally)) continue;
    const float dx = ally->position.x - instance->position.x;
    const float dy = ally->position.y - instance->position.y;
    const float dz = ally->position.z - instance->position.z;
    // Compared as squares to save the root; an ally exactly 300 units away does not block.
    if (dx * dx + dy * dy + dz * dz >= kAllyBlockDistanceSquared) continue;
    const float facing = GetInstanceYawDifferenceToPoint(*instance, ally->position);
    // Only an ally near its own goal blocks, since one still travelling will move on by itself.
    if (std::fabs(facing) < kAllyBlockAngle && other->hasMover && movement.IsMoverNearGoal(*other, kAllyAtGoalDistance)) {
      blocked = true;
      angle = facing;
    }
  }
  // Written on each full pass, so both values clear once the way is free. An ally at 0.5 radians
  // gives a sideways velocity of -6, opposite in sign to its angle.
  zyn::VariableRef(instance->handle, kAllyBlockingVariable).SetBool(blocked ? 1 : 0);
  zyn::VariableRef(instance->handle, kSidewaysVelocityVariable).SetFloat(blocked ? angle * kSidewaysVelocityPerRadian : 0.0f);
}
