/*
 * Runs a seize as state handlers over records kept per character. The attacker's Enter picks a
 * move, binds both participants to each other and sends the start events; the defender's Enter
 * finds the attacker through that binding, so it has to run later. Both roles share one session,
 * the attacker's, which the defender reaches through its partner handle. Damage, error events and
 * the breakage check belong to the host or an offline game, while an NPC's copy on another station
 * binds from the replicated seize instead. Either exit aborts a session that is still running.
 */
#include "game/player/melee/seize/SeizeSession.h"

#include <cstdlib>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRecords.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/seize/SeizeDamage.h"
#include "game/player/melee/seize/SeizeMeter.h"
#include "game/player/melee/seize/SeizeMoveTree.h"
#include "game/player/melee/seize/SeizeDetach.h"
#include "game/player/melee/seize/SeizeStandPlacement.h"
#include "game/player/melee/seize/SeizeReplica.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/presentation/PlayerHudService.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/objects/SeizeServices.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {
/// The broadcast that tells the NPC side one of its NPCs was seized: {kind 5, 0, defender,
/// attacker}.
constexpr EventId kNpcSeizedBroadcast = 0xFFE78716u;
constexpr int32_t kNpcSeizedKind = 5;
struct NpcSeizedMessage {
  int32_t kind;
  uint32_t unused;
  InstanceHandle defender;
  InstanceHandle attacker;
};
// The message goes out as raw bytes with this size, so the layout is part of the contract: 4 + 4 +
// 8 + 8 = 24, without padding.
static_assert(sizeof(NpcSeizedMessage) == 24);
/// The HUD marker state of a seized player.
constexpr int32_t kSeizeMarkerState = 3;
/// Input and meter update counts may drift this far apart on a station running both sides.
constexpr int32_t kLockstepDrift = 2;

// Null means the character cannot take part in a seize, and callers have to test for it. The NPC
// flag decides first; a player's record sits behind two pointers that may be null. The result
// points into the character's own state, so nobody frees it.
SeizeRecord* SeizeRecordOf(Instance* character) {
  if (character == nullptr) return nullptr;
  if ((character->flags & Instance::kNpcFlag) != 0) {
    NpcMeleeState* npc = MeleeNpcOf(character);
    return npc != nullptr ? &npc->seize : nullptr;
  }
  Player* player = MeleePlayerOf(character);
  if (player == nullptr || player->stateControl == nullptr || player->stateControl->activityData == nullptr) {
    return nullptr;
  }
  return &player->stateControl->activityData->seize;
}

void SetGrappleByte(Instance* character, bool on) {
  if (ProxyComponent* proxy = FindProxyComponent(character)) proxy->grapple = on ? 1 : 0;
}

/// A local player's rumble is stopped; every character's rumble fields are cleared.
void ReleaseRumble(Instance* character, SeizeParticipant& p) {
  // Clearing the fields afterwards makes a second call harmless: the effect pointer is null by
  // then, so the effect is not stopped twice.
  Player* player = MeleePlayerOf(character);
  if (player != nullptr && player->controlKind == Player::kControlLocal && p.rumbleEffect != nullptr) {
    GetSeizeServices().StopRumbleEffect(p.rumbleEffect, p.rumbleId);
  }
  p.rumbleEffect = nullptr;
  p.rumbleId = 0;
}

void SetPartnerHandle(StateControl* ctx, Instance* partner) { ctx->work.melee.seizePartner = HandleOf(partner); }

/// The character the attacker's state names to seize; its melee target until the seize
/// conditions refine it.
Instance* SeizeTargetOf(Instance* attacker) { return GetMeleeTarget(attacker); }
}  // namespace

uint64_t& SeizesStarted() {
  static uint64_t seizes = 0;
  return seizes;
}

bool SeizeIsClient() {
  PlayerNetwork& network = GetPlayerNetwork();
  return !network.IsOffline() && !network.IsHost();
}

