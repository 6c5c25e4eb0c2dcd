/*
 * Runs the struggle of two partners over one meter kept in the shared SeizeSession, and turns its
 * end into goals, events and follow-up moves. On a defender update, input moves the meter first,
 * the pending amount is committed next, and UpdateSeizeMeter then advances the state from
 * kStarting through kStruggle, and for some moves kWaiting, to a follow-up or an outcome.
 * BeginSeizeMove sets the session up for its current move and runs again when a follow-up starts.
 * The state machine advances only where SeizeDecidesHere holds; elsewhere tap presses go out over
 * the NetSeizeLink.
 */
#include "game/player/melee/seize/SeizeMeter.h"

#include <cmath>
#include <limits>

#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/damage/DamageServices.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/seize/SeizeDamage.h"
#include "game/player/melee/seize/SeizeMoveTree.h"
#include "game/player/melee/seize/SeizePlacement.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/objects/SeizeServices.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {
/// A tap is remembered this long.
constexpr uint32_t kSeizeTapMemoryMs = 1000;

// Time base of tapCooldownEnd, timedInputNext, recentTaps, beginTime and checkTime. startTime and
// endTime are counted in SeizeNow time instead, so values of the two groups must not be compared.
uint32_t SeizeClock() { return GetShellNeighbour().GameClockMs(); }

/// Seconds to whole milliseconds, truncated toward zero.
int32_t SecondsToMs(float seconds) { return static_cast<int32_t>(seconds * 1000.0f); }

void SetFloatVariable(Instance* character, const char* name, float value) {
  if (character != nullptr) VariableRef::MakeInstanceVariable(*character, name).SetFloat(value);
}

/// A local player's controls as the seize reads them.
class PlayerSeizeInput final : public SeizeInputState {
 public:
  explicit PlayerSeizeInput(const Instance& player) : player_(player) {}
  float AxisValue(int32_t action) const override { return ReadControl(player_, action).value; }
  uint32_t Flags(int32_t action) const override { return ReadControl(player_, action).flags; }

 private:
  // Held by reference, so the reader must not outlive the player; UpdateSeizeInput builds one on
  // its stack for a single call.
  const Instance& player_;
};

/// The pair as (defender, attacker) seen from one participant.
struct SeizePair {
  Instance* defender = nullptr;
  Instance* attacker = nullptr;
};
// Finds the participant's own instance by going to the partner and back. For the attacker's
// participant the partner is the defender, whose partner is the attacker, which gives {defender,
// attacker}.
SeizePair PairOf(const SeizeParticipant* p) {
  Instance* partner = GetInstance(p->partner);
  Instance* self = GetSeizePartner(partner);
  return p->attacker != 0 ? SeizePair{partner, self} : SeizePair{self, partner};
}

/// An action list of the block, checked against the object data of the move's owner.
const int32_t* ActionList(const SeizeParticipant* p, Ptr32<const int32_t> list, uint32_t count) {
  // The attacker's data is used even when p belongs to the defender, because both roles' input
  // blocks are part of the attacker's move.
  return MeleeData::Of(PairOf(p).attacker).List(list, count);
}

SeizeParticipant* SafeParticipant(Instance* character) {
  return character != nullptr ? GetSeizeParticipant(character) : nullptr;
}

float MeterStepOf(const SeizeSide& side) { return GetSeizeMeterStep(side.inputKind, side.input); }

/// The unscaled frame factor: the frame's length in 30 Hz frames before time scaling.
float UnscaledFrameFactor() { return static_cast<float>(GetShellNeighbour().FrameDurationMs()) * 0.03f; }
}  // namespace

bool SeizeEndReached(const SeizeSession& session) { return static_cast<int64_t>(SeizeNow()) >= session.endTime; }

// The win tests read only the sign of this value. Its size counts just for taps, which
// ApplySeizeTapInput adds to the meter as returned: a step of 5 with an easyBonus of 2 adds 7 on
// easy.
float GetSeizeMeterStep(int32_t kind, const SeizeMeterInput& block) {
  switch (kind) {
    case SeizeSide::kTap: {
      const int32_t difficulty = DamageServicesSlot().Get().Difficulty();
      if (difficulty == DamageServices::kEasy) return block.step + block.easyBonus;
      if (difficulty == DamageServices::kHard) return block.step + block.hardBonus;
      return block.step;
    }
    case SeizeSide::kContinuous:
      return block.Rate();
    case SeizeSide::kDrain:
      // The duration merely carries the sign here and is no rate: 3 seconds give 3 in direction 1
      // and -3 otherwise. UpdateSeizeInput works out the real drain amount.
      return block.Direction() == 1 ? block.DrainDuration() : -block.DrainDuration();
    default:
      return 0.0f;
  }
}

