/*
 * Runs a finisher as two linked activities: the Finisher functions on the attacker's state control
 * and the MultiplayerFinisher functions on the victim's. The attacker's Enter chooses attack and
 * victim, links both sides by handle and places the pair; the victim's Enter follows that link
 * back, so it has to run after it. Damage falls at the start, at a set frame or at the end, as the
 * attack's timing says. Offline the attacker's activity delivers it, online the victim's does.
 * Both sides share the finisherActive flags and the update counts that show whether they still run
 * in step.
 */
#include "game/player/melee/FinisherActivity.h"

#include <cstdlib>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRecords.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeAttackTree.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/MeleeOpponents.h"
#include "game/player/melee/MeleeSweep.h"
#include "game/player/melee/MeleeSweepHit.h"
#include "game/player/melee/seize/SeizeDetach.h"
#include "game/player/melee/seize/SeizeGround.h"
#include "game/player/melee/seize/SeizePlacement.h"
#include "game/player/melee/seize/SeizeStandPlacement.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/services/network/MeleeNetwork.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {
constexpr const char* kFinisherDeathFromAbove = "evFinisherInitiatedDeathFromAbove";
constexpr const char* kFinisherKickoff = "evMultiplayerKickoffFinisherAnim";
constexpr const char* kFinisherCompleted = "evMultiplayerFinisherCompleted";
constexpr const char* kFinisherAttackerDied = "finisherAttackerDied";
constexpr const char* kFinisherSeizeError = "evSeizeErrorOccured";
constexpr const char* kFinisherHeightDifference = "finisher_height_diff";
constexpr const char* kFinisherSyncWait = "sync_anim_wait";
/// The data word of the sync record's event to the victim.
constexpr uintptr_t kFinisherVictimEventData = 1;
/// A straighten time from which a placed character is left tilted at the attacker's exit.
constexpr int32_t kFinisherNeverStraighten = 888;
/// Update counts of the two sides may drift this far apart where one station runs both.
constexpr int32_t kFinisherLockstepDrift = 2;

bool IsFinisherOnline() { return !GetPlayerNetwork().IsOffline(); }

void SendFinisherEvent(const char* name, Instance* instance) {
  if (instance == nullptr) return;
  if (EventManager* events = GetEventManager()) events->SendByName(name, instance, 0, nullptr, 0);
}

/// The kickoff of the synchronised animation: to the attacker, then to the victim.
void SendFinisherKickoff(Instance* attacker, Instance* victim) {
  SendFinisherEvent(kFinisherKickoff, attacker);
  SendFinisherEvent(kFinisherKickoff, victim);
}

void SetFinisherGrapple(Instance* character, bool on) {
  if (ProxyComponent* proxy = FindProxyComponent(character)) proxy->grapple = on ? 1 : 0;
}

void SetFinisherWait(Instance& character, uint16_t symbol, bool on) {
  // Symbol 0 names no variable.
  if (symbol != 0) VariableRef(character, Symbol::FromId(symbol)).SetBool(on ? 1 : 0);
}

/// The attack's seize placement when it lies in the attacker's object data; else none.
const SeizePlacement* FinisherPlacementOf(const Instance* attacker, const MeleeAttack& attack) {
  return MeleeData::Of(attacker).Record(static_cast<const SeizePlacement*>(attack.seizePlacement.Get()));
}

/// The attack's stand-point sync record, when the attack asks for it and it lies in the
/// attacker's object data; else none.
const FinisherSync* FinisherSyncOf(const Instance* attacker, const MeleeAttack& attack) {
  if (attack.useFinisherSync == 0) return nullptr;
  return MeleeData::Of(attacker).Record(static_cast<const FinisherSync*>(attack.finisherSync.Get()));
}

/// Steps 2 of the attacker's Enter: the attack and the victim. Online, a player takes both
/// from her replicated player object (none without one); else the state's choice and the
/// counterpart. False when the Enter ends here.
bool TakeFinisherAttackAndVictim(StateControl& control, Instance& attacker, const MeleeAttack** attack, Instance** victim) {
  Player* player = MeleePlayerOf(&attacker);
  // An attacker who is not a player takes the state's choice below even online.
  if (player != nullptr && IsFinisherOnline()) {
    MeleeNetwork& network = GetMeleeNetwork();
    // False comes only from here. A null replicated attack or victim still returns true, and
    // Finisher_Enter deals with it.
    if (!GetPlayerNetwork().HasNetPlayer(attacker)) return false;
    *attack = network.ReplicatedAttack(attacker);
    *victim = network.ReplicatedTarget(attacker);
    // Finisher_Update and Finisher_Exit fetch the attack through GetCurrentMeleeAttack, so the
    // replicated one is made current here.
    SetCurrentMeleeAttack(&attacker, *attack);
    if (player->controlKind == Player::kControlRemote) network.DenyLocalFinisherOn(attacker);
    return true;
  }
  *attack = ChooseStateAttack(&control);
  *victim = GetMeleeCounterpart(&attacker);
  return true;
}