// Offline is not a client, so an offline game decides just as a host does.
bool SeizeDecidesHere() { return !SeizeIsClient(); }

// The two clocks are different sources, so a session's start and end may be compared only with
// this value.
uint64_t SeizeNow() {
  if (GetPlayerNetwork().IsOffline()) return GetShellNeighbour().GameClockMs();
  return GetSeizeServices().NetworkTimeMs();
}

NetSeizeLink* FindPairNetSeize(Instance* first, Instance* second) {
  if (first == nullptr || second == nullptr) return nullptr;
  // The order of the arguments does not matter for a mixed pair. With two NPCs the first is taken
  // as the NPC and the second then fails the player test, which gives null.
  Instance* npc = MeleeNpcOf(first) != nullptr ? first : MeleeNpcOf(second) != nullptr ? second : nullptr;
  Instance* player = npc == first ? second : first;
  if (npc == nullptr || MeleePlayerOf(player) == nullptr) return nullptr;
  return GetSeizeServices().FindNetSeize(*npc, player);
}

SeizeParticipant* GetSeizeParticipant(Instance* character) {
  SeizeRecord* record = SeizeRecordOf(character);
  return record != nullptr ? &record->participant : nullptr;
}

Instance* GetSeizePartner(Instance* character) {
  SeizeParticipant* p = GetSeizeParticipant(character);
  return p != nullptr ? GetInstance(p->partner) : nullptr;
}

SeizeSession* GetSeizeSession(Instance* character) {
  SeizeRecord* record = SeizeRecordOf(character);
  if (record == nullptr) return nullptr;
  // The attacker flag alone tells whose session counts. A defender depends on its partner handle
  // here: once that no longer resolves, the session is out of reach from its side.
  if (record->participant.attacker != 0) return &record->session;
  SeizeRecord* partner = SeizeRecordOf(GetInstance(record->participant.partner));
  return partner != nullptr ? &partner->session : nullptr;
}

// A decided session still counts as in progress, so its characters stay busy until it is aborted
// or detached.
bool IsSeizeStateInProgress(SeizeState state) {
  return state != SeizeState::kIdle && state != SeizeState::kAborted && state != SeizeState::kDetached;
}

bool IsSeizeInProgress(Instance* character) {
  const SeizeSession* s = GetSeizeSession(character);
  return s != nullptr && IsSeizeStateInProgress(s->state);
}

void ResetSeizeParticipant(Instance* character) {
  SeizeRecord* record = SeizeRecordOf(character);
  if (record == nullptr) return;
  SeizeParticipant& p = record->participant;
  // This has to come before the participant is cleared, because the attacker flag is what marks
  // the session as this character's own. A defender's reset leaves the attacker's session alone.
  if (p.attacker != 0) record->session = SeizeSession{};
  ReleaseRumble(character, p);
  // The tap list keeps its storage; the rest starts over.
  std::vector<uint32_t> taps = std::move(p.recentTaps);
  taps.clear();
  p = SeizeParticipant{};
  p.recentTaps = std::move(taps);
}

// Used to refuse a seize that would leave nobody free. With two players online and one already
// seized, asking about the other gives false; so does a networked game that lists only one player.
bool IsAnyOtherPlayerFree(Instance* character) {
  if (GetPlayerNetwork().IsOffline()) return true;
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    Instance* other = players.At(i).instance;
    if (other == nullptr || other == character) continue;
    const HealthComponent* health = FindHealthComponent(other);
    if (health == nullptr || health->currentHealth <= 0) continue;
    if (!IsSeizeInProgress(other)) return true;
  }
  return false;
}