// The comparison is strict, so a move may start with its meter at exactly 0 and still be fought. A
// locked meter does not count as ended at either end.
bool IsSeizeMeterAtZero(const SeizeSession* session) {
  return session != nullptr && session->move != nullptr && session->move->meterLocked == 0 && session->meter < 0.0f;
}

// Unlike the lower end this one is inclusive: with a maximum of 100, a meter of exactly 100 ends
// the struggle.
bool IsSeizeMeterAtMax(const SeizeSession* session) {
  return session != nullptr && session->move != nullptr && session->move->meterLocked == 0 &&
         session->meter >= session->move->meterMaximum;
}

bool IsSeizeMeterDone(const SeizeSession* session) { return IsSeizeMeterAtZero(session) || IsSeizeMeterAtMax(session); }

// A step of 0 counts as pushing down, so an attacker without a step of its own wins at zero and
// not at the maximum.
bool AttackerWinsSeizeMeter(Instance*, const SeizeSession* session) {
  if (session == nullptr || session->move == nullptr) return false;
  const float step = MeterStepOf(session->move->attacker);
  return (IsSeizeMeterAtZero(session) && step <= 0.0f) || (IsSeizeMeterAtMax(session) && step > 0.0f);
}

// The mirror of the attacker's test: here a step of 0 counts as pushing up. With both steps 0,
// zero goes to the attacker and the maximum to the defender.
bool DefenderWinsSeizeMeter(Instance*, const SeizeSession* session) {
  if (session == nullptr || session->move == nullptr) return false;
  const float step = MeterStepOf(session->move->defender);
  return (IsSeizeMeterAtZero(session) && step < 0.0f) || (IsSeizeMeterAtMax(session) && step >= 0.0f);
}

// Adds the pending amount to the meter when the state allows it. During the struggle the mode does
// not matter. In kStarting, a pending 5 is added at once with mode 2, dropped with mode 1 and kept
// for a later call with other modes. An aborted session or an ended meter leaves the amount
// pending.
void CommitPendingSeizeMeter(SeizeSession* session) {
  if (session == nullptr) return;
  if (session->pendingMeter == 0.0f || session->state == SeizeState::kAborted || IsSeizeMeterDone(session)) return;
  const bool struggle = session->state == SeizeState::kStruggle;
  if (struggle || (session->state == SeizeState::kStarting && session->pendingMode == 2)) {
    session->meter += session->pendingMeter;
    session->pendingMeter = 0.0f;
  }
  if (session->pendingMode == 1 && !struggle) session->pendingMeter = 0.0f;
}

// Reports whether the role gave an input in this update, without moving the meter. Stick flicks
// are tried first and return early, so a flick neither sends the trigger event nor enters
// recentTaps; button presses do both.
bool DetectSeizeInput(const SeizeInputState* input, const SeizeMeterInput& block, SeizeSession*,
                      SeizeParticipant* participant, int32_t remoteAction) {
  if (participant == nullptr) return false;
  SeizeParticipant& p = *participant;
  if (block.flick != 0 && block.axisCount != 0 && input != nullptr) {
    p.inputTriggered = 0;
    if (const int32_t* axes = ActionList(&p, block.axes, block.axisCount)) {
      for (uint32_t i = 0; i < block.axisCount; ++i) {
        const float v = input->AxisValue(axes[i]);
        // The last value is stored only on a trigger, so releasing the stick does not rearm it. On
        // one axis with a threshold of 0.5, 0.8 triggers from rest, going back to 0 and to 0.8
        // again does not, and -0.8 does.
        const bool crossed = (v > 0.0f && p.lastStickValue <= 0.0f) || (v < 0.0f && p.lastStickValue >= 0.0f);
        if (std::fabs(v) >= block.flickThreshold && crossed) p.inputTriggered = 1;
        if (p.inputTriggered != 0) p.lastStickValue = v;
      }
    }
    if (p.inputTriggered != 0) return true;
  }
  const int32_t* buttons = ActionList(&p, block.buttons, block.buttonCount);
  if (buttons == nullptr) return false;
  for (uint32_t i = 0; i < block.buttonCount; ++i) {
    // Without a local reader the action received from the other machine is compared with the list
    // instead; the caller passes -1 for no action.
    const bool pressed =
        input != nullptr ? (input->Flags(buttons[i]) & kSeizeActionPressed) != 0 : remoteAction == buttons[i];
    if (!pressed) continue;
    const SeizePair pair = PairOf(&p);
    SendSeizeEventToBoth("evSeizeInputTriggered", pair.attacker, pair.defender);
    // The entry is the time at which the tap expires, not the time of the press: a press at 5000
    // is stored as 6000.
    p.recentTaps.push_back(SeizeClock() + kSeizeTapMemoryMs);
    return true;
  }
  return false;
}