/// Step 7 of the attacker's Enter: both state controls and both participants name the other;
/// the victim's update count starts over.
void BindFinisherPair(StateControl& control, Instance& attacker, Instance& victim) {
  // The link is a handle, not a pointer; later steps resolve it again and must expect null.
  control.work.melee.seizePartner = HandleOf(&victim);
  // MultiplayerFinisher_Enter finds its attacker through this handle and does no further setup
  // when it resolves to null.
  if (StateControl* victimControl = GetCharacterStateControl(&victim, 0)) {
    victimControl->work.melee.seizePartner = HandleOf(&attacker);
  }
  if (SeizeParticipant* a = GetSeizeParticipant(&attacker)) a->partner = HandleOf(&victim);
  if (SeizeParticipant* v = GetSeizeParticipant(&victim)) {
    // Finisher_Enter has already zeroed the attacker's count, so both sides start from 0 and
    // CheckFinisherBroken can compare them.
    v->inputUpdates = 0;
    v->partner = HandleOf(&attacker);
  }
}

/// Step 9 of the attacker's Enter: by the seize placement, else by the sync record.
void PlaceFinisherPair(Instance& attacker, Instance& victim, const MeleeAttack& attack, bool hold) {
  // A placement wins: when there is one, the sync record is not looked at.
  if (const SeizePlacement* placement = FinisherPlacementOf(&attacker, attack)) {
    ApplySeizePlacement(&attacker, &victim, placement, true, nullptr);
    for (Instance* character : {&attacker, &victim}) {
      if (Player* player = MeleePlayerOf(character)) player->facing.HoldCurrent(*character);
    }
    // The wait starts cleared; Finisher_Update gives the variable its waitValue once the attack
    // passes holdFrames.
    if (hold) SetFinisherWait(attacker, placement->attacker.waitSymbol, false);
    return;
  }
  const FinisherSync* sync = FinisherSyncOf(&attacker, attack);
  if (sync == nullptr) return;
  const float distance = FinisherStandDistance(*sync, &victim);
  const bool snap = sync->groundSnap != 0;
  SetAttackerSyncVariables(&attacker, &victim, distance, sync->placementTime, snap, hold);
  SetDefenderSyncVariables(&attacker, &victim, distance, sync->placementTime, snap, hold);
  // An event id of 0 names no event.
  if (sync->victimEvent != 0) GetEventManager()->SendMessage(&victim, sync->victimEvent, kFinisherVictimEventData);
}

/// A placed character is straightened at the rate of its half once the attack frame reaches
/// the half's straighten time.
void StraightenFinisherSideWhenDue(Instance* character, const SeizePlacementSide& side, int32_t frame) {
  // With an alignmentValue of 20 nothing happens at frame 19, and from frame 20 on each update
  // makes the call again.
  if (side.groundAlign != 0 && frame >= side.alignmentValue) StraightenInstance(character, side.straightenRate);
}

/// At the attacker's exit: a tilted half is straightened at once unless its time says never.
void StraightenFinisherSideAtExit(Instance* character, const SeizePlacementSide& side) {
  // A time of 887 is still straightened here; 888 leaves the tilt. This matters when the attack
  // ends before the frame reached the side's time.
  if (character != nullptr && side.groundAlign != 0 && side.alignmentValue < kFinisherNeverStraighten) {
    StraightenInstance(character, 0.0f);
  }
}

