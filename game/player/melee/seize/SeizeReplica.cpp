/*
 * Keeps a local copy of a seize in which an NPC attacks a player, following data and messages from
 * the host. BindSeizeFromReplica builds the copy: it finds the move, resets both participants,
 * fills the session and starts the move. After that, the Receive functions given a pair look it up
 * through BindSeizeReplica, do nothing if that fails, and update the records or send events to
 * both characters. The session used is the one in the NPC's record, and the move is named by an
 * index into the NPC's move tree.
 */
#include "game/player/melee/seize/SeizeReplica.h"

#include <cmath>

#include "engine/core/variables/VariableRecords.h"
#include "engine/instance/Instance.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/seize/SeizeMeter.h"
#include "game/player/melee/seize/SeizeMoveTree.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/melee/seize/SeizeStandPlacement.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/objects/SeizeServices.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {
/// The follow-up of `move` at `index` as the NPC's state control names it, checked against the
/// NPC's object data; null for a negative index or one that names no move.
const SeizeMove* FollowUpAt(Instance* npc, StateControl* control, const SeizeMove* move, int32_t index) {
  if (index < 0) return nullptr;
  const MeleeData data = MeleeData::Of(npc);
  // Both ends are checked: the parent before its follow-ups are walked, and the move found before
  // it is handed out.
  return data.Record(GetSeizeFollowUp(data.Record(move), control, static_cast<uint32_t>(index)));
}

/// The move at the replicated attack index of the root on entry 653.
const SeizeMove* ReplicatedMove(Instance* npc, StateControl* control, int32_t index) {
  const StateControlValue* value = control->Entry(kEntrySeizeMoveTree).value;
  if (value == nullptr) return nullptr;
  // The index is a place in the tree, so it picks the host's move only if this NPC's tree has the
  // same layout.
  return FollowUpAt(npc, control, Ptr32<const SeizeMove>::FromWord(value->payload).Get(), index);
}

// Run before a received number is cast to the enum, so a value outside 0 to 4 is not stored as a
// goal.
bool IsSeizeGoal(int32_t goal) {
  return goal >= static_cast<int32_t>(SeizeGoalStatus::kNone) && goal <= static_cast<int32_t>(SeizeGoalStatus::kKilled);
}

bool IsSeizeState(int32_t state) {
  // 2 names no state.
  return state >= static_cast<int32_t>(SeizeState::kIdle) && state <= static_cast<int32_t>(SeizeState::kDecided) &&
         state != 2;
}

void SendToPair(const char* name, const SeizeReplicaPair& r) { SendSeizeEventToBoth(name, r.attacker, r.defender); }
}  // namespace