// Moves the meter by one tap step when an input is detected and starts the cooldown. The caller
// must have checked that the previous cooldown is over, since this method does not look at it.
bool ApplySeizeTapInput(const SeizeInputState* input, const SeizeMeterInput& block, SeizeSession* session,
                        SeizeParticipant* participant, int32_t remoteAction) {
  if (session == nullptr || !DetectSeizeInput(input, block, session, participant, remoteAction)) return false;
  session->meter += GetSeizeMeterStep(SeizeSide::kTap, block);
  float cooldown = static_cast<float>(SecondsToMs(block.cooldown));
  // Without plainSeconds the cooldown depends on the frame length: 200 ms at 20 ms frames is
  // divided by 20 * 0.03 = 0.6 and becomes 333 ms. A factor of 0 skips the division.
  if (block.plainSeconds == 0) {
    const float factor = UnscaledFrameFactor();
    if (factor > 0.0f) cooldown /= factor;
  }
  participant->tapCooldownEnd = SeizeClock() + static_cast<uint32_t>(static_cast<int32_t>(cooldown));
  // The replicated meter is sent once, at the end of the input step that moved it.
  return true;
}

// Sends the first pressed action, buttons before axes, and returns what the link answers. Axis
// actions are judged by their pressed flag here, not by their value. The result is also true when
// nothing was pressed or no link was found, so it does not prove that something was sent.
bool RelaySeizeInputToHost(Instance* character, const SeizeInputState* input, const SeizeMeterInput& block,
                           SeizeParticipant* participant) {
  if (input == nullptr || participant == nullptr) return false;
  Instance* partner = GetInstance(participant->partner);
  Instance* attacker = participant->attacker != 0 ? character : partner;
  Instance* defender = participant->attacker != 0 ? partner : character;
  const uint32_t counts[2] = {block.buttonCount, block.axisCount};
  const int32_t* lists[2] = {ActionList(participant, block.buttons, block.buttonCount),
                             ActionList(participant, block.axes, block.axisCount)};
  for (int which = 0; which < 2; ++which) {
    if (lists[which] == nullptr) continue;
    for (uint32_t i = 0; i < counts[which]; ++i) {
      if ((input->Flags(lists[which][i]) & kSeizeActionPressed) == 0) continue;
      if (NetSeizeLink* net = FindPairNetSeize(attacker, defender)) return net->PlayerInput(lists[which][i]);
    }
  }
  return true;
}