/// Step 2 of the attacker's Exit, with an attack: the damage at the end offline, a player's
/// awards, the current attack let go, and a placed pair put down.
void EndFinisherAttack(StateControl& control, Instance& attacker, Instance* victim, const MeleeAttack& attack) {
  // Online this damage comes from MultiplayerFinisher_Exit instead, so the two exits do not both
  // deal it.
  if (!IsFinisherOnline() && victim != nullptr && attack.finisherDamageTiming == kFinisherDamageAtEnd) {
    ApplyMeleeAttackHit(&control, &attacker, victim, &attack);
  }
  if (Player* player = MeleePlayerOf(&attacker)) {
    const auto* awards = static_cast<const AwardProgressRecord*>(attack.awards.Get());
    awards = MeleeData::Of(&attacker).List(awards, attack.awardCount);
    if (victim != nullptr && awards != nullptr) player->progression.AddAwardProgressList(attack.awardCount, awards, victim, 0);
  }
  // The caller still holds the attack by reference, so the placement lookup below works after the
  // current attack is cleared.
  SetCurrentMeleeAttack(&attacker, nullptr);
  const SeizePlacement* placement = FinisherPlacementOf(&attacker, attack);
  if (placement == nullptr) return;
  const HealthComponent* health = FindHealthComponent(&attacker);
  // Only health below zero counts: -1 sends the event to both, 0 sends nothing. An attack without
  // a placement has returned before this.
  if (health != nullptr && health->currentHealth < 0) {
    SendFinisherEvent(kFinisherAttackerDied, victim);
    SendFinisherEvent(kFinisherAttackerDied, &attacker);
  }
  // Only the attacker is dropped to the ground here; the victim is at most straightened.
  DropToGroundAfterSeize(&attacker, nullptr, &placement->attacker);
  StraightenFinisherSideAtExit(&attacker, placement->attacker);
  StraightenFinisherSideAtExit(victim, placement->defender);
}
}  // namespace

// Counts the attacker Enters that ran to their end; the early returns there leave it alone. The
// reference lets a caller reset it.
uint64_t& FinishersStarted() {
  static uint64_t finishers = 0;
  return finishers;
}

float FinisherStandDistance(const FinisherSync& sync, Instance* victim) {
  // One particular victim event replaces the record's fixed distance with a property read from the
  // victim. A victim that is neither player nor NPC then gives 0.
  if (sync.victimEvent != EventManager::MakeEventId(kFinisherDeathFromAbove)) return sync.standDistance;
  float distance = 0.0f;
  if (const Player* player = MeleePlayerOf(victim)) {
    player->GetStateControlFloat(kEntryDeathFromAboveDistance, &distance, Player::kMergedController);
  } else if (MeleeNpcOf(victim) != nullptr) {
    if (const StateControl* control = GetMeleeNpcs().StateControlOf(*victim, 0)) {
      control->GetPropertyFloat(kEntryDeathFromAboveDistance, &distance);
    }
  }
  return distance;
}

// The control passed in is ignored, because the attacker's Update passes its own and the victim's
// Update passes the victim's. Looking up the attacker's control makes both use the same
// hitDelivered flag and attack frame.
void ApplyTimedMeleeHit(StateControl*, Instance* attacker, Instance* victim, const MeleeAttack* attack) {
  if (attacker == nullptr || victim == nullptr || attack == nullptr) return;
  StateControl* control = GetCharacterStateControl(attacker, 0);
  if (control == nullptr || control->work.melee.hitDelivered != 0) return;
  if (attack->finisherDamageTiming != kFinisherDamageAtFrame) return;
  // The test accepts later frames too, so a skipped frame does not lose the hit: with a damage
  // frame of 30 and updates at 29 and 32, it lands at 32.
  if (MeleeAttackFrame(*control) < attack->finisherDamageFrame) return;
  ApplyMeleeAttackHit(control, attacker, victim, attack);
  // Both Updates run CheckFinisherBroken only while their flag is set, so clearing the two flags
  // lets the sides drift apart after the hit without a seize error.
  control->work.melee.finisherActive = 0;
  if (StateControl* victimControl = GetCharacterStateControl(victim, 0)) victimControl->work.melee.finisherActive = 0;
}

bool CheckFinisherBroken(Instance* character, Instance* partner) {
  if (SeizeIsClient() || character == nullptr) return false;
  // A partner that is gone breaks the finisher at once, and the error goes to the remaining
  // character alone.
  if (partner == nullptr) {
    SendSeizeEvent(kFinisherSeizeError, character);
    return true;
  }
  SeizeParticipant* own = GetSeizeParticipant(character);
  const SeizeParticipant* other = GetSeizeParticipant(partner);
  if (own == nullptr || other == nullptr) return false;
  // Each side's Update passes itself as the character, so each call advances only that side's
  // count.
  own->inputUpdates += 1;
  // Counts of 5 and 3 drift by 2 and pass; 6 and 3 drift by 3 and break the finisher. Unless this
  // station is master of both characters the drift is ignored, though the count still grows.
  const int32_t drift = own->inputUpdates - other->inputUpdates;
  if (!character->IsNetMaster() || !partner->IsNetMaster() || std::abs(drift) <= kFinisherLockstepDrift) return false;
  SendSeizeEventToBoth(kFinisherSeizeError, character, partner);
  return true;
}