bool BindSeizeFromReplica(Instance* npc) {
  if (npc == nullptr) return false;
  NetSeizeLink* net = GetSeizeServices().FindNetSeize(*npc, nullptr);
  // No replicated seize means nothing to bind, which counts as success. The bound flag stays
  // clear, so EnsureSeizeBound looks again on its next call.
  if (net == nullptr) return true;
  const NetSeizeData data = net->RefreshDataset();
  if (!data.npcIsAttacker) return false;
  Instance* player = net->PlayerInstance();
  if (player == nullptr) return false;
  SeizeParticipant* pn = GetSeizeParticipant(npc);
  SeizeParticipant* pp = GetSeizeParticipant(player);
  // One record shared by both would have to be attacker and defender at once.
  if (pn == nullptr || pp == nullptr || pn == pp) return false;
  StateControl* control = MeleeNpcOf(npc) != nullptr ? GetMeleeNpcs().StateControlOf(*npc, 0) : nullptr;
  if (control == nullptr) return false;
  // Without the move the host chose the bind fails before it touches the records.
  const SeizeMove* move = ReplicatedMove(npc, control, data.attackIndex);
  if (move == nullptr) return false;
  // The resets come before the roles and flags are written, so they cannot undo them.
  ResetSeizeParticipant(npc);
  ResetSeizeParticipant(player);
  pn->attacker = 1;
  pp->attacker = 0;
  pn->startFailed = 0;
  SeizeSession* s = GetSeizeSession(npc);
  s->meter = 0.0f;
  s->endTime = 0;
  s->beginTime = 0;
  s->checkTime = 0;
  s->state = SeizeState::kIdle;
  s->move = move;
  // Taken from the host rather than from a local clock, and set before BeginSeizeMove receives the
  // session.
  s->startTime = data.startTime;
  SetupSeizePlacement(npc, player, s);
  BeginSeizeMove(npc, player, s);
  BindSeizePartners(npc, *pn, player, *pp, *move);
  // Set only once the binding is complete: an attempt that returned false earlier leaves it clear
  // and can be repeated.
  pn->replicaBound = 1;
  SendSeizeEvent("evSeizeInitiatedAttacker", npc);
  SendSeizeEvent("evSeizeInitiatedDefender", player);
  // Both characters receive the same variables from the move; a null list skips them without
  // failing the bind.
  if (const SymbolIntPair* vars = MeleeData::Of(npc).List(move->variables, move->variableCount)) {
    SetIntVariables(*npc, vars, move->variableCount);
    SetIntVariables(*player, vars, move->variableCount);
  }
  return true;
}

// Can be called repeatedly, since a bound NPC returns before any lookup of the replicated seize.
// True can also mean that there was no such seize to bind.
bool EnsureSeizeBound(Instance* npc) {
  if (MeleeNpcOf(npc) == nullptr) return false;
  const SeizeParticipant* p = GetSeizeParticipant(npc);
  if (p == nullptr) return false;
  if (p->replicaBound != 0) return true;
  return BindSeizeFromReplica(npc);
}

void ClearSeizeReplicaFlag(Instance* npc) {
  if (SeizeParticipant* p = GetSeizeParticipant(npc)) p->replicaBound = 0;
}

// Gathers the pointers the Receive functions need and marks the NPC as attacker. It does not look
// at the bound flag; failure gives an empty pair, which callers detect with Bound().
SeizeReplicaPair BindSeizeReplica(Instance* npc, Instance* player) {
  if (MeleeNpcOf(npc) == nullptr) return {};
  SeizeParticipant* pn = GetSeizeParticipant(npc);
  SeizeParticipant* pp = GetSeizeParticipant(player);
  if (pn == nullptr || pp == nullptr || pn == pp) return {};
  pn->attacker = 1;
  SeizeSession* s = GetSeizeSession(npc);
  if (s == nullptr) return {};
  return {npc, player, pn, pp, s};
}

void ReceiveSeizeActionBegin(Instance* npc, Instance* player) {
  const SeizeReplicaPair r = BindSeizeReplica(npc, player);
  if (!r.Bound()) return;
  r.session->state = SeizeState::kStruggle;
  SendToPair("evSeizeMeterActionBegin", r);
}

void ReceiveSeizeStateWaiting(Instance* npc, Instance* player, bool meterZero, bool meterMax) {
  const SeizeReplicaPair r = BindSeizeReplica(npc, player);
  if (!r.Bound()) return;
  // As the host sent them: the zero event when both are reported.
  if (meterZero) {
    SendToPair("evSeizeMeterActionZeroAndWait", r);
  } else if (meterMax) {
    SendToPair("evSeizeMeterActionMaxAndWait", r);
  }
  // Sent in every case, after the zero or max event if there is one. The session's state is not
  // changed here.
  SendToPair("evSeizeMeterActionDoneAndWait", r);
}

