#include "game/npc/NpcComponent.h"

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcStatusEvent.h"
#include "game/npc/NpcSteps.h"

namespace {


// A kill counts its killer only within this time of the last damage.
constexpr uint32_t kKillerMemoryMs = 5000;
// Thinking waits this long after reactivation.
constexpr uint32_t kReactivationPauseMs = 250;

// The message that assigns a spawn group (its word is the id), and the named ones.
constexpr uint32_t kSpawnGroupMessage = 0x02100014;
constexpr zyn::EventId kBecomeRagdoll = zyn::MakeEventId("evActionBecomeRagdoll");
constexpr zyn::EventId kActionDie = zyn::MakeEventId("evActionDie");
constexpr zyn::EventId kActionDieSilent = zyn::MakeEventId("evActionDieSilent");
constexpr zyn::EventId kActionDeactivate = zyn::MakeEventId("evActionDeactivate");
constexpr zyn::EventId kActionReactivate = zyn::MakeEventId("evActionReactivate");
constexpr zyn::EventId kBowDrawAnim = zyn::MakeEventId("evWeaponBowDrawAnim");
constexpr zyn::EventId kNewTarget = zyn::MakeEventId("NpcOnNewTarget");
constexpr const char* kHighAlertVariable = "npc_high_alert";


void SetNpcBoolVariable(const zyn::Instance* instance, const char* name, bool value) {
  if (instance != nullptr) zyn::VariableRef(instance->handle, name).SetBool(value ? 1 : 0);
}

}  // namespace

void SendNpcStatus(zyn::Instance* npc, int32_t kind, const zyn::Instance* second) {
  zyn::EventManager* events = zyn::GetEventManager();
  if (events == nullptr || npc == nullptr) return;
  const zyn::NpcStatusPayload payload = {kind, 0, npc->handle, zyn::HandleOf(second)};
  events->Send(zyn::kNpcStatusEvent, npc, sizeof payload, &payload, 0);
}

NpcComponent::NpcComponent() : spawnTime(NpcNow()) {}

NpcComponent::~NpcComponent() {
  SendNpcStatus(instance, kNpcDestroyed, nullptr);
  ShutDown(true);
  for (zyn::InstanceHandle& handle : itemHandles) {
    if (zyn::Instance* item = zyn::GetInstance(handle)) {
      if ((item->flags & zyn::Instance::kQueuedForRemoval) == 0) zyn::QueueInstanceRemoval(*item);
    }
    handle = {0, 0};
  }
  weaponIds[0] = 0;
  weaponIds[1] = 1;
  BattleConductor::Get().RemoveIndividual(instance);
}

void NpcComponent::Init(const NpcData* data, zyn::Instance* owner) {
  npcData = data;
  instance = owner;
  for (uint32_t i = 0; i < data->assignmentCount; ++i) ApplyNpcVariableAssignment(data->assignments.Get()[i], owner);
  alliance = data->alliance;
  spawnGroupId = data->spawnGroupId;
  ApplySpawnRecord(placement);

  owner->flags |= zyn::Instance::kNpcFlag;
  NpcPresentation& presentation = GetNpcPresentation();
  if (!presentation.HasNpcMarker(*owner)) presentation.ShowWithMarker(*owner, true);
  copiedDataFlag = (data->flagWord & NpcData::kCopiedFlag) != 0;
  navLayer = data->navLayer;

  GetNpcSteps().StartStateControl(*this);

  rangeSetting = placement != nullptr && placement->rangeOverride != 0.0f ? placement->rangeOverride : data->rangeSetting;
  nextTargetSelectTime = NpcNow() + kNpcTargetSelectIntervalMs;
  SetTarget(SelectTarget(false));
  if (placement == nullptr || (placement->flags & NpcPlacementOverride::kShareGroupTargets) != 0)
    BattleConductor::Get().ShareGroupTargets(*this);
  attackTarget = {0, 0};
  BattleConductor::Get().AddIndividual(owner);

  weaponIds[4] = weaponIds[5] = data->defaultWeaponId;
  spawnPosition = owner->position;
  spawnHeading = owner->rotation.z;
  const int32_t a = data->lowHealthA;
  const int32_t b = data->lowHealthB;
  lowHealthThreshold = a <= b ? static_cast<float>(a)
                              : static_cast<float>(b) + zyn::RandomFloatInRange(0.0f, 1.0f) * static_cast<float>(a - b);
  homePosition = owner->position;
  previousPosition = owner->position;
}