float GetSeizeTimeFraction(Instance* character) {
  if (!IsSeizeInProgress(character)) return 0.0f;
  const SeizeSession* s = GetSeizeSession(character);
  if (s->move == nullptr) return 0.0f;
  const int64_t now = static_cast<int64_t>(SeizeNow());
  if (now > s->endTime) return 0.0f;
  // The move's times are in seconds and the clock in milliseconds. A delay of 0.5 and a duration
  // of 1.5 give a span of 2000, so 500 ms before the end the result is 0.25.
  const float span = (s->move->beginDelay + s->move->duration) * 1000.0f;
  // Written as a negation so that a NaN span is turned away together with zero and negative ones
  // before the division.
  if (!(span > 0.0f)) return 0.0f;
  // In double: a network time near either end of the range must not overflow the difference.
  return static_cast<float>((static_cast<double>(s->endTime) - static_cast<double>(now)) / static_cast<double>(span));
}

int32_t GetSeizeRequestedInput(Instance* character) {
  if (!IsSeizeInProgress(character)) return 0;
  const SeizeParticipant* p = GetSeizeParticipant(character);
  const SeizeSession* s = GetSeizeSession(character);
  if (p == nullptr || s->move == nullptr) return 0;
  const SeizeSide& side = p->attacker != 0 ? s->move->attacker : s->move->defender;
  if (side.inputKind != SeizeSide::kTap) return 0;
  // The move and its lists come from the attacker's melee data, so a defender's request is
  // resolved against its partner's data and not its own.
  const MeleeData data = MeleeData::Of(p->attacker != 0 ? character : GetSeizePartner(character));
  // An axis takes precedence over a button. If the axis list does not resolve the answer is 0; the
  // buttons are not tried instead.
  if (side.input.axisCount != 0) {
    const int32_t* axes = data.List(side.input.axes, side.input.axisCount);
    return axes != nullptr ? axes[0] : 0;
  }
  const int32_t* buttons = data.List(side.input.buttons, side.input.buttonCount);
  return buttons != nullptr ? buttons[0] : 0;
}

void SendSeizeEvent(const char* name, Instance* instance) {
  GetEventManager()->SendMessage(instance, EventManager::MakeEventId(name), 0);
}

void SendSeizeEventToBoth(const char* name, Instance* first, Instance* second) {
  if (second != nullptr) SendSeizeEvent(name, second);
  if (first != nullptr) SendSeizeEvent(name, first);
}

void SendSeizeOutcomeEvent(Instance* instance, const SeizeSide* side, SeizeGoalStatus goal) {
  if (side == nullptr) {
    SendSeizeEvent("evSeizeErrorOccured", instance);
    return;
  }
  // An id of 0 stands for no event. A goal other than won, lost or killed leaves it at 0, and so
  // does a side that names no event for its outcome.
  uint32_t id = 0;
  if (goal == SeizeGoalStatus::kWon) id = side->winEvent;
  if (goal == SeizeGoalStatus::kKilled || goal == SeizeGoalStatus::kLost) id = side->loseEvent;
  if (id != 0) GetEventManager()->SendMessage(instance, id, 0);
}

bool CheckSeizeBroken(Instance* character, SeizeParticipant* participant, SeizeSession* session) {
  if (SeizeIsClient()) return false;
  if (character == nullptr) return true;
  // A decided session returns true without error events and keeps its state, so true does not by
  // itself mean that something went wrong.
  if (session != nullptr && session->state == SeizeState::kDecided) return true;
  Instance* partner = participant != nullptr ? GetInstance(participant->partner) : nullptr;
  // Starts as true so that a missing session or participant counts as broken without a test of its
  // own.
  bool broken = true;
  if (session != nullptr && participant != nullptr) {
    const int32_t drift = participant->inputUpdates - session->updates;
    // The two counts are compared only when this station is master of both characters. A null
    // partner passes this test but is caught as broken two lines further down.
    const bool bothHere = character->IsNetMaster() && (partner == nullptr || partner->IsNetMaster());
    // With 10 input updates against 7 meter updates the drift is 3 and the seize breaks; 9 against
    // 7 is still tolerated.
    const bool drifted = bothHere && std::abs(drift) > kLockstepDrift;
    broken = drifted || partner == nullptr || session->move == nullptr;
  }
  if (!broken) return false;
  if (partner != nullptr) SendSeizeEvent("evSeizeErrorOccured", partner);
  SendSeizeEvent("evSeizeErrorOccured", character);
  if (session != nullptr) session->state = SeizeState::kAborted;
  return true;
}