void Finisher_Enter(StateControl* control) {
  MeleeWorkArea& melee = control->work.melee;
  melee.hitDelivered = 0;
  // The flag stays 0 until the victim's Enter sets it on both sides, so the attacker's Update does
  // not check for a break before the victim has joined.
  melee.finisherActive = 0;
  melee.kickoffSent = 0;
  Instance* attacker = control->owner;
  if (attacker == nullptr) return;
  const MeleeAttack* attack = nullptr;
  Instance* victim = nullptr;
  if (!TakeFinisherAttackAndVictim(*control, *attacker, &attack, &victim) || victim == nullptr) return;
  // The old links are cleared before the attack is tested, so an Enter that stops for lack of an
  // attack leaves no stale partner on the attacker.
  melee.seizePartner = {};
  if (SeizeParticipant* own = GetSeizeParticipant(attacker)) {
    own->inputUpdates = 0;
    own->partner = {};
  }
  if (attack == nullptr) return;
  SetMeleeMoveActiveId(attack, attacker, victim);
  const auto* variables = static_cast<const SymbolIntPair*>(attack->startVariables.Get());
  // The list is looked up in the attacker's data, and the same values are set on both characters.
  if ((variables = MeleeData::Of(attacker).List(variables, attack->startVariableCount)) != nullptr) {
    SetIntVariables(*attacker, variables, attack->startVariableCount);
    SetIntVariables(*victim, variables, attack->startVariableCount);
  }
  BindFinisherPair(*control, *attacker, *victim);
  PlaceFinisherPair(*attacker, *victim, *attack, attack->holdFrames > 0);
  melee.attackStart = control->runningTime;
  if (!IsFinisherOnline() && attack->finisherDamageTiming == kFinisherDamageAtStart) {
    ApplyMeleeAttackHit(control, attacker, victim, attack);
  }
  CountAttackUse(control);
  SetFinisherGrapple(attacker, true);
  ++FinishersStarted();
}

void Finisher_Update(StateControl* control) {
  Instance* attacker = control->owner;
  const MeleeAttack* attack = GetCurrentMeleeAttack(attacker);
  if (attacker == nullptr || attack == nullptr) return;
  // The handle is resolved anew each update. If it gives null, the placement and waiting steps are
  // skipped, and a finisher still active goes to the broken check with no partner.
  Instance* victim = GetInstance(control->work.melee.seizePartner);
  if (!IsFinisherOnline()) ApplyTimedMeleeHit(control, attacker, victim, attack);
  if (control->work.melee.finisherActive != 0) CheckFinisherBroken(attacker, victim);
  const int32_t t = MeleeAttackFrame(*control);
  const bool hold = attack->holdFrames > 0;
  // Both ends count: a range of 10 to 12 sweeps at frames 10, 11 and 12.
  if (attack->firstSweepFrame <= t && t <= attack->lastSweepFrame) {
    SweepMeleeAttack(control, attack, static_cast<float>(t));
  }
  const SeizePlacement* placement = FinisherPlacementOf(attacker, *attack);
  if (placement != nullptr && victim != nullptr) {
    ApplySeizePlacement(attacker, victim, placement, false, nullptr);
    // The hold frame itself still waits: with holdFrames 15 the variable changes at frame 16.
    if (hold && t > attack->holdFrames) {
      SetFinisherWait(*attacker, placement->attacker.waitSymbol, placement->attacker.waitValue != 0);
    }
    StraightenFinisherSideWhenDue(attacker, placement->attacker, t);
    StraightenFinisherSideWhenDue(victim, placement->defender, t);
  } else if (attack->useFinisherSync != 0 && victim != nullptr && hold && t > attack->holdFrames) {
    // Reached only without a placement; here a fixed variable on the attacker alone ends the hold,
    // and it is set again on each later update.
    VariableRef::MakeInstanceVariable(*attacker, kFinisherSyncWait).SetBool(1);
  }
}

void Finisher_Exit(StateControl* control) {
  MeleeWorkArea& melee = control->work.melee;
  melee.finisherActive = 0;
  melee.kickoffSent = 0;
  melee.finisherAttack = nullptr;
  if (Instance* attacker = control->owner) {
    // Fetched before EndFinisherAttack, which sets the current attack to null.
    const MeleeAttack* attack = GetCurrentMeleeAttack(attacker);
    SetFinisherGrapple(attacker, false);
    if (attack != nullptr) EndFinisherAttack(*control, *attacker, GetInstance(melee.seizePartner), *attack);
    if (IsFinisherOnline()) {
      SendFinisherEvent(kFinisherCompleted, attacker);
      MeleeNetwork& network = GetMeleeNetwork();
      // The replicated victim and move are cleared only where this station is the attacker's
      // master and a net player exists.
      if (attacker->IsNetMaster() && MeleePlayerOf(attacker) != nullptr && GetPlayerNetwork().HasNetPlayer(*attacker)) {
        network.SetMeleeVictim(*attacker, nullptr);
        network.PublishMeleeMove(*attacker, 0, nullptr);
      }
    }
  }
  melee.useCounted = 0;
}

