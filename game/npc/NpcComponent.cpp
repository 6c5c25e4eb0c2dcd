/*
 * Builds an NPC on its instance, reacts to messages and activity changes, and takes it apart at
 * death or destruction. Init copies the definition, lays the placement's overrides over it and
 * then starts movement, senses, targeting and items, in an order later steps rely on. Deaths go
 * through Die, which calls ShutDown; the destructor calls ShutDown as well, and the `dead` and
 * `shutDown` flags turn repeats into no-ops. Other systems learn of changes through instance
 * variables and status events.
 */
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
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "engine/instance/components/BallisticComponent.h"
#include "game/npc/BattleConductor.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcDeathSteps.h"
#include "game/npc/NpcEventListeners.h"
#include "game/npc/NpcMovementSteps.h"
#include "game/npc/senses/NpcPerceptionSteps.h"
#include "game/npc/senses/SenseSweeps.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcStatusEvent.h"
#include "game/npc/NpcSteps.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/npc/threat/NpcSighting.h"
#include "game/npc/squads/NpcSquads.h"

namespace {


// A kill counts its killer only within this time of the last damage.
constexpr uint32_t kKillerMemoryMs = 5000;
// The death stimulus: its kind and the flag bit the definition's death flags give it.
constexpr int32_t kDeathStimulusKind = 5;
constexpr uint8_t kDeathStimulusFlagBit = 0x2;
// The alliances whose deaths count as the profile's two kill classes.
constexpr int32_t kClass6Alliance = 6;
constexpr int32_t kClass7Alliance = 7;
// The last damage's kind that lets the local player count a finisher's kill by class.
constexpr int32_t kFinisherDamageKind = 1;
constexpr const char* kDeadByFinisherVariable = "DeadByFinisher";
constexpr const char* kOpportunistAward = "Opportunist";
// Shutting down ends assault mode for this long.
constexpr float kShutDownAssaultCooldownSeconds = 2.5f;
// Thinking waits this long after reactivation.
constexpr uint32_t kReactivationPauseMs = 250;

// The message that assigns a spawn group (its word is the id), and the named ones.
constexpr uint32_t kSpawnGroupMessage = 0x02100014;
constexpr zyn::EventId kBecomeRagdoll = zyn::MakeEventId("evActionBecomeRagdoll");
constexpr zyn::EventId kActionDie = zyn::MakeEventId("evActionDie");
constexpr zyn::EventId kActionDieSilent = zyn::MakeEventId("evActionDieSilent");
constexpr zyn::EventId kActionDeactivate = zyn::MakeEventId("evActionDeactivate");
constexpr zyn::EventId kActionReactivate = zyn::MakeEventId("evActionReactivate");
constexpr const char* kBowDrawAnimName = "evWeaponBowDrawAnim";
constexpr zyn::EventId kBowDrawAnim = zyn::MakeEventId(kBowDrawAnimName);
constexpr const char* kAnimGoalChangedName = "Instance_AnimGoal_Changed";
constexpr zyn::EventId kInFireEvent = zyn::MakeEventId("evNpcInFire");
constexpr const char* kHighAlertVariable = "npc_high_alert";
constexpr const char* kShieldDestroyedVariable = "shield_destroyed";
constexpr const char* kTargetAcquiredVariable = "combat_target_acquired";
constexpr const char* kCoverInvalidatedVariable = "npc_cover_invalidated";
constexpr const char* kMobileRangedReadyVariable = "npc_ready_for_mobile_ranged_attack";
constexpr const char* kCoverVariationVariable = "npc_cover_variation_index";
constexpr int32_t kNoCoverVariation = -1;
// The in-fire check runs this often.
constexpr uint32_t kInFireCheckIntervalMs = 330;

}  // namespace

// A null instance is ignored, so callers need not test for one.
void SetNpcBoolVariable(const zyn::Instance* instance, const char* name, bool value) {
  if (instance != nullptr) zyn::VariableRef(instance->handle, name).SetBool(value ? 1 : 0);
}