void NpcComponent::Die(int32_t reason) {
  if (dead) return;
  dead = true;
  if (reason == kDieFromHealth) {
    const zyn::HealthComponent* health = zyn::FindHealthComponent(instance);
    reason = health != nullptr && health->currentHealth <= 0 ? kDieKilled : kDieSilently;
  }
  ShutDown(reason == kDieSilently);
  if (reason == kDieSilently) return;
  zyn::Instance* killer = lastDamage.time != 0 && NpcNow() - lastDamage.time < kKillerMemoryMs
                              ? zyn::GetInstance(lastDamage.damager)
                              : nullptr;
  SendNpcStatus(instance, kNpcDied, killer);
}

void NpcComponent::ShutDown(bool silent) {
  if (shutDown) return;
  shutDown = true;
  assaultMode = false;
  for (zyn::InstanceHandle& handle : damageMemory) handle = {0, 0};
  sensingEnabled = false;
  NpcSteps& steps = GetNpcSteps();
  steps.PutAwayItems(*this, silent);
  for (zyn::InstanceHandle& handle : itemHandles) handle = {0, 0};
  steps.LeaveCoverAndSquad(*this);
  squadHandle = {0, 0};
}

void NpcComponent::SetActive(bool on) {
  if (active == on) return;
  active = on;
  if (on) {
    nextThinkTime = NpcNow() + kReactivationPauseMs;
    return;
  }
  if (dead || removeWhenInactive) {
    if (!dead) Die(kDieKilled);
    if (instance != nullptr) zyn::QueueInstanceRemoval(*instance);
  }
}

void NpcComponent::HandleMessage(uint32_t messageId, const void* data) {
  if (messageId == kSpawnGroupMessage) {
    spawnGroupId = static_cast<int32_t>(reinterpret_cast<uintptr_t>(data));
  } else if (messageId == kBecomeRagdoll) {
    if (zyn::HealthComponent* health = zyn::FindHealthComponent(instance)) {
      if (!dead) {
        health->ApplyHealthChange(-health->currentHealth, true, nullptr, false);
        Die(kDieFromHealth);
      }
    }
  } else if (messageId == kActionDie) {
    dieRequested = true;
  } else if (messageId == kActionDieSilent) {
    if (!dieRequested) {
      dieRequested = true;
      Die(kDieSilently);
    }
  } else if (messageId == kActionDeactivate) {
    SetActive(false);
  } else if (messageId == kActionReactivate) {
    SetActive(true);
  } else if (messageId == kBowDrawAnim) {
    zyn::EventManager* events = zyn::GetEventManager();
    if (zyn::Instance* weapon = GetItemInstance(0); weapon != nullptr && events != nullptr)
      events->SendMessage(weapon, messageId, reinterpret_cast<uintptr_t>(data));
  }
  GetNpcSteps().FilterMessage(*this, messageId, data);
}

zyn::Instance* NpcComponent::SelectTarget(bool noObjects) {
  zyn::Instance* result = GetForcedTarget();
  if (result == nullptr) {
    result = GetNpcSteps().ChooseSensedTarget(*this, noObjects);
    const float memory = noTargetMemory ? 0.0f : npcData->targetMemorySeconds;
    if (result == nullptr && static_cast<float>(NpcNow() - lastTargetTime) * kNpcMsToSeconds < memory) {
      result = GetAttackTarget();
      if (result == nullptr) result = GetTarget();
    }
  }
  if (result != nullptr && IsHostileTo(result)) SetHighAlert(true);
  return result;
}

void NpcComponent::SetTarget(zyn::Instance* newTarget) {
  const zyn::InstanceHandle handle = zyn::HandleOf(newTarget);
  if (newTarget != nullptr) lastTargetTime = NpcNow();
  if (handle == target) return;
  target = handle;
  if (zyn::EventManager* events = zyn::GetEventManager(); events != nullptr && instance != nullptr)
    events->SendMessage(instance, kNewTarget, 0);
}

void NpcComponent::SetHighAlert(bool on) {
  if (on == highAlert || dead || npcData == nullptr || !(npcData->highAlertSeconds > 0.0f)) return;
  highAlert = on;
  if (on) highAlertUntil = NpcNow() + static_cast<uint32_t>(npcData->highAlertSeconds * kNpcSecondsToMs);
  SetNpcBoolVariable(instance, kHighAlertVariable, on);
  SendNpcStatus(instance, on ? kNpcHighAlertOn : kNpcHighAlertOff, nullptr);
}