void EndSeizeParticipation(Instance* character) {
  SeizeSession* s = GetSeizeSession(character);
  // The session is shared, so whichever role ends first aborts it for both; the other role's call
  // then finds it no longer in progress and leaves the state as it is.
  if (s != nullptr && IsSeizeStateInProgress(s->state)) s->state = SeizeState::kAborted;
  if (character == nullptr) return;
  VariableRef::MakeInstanceVariable(*character, "seize_actor_meter_delta").SetFloat(0.0f);
  if (SeizeParticipant* p = GetSeizeParticipant(character)) ReleaseRumble(character, *p);
  // The keyed effect table of key 25 is not kept by the health component yet.
}

Instance* FindPlayerTargeting(Instance* npc) {
  if (MeleeNpcOf(npc) == nullptr) return nullptr;
  PlayerList& players = GetPlayerList();
  if (players.Count() == 0) return nullptr;
  // A lone player is returned without checking whom it targets.
  if (players.Count() == 1) return players.At(0).instance;
  Instance* found = nullptr;
  for (uint32_t i = 0; i < players.Count(); ++i) {
    Instance* player = players.At(i).instance;
    if (player != nullptr && GetMeleeTarget(player) == npc) found = player;
  }
  return found;
}

void Seize_Attacker_Enter(StateControl* ctx) {
  Instance* a = ctx->owner;
  if (a == nullptr) return;
  if (!a->IsNetMaster()) {
    if (MeleeNpcOf(a) != nullptr) {
      // A bound mark left from an earlier seize would make EnsureSeizeBound skip the new one. If
      // nothing can be bound yet, Seize_Attacker_Update tries again on its steps.
      if (SeizeParticipant* p = GetSeizeParticipant(a)) p->replicaBound = 0;
      BindSeizeFromReplica(a);
    }
    ResetSyncAnimVariables(a, false);
    return;
  }
  Instance* d = SeizeTargetOf(a);
  if (d == nullptr) d = FindPlayerTargeting(a);
  if (d == nullptr) return;
  SeizeParticipant* pa = GetSeizeParticipant(a);
  if (pa == nullptr) return;
  // The named target may be something that has no participant, so the player targeting this NPC is
  // tried once more before the start fails. Failures are only marked here; Seize_Attacker_Update
  // reports them.
  if (GetSeizeParticipant(d) == nullptr) {
    d = FindPlayerTargeting(a);
    if (d == nullptr || GetSeizeParticipant(d) == nullptr) {
      pa->startFailed = 1;
      return;
    }
  }
  // Only the deciding station refuses a busy defender or the last free player; a client goes on
  // with the start.
  if ((IsSeizeInProgress(d) || !IsAnyOtherPlayerFree(d)) && SeizeDecidesHere()) {
    pa->startFailed = 1;
    return;
  }
  SeizeParticipant* pd = GetSeizeParticipant(d);
  // Read before the resets below, which wipe both participants. The attacker's link wins when it
  // resolves, else the defender's is taken, and the choice is written back to both.
  const InstanceHandle linked = GetInstance(pa->linked) != nullptr ? pa->linked : pd->linked;
  ResetSeizeParticipant(a);
  ResetSeizeParticipant(d);
  pa->linked = linked;
  pd->linked = linked;
  // Must be set before the session is looked up: without the flag GetSeizeSession would go through
  // the partner handle, which the reset has just cleared.
  pa->attacker = 1;
  SeizeSession* s = GetSeizeSession(a);
  if (s == nullptr) {
    pa->startFailed = 1;
    return;
  }
  // The move's index is kept because the replicated seize is created with it further down.
  int32_t index = -1;
  const SeizeMove* m = ChooseSeizeMove(ctx, a, d, &index);
  if (m == nullptr) {
    pa->startFailed = 1;
    return;
  }
  s->move = m;
  s->startTime = SeizeNow();
  s->linked = linked;
  // Reads the session's move and linked handle, so both have to be filled in first.
  SetupSeizePlacement(a, d, s);
  // Done before the start events, so that whoever reacts to them, such as Seize_Defender_Enter,
  // can already resolve the partner and the session.
  BindSeizePartners(a, *pa, d, *pd, *m);
  VariableRef::MakeInstanceVariable(*d, "seize_attack_active_id").SetInt(m->activeId);
  VariableRef::MakeInstanceVariable(*a, "seize_attack_active_id").SetInt(m->activeId);
  if (const SymbolIntPair* vars = MeleeData::Of(a).List(m->variables, m->variableCount)) {
    SetIntVariables(*a, vars, m->variableCount);
    SetIntVariables(*d, vars, m->variableCount);
  }
  SendSeizeEvent("evSeizeInitiatedAttacker", a);
  SendSeizeEvent("evSeizeInitiatedDefender", d);
  if (MeleeNpcOf(d) != nullptr) {
    NpcSeizedMessage message{kNpcSeizedKind, 0, HandleOf(d), HandleOf(a)};
    GetEventManager()->Send(kNpcSeizedBroadcast, nullptr, sizeof(message), &message, 0);
  }
  SetPartnerHandle(ctx, d);
  if (Player* player = MeleePlayerOf(a)) player->facing.HoldCurrent(*a);
  SetGrappleByte(a, true);
  // A client applies no damage of its own.
  if (SeizeDecidesHere()) ApplySeizeMoveDamage(a, &m->attacker.damage, d);
  ++SeizesStarted();
  // Only an NPC that seizes a player online gets a replicated object. If it cannot be created the
  // start counts as failed, and the next attacker step reports the error although the start events
  // are already out.
  if (!GetPlayerNetwork().IsOffline() && MeleeNpcOf(a) != nullptr && (d->flags & Instance::kPlayerFlag) != 0 &&
      a->IsNetMaster()) {
    if (GetSeizeServices().CreateNetSeize(*a, *d, index, true, s->startTime)) {
      pa->replicaBound = 1;
    } else {
      pa->startFailed = 1;
    }
  }
}

