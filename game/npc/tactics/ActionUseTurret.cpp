// The turret: the target it follows within its band, and its wait phase, which checks the
// ammunition, turns to the target and decides whether and how to fire.
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractUseEntry.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/tactics/ActionUseObject.h"
#include "game/npc/tactics/TacticsSteps.h"
#include "game/player/Player.h"

namespace {

using UseRecord = zyn::InteractUseEntry;

/// Fire modes: 0 primary first, 1 secondary when unseen, 2 the same firing blind, 3 primary only.
constexpr int32_t kPrimaryFirst = 0, kSecondaryWhenUnseen = 1, kBlindPrimary = 2, kPrimaryOnly = 3;
/// A secondary action holds the primary fire back this long.
constexpr uint32_t kSecondaryHoldsPrimaryMs = 1000;
/// The profile flag of an attack marker that forbids firing at it.
constexpr uint8_t kNotFiredAt = 0x02;
/// The player's state-control entry that spares her from a turret's fire.
constexpr int16_t kPlayerSparedEntry = 628;

// An empty list gives 0, which UseStep takes as nothing to play. A single entry is returned
// without drawing a random number.
int32_t RandomTurretAnimation(const zyn::InteractIdList& list) {
  return list.count == 0 ? 0 : list.At(list.count >= 2 ? zyn::RandomBelow(list.count) : 0);
}

bool HasAmmunition(const zyn::WeaponComponent& weapon) { return weapon.unlimited || weapon.loadedShots > 0; }

// The id arrays are passed as pointers into the entry, so the result must not outlive it;
// ChooseUseAnimation builds it afresh for a single call.
TurretUseData UseDataOf(const UseRecord& e) {
  TurretUseData data;
  data.primary = {static_cast<int32_t>(e.primaryAnimations.count), reinterpret_cast<const uint32_t*>(e.primaryAnimations.ids.Get())};
  data.primaryIntervalSeconds = e.primaryIntervalSeconds;
  data.secondary = {static_cast<int32_t>(e.secondaryAnimations.count),
                    reinterpret_cast<const uint32_t*>(e.secondaryAnimations.ids.Get())};
  data.secondaryIntervalSeconds = e.secondaryIntervalSeconds;
  data.mode = e.fireMode;
  return data;
}

// A primary use may man the turret without a target; any other ends when there is none to aim at.
bool Priority(const NpcComponent& npc) {
  return npc.usedObjects.count > 0 && (npc.usedObjects.entries[0].flags & NpcUsedObject::kPrimary) != 0;
}

}  // namespace

Action_UseTurret::Action_UseTurret(GoapPlan& plan, uint8_t step, int32_t actionIndex) : Action_UseObject(plan, step, actionIndex) {
  // Switches off the base class's leaving for another pending use, which OtherUsePending reads
  // from this field.
  leaveForOther_ = 0;
  // A handle that no longer resolves becomes the zero handle, so the action starts without a
  // target.
  zyn::Instance* target = zyn::GetInstance(Effect().target);
  aimTarget_ = target != nullptr ? target->handle : zyn::InstanceHandle{0, 0};
}

uint32_t Action_UseTurret::EntryKind() const { return UseRecord::kTurret; }

int32_t Action_UseTurret::Start() {
  const int32_t status = Action_UseObject::Start();
  // Set after the base Start has succeeded, so a refused start leaves the NPC's targeting as it
  // was.
  if (status == kGoapRunning)
    if (NpcComponent* npc = ConductNpc(*this)) npc->targetBeforeAttackTarget = true;
  return status;
}

int32_t Action_UseTurret::Update(float dt) {
  NpcComponent* npc = ConductNpc(*this);
  zyn::Instance* turret = Object();
  const UseRecord* entry = npc != nullptr ? FindUseEntry(*npc, turret) : nullptr;
  if (entry == nullptr) return 2;
  zyn::Instance* target = npc->GetTarget();
  // An NPC without a target of its own leaves the last one in place; a new one is also written to
  // the step's effect, so both agree.
  if (target != nullptr && !(target->handle == aimTarget_)) {
    aimTarget_ = target->handle;
    Effect().target = target->handle;
  }
  zyn::Instance* aimed = zyn::GetInstance(aimTarget_);
  if (aimed != nullptr) {
    const float d = zyn::Distance(turret->position, aimed->position);
    // With a band of 5 to 40, a target at 45 counts as none and a primary use goes on. One at 20
    // that the turret cannot aim at ends the use, primary or not.
    if (d < entry->minRange || d > entry->maxRange)
      aimed = nullptr;  // out of the band: as if there were none
    else if (!TurretCanAim(*turret, *aimed, *entry))
      return 2;
  }
  if (aimed == nullptr && !Priority(*npc)) return 2;
  return Action_UseObject::Update(dt);
}

bool Action_UseTurret::Fireable(NpcComponent& npc, zyn::Instance& target) const {
  if (const zyn::Player* player = zyn::Player::Of(&target)) {
    bool spared = false;
    // She is spared when the lookup succeeds and its value is true; a failed lookup leaves her
    // open to fire.
    return !(player->GetStateControlBool(kPlayerSparedEntry, &spared, zyn::Player::kMergedController) && spared);
  }
  const zyn::InteractionRecord* offered = npc.FindInteraction(&target, 0);
  if (offered == nullptr) return true;
  return offered->id == UseRecord::kAttackMarker && (offered->flags & kNotFiredAt) == 0;
}