// `second` is the other party, such as the killer in Die, and null when there is none. Without an
// event manager or an NPC nothing is sent.
void SendNpcStatus(zyn::Instance* npc, int32_t kind, const zyn::Instance* second) {
  zyn::EventManager* events = zyn::GetEventManager();
  if (events == nullptr || npc == nullptr) return;
  const zyn::NpcStatusPayload payload = {kind, 0, npc->handle, zyn::HandleOf(second)};
  events->Send(zyn::kNpcStatusEvent, npc, sizeof payload, &payload, 0);
}

// Sets up only what needs neither definition nor instance; both arrive with Init.
NpcComponent::NpcComponent() : spawnTime(NpcNow()) {
  locomotion.motion.Init();
  locomotion.motion.owner = this;
}

NpcComponent::~NpcComponent() {
  // Sent first, while the component is still whole. State control is released next, before
  // ShutDown puts the items away and leaves the squad.
  SendNpcStatus(instance, kNpcDestroyed, nullptr);
  ReleaseStateControl();
  // Does nothing if the NPC died earlier, since Die has already shut it down.
  ShutDown(true);
  animGoalListener.reset();
  bowDrawListener.reset();
  // The handles are looked up again because an item may be gone by now. One already queued for
  // removal is not queued a second time.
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

// Both pointers are used at once and must not be null. `placement` may be null, but if there is
// one it must be set before this call, because the steps below read it.
void NpcComponent::Init(const NpcData* data, zyn::Instance* owner) {
  npcData = data;
  instance = owner;
  // Points into the definition instead of copying, so the definition must outlive the component.
  damage.settings = &data->damageDecayRate;
  for (uint32_t i = 0; i < data->assignmentCount; ++i)
    zyn::ApplyStoredVariableAssignment(data->assignments.Get()[i], owner, false);
  alliance = data->alliance;
  spawnGroupId = data->spawnGroupId;
  // Has to follow the definition's assignments, alliance and group; run earlier, its overrides
  // would be overwritten.
  ApplySpawnRecord(placement);

  owner->flags |= zyn::Instance::kNpcFlag;
  NpcPresentation& presentation = GetNpcPresentation();
  if (!presentation.HasNpcMarker(*owner)) presentation.ShowWithMarker(*owner, true);
  copiedDataFlag = (data->flagWord & NpcData::kCopiedFlag) != 0;
  navLayer = data->navLayer;

  InitMovement();
  StartStateControl();
  if (zyn::ProxyComponent* proxy = zyn::FindProxyComponent(owner)) {
    proxy->Update(true, 0.0f);
    // A distance of 0 or less in the data keeps the proxy's own value.
    if (data->proxyNearDistance > 0.0f) proxy->lodNearDistance = data->proxyNearDistance;
    if (data->proxyFarDistance > 0.0f) proxy->lodFarDistance = data->proxyFarDistance;
  }
  InitSenses();

  const uint32_t now = NpcNow();
  CheckInFireWhenDue(now);
  nextTargetSelectTime = now + kNpcTargetSelectIntervalMs;
  // Comes after InitSenses because the choice asks for sensed targets. The first target is picked
  // at once, and the timer above puts the next regular choice 500 ms later.
  SetTarget(SelectTarget(false));
  NpcPerceptionSteps& perception = GetNpcPerceptionSteps();
  if (placement == nullptr || (placement->flags & NpcPlacementOverride::kShareGroupTargets) != 0)
    BattleConductor::Get().ShareGroupTargets(*this);
  if (placement != nullptr && (placement->flags & NpcPlacementOverride::kSensesLocalPlayer) != 0)
    perception.SenseLocalPlayerAlways(*this);
  if (GetNpcNetwork().Role() == NpcNetRole::kHost) GetNpcNetwork().BindObject(*owner);
  attackTarget = {0, 0};

  BattleConductor::Get().AddIndividual(owner);
  // The NPC's damage filter (the health component's damage callback) is not installed: no
  // NPC step filters hits yet, so every hit lands as its health component computes it.
  if (zyn::HealthComponent* health = zyn::FindHealthComponent(owner)) health->healthCallback = &NpcComponent::OnDamage;
  threat.Setup(*this, data->threatConfig);
  zyn::BallisticComponent& flight = zyn::CreateBallisticComponent(*owner);
  flight.velocity = {};
  flight.acceleration = {};

  InitItems();
  animGoalListener = std::make_unique<NpcEventListener>(kAnimGoalChangedName, *this, &NpcComponent::IgnoreAnimGoalChange);
  bowDrawListener = std::make_unique<NpcEventListener>(kBowDrawAnimName, *this, &NpcComponent::ForwardBowDraw);
  // Taken after InitMovement, so a correction of the position to the mover is already included.
  spawnPosition = owner->position;
  if (data->steering != 0) perception.CreateSteering(*this);
  spawnHeading = owner->rotation.z;
  const int32_t a = data->lowHealthA;
  const int32_t b = data->lowHealthB;
  // With a not above b the threshold is exactly a. Otherwise it is drawn between b and a: for a =
  // 60, b = 40 and a draw of 0.25 it is 40 + 0.25 * 20 = 45.
  lowHealthThreshold = a <= b ? static_cast<float>(a)
                              : static_cast<float>(b) + zyn::RandomFloatInRange(0.0f, 1.0f) * static_cast<float>(a - b);
  if ((data->guardFlags & NpcData::kGuardAtStart) != 0) EnterGuardMode(nullptr, -1.0f, -1.0f, -1.0f);

  armourFlag = !CheckArmour(kOwnArmourList, nullptr);
  SetNpcBoolVariable(owner, kShieldDestroyedVariable, shieldDestroyed);
  SetNpcBoolVariable(owner, kTargetAcquiredVariable, false);
  SetNpcBoolVariable(owner, kCoverInvalidatedVariable, false);
  SetNpcBoolVariable(owner, kMobileRangedReadyVariable, false);
  perception.ResetTossAndShields(*this);
  GetNpcMovementSteps().OrientLocomotionToSurface(*this);
  zyn::VariableRef(owner->handle, kCoverVariationVariable).SetInt(kNoCoverVariation);

  homePosition = owner->position;
  // Without this the first EstimateVelocity would measure a jump from a stale position.
  previousPosition = owner->position;
  SetSpeedMode(true, false);  // born walking
}

void NpcComponent::InitMovement() {
  NpcMovementSteps& movement = GetNpcMovementSteps();
  if (RunsNpcMovement()) {
    hasMover = movement.CreateMover(*this);
    // A mover created off the graph is flagged here, and UpdateAllyBlocking keeps trying to place
    // it.
    if (hasMover) reanchorMover = !movement.IsMoverOnGraph(*this);
  }
  // Movement begins disallowed, so starting the mover below does not yet give the NPC leave to
  // travel.
  SetMoveAllowed(false);
  if (hasMover) movement.StartMover(*this);
  // Set with or without a mover, so code that needs one must test hasMover, not these fields.
  moverRunning = true;
  moverState = kMoverStarted;
  locomotion.Init(*this);
  movement.InitLocomotion(*this);
  // A placement can insist on its exact pose; otherwise the NPC is corrected to where its mover
  // stands.
  const bool keepPose = placement != nullptr && (placement->flags & NpcPlacementOverride::kKeepPlacedPose) != 0;
  if (hasMover && !keepPose && RunsNpcMovement()) movement.CorrectPositionToMover(*this);
}

void NpcComponent::InitSenses() {
  // The placement's shapes fill every entry, but only if the first is still empty, so a profile
  // assigned earlier wins. The definition's default shapes come last.
  if (placement != nullptr && placement->senseShapes.Get() != nullptr && senseProfileIds[0] == nullptr) {
    for (const NpcSenseShapeList*& shapes : senseProfileIds) shapes = placement->senseShapes.Get();
  }
  const NpcSenseShapeList* shapes = senseProfileIds[0] != nullptr ? senseProfileIds[0] : npcData->defaultSenseShapes.Get();
  SenSys::SetUpNpcSenses(*this, shapes);
  senses.onSensed = &ReportNpcSensed;
  senses.sensedUser = this;
  GetNpcPerceptionSteps().SetUpSenses(*this, shapes, npcData->senseDurationSeconds);
  // An override of 0 counts as none.
  rangeSetting = placement != nullptr && placement->rangeOverride != 0.0f ? placement->rangeOverride : npcData->rangeSetting;
}

void NpcComponent::InitItems() {
  airborne = false;
  airborneRequested = false;
  airborneCheckTime = kNoInAirChange;
  // Both entries begin with the default weapon, so they hold a valid choice before SelectWeapon
  // handles the initial one.
  weaponIds[kCurrentWeaponEntry] = weaponIds[kDefaultWeaponEntry] = npcData->defaultWeaponId;
  itemReleaseBase = NpcNow();
  // The weapons are born in the NPC's first frame: whether their objects are built at its
  // birth depends on the loading, and the births that follow it must not.
  if (GetNpcNetwork().Role() == NpcNetRole::kOffline) {
    DrawVariations();
    initialWeaponsPending = true;
  }
  SelectWeapon(npcData->initialWeaponId);
}

// Sends the event only when the NPC starts to burn, not at each check while it goes on burning.
// The timer is set again before the immunity test, so immune NPCs keep the same rhythm.
void NpcComponent::CheckInFire(uint32_t now) {
  nextInFireCheck = now + kInFireCheckIntervalMs;
  if ((npcData->flags & NpcData::kFireImmune) != 0) {
    inFire = false;
    return;
  }
  const bool burning = GetNpcPerceptionSteps().InFireTest(*this);
  if (burning && !inFire) {
    if (zyn::EventManager* events = zyn::GetEventManager(); events != nullptr && instance != nullptr)
      events->SendMessage(instance, kInFireEvent, 0);
  }
  inFire = burning;
}

// Runs once per NPC. A silent death stops after ShutDown: no status event, stimulus, drop or kill
// count.
void NpcComponent::Die(int32_t reason) {
  if (dead) return;
  // Set before anything else, so a Die reached again from the steps below returns at once.
  dead = true;
  // Settles the open reason by health: 0 or less is a kill, while health left over or no health
  // component makes the death silent.
  if (reason == kDieFromHealth) {
    const zyn::HealthComponent* health = zyn::FindHealthComponent(instance);
    reason = health != nullptr && health->currentHealth <= 0 ? kDieKilled : kDieSilently;
  }
  ShutDown(reason == kDieSilently);
  if (reason == kDieSilently) return;
  // A damage time of 0 means never hit. For a hit at 10000 ms the damager is the killer up to
  // 14999 ms; from 15000 ms on nobody is.
  zyn::Instance* killer = lastDamage.time != 0 && NpcNow() - lastDamage.time < kKillerMemoryMs
                              ? zyn::GetInstance(lastDamage.damager)
                              : nullptr;
  SendNpcStatus(instance, kNpcDied, killer);
  BroadcastDeathStimulus(killer);
  DropAtDeath();
  CountKill(killer);
}

void NpcComponent::BroadcastDeathStimulus(zyn::Instance* killer) {
  // Written as a negation so that a NaN radius is turned away along with 0 and negative ones.
  if (!(npcData->deathRadius > 0.0f)) return;
  zyn::BattleStimulus stimulus{};
  stimulus.Init(kDeathStimulusKind, instance, npcData->deathRadius);
  stimulus.other = killer;
  stimulus.value = npcData->deathStimulusValue;
  stimulus.position = GetNpcPerceptionSteps().SightStartPoint(*this);
  stimulus.flags |= zyn::BattleStimulus::kPositionSet;
  if ((npcData->deathFlags & NpcData::kDeathStimulusFlag) != 0) stimulus.flags |= kDeathStimulusFlagBit;
  zyn::GetBattleStimulusSink().Broadcast(stimulus);
}

void NpcComponent::DropAtDeath() {
  if ((npcData->deathFlags & NpcData::kDeathDrop) == 0) return;
  // Starts as the NPC's own position, which remains the drop point if the ground query leaves it
  // unchanged; the query's result is not checked.
  zyn::Vector3 at = instance->position;
  GetNpcMovementSteps().StandsOnGroundPoint(*this, &at);
  GetNpcDeathSteps().Drop(at, instance->rotation, static_cast<float>(npcData->dropCount), npcData->dropValue,
                          npcData->dropRecord);
}

// Credits two things separately: the Opportunist award, and the count for the victim's alliance
// class. They fall back to the local player on different evidence, the finisher variable for the
// award and the last damage's kind for the class.
void NpcComponent::CountKill(zyn::Instance* killer) {
  zyn::PlayerList& players = zyn::GetPlayerList();
  zyn::Player* byKiller = killer != nullptr ? players.FindPlayerOf(*killer) : nullptr;
  zyn::Player* local = players.GetLocalPlayer(0);
  zyn::Player* counting = byKiller;
  if (counting == nullptr && zyn::VariableRef(instance->handle, kDeadByFinisherVariable).GetBool()) counting = local;
  NpcDeathSteps& steps = GetNpcDeathSteps();
  const bool classKill = alliance == kClass6Alliance || alliance == kClass7Alliance;
  zyn::Instance* target = GetTarget();
  // The award needs a victim of either class with no target or only a non-hostile one, and a
  // player without a pending seize.
  if (counting != nullptr && counting->instance != nullptr && classKill && (target == nullptr || !IsHostileTo(target)) &&
      !steps.HasPendingSeize(*counting->instance)) {
    steps.AddKillStatistic(*counting->instance, NpcKillStatistic::kOpportunistKills);
    counting->progression.AddAwardProgressByName(kOpportunistAward, nullptr, 1, 0);
  }
  // The class counts take the killer, or the local player after a last hit of the finisher kind.
  zyn::Player* byClass = byKiller != nullptr ? byKiller : lastDamage.kind == kFinisherDamageKind ? local : nullptr;
  // Covers both a death no player caused and a missing local player.
  if (byClass == nullptr || byClass->instance == nullptr) return;
  if (alliance == kClass6Alliance) steps.AddKillStatistic(*byClass->instance, NpcKillStatistic::kClass6Kills);
  if (alliance == kClass7Alliance) steps.AddKillStatistic(*byClass->instance, NpcKillStatistic::kClass7Kills);
}

// Only the first call counts, so its `silent` decides how the items are put away.
void NpcComponent::ShutDown(bool silent) {
  if (shutDown) return;
  shutDown = true;
  if (assaultMode) {
    // A forced assault would refuse to end: the request is dropped first.
    if (assaultRequest == kAssaultStart) assaultRequest = kAssaultAsDecided;
    // Takes the NPC off the conductor's assaulters as well.
    EndAssault(kShutDownAssaultCooldownSeconds);
  }
  damage.ForgetAll();
  sensingEnabled = false;
  PutAwayAllItems(silent);
  NpcSteps& steps = GetNpcSteps();
  steps.LeaveCoverAndSquad(*this);
  // Cleared after LeaveCoverAndSquad, which is given this NPC and may still need the handle.
  squadHandle = {0, 0};
}

void NpcComponent::SetActive(bool on) {
  if (active == on) return;
  active = on;
  NpcMovementSteps& movement = GetNpcMovementSteps();
  if (on) {
    // Thinking resumes 250 ms from now. The mover is anchored again at the present position, as
    // the instance may have been moved while inactive.
    nextThinkTime = NpcNow() + kReactivationPauseMs;
    if (hasMover && instance != nullptr) movement.ReanchorMover(*this, instance->position);
    return;
  }
  if (hasMover) {
    moveAllowed = false;
    movement.StopMover(*this);
    moverRunning = false;
    moverState = kMoverDeactivated;
  }
  // Deactivation is final for a dead NPC or one marked for removal. Die comes before the queueing,
  // so the death event, the drop and the kill count still have an instance to work with.
  if (dead || removeWhenInactive) {
    if (!dead) Die(kDieKilled);
    if (instance != nullptr) zyn::QueueInstanceRemoval(*instance);
  }
}

void NpcComponent::HandleMessage(uint32_t messageId, const void* data) {
  if (messageId == kSpawnGroupMessage) {
    // The id is the pointer's own value, not something it points to, so it must not be
    // dereferenced: a word of 7 means group 7.
    spawnGroupId = static_cast<int32_t>(reinterpret_cast<uintptr_t>(data));
  } else if (messageId == kBecomeRagdoll) {
    if (zyn::HealthComponent* health = zyn::FindHealthComponent(instance)) {
      if (!dead) {
        // Health is taken first so that Die finds it at 0 and settles on a kill; the other way
        // round the death would be silent. If the change itself already leads to Die, the second
        // call returns at once. Without a health component the message does nothing.
        health->ApplyHealthChange(-health->currentHealth, true, nullptr, false);
        Die(kDieFromHealth);
      }
    }
  } else if (messageId == kActionDie) {
    // Only notes the request; Die is not called here.
    dieRequested = true;
  } else if (messageId == kActionDieSilent) {
    // A silent death is ignored once any death has been requested.
    if (!dieRequested) {
      dieRequested = true;
      Die(kDieSilently);
    }
  } else if (messageId == kActionDeactivate) {
    SetActive(false);
  } else if (messageId == kActionReactivate) {
    SetActive(true);
  } else if (messageId == kBowDrawAnim) {
    ForwardBowDraw();
  }
  // State control gets every message, including those handled above, and gets them after the NPC
  // has reacted.
  if (stateControl != nullptr) stateControl->FilterMessage(messageId, data);
}

// Reached both from the message and from the bow-draw listener. The flag breaks the loop that
// would arise if the weapon's message led back here.
void NpcComponent::ForwardBowDraw() {
  zyn::EventManager* events = zyn::GetEventManager();
  zyn::Instance* weapon = GetItemInstance(0);
  if (forwardingBowDraw || weapon == nullptr || events == nullptr) return;
  forwardingBowDraw = true;
  events->SendMessage(weapon, kBowDrawAnim, 0);
  forwardingBowDraw = false;
}

// Tries sources in falling priority: the forced target, the best sensed one, the squad's, then the
// remembered one. `noObjects` affects the sensed choice alone.
zyn::Instance* NpcComponent::SelectTarget(bool noObjects) {
  zyn::Instance* result = GetForcedTarget();
  if (result == nullptr) {
    result = GetNpcSteps().ChooseSensedTarget(*this, noObjects);
    if (zyn::Instance* squad = GetSquadInstance(); result == nullptr && squad != nullptr)
      result = GetNpcSquads().Target(*squad);
    const float memory = noTargetMemory ? 0.0f : npcData->targetMemorySeconds;
    // With 3 seconds of memory, the old target is kept while less than 3000 ms have passed since
    // lastTargetTime. A memory of 0 can never pass this test, which is how noTargetMemory switches
    // it off.
    if (result == nullptr && static_cast<float>(NpcNow() - lastTargetTime) * kNpcMsToSeconds < memory) {
      result = GetAttackTarget();
      if (result == nullptr) result = GetTarget();
    }
  }
  // Applies to a target from any source, forced ones included. High alert is only raised here,
  // never lowered.
  if (result != nullptr && IsHostileTo(result)) SetHighAlert(true);
  return result;
}

// Acts on changes only, so raising an alert that is already on does not extend highAlertUntil.
// Dead NPCs and definitions without a positive duration are left as they are.
void NpcComponent::SetHighAlert(bool on) {
  if (on == highAlert || dead || npcData == nullptr || !(npcData->highAlertSeconds > 0.0f)) return;
  highAlert = on;
  // A duration of 10 seconds sets the end 10000 ms from now; switching off leaves the old time
  // standing.
  if (on) highAlertUntil = NpcNow() + static_cast<uint32_t>(npcData->highAlertSeconds * kNpcSecondsToMs);
  SetNpcBoolVariable(instance, kHighAlertVariable, on);
  SendNpcStatus(instance, on ? kNpcHighAlertOn : kNpcHighAlertOff, nullptr);
}