void Seize_Defender_Enter(StateControl* ctx) {
  Instance* d = ctx->owner;
  Instance* a = GetSeizePartner(d);
  SeizeSession* s = GetSeizeSession(a);
  if (a == nullptr || s == nullptr) return;
  // The placement is worked out again from where both characters are now, before the move begins.
  SetupSeizePlacement(a, d, s);
  BeginSeizeMove(a, d, s);
  SetPartnerHandle(ctx, a);
  SetGrappleByte(d, true);
  if (Player* player = MeleePlayerOf(a)) player->facing.HoldCurrent(*a);
  if (SeizeDecidesHere() && s->move != nullptr) ApplySeizeMoveDamage(d, &s->move->attacker.damage, a);
  if (!GetPlayerNetwork().IsOffline()) GetPlayerHudService().SetPlayerMarkerState(*d, kSeizeMarkerState);
}

void Seize_Attacker_Update(StateControl* ctx) {
  Instance* a = ctx->owner;
  if (a == nullptr) return;
  // Retries the binding for an NPC's copy whose replicated seize was not usable when the state was
  // entered.
  if (!a->IsNetMaster() && MeleeNpcOf(a) != nullptr) EnsureSeizeBound(a);
  SeizeSession* s = GetSeizeSession(a);
  SeizeParticipant* p = GetSeizeParticipant(a);
  if (p == nullptr) return;
  // A failed start is reported from here and not from Enter. A client stays silent and just skips
  // its input.
  if (p->startFailed != 0) {
    if (SeizeDecidesHere()) SendSeizeEvent("evSeizeErrorOccured", a);
    return;
  }
  if (s == nullptr) return;
  if (s->move == nullptr) {
    if (SeizeDecidesHere()) SendSeizeEvent("evSeizeErrorOccured", a);
    return;
  }
  // Feeds the attacker's half of the move only, and only while the partner still resolves.
  if (GetInstance(p->partner) != nullptr) UpdateSeizeInput(a, p, s, s->move->attacker.inputKind, s->move->attacker.input);
}