int32_t Action_UseTurret::UseStep(float, NpcComponent& npc, zyn::Instance& turret, const UseRecord& entry, bool* repeat) {
  zyn::Instance* target = zyn::GetInstance(aimTarget_);
  if (target == nullptr) {
    // A primary use outlives its target and looks for the NPC's current one. Until one fits, it
    // goes on with a null target, which the states below must allow for.
    if (!Priority(npc)) return 2;
    zyn::Instance* own = npc.GetTarget();
    if (own != nullptr && TurretCanAim(turret, *own, entry)) {
      if (GetNpcNetwork().Role() != NpcNetRole::kClient) npc.SetAttackTarget(own);
      aimTarget_ = own->handle;
      Effect().target = own->handle;
      target = own;
    }
  }
  // While a reload, turn or idle animation runs, nothing new is decided. Its failure ends the use;
  // its success lets `aimState_` be judged again.
  if (waiting_ != 0) {
    const int32_t status = ConductTicketStatus(ticket_);
    if (status == kGoapRunning) return kGoapRunning;
    if (status != kGoapSucceeded) return 2;
    waiting_ = 0;
  }
  int32_t id = 0;
  bool request = false;
  // States that merely hand over clear `decided`, so one call can go through several. A loaded
  // turret already facing its target passes from the ammunition check over the turn to the fire
  // decision in one frame. The states only move forward within the loop, so it ends.
  for (bool decided = false; !decided;) {
    decided = true;
    switch (aimState_) {
      case kCheckAmmunition: {
        const zyn::WeaponComponent* weapon = zyn::FindWeaponComponentInTree(&turret);
        if (weapon == nullptr) return 2;
        if (HasAmmunition(*weapon)) {
          aimState_ = target != nullptr ? kTurnToTarget : kDecideFire;
          decided = false;
        } else {
          // The state stays at the ammunition check, so the weapon is tested again once the
          // animation is done.
          id = RandomTurretAnimation(entry.reloadAnimations);
          request = true;
        }
        break;
      }
      case kTurnToTarget: {
        if (target == nullptr) {
          aimState_ = kDecideFire;
          decided = false;
          break;
        }
        const float yaw = std::fabs(zyn::YawDifferenceFromFacing(turret.position, FacingOf(turret), target->position));
        // The tolerance is in degrees and the yaw in radians. A tolerance of 5 degrees is about
        // 0.087 rad, so a yaw of 0.05 counts as aimed while 0.2 asks for a turn, after which the
        // yaw is measured again.
        if (yaw <= entry.aimToleranceDegrees * kTacticsRadiansPerDegree) {
          aimState_ = kDecideFire;
          ResetTicket(ticket_);
          decided = false;
        } else {
          id = RandomTurretAnimation(entry.turnAnimations);
          request = true;
        }
        break;
      }
      default: {
        // Holding fire is no failure: the action keeps running in this state and asks again on the
        // next call.
        if (target == nullptr || npc.levelOrders.holdFire || !Fireable(npc, *target)) return kGoapRunning;
        const uint32_t now = NpcNow();
        const bool primaryListed = entry.primaryAnimations.count > 0;
        const bool secondaryReady = entry.secondaryAnimations.count > 0 && now >= commands_.secondaryReadyMs;
        const bool primaryReady = primaryListed && now >= commands_.primaryReadyMs;
        bool secondary = false;
        bool primary = false;
        // A pending secondary goes first in all fire modes, without a look at its ready time.
        if (npc.turretSecondaryPending) {
          secondary = true;
        } else if (entry.fireMode == kPrimaryFirst) {
          primary = primaryReady;
          secondary = !primary && secondaryReady;
        } else if (entry.fireMode == kPrimaryOnly) {
          primary = primaryReady;
        } else if (entry.fireMode == kSecondaryWhenUnseen || entry.fireMode == kBlindPrimary) {
          // The sight line starts at the turret, not at the NPC. If the target is hidden and the
          // secondary not yet ready, mode 1 holds its fire while mode 2 still fires a ready
          // primary. A turret without primary animations uses its secondary even on a visible
          // target.
          NpcSightQuery sight;
          sight.Init(&turret, target);
          const bool visible = sight.Test(nullptr);
          if (secondaryReady && (!visible || !primaryListed))
            secondary = true;
          else
            primary = primaryReady && (entry.fireMode == kBlindPrimary || visible);
        }
        // A secondary chosen at 10000 ms keeps the primary from being ready before 11000 ms.
        if (secondary) commands_.primaryReadyMs = now + kSecondaryHoldsPrimaryMs;
        if (primary || secondary) {
          // The shot belongs to the use phase, and `repeat` lets Update enter it in the same
          // frame. Resetting `aimState_` makes the next wait begin with the ammunition check
          // again.
          phase_ = kUse;
          aimState_ = kCheckAmmunition;
          *repeat = true;
          return kGoapRunning;
        }
        if (entry.aimIdleAnimations.count == 0) return kGoapRunning;
        id = RandomTurretAnimation(entry.aimIdleAnimations);
        request = true;
        break;
      }
    }
  }
  if (!request) return kGoapRunning;
  if (id == 0) return 2;  // an empty reload or turn list: the step cannot go on
  // A refusal leaves `waiting_` at 0, so the next call decides afresh. The use ends once the
  // refusals in a row exceed the limit.
  if (!RequestAnimation(npc, id, ticket_)) return ++requestFailures_ > kTacticsMostRefusals ? 2 : kGoapRunning;
  waiting_ = 1;
  requestFailures_ = 0;
  return kGoapRunning;
}

int32_t Action_UseTurret::ChooseUseAnimation(NpcComponent& npc, zyn::Instance&, const UseRecord& entry) {
  // Works from the same `commands_` that UseStep tested, including the hold it has just put on the
  // primary after choosing a secondary.
  const TurretUseData data = UseDataOf(entry);
  return static_cast<int32_t>(NextTurretCommand(commands_, npc.turretSecondaryPending, &data, NpcNow()));
}