// Applies one role's input of the given kind to the shared meter and publishes the change as
// seize_actor_meter_delta. Outside kStruggle only the update count, the cleared delta and the
// check for a broken seize take effect.
void UpdateSeizeInput(Instance* character, SeizeParticipant* participant, SeizeSession* session, int32_t kind,
                      const SeizeMeterInput& block) {
  if (character == nullptr || participant == nullptr) return;
  SeizeParticipant& p = *participant;
  p.inputUpdates += 1;
  // Cleared ahead of the early returns, so that the delta of an earlier update does not linger
  // once the struggle has stopped.
  SetFloatVariable(character, "seize_actor_meter_delta", 0.0f);
  if (CheckSeizeBroken(character, participant, session) || session == nullptr ||
      session->state != SeizeState::kStruggle || session->move == nullptr) {
    return;
  }
  SeizeSession& s = *session;
  const bool decides = SeizeDecidesHere();
  const bool offline = GetPlayerNetwork().IsOffline();
  if (decides) {
    // An ended meter takes no more input, which keeps the result in place until UpdateSeizeMeter
    // acts on it.
    if (IsSeizeMeterDone(&s)) return;
    const float maximum = s.move->meterMaximum;
    // The two clamps matter for a locked meter, since an unlocked one beyond its range has already
    // returned above. A locked meter at -3 is put back to 0 and goes on.
    if (s.meter < 0.0f && !NearlyEqual(s.meter, 0.0f)) s.meter = 0.0f;
    if (s.meter > maximum && !NearlyEqual(s.meter, maximum)) s.meter = maximum;
  }
  const float before = s.meter;
  const uint32_t clock = SeizeClock();
  Instance* partner = GetInstance(p.partner);
  if (kind == SeizeSide::kTap) {
    Player* player = MeleePlayerOf(character);
    if (player != nullptr) {
      const bool local = player->controlKind == Player::kControlLocal;
      PlayerSeizeInput own(*character);
      // A player controlled elsewhere gets no reader, which makes DetectSeizeInput fall back on
      // the remote action.
      const SeizeInputState* input = local ? &own : nullptr;
      if (!decides) {
        if (input != nullptr && partner != nullptr && !partner->IsNetMaster()) {
          RelaySeizeInputToHost(character, input, block, participant);
        }
      } else {
        int32_t remote = -1;
        // Remote presses are fetched just for a defending player who is not net master here, and
        // only while an NPC that is net master here holds them.
        if (!character->IsNetMaster() && p.attacker == 0 && partner != nullptr && MeleeNpcOf(partner) != nullptr &&
            partner->IsNetMaster()) {
          if (NetSeizeLink* net = GetSeizeServices().FindNetSeize(*partner, character)) {
            const int32_t taken = net->TakeRemoteInput();
            if (taken >= 0) remote = taken;
          }
        }
        // A press during the cooldown or before the move's begin time is still detected, so it
        // sends its event and enters recentTaps, but it does not move the meter.
        if (clock < p.tapCooldownEnd || clock < static_cast<uint32_t>(s.beginTime)) {
          DetectSeizeInput(input, block, session, participant, remote);
        } else {
          ApplySeizeTapInput(input, block, session, participant, remote);
          std::erase_if(p.recentTaps, [clock](uint32_t expiry) { return expiry < clock; });
        }
      }
    }
  } else if (kind == SeizeSide::kContinuous && clock >= p.timedInputNext) {
    // A rate of 4 with an interval of 0.5 adds 2 every 500 ms. An interval of 0 adds the share of
    // the current frame on each update. This branch and the drain below do not test who decides,
    // so a client moves its own copy of the meter too.
    const float interval = block.Interval();
    s.meter += block.Rate() * (interval > 0.0f ? interval : GetShellNeighbour().FrameTime() / 30.0f);
    p.timedInputNext = clock + static_cast<uint32_t>(SecondsToMs(interval));
  } else if (kind == SeizeSide::kDrain && clock >= p.timedInputNext) {
    // The signed distance from the initial meter to the end being drained towards. With a maximum
    // of 100 and an initial 40 this is 60 in direction 1 and -40 otherwise; over a duration of 3
    // seconds the 60 make a rate of 20 per second.
    const float total = block.Direction() == 1 ? s.move->meterMaximum - s.move->initialMeter : -s.move->initialMeter;
    // A drain without a duration has no rate to drain at.
    if (block.DrainDuration() > 0.0f) {
      s.meter += GetShellNeighbour().FrameTime() / 30.0f * total / block.DrainDuration();
    }
    p.timedInputNext = clock + static_cast<uint32_t>(SecondsToMs(block.DrainInterval()));
  }
  float delta = 0.0f;
  if (decides) {
    delta = s.meter - before;
    // Both roles move the same meter, but only the defender's participant sends it.
    if (!offline && delta != 0.0f && p.attacker == 0) {
      if (NetSeizeLink* net = FindPairNetSeize(partner, character)) net->UpdateMeter(s.meter);
    }
  } else if (p.attacker == 0) {
    // Where the outcome is not decided, the meter can also change between two input steps. The
    // delta is therefore taken against the value the link returns, not against the value at the
    // start of this call.
    if (NetSeizeLink* net = FindPairNetSeize(partner, character)) delta = s.meter - net->ExchangeSeenMeter(s.meter);
  }
  SetFloatVariable(character, "seize_actor_meter_delta", delta);
}