void Seize_Attacker_Exit(StateControl* ctx) {
  Instance* a = ctx->owner;
  SeizeSession* s = GetSeizeSession(a);
  SeizeParticipant* p = GetSeizeParticipant(a);
  Instance* b = p != nullptr ? GetInstance(p->partner) : nullptr;
  SendSeizeEventToBoth("evSeizeAttackerExited", a, b);
  // Called for its effects: on the deciding station it reports and aborts a broken seize before
  // the goal is looked at. The result is not needed.
  CheckSeizeBroken(a, p, s);
  SetGrappleByte(a, false);
  if (p == nullptr) return;
  // A newer seize took the record over before it began: it is not this exit's to end.
  if (s != nullptr && s->state == SeizeState::kIdle && p->attacker == 0 && ctx->framesInState == 0) return;
  // No goal means the state was left before an outcome, so the deciding station reports an error
  // and aborts the replicated pair. After a real outcome all of this is skipped.
  if (p->goal == SeizeGoalStatus::kNone) {
    if (SeizeDecidesHere()) {
      SendSeizeEventToBoth("evSeizeErrorOccured", a, b);
      if (NetSeizeLink* net = FindPairNetSeize(a, b)) net->Abort();
    }
    if (p->placementSide != nullptr && p->placementSide->groundAlign != 0) StraightenInstance(a, 0.0f);
  }
  EndSeizeParticipation(a);
  // Lets the next seize of this NPC bind afresh.
  p->replicaBound = 0;
}

void Seize_Defender_Exit(StateControl* ctx) {
  Instance* d = ctx->owner;
  SeizeSession* s = GetSeizeSession(d);
  SeizeParticipant* p = GetSeizeParticipant(d);
  // With the partner passed first, the defender hears the event before the attacker, the same
  // order as in the attacker's exit.
  SendSeizeEventToBoth("evSeizeDefenderExited", GetSeizePartner(d), d);
  SetGrappleByte(d, false);
  if (p == nullptr) return;
  // The mirror of the attacker's check: a set attacker flag means this character has already
  // started a seize of its own that has not begun.
  if (s != nullptr && s->state == SeizeState::kIdle && p->attacker != 0 && ctx->framesInState == 0) return;
  if (s != nullptr && p->goal == SeizeGoalStatus::kNone && p->placementSide != nullptr &&
      p->placementSide->groundAlign != 0) {
    StraightenInstance(d, 0.0f);
  }
  EndSeizeParticipation(d);
}

void BindSeizePartners(Instance* attacker, SeizeParticipant& pa, Instance* defender, SeizeParticipant& pd,
                       const SeizeMove& move) {
  // Both halves come from one record in the attacker's data. The participants keep plain pointers
  // into the move and the placement, so those must outlive the seize; the partners are kept as
  // handles and resolved on each use.
  const SeizePlacement* placement = MeleeData::Of(attacker).Record(move.placement.Get());
  pa.partner = HandleOf(defender);
  pa.side = &move.attacker;
  pa.placementSide = placement != nullptr ? &placement->attacker : nullptr;
  pd.partner = HandleOf(attacker);
  pd.side = &move.defender;
  pd.placementSide = placement != nullptr ? &placement->defender : nullptr;
}

}  // namespace zyn