void Finisher_Continue(StateControl* control) { RestartAttackUnlessKept(control, &Finisher_Exit, &Finisher_Enter); }

// The roles are turned round from Finisher_Enter: the owner is the victim and the seize partner is
// the attacker.
void MultiplayerFinisher_Enter(StateControl* control) {
  MeleeWorkArea& melee = control->work.melee;
  melee.finisherActive = 1;
  melee.kickoffSent = 0;
  Instance* victim = control->owner;
  Instance* attacker = GetInstance(melee.seizePartner);
  if (attacker == nullptr || victim == nullptr) return;
  StateControl* attackerControl = GetCharacterStateControl(attacker, 0);
  // This arms the broken check on the attacker's side as well; until now only the victim's flag
  // was set.
  if (attackerControl != nullptr) attackerControl->work.melee.finisherActive = 1;
  const MeleeAttack* attack = GetCurrentMeleeAttack(attacker);
  // The victim keeps its own pointer because the attacker's Exit may clear the current attack
  // first, and the victim's Update and Exit still need it for their damage.
  melee.finisherAttack = attack;
  if (attack == nullptr) return;
  SetFinisherGrapple(victim, true);
  // Offline the Enter is finished here: start damage has come from Finisher_Enter, and the kickoff
  // goes out with the victim's first Update.
  if (!IsFinisherOnline()) return;
  SetMeleeMoveActiveId(attack, victim, nullptr);
  // Positive when the victim stands higher: heights of 12 and 10 give 2. Both characters get the
  // same signed value, so it is not mirrored for the victim.
  const float heightDifference = victim->position.z - attacker->position.z;
  VariableRef::MakeInstanceVariable(*attacker, kFinisherHeightDifference).SetFloat(heightDifference);
  VariableRef::MakeInstanceVariable(*victim, kFinisherHeightDifference).SetFloat(heightDifference);
  SendFinisherKickoff(attacker, victim);
  // The hit is applied through the attacker's control, not the one this activity runs on.
  if (attackerControl != nullptr && attack->finisherDamageTiming == kFinisherDamageAtStart) {
    ApplyMeleeAttackHit(attackerControl, attacker, victim, attack);
  }
}

void MultiplayerFinisher_Update(StateControl* control) {
  MeleeWorkArea& melee = control->work.melee;
  Instance* victim = control->owner;
  Instance* attacker = GetInstance(melee.seizePartner);
  // While the attacker cannot be resolved the flag stays 0, so the kickoff waits for a later
  // update instead of being lost.
  if (melee.kickoffSent == 0 && attacker != nullptr) {
    SendFinisherKickoff(attacker, victim);
    melee.kickoffSent = 1;
    if (StateControl* attackerControl = GetCharacterStateControl(attacker, 0)) attackerControl->work.melee.kickoffSent = 1;
  }
  // The victim comes first here, so this call advances the victim's count and compares it with the
  // attacker's.
  if (attacker != nullptr && melee.finisherActive != 0) CheckFinisherBroken(victim, attacker);
  // A null finisherAttack is harmless, as ApplyTimedMeleeHit returns on it.
  if (IsFinisherOnline()) ApplyTimedMeleeHit(control, attacker, victim, melee.finisherAttack);
}

void MultiplayerFinisher_Exit(StateControl* control) {
  MeleeWorkArea& melee = control->work.melee;
  melee.finisherActive = 0;
  melee.kickoffSent = 0;
  Instance* victim = control->owner;
  SetFinisherGrapple(victim, false);
  if (IsFinisherOnline()) {
    SendFinisherEvent(kFinisherCompleted, victim);
    Instance* attacker = GetInstance(melee.seizePartner);
    StateControl* attackerControl = GetCharacterStateControl(attacker, 0);
    const MeleeAttack* attack = melee.finisherAttack;
    // End damage needs the attacker's control, so it is left out when the attacker can no longer
    // be resolved to one.
    if (attackerControl != nullptr && attack != nullptr && attack->finisherDamageTiming == kFinisherDamageAtEnd) {
      ApplyMeleeAttackHit(attackerControl, attacker, victim, attack);
    }
  }
  // Cleared last, because the end damage above reads it.
  melee.finisherAttack = nullptr;
}

}  // namespace zyn