// Expects session->move and startTime to be set already. With a clock of 10000, a beginDelay of
// 0.5 and a timed duration of 4, beginTime becomes 10500 and endTime becomes startTime + 4500. An
// untimed move gets an end time too, but UpdateSeizeMeter does not consult it.
void BeginSeizeMove(Instance* attacker, Instance* defender, SeizeSession* session) {
  if (session == nullptr || session->move == nullptr) return;
  SeizeSession& s = *session;
  const SeizeMove& m = *s.move;
  const uint32_t clock = SeizeClock();
  s.state = SeizeState::kStarting;
  const int64_t duration = m.timed != 0 ? SecondsToMs(m.duration) : 0;
  const int32_t beginDelay = SecondsToMs(m.beginDelay);
  s.beginTime = static_cast<int32_t>(clock + static_cast<uint32_t>(beginDelay));
  s.checkTime = clock + static_cast<uint32_t>(SecondsToMs(m.checkDelay));
  // The start time can come from the network: an end past the 64-bit range stays at its edge.
  const int64_t span = int64_t{beginDelay} + duration;
  if (__builtin_add_overflow(static_cast<int64_t>(s.startTime), span, &s.endTime)) {
    s.endTime = span > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  SeizeParticipant* pa = SafeParticipant(attacker);
  SeizeParticipant* pd = SafeParticipant(defender);
  for (Instance* c : {defender, attacker}) {
    if (c != nullptr) VariableRef::MakeInstanceVariable(*c, "seize_attack_active_id").SetInt(m.activeId);
  }
  // From here on the participants point into the new move, so anything that needs the sides of the
  // previous move must read them before this call.
  if (pa != nullptr) pa->side = &m.attacker;
  if (pd != nullptr) pd->side = &m.defender;
  // An initial meter above the maximum starts at the maximum, and a maximum of 0 or less gives a
  // normalized value of 0 instead of a division.
  s.meter = m.initialMeter < m.meterMaximum ? m.initialMeter : m.meterMaximum;
  const float normalized = m.meterMaximum > 0.0f ? s.meter / m.meterMaximum : 0.0f;
  SetFloatVariable(defender, "seize_meter_normalized", normalized);
  SetFloatVariable(attacker, "seize_meter_normalized", normalized);
  // Times, sides and variables are set on every machine; start damage and the goals that follow
  // from it are left to the one that decides.
  if (!SeizeDecidesHere() || pa == nullptr || pd == nullptr) return;
  bool attackerKilled = false;
  bool defenderKilled = false;
  // Damage that would kill is not applied here. It is recorded in the goals and in
  // killedByMoveDamage, and the session goes to kDecided, a state that UpdateSeizeMeter does not
  // advance any further.
  if (WouldSeizeDamageKill(attacker, &m.attacker.damage, 0)) {
    pa->goal = SeizeGoalStatus::kKilled;
    pd->goal = SeizeGoalStatus::kWon;
    s.state = SeizeState::kDecided;
    pa->killedByMoveDamage = 1;
    attackerKilled = true;
  } else {
    ApplySeizeDamage(attacker, &m.attacker.damage, GetInstance(pa->partner), 0);
  }
  if (WouldSeizeDamageKill(defender, &m.defender.damage, 0)) {
    pd->goal = SeizeGoalStatus::kKilled;
    pa->goal = SeizeGoalStatus::kWon;
    s.state = SeizeState::kDecided;
    pd->killedByMoveDamage = 1;
    defenderKilled = true;
  } else {
    ApplySeizeDamage(defender, &m.defender.damage, GetInstance(pd->partner), 0);
  }
  if (!GetPlayerNetwork().IsOffline() && (attackerKilled || defenderKilled)) {
    if (NetSeizeLink* net = FindPairNetSeize(attacker, defender)) net->SetResultDeath(attackerKilled, defenderKilled);
  }
}

// Starts the follow-up of the winning role, if there is one, and returns the resulting state;
// kStarting tells the caller that a new move is running. After a timeout the move's timeOutResult
// names the role, otherwise the end the meter reached does.
SeizeState TryFollowUpSeizeMove(Instance* defender, Instance* attacker, SeizeSession* session, const SeizeMove* move) {
  if (session == nullptr || move == nullptr) return session != nullptr ? session->state : SeizeState::kIdle;
  SeizeSession& s = *session;
  enum class Role { kNobody, kAttacker, kDefender } role = Role::kNobody;
  if (s.state == SeizeState::kTimeUp) {
    if (move->timeOutResult == SeizeMove::kAttackerFollowUp) role = Role::kAttacker;
    if (move->timeOutResult == SeizeMove::kDefenderFollowUp) role = Role::kDefender;
  } else if (IsSeizeMeterDone(&s)) {
    // The attacker is tested first, so it gets the follow-up when both roles win at the same end
    // and both have one.
    if (move->attacker.followUpCount > 0 && AttackerWinsSeizeMeter(attacker, &s)) {
      role = Role::kAttacker;
    } else if (move->defender.followUpCount > 0 && DefenderWinsSeizeMeter(defender, &s)) {
      role = Role::kDefender;
    }
  }
  if (role == Role::kNobody) return s.state;
  const bool attackerFollows = role == Role::kAttacker;
  Instance* winner = attackerFollows ? attacker : defender;
  Instance* loser = attackerFollows ? defender : attacker;
  const SeizeParticipant* pw = SafeParticipant(winner);
  const SeizeParticipant* pl = SafeParticipant(loser);
  // Sent before BeginSeizeMove, which replaces the sides these outcome events are read from.
  SendSeizeOutcomeEvent(winner, pw != nullptr ? pw->side : nullptr, SeizeGoalStatus::kWon);
  SendSeizeOutcomeEvent(loser, pl != nullptr ? pl->side : nullptr, SeizeGoalStatus::kLost);

  const SeizeSide& section = attackerFollows ? move->attacker : move->defender;
  const MeleeData data = MeleeData::Of(attacker);
  const SeizeMove* next = data.Record(section.followUp.Get());
  // Stays 0 for a follow-up that is a single move, which is the index GetSeizeFollowUp resolves to
  // the move itself.
  int32_t index = 0;
  if (next != nullptr && next->group != 0) {
    const Ptr32<const SeizeMove>* children = data.List(next->children, next->childCount);
    // Accepts candidates without testing their requirements. The index written is the leaf's place
    // in the whole tree, and it goes over the link below.
    next = children != nullptr ? data.Record(PickSeizeMoveFromList(children, next->childCount, attacker, defender, true,
                                                                   &index, next->inOrder != 0))
                               : nullptr;
  }
  // The state is left as it was, so FollowUpOrResolve goes on to the outcome.
  if (next == nullptr) return s.state;
  s.move = next;
  // Must come before BeginSeizeMove, which derives the end time from it.
  s.startTime = SeizeNow();
  BeginSeizeMove(attacker, defender, &s);
  // When the start damage of the new move already kills, no follow-up is announced; in an online
  // game BeginSeizeMove has reported the deaths over the link instead.
  if (s.state != SeizeState::kDecided) {
    SendSeizeEventToBoth("evSeizeFollowup", attacker, defender);
    if (!GetPlayerNetwork().IsOffline()) {
      if (NetSeizeLink* net = FindPairNetSeize(attacker, defender)) net->FollowUp(attackerFollows, index, s.startTime);
    }
  }
  return s.state;
}

// Turns the way the struggle ended into a goal for each role. A timeout follows the move's
// timeOutResult, other ends follow the meter.
void AssignSeizeGoals(Instance* defender, Instance* attacker, SeizeSession* session) {
  SeizeParticipant* pa = SafeParticipant(attacker);
  SeizeParticipant* pd = SafeParticipant(defender);
  if (session == nullptr || pa == nullptr || pd == nullptr) return;
  if (session->state == SeizeState::kTimeUp) {
    pa->timedOut = 1;
    pd->timedOut = 1;
    // Without a move the value is -1. Like the follow-up results it reaches the default case and
    // leaves both goals unchanged.
    switch (session->move != nullptr ? session->move->timeOutResult : -1) {
      case SeizeMove::kDraw:
        pa->goal = pd->goal = SeizeGoalStatus::kDraw;
        break;
      case SeizeMove::kAttackerWins:
        pa->goal = SeizeGoalStatus::kWon;
        pd->goal = SeizeGoalStatus::kLost;
        break;
      case SeizeMove::kDefenderWins:
        pa->goal = SeizeGoalStatus::kLost;
        pd->goal = SeizeGoalStatus::kWon;
        break;
      default:
        break;
    }
    return;
  }
  // These goals were already set by BeginSeizeMove and must not be replaced by a verdict from the
  // meter.
  if (session->state == SeizeState::kDecided) return;
  if (DefenderWinsSeizeMeter(defender, session)) {
    pd->goal = SeizeGoalStatus::kWon;
    pa->goal = SeizeGoalStatus::kLost;
  }
  // Written last, so the attacker wins when both tests hold, as with two negative steps and a
  // meter below 0.
  if (AttackerWinsSeizeMeter(attacker, session)) {
    pa->goal = SeizeGoalStatus::kWon;
    pd->goal = SeizeGoalStatus::kLost;
  }
}

// Settles the end of a move for which no follow-up started. The meter is looked at first, so an
// ended meter takes precedence over a time that has run out as well.
SeizeState ResolveSeizeOutcome(Instance* defender, Instance* attacker, SeizeSession* session, const SeizeMove* move) {
  if (session == nullptr || move == nullptr) return session != nullptr ? session->state : SeizeState::kIdle;
  SeizeSession& s = *session;
  if (IsSeizeMeterAtZero(&s)) {
    // The state must change before AssignSeizeGoals is called, because that method would otherwise
    // still act on kTimeUp or return on kDecided.
    s.state = SeizeState::kHitZero;
    AssignSeizeGoals(defender, attacker, &s);
    SendSeizeEventToBoth("evSeizeMeterHitZero", attacker, defender);
  } else if (IsSeizeMeterAtMax(&s)) {
    s.state = SeizeState::kHitMax;
    AssignSeizeGoals(defender, attacker, &s);
    SendSeizeEventToBoth("evSeizeMeterHitMax", attacker, defender);
  } else if (s.state == SeizeState::kDecided) {
    const SeizeParticipant* pa = SafeParticipant(attacker);
    const SeizeParticipant* pd = SafeParticipant(defender);
    // In a decided session the meter did not choose the winner, so the event is picked by the end
    // the winner pushes towards: a step above 0 reports the maximum, others report zero.
    const SeizeSide* winner = pa != nullptr && pa->goal == SeizeGoalStatus::kWon   ? &move->attacker
                              : pd != nullptr && pd->goal == SeizeGoalStatus::kWon ? &move->defender
                                                                                    : nullptr;
    if (winner != nullptr) {
      SendSeizeEventToBoth(MeterStepOf(*winner) > 0.0f ? "evSeizeMeterHitMax" : "evSeizeMeterHitZero", attacker,
                           defender);
    }
  } else {
    AssignSeizeGoals(defender, attacker, &s);
    SendSeizeEventToBoth("evSeizeTimeout", attacker, defender);
  }
  // Results go over the link only when the defender is not net master here; a missing participant
  // is sent as kNone.
  if (defender != nullptr && !defender->IsNetMaster()) {
    const SeizeParticipant* pa = SafeParticipant(attacker);
    const SeizeParticipant* pd = SafeParticipant(defender);
    if (NetSeizeLink* net = FindPairNetSeize(attacker, defender)) {
      net->SetResults(static_cast<int32_t>(pa != nullptr ? pa->goal : SeizeGoalStatus::kNone),
                      static_cast<int32_t>(pd != nullptr ? pd->goal : SeizeGoalStatus::kNone),
                      static_cast<int32_t>(s.state));
    }
  }
  return s.state;
}

namespace {
/// The end of a finished or timed struggle: a follow-up when one starts, else the outcome.
void FollowUpOrResolve(Instance* d, Instance* a, SeizeSession& s, const SeizeMove* m) {
  // The callers come from kStruggle, kTimeUp or kWaiting, so kStarting can only mean that a
  // follow-up has just begun.
  if (TryFollowUpSeizeMove(d, a, &s, m) != SeizeState::kStarting) ResolveSeizeOutcome(d, a, &s, m);
}
}  // namespace

// Publishes the normalized meter to both characters on every machine, then advances the session by
// at most one step where the outcome is decided. States without a case below are final here, which
// keeps an outcome from being resolved again on the next update.
void UpdateSeizeMeter(Instance* defender, Instance* attacker, SeizeSession* session, const SeizeMove* move) {
  if (attacker == nullptr || session == nullptr || defender == nullptr) {
    if (SeizeDecidesHere() && defender != nullptr) SendSeizeEvent("evSeizeErrorOccured", defender);
    return;
  }
  SeizeSession& s = *session;
  float ratio = 0.0f;
  if (move != nullptr && move->meterMaximum > 0.0f) ratio = s.meter / move->meterMaximum;
  ratio = ratio < 0.0f ? 0.0f : ratio > 1.0f ? 1.0f : ratio;
  SetFloatVariable(defender, "seize_meter_normalized", ratio);
  SetFloatVariable(attacker, "seize_meter_normalized", ratio);
  if (const HealthComponent* health = FindHealthComponent(defender); health != nullptr && health->currentHealth <= 0) {
    SendSeizeEventToBoth("evSeizeDefenderDied", attacker, defender);
  }
  if (SeizeDecidesHere() && move != nullptr) {
    const uint32_t clock = SeizeClock();
    switch (s.state) {
      case SeizeState::kStarting:
        // Both values are on the game clock and the test is strict, so the struggle opens on the
        // first update after the begin time.
        if (static_cast<uint32_t>(s.beginTime) < clock) {
          s.state = SeizeState::kStruggle;
          SendSeizeEventToBoth("evSeizeMeterActionBegin", attacker, defender);
          if (!GetPlayerNetwork().IsOffline()) {
            if (NetSeizeLink* net = FindPairNetSeize(attacker, defender)) net->SetActionBegin();
          }
        }
        break;
      case SeizeState::kStruggle:
        // Neither the meter nor the time limit is judged before the check time. With a checkDelay
        // of 1 second, a meter filled after 0.4 seconds is acted on at 1 second.
        if (clock < s.checkTime) break;
        if (IsSeizeMeterDone(&s)) {
          // A timed move with the wait flag holds its finished meter until the end time, and the
          // follow-up or outcome comes only then.
          if (move->timed != 0 && move->wait != 0) {
            s.state = SeizeState::kWaiting;
            const bool zero = IsSeizeMeterAtZero(&s);
            const bool max = IsSeizeMeterAtMax(&s);
            if (zero) {
              SendSeizeEventToBoth("evSeizeMeterActionZeroAndWait", attacker, defender);
            } else if (max) {
              SendSeizeEventToBoth("evSeizeMeterActionMaxAndWait", attacker, defender);
            }
            SendSeizeEventToBoth("evSeizeMeterActionDoneAndWait", attacker, defender);
            if (!defender->IsNetMaster()) {
              if (NetSeizeLink* net = FindPairNetSeize(attacker, defender)) net->StateWaiting(zero, max);
            }
          } else {
            FollowUpOrResolve(defender, attacker, s, move);
          }
        } else if (move->timed != 0 && SeizeEndReached(s)) {
          // Set first, because both the choice of a follow-up and the goals branch on kTimeUp.
          s.state = SeizeState::kTimeUp;
          FollowUpOrResolve(defender, attacker, s, move);
        }
        break;
      case SeizeState::kWaiting:
        if (!SeizeEndReached(s)) break;
        // If the meter is no longer at an end when the wait is over, the move counts as timed out;
        // otherwise the meter's result stands.
        if (!IsSeizeMeterDone(&s)) s.state = SeizeState::kTimeUp;
        FollowUpOrResolve(defender, attacker, s, move);
        break;
      default:
        break;
    }
  }
  s.updates += 1;
}

// The order matters: input and the pending amount change the meter before UpdateSeizeMeter judges
// it, and placement comes last so that it follows the move in force after that.
void Seize_Defender_Update(StateControl* ctx) {
  Instance* d = ctx->owner;
  SeizeSession* s = GetSeizeSession(d);
  SeizeParticipant* p = GetSeizeParticipant(d);
  if (s == nullptr || s->move == nullptr) {
    if (SeizeDecidesHere()) SendSeizeEvent("evSeizeErrorOccured", d);
    return;
  }
  if (p == nullptr) return;
  const SeizeMove* move = s->move;
  UpdateSeizeInput(d, p, s, move->defender.inputKind, move->defender.input);
  // Committed after the input step, so its clamps see the meter without this amount, and before
  // the meter update, which can then end the struggle in the same frame.
  CommitPendingSeizeMeter(s);
  Instance* a = GetInstance(p->partner);
  UpdateSeizeMeter(d, a, s, s->move);
  // The frame counter already counts this update.
  if (s->state == SeizeState::kIdle && p->attacker != 0 && ctx->framesInState <= 1) return;
  if (s->move == nullptr) return;
  // Read from s->move and not from the local move, which is out of date once UpdateSeizeMeter has
  // started a follow-up. The record is looked up in the attacker's data.
  if (const SeizePlacement* placement = MeleeData::Of(a).Record(s->move->placement.Get())) {
    ApplySeizePlacement(a, d, placement, false, GetInstance(s->linked));
  }
}

}  // namespace zyn