void ReceiveSeizeResults(Instance* npc, Instance* player, int32_t attackerGoal, int32_t defenderGoal,
                         int32_t state) {
  // All three values are checked before anything is written, so one bad value drops the whole
  // message.
  if (!IsSeizeGoal(attackerGoal) || !IsSeizeGoal(defenderGoal) || !IsSeizeState(state)) return;
  const SeizeReplicaPair r = BindSeizeReplica(npc, player);
  if (!r.Bound()) return;
  // Goals and state are stored before the events go out, so handlers find the final result.
  r.attackerParticipant->goal = static_cast<SeizeGoalStatus>(attackerGoal);
  r.defenderParticipant->goal = static_cast<SeizeGoalStatus>(defenderGoal);
  r.session->state = static_cast<SeizeState>(state);
  if (r.session->state == SeizeState::kHitZero) {
    SendToPair("evSeizeMeterHitZero", r);
  } else if (r.session->state == SeizeState::kHitMax) {
    SendToPair("evSeizeMeterHitMax", r);
  } else {
    // Every accepted state other than 4 and 5 ends as a timeout: state 8 marks both participants
    // timed out, and so does 10.
    r.attackerParticipant->timedOut = 1;
    r.defenderParticipant->timedOut = 1;
    SendToPair("evSeizeTimeout", r);
  }
}

void ReceiveSeizeResultDeath(Instance* npc, Instance* player, bool attackerDeath, bool defenderDeath) {
  const SeizeReplicaPair r = BindSeizeReplica(npc, player);
  if (!r.Bound()) return;
  // When both were killed the host's defender test came last: the attacker won there, and
  // the copy ends as the host did.
  const bool attackerKilled = attackerDeath && !defenderDeath;
  r.attackerParticipant->goal = attackerKilled ? SeizeGoalStatus::kKilled : SeizeGoalStatus::kWon;
  r.defenderParticipant->goal = attackerKilled ? SeizeGoalStatus::kWon : SeizeGoalStatus::kKilled;
  r.session->state = SeizeState::kDecided;
}

void ReceiveSeizeFollowUp(Instance* npc, Instance* player, bool attacker, int32_t attackIndex, uint64_t startTime) {
  const SeizeReplicaPair r = BindSeizeReplica(npc, player);
  if (!r.Bound()) return;
  const SeizeMove* current = MeleeData::Of(npc).Record(r.session->move);
  StateControl* control = GetMeleeNpcs().StateControlOf(*npc, 0);
  if (current == nullptr || control == nullptr) return;
  // Each side has its own follow-ups, so the index is counted within the branch of the side named
  // by `attacker`.
  const SeizeSide& section = attacker ? current->attacker : current->defender;
  const SeizeMove* next = FollowUpAt(npc, control, section.followUp.Get(), attackIndex);
  if (next == nullptr) return;
  // Replaced only after the follow-up is found; an index that names no move leaves the current
  // move and start time untouched.
  r.session->move = next;
  r.session->startTime = startTime;
  BeginSeizeMove(npc, player, r.session);
  SendToPair("evSeizeFollowup", r);
}

void ReceiveSeizeMeter(Instance* npc, Instance* player, float meter) {
  // A NaN or infinite meter would spoil later arithmetic and comparisons, so the last finite value
  // is kept.
  if (!std::isfinite(meter)) return;
  const SeizeReplicaPair r = BindSeizeReplica(npc, player);
  if (r.Bound()) r.session->meter = meter;
}

void ReceiveSeizeAbort(Instance* npc, Instance* player) {
  const SeizeReplicaPair r = BindSeizeReplica(npc, player);
  if (!r.Bound()) return;
  // The event is sent before the state becomes kAborted, the reverse of the order in
  // ReceiveSeizeActionBegin.
  SendToPair("evSeizeErrorOccured", r);
  r.session->state = SeizeState::kAborted;
}

void ReceiveSeizePlayerInput(int32_t* lastRemoteInput, int32_t action) {
  // Negative actions all collapse to -1: 3 stays 3, while -7 becomes -1.
  if (lastRemoteInput != nullptr) *lastRemoteInput = action >= 0 ? action : -1;
}

}  // namespace zyn
