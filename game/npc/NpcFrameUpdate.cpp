// One frame of every NPC: the update of each component in the array's used order.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/actions/NpcExitAreaCache.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcSteps.h"
#include "game/npc/senses/SenseSweeps.h"
#include "game/npc/statecontrol/NpcStateControl.h"

namespace {


// Before this many updates an NPC stays hidden (unless its transform was rebuilt sooner).
constexpr uint32_t kUpdatesBeforeReveal = 3;

// The instances of NPCs that despawned during the walk, removed once it has ended: removing
// them inside it would free components the walk still reads.
constexpr uint32_t kMaxDespawns = 2 * kNpcComponentCapacity;  // each NPC and its parent
// Handles rather than pointers: they are looked up again after the walk, and one that no longer
// resolves is skipped.
zyn::InstanceHandle g_despawns[kMaxDespawns];
uint32_t g_despawnCount = 0;
bool g_walking = false;

// Null is accepted, which covers an NPC without a parent. Outside a walk, or once the list is
// full, the instance goes straight to the engine's removal queue.
void QueueDespawn(zyn::Instance* instance) {
  if (instance == nullptr) return;
  if (!g_walking || g_despawnCount >= kMaxDespawns) {
    zyn::QueueInstanceRemoval(*instance);
    return;
  }
  g_despawns[g_despawnCount++] = instance->handle;
}

void RemoveDespawned() {
  for (uint32_t i = 0; i < g_despawnCount; ++i)
    if (zyn::Instance* instance = zyn::GetInstance(g_despawns[i])) zyn::QueueInstanceRemoval(*instance);
  g_despawnCount = 0;
}

// The array's update pass: one NPC's update.
class NpcUpdater final : public zyn::ComponentUpdater {
 public:
  // Runs an NPC twice a frame at most: its main update in the kUpdate pass and UpdateAfterPhysics
  // in kSecond. A slot whose owner has no component is skipped.
  void UpdateComponent(zyn::ComponentArrayBase&, uint16_t slot, zyn::ComponentPass pass, float step, void*) override {
    if (pass != zyn::ComponentPass::kUpdate && pass != zyn::ComponentPass::kSecond) return;
    NpcComponentStore& npcs = NpcComponentArray();
    NpcComponent* npc = npcs.Find(slot, npcs.OwnerOf(slot));
    if (npc == nullptr) return;
    if (pass == zyn::ComponentPass::kUpdate) npc->Update(step);
    else npc->UpdateAfterPhysics();
  }
};

}  // namespace

// Looks one level up only: a grandparent queued for removal does not count.
bool QueuedForRemoval(const zyn::Instance& instance) {
  return (instance.flags & zyn::Instance::kQueuedForRemoval) != 0 ||
         (instance.parent != nullptr && (instance.parent->flags & zyn::Instance::kQueuedForRemoval) != 0);
}

zyn::ComponentUpdater& NpcFrameUpdater() {
  static NpcUpdater updater;
  return updater;
}

// One NPC's frame. Events, weapons and movement preparation come first and run whatever the think
// time; the large block behind nextThinkTime senses, picks a target and steers; banking and the
// reveal close the frame. A dead NPC still passes through here, so each step that needs a living
// one tests dead itself.
void NpcComponent::Update(float dt) {
  const uint32_t now = NpcNow();
  if (QueuedForRemoval(*instance) && !dead) Die(kDieKilled);
  if (!started) {
    // Set before the status is sent, so the status goes out once even if handling it leads back
    // into this update.
    started = true;
    SendNpcStatus(instance, kNpcStarted, nullptr);
  }
  lastFrameTime = dt;
  animEvents.Listen(*this);
  SendPendingTargetEvents();
  if (initialWeaponsPending && !dead) EquipInitialWeapons();
  NpcSteps& steps = GetNpcSteps();
  if (RunsNpcMovement()) {
    if (!dead) steps.LocomotionPreStep(*this);
    UpdateCoverCheck(now);
  }
  // Sampled once, before the steps below: a change to dead or to the senses later in this frame
  // does not alter which of them run.
  const bool thinking = !dead && threat.SensesActive();
  if (!dead) UpdatePlayerView();

  // An active NPC whose think time has come takes this branch even with a despawn requested; the
  // request is served only on a frame where the NPC is inactive or not yet due.
  if (active && now >= nextThinkTime) {
    ReactToDamage(now);
    UpdateSuppressionAndAssault(now);
    UpdateProximityTimer(dt);
    ExpireAllyInvestigationNotice(now);
    UpdateLocomotion(dt);
    if (thinking) {
      damage.Age(dt);
      CheckInFireWhenDue(now);
      SenSys::UpdateNpcSenses(*this);
      if (now >= nextTargetSelectTime) {
        // Counted from now, not from the old due time, so a long pause is followed by one
        // selection instead of a burst of them.
        nextTargetSelectTime = now + kNpcTargetSelectIntervalMs;
        SetTarget(SelectTarget(false));
      }
    }
    UpdateProxyDistance();
    if (RunsNpcMovement()) {
      UpdateSteering(dt);
      UpdateAllyBlocking(now);
      UpdateCommandTickets();
    }
    TrackInAir(now);
    threat.Update(dt);
    if (stateControl != nullptr) stateControl->Update();
    UpdateAimEvade();
    NpcNetwork& network = GetNpcNetwork();
    // Only the machine that masters the object updates it, and the step is passed in frames
    // instead of seconds.
    if (network.MastersObjectOf(*instance)) network.UpdateObjectOf(*instance, dt * kNpcFramesPerSecond);
    // Expiry is where the alert is decided: a target that is still hostile buys another full
    // period, anything else ends it. The target tested is the one selected earlier in this frame,
    // if a selection was due.
    if (highAlert && now >= highAlertUntil) {
      if (IsHostileTo(GetTarget())) highAlertUntil = now + static_cast<uint32_t>(npcData->highAlertSeconds * kNpcSecondsToMs);
      else SetHighAlert(false);
    }
    UpdateAnimationVariables();
    UpdateFinisherIcon();
  } else if (despawnRequested) {
    SendNpcStatus(instance, kNpcDespawned, nullptr);
    QueueDespawn(instance->parent);
    QueueDespawn(instance);
  }
  // Banking follows the turns the frame's steps made, thinking or not.
  if (!dead) UpdateBanking(dt);

  ++frameCount;
  // The count has already been raised, so from 0 the updates see 1, 2, 3 and then 4, and the
  // fourth is the first to pass 3. A rebuilt transform reveals the NPC sooner.
  if (!revealed && (frameCount > kUpdatesBeforeReveal || (instance->flags & zyn::Instance::kTransformRebuilt) != 0)) {
    revealed = true;
    NpcPresentation& presentation = GetNpcPresentation();
    if (presentation.HasNpcMarker(*instance)) presentation.ShowWithMarker(*instance, false);
    // A weapon chosen before the reveal wins over the definition's default.
    if (!keepWeapon && !weaponChosen && npcData != nullptr) SelectWeapon(npcData->defaultWeaponId);
    weaponChosen = false;
  }
}

void UpdateAllNpcs(float dt, zyn::ComponentArrayBase* array) {
  // The flag makes QueueDespawn hold its instances back for exactly the length of the pass. It
  // must be down again and the pass over before RemoveDespawned hands them to the engine.
  g_walking = true;
  zyn::RunComponentPass(array, zyn::ComponentPass::kUpdate, dt);
  g_walking = false;
  RemoveDespawned();
  SweepExitAreaCache(NpcNow());
  BattleConductor::Get().RemoveExpiredDangerZones();
}
