// The seize meter between two NPCs: the struggle from Starting to its outcome, the time limit
// and its results, waiting, follow-ups, the end time past 2^31 ms, the pending meter, and the
// tap and flick detection.

#include <map>

#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "game/player/melee/seize/SeizeMeter.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "tests/game/player/melee/SeizeRig.h"

namespace seize_meter_test {

using test::Continuous;
using test::SeizeLeaf;
using test::SeizeRig;
using Receivers = std::vector<zyn::Instance*>;
using zyn::SeizeGoalStatus;
using zyn::SeizeState;

/// Frames of 100 ms on the game clock (and the network clock) until `until` or the state.
void RunUntil(SeizeRig& s, uint32_t until, SeizeState stop = SeizeState::kIdle) {
  // The limit is tested before the clock moves, so the last frame runs at the first 100 ms step at
  // or past `until`: from 10000 with a limit of 10600 that is six frames, the last at 10600.
  // Reaching `stop` ends the loop sooner. The limit is an absolute time, so a second call carries
  // on where the first one ended.
  while (s.clock() < until && s.S().state != stop) {
    s.clock() += 100;
    // Both clocks move by the same amount before the frame runs, so a session timed on the network
    // clock sees the same 100 ms as an offline one, while the loop's limit stays in game time.
    s.services.networkTime += 100;
    s.Frame();
  }
}

// Five steps of 10 fill the meter from 50 to 100. Four have landed by 11000, which leaves it at
// 90; the fifth lands at 11100 and is resolved in that same frame, because the check time, one
// second after the start, has been reached by then.
TEST(SeizeMeter, TheDefendersRatePushesTheMeterToItsMaximumAndTheDefenderWins) {
  SeizeRig s;
  packer::SeizeMoveSource move = SeizeLeaf(50.0f, 100.0f, 0.5f, 1.0f);
  Continuous(move.record.defender, 100.0f, 0.1f);  // +10 each 100 ms
  s.Load({move});
  s.clock() = 10000;
  s.Start();
  RunUntil(s, 10600);
  EXPECT_EQ(s.S().state, SeizeState::kStruggle);
  // The receivers are compared as an ordered list: an event for the pair reaches the defender
  // first, then the attacker.
  EXPECT_EQ(SeizeRig::Receivers("evSeizeMeterActionBegin"), (Receivers{s.d, s.a}));
  RunUntil(s, 11000);
  EXPECT_FLOAT_EQ(s.S().meter, 90.0f);
  EXPECT_EQ(s.S().state, SeizeState::kStruggle);
  EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(*s.d, "seize_actor_meter_delta").GetFloat(), 10.0f);
  RunUntil(s, 11100);
  EXPECT_EQ(s.S().state, SeizeState::kHitMax);
  EXPECT_EQ(s.D().goal, SeizeGoalStatus::kWon);
  EXPECT_EQ(s.A().goal, SeizeGoalStatus::kLost);
  EXPECT_EQ(SeizeRig::Receivers("evSeizeMeterHitMax"), (Receivers{s.d, s.a}));
  EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(*s.a, "seize_meter_normalized").GetFloat(), 1.0f);
}

// One step of -0.15 takes the meter from 0.05 to -0.1, which is already past its lower end, but
// the outcome waits for the check time at 2000 + 1000 = 3000. Until then no further step is added,
// and the value is not clamped to zero: it reads -0.1 at 2500 and still at 3000.
TEST(SeizeMeter, AMeterDoneBeforeTheCheckTimeHoldsThereAndIsResolvedAtIt) {
  SeizeRig s;
  packer::SeizeMoveSource move = SeizeLeaf(0.05f, 100.0f, 0.1f, 1.0f);
  Continuous(move.record.attacker, -1.5f, 0.1f);  // -0.15 each 100 ms
  s.Load({move});
  s.clock() = 2000;
  s.Start();
  RunUntil(s, 2500);
  EXPECT_FLOAT_EQ(s.S().meter, -0.1f);
  EXPECT_EQ(s.S().state, SeizeState::kStruggle);
  RunUntil(s, 3000);
  EXPECT_EQ(s.S().state, SeizeState::kHitZero);
  EXPECT_FLOAT_EQ(s.S().meter, -0.1f);
  EXPECT_EQ(s.A().goal, SeizeGoalStatus::kWon) << "a negative step pushes the attacker to zero";
  EXPECT_EQ(s.D().goal, SeizeGoalStatus::kLost);
  EXPECT_EQ(SeizeRig::Receivers("evSeizeMeterHitZero"), (Receivers{s.d, s.a}));
}

// Each result code maps to a pair of goals. Code 3 has its own test below because it starts
// another move instead of ending the session; code 4 ends in kTimeUp like the others but leaves
// both goals unset.
TEST(SeizeMeter, TheTimeLimitGivesTheTimeOutResultsGoals) {
  struct Case {
    int32_t result;
    SeizeGoalStatus attacker, defender;
  };
  for (const Case& c : {Case{0, SeizeGoalStatus::kDraw, SeizeGoalStatus::kDraw},
                        Case{1, SeizeGoalStatus::kWon, SeizeGoalStatus::kLost},
                        Case{2, SeizeGoalStatus::kLost, SeizeGoalStatus::kWon},
                        Case{4, SeizeGoalStatus::kNone, SeizeGoalStatus::kNone}}) {
    SCOPED_TRACE(c.result);
    SeizeRig s;
    // The 0.1 s ahead of the struggle and the 1 s limit add up to 1100 ms, so a start at 1000 ends
    // at 2100 and the frame at 2000 is still inside the struggle.
    packer::SeizeMoveSource move = SeizeLeaf(50.0f, 100.0f, 0.1f, 0.2f, 1.0f);
    move.record.timeOutResult = c.result;
    s.Load({move});
    s.clock() = 1000;
    s.Start();
    RunUntil(s, 2000);
    EXPECT_EQ(s.S().state, SeizeState::kStruggle) << "the end is 1100 ms after the start";
    RunUntil(s, 2100);
    EXPECT_EQ(s.S().state, SeizeState::kTimeUp);
    EXPECT_EQ(s.A().goal, c.attacker);
    EXPECT_EQ(s.D().goal, c.defender);
    EXPECT_EQ(s.A().timedOut, 1);
    EXPECT_EQ(SeizeRig::Receivers("evSeizeTimeout"), (Receivers{s.d, s.a}));
  }
}

TEST(SeizeMeter, TimeOutResultThreeStartsTheAttackersFollowUp) {
  SeizeRig s;
  packer::SeizeMoveSource first = SeizeLeaf(50.0f, 100.0f, 0.1f, 0.2f, 1.0f);
  first.record.timeOutResult = zyn::SeizeMove::kAttackerFollowUp;
  // The follow-up is given as an index into the list passed to Load, so 1 names `second`.
  first.attacker.followUp = 1;
  // These events belong to the first move. They show that it was settled as the attacker's win,
  // which the goals can no longer tell, since both read kNone once the second move has begun.
  first.record.attacker.winEvent = zyn::EventManager::MakeEventId("evTestWon");
  first.record.defender.loseEvent = zyn::EventManager::MakeEventId("evTestLost");
  packer::SeizeMoveSource second = SeizeLeaf(30.0f, 60.0f, 0.5f, 1.0f);
  second.record.activeId = 9;
  s.Load({first, second});
  s.clock() = 1000;
  s.Start();
  RunUntil(s, 2100);
  EXPECT_EQ(s.S().move, s.m.Move(1));
  EXPECT_EQ(s.S().state, SeizeState::kStarting);
  EXPECT_FLOAT_EQ(s.S().meter, 30.0f);
  // The second move begins in the very frame in which the first runs out, so its times count from
  // 2100 and its meter starts at its own 30, not at the value the first move left.
  EXPECT_EQ(s.S().startTime, 2100u);
  EXPECT_EQ(s.A().goal, SeizeGoalStatus::kNone);
  EXPECT_EQ(s.D().goal, SeizeGoalStatus::kNone);
  EXPECT_EQ(SeizeRig::Receivers("evSeizeFollowup"), (Receivers{s.d, s.a}));
  EXPECT_EQ(SeizeRig::Receivers("evTestWon"), Receivers{s.a});
  EXPECT_EQ(SeizeRig::Receivers("evTestLost"), Receivers{s.d});
  EXPECT_TRUE(SeizeRig::Receivers("evSeizeTimeout").empty());
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*s.a, "seize_attack_active_id").GetInt(), 9);
}

// The second move's start damage of 25 exceeds the defender's 20 health. The session has already
// switched to that move when the death is found, so it ends as kDecided on Move(1) instead of
// entering kStarting.
TEST(SeizeMeter, AFollowUpWhoseStartDamageKillsIsDecidedWithoutTheFollowUpEvent) {
  SeizeRig s;
  packer::SeizeMoveSource first = SeizeLeaf(50.0f, 100.0f, 0.1f, 0.2f, 1.0f);
  first.record.timeOutResult = zyn::SeizeMove::kAttackerFollowUp;
  first.attacker.followUp = 1;
  packer::SeizeMoveSource second = SeizeLeaf(30.0f, 60.0f, 0.5f, 1.0f);
  second.record.defender.damage.amount0 = 25;
  s.Load({first, second});
  s.m.GiveHealth(*s.d, 20);
  s.clock() = 1000;
  s.Start();
  RunUntil(s, 2100);
  EXPECT_EQ(s.S().move, s.m.Move(1));
  EXPECT_EQ(s.S().state, SeizeState::kDecided);
  EXPECT_EQ(s.A().goal, SeizeGoalStatus::kWon);
  EXPECT_EQ(s.D().goal, SeizeGoalStatus::kKilled);
  EXPECT_TRUE(SeizeRig::Receivers("evSeizeFollowup").empty());
  // Decided is final: later frames leave it.
  RunUntil(s, 4000);
  EXPECT_EQ(s.S().state, SeizeState::kDecided);
}

// Two steps of 10 fill the meter from 80 before the check time at 1500. The wait byte then holds
// the session in kWaiting, and the win is given only at the move's end, 1000 + 100 + 2000 = 3100.
TEST(SeizeMeter, AFinishedTimedMoveWithTheWaitByteWaitsForItsEnd) {
  SeizeRig s;
  packer::SeizeMoveSource move = SeizeLeaf(80.0f, 100.0f, 0.1f, 0.5f, 2.0f);
  move.record.wait = 1;
  Continuous(move.record.defender, 100.0f, 0.1f);
  s.Load({move});
  s.clock() = 1000;
  s.Start();
  RunUntil(s, 1500);
  EXPECT_EQ(s.S().state, SeizeState::kWaiting);
  // Waiting raises two events: one for the end of the meter that was reached and one that just
  // says it is done. The event for the other end must stay silent.
  EXPECT_EQ(SeizeRig::Receivers("evSeizeMeterActionMaxAndWait"), (Receivers{s.d, s.a}));
  EXPECT_EQ(SeizeRig::Receivers("evSeizeMeterActionDoneAndWait"), (Receivers{s.d, s.a}));
  EXPECT_TRUE(SeizeRig::Receivers("evSeizeMeterActionZeroAndWait").empty());
  RunUntil(s, 3000);
  EXPECT_EQ(s.S().state, SeizeState::kWaiting);
  RunUntil(s, 3100);
  EXPECT_EQ(s.S().state, SeizeState::kHitMax);
  EXPECT_EQ(s.D().goal, SeizeGoalStatus::kWon);
}

// The end time is whole in its base: a start past 2^31 ms (offline on the game clock, or
// online past 2^32 on the network clock) still runs the move's full time.
TEST(SeizeMeter, ATimedMoveStartedPast2To31MillisecondsRunsItsFullTime) {
  struct Case {
    const char* name;
    bool host;
    uint64_t networkTime;
  };
  // The game clock starts at 0x90000000, or 2415919104, which is above the signed 32-bit limit of
  // 2147483647; the host's network time needs more than 32 bits. An end time narrowed to 32 bits
  // on the way would miss the expected value in both cases.
  for (const Case& c : {Case{"offline", false, 0}, Case{"host", true, 0x100001000ull}}) {
    SCOPED_TRACE(c.name);
    SeizeRig s;
    s.Load({SeizeLeaf(50.0f, 100.0f, 0.1f, 0.2f, 1.0f)});
    s.services.networkTime = c.networkTime;
    s.clock() = 0x90000000u;
    // Online the admission wants a free player; the host's session starts in network time.
    zyn::Seize_Attacker_Enter(s.m.control);
    s.role.offline = !c.host;
    s.role.host = c.host;
    // The attacker entered before the host role was set, so its start time is replaced here. This
    // has to come before the defender enters, because the end time checked below must follow from
    // the new start.
    if (c.host) s.S().startTime = zyn::SeizeNow();
    zyn::Seize_Defender_Enter(s.defenderControl);
    const uint64_t start = c.host ? c.networkTime : 0x90000000ull;
    EXPECT_EQ(s.S().startTime, start);
    EXPECT_EQ(s.S().endTime, static_cast<int64_t>(start) + 1100);
    RunUntil(s, 0x90000000u + 1000);
    EXPECT_EQ(s.S().state, SeizeState::kStruggle);
    RunUntil(s, 0x90000000u + 1100);
    EXPECT_EQ(s.S().state, SeizeState::kTimeUp);
  }
}

// Direction 0 lowers the meter and 1 raises it. Fifty units over 1 s give about -1.67 a step, so
// three steps end at 45; over 2 s they give about +0.83 and end at 52.5. A duration of zero moves
// nothing.
TEST(SeizeMeter, ADrainMovesTheWholeRangeOverItsDurationInFrameSteps) {
  struct Case {
    uint8_t direction;
    float duration, perStep;
  };
  // The frame factor is 1: each step moves (1/30) of the range over the duration.
  for (const Case& c : {Case{0, 1.0f, -50.0f / 30.0f}, Case{1, 2.0f, 25.0f / 30.0f}, Case{0, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.duration);
    SeizeRig s;
    packer::SeizeMoveSource move = SeizeLeaf(50.0f, 100.0f, 0.05f, 5.0f);
    zyn::SeizeSide& side = move.record.attacker;
    side.inputKind = zyn::SeizeSide::kDrain;
    // A drain reads the input block in its own way: the first byte is the direction, easyBonus the
    // duration and hardBonus the seconds between steps. The cast writes that one byte and leaves
    // the rest of the block as it was.
    reinterpret_cast<uint8_t*>(&side.input)[0] = c.direction;
    side.input.easyBonus = c.duration;
    side.input.hardBonus = 0.2f;  // a step each 200 ms
    s.Load({move});
    s.clock() = 1000;
    s.Start();
    RunUntil(s, 1100);  // the struggle begins
    RunUntil(s, 1700);  // steps at 1200, 1400 and 1600
    EXPECT_NEAR(s.S().meter, 50.0f + 3.0f * c.perStep, 1e-4f);
  }
}

TEST(SeizeMeter, ThePendingAmountIsTakenInTheStruggleAndWhileStartingOnlyInModeTwo) {
  struct Case {
    SeizeState state;
    int32_t mode;
    float meter, pending;
  };
  // Three fates are told apart here: the amount is added and cleared (10 + 5 = 15), cleared
  // without being added (Starting in mode 1), or left pending with the meter untouched (Waiting
  // and Aborted).
  for (const Case& c : {Case{SeizeState::kStruggle, 1, 15.0f, 0.0f}, Case{SeizeState::kStarting, 1, 10.0f, 0.0f},
                        Case{SeizeState::kStarting, 2, 15.0f, 0.0f}, Case{SeizeState::kWaiting, 2, 10.0f, 5.0f},
                        Case{SeizeState::kAborted, 1, 10.0f, 5.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.state) * 10 + c.mode);
    zyn::SeizeMove move{};
    move.meterMaximum = 100.0f;
    zyn::SeizeSession session;
    session.move = &move;
    session.state = c.state;
    session.meter = 10.0f;
    session.pendingMeter = 5.0f;
    session.pendingMode = c.mode;
    zyn::CommitPendingSeizeMeter(&session);
    EXPECT_FLOAT_EQ(session.meter, c.meter);
    EXPECT_FLOAT_EQ(session.pendingMeter, c.pending);
  }
}

// With steps of zero the attacker wins at the low end and the defender at the maximum. An attacker
// step of 1 with a defender step of -1 swaps the two ends, and a meter between them gives neither
// side the win.
TEST(SeizeMeter, WhoWinsAFinishedMeterGoesByEachRolesStep) {
  zyn::SeizeMove move{};
  move.meterMaximum = 100.0f;
  move.attacker.inputKind = zyn::SeizeSide::kContinuous;
  move.defender.inputKind = zyn::SeizeSide::kContinuous;
  zyn::SeizeSession session;
  session.move = &move;
  struct Case {
    float meter, attackerStep, defenderStep;
    bool attackerWins, defenderWins;
  };
  for (const Case& c : {Case{-0.1f, 0.0f, 0.0f, true, false}, Case{-0.1f, 1.0f, -1.0f, false, true},
                        Case{100.0f, 0.0f, 0.0f, false, true}, Case{100.0f, 1.0f, -1.0f, true, false},
                        Case{50.0f, 1.0f, 1.0f, false, false}}) {
    SCOPED_TRACE(c.meter);
    session.meter = c.meter;
    move.attacker.input.step = c.attackerStep;
    move.defender.input.step = c.defenderStep;
    EXPECT_EQ(zyn::AttackerWinsSeizeMeter(nullptr, &session), c.attackerWins);
    EXPECT_EQ(zyn::DefenderWinsSeizeMeter(nullptr, &session), c.defenderWins);
  }
  // A locked meter does not count as done, even at -1, a value past the low end.
  move.meterLocked = 1;
  session.meter = -1.0f;
  EXPECT_FALSE(zyn::IsSeizeMeterDone(&session));
  EXPECT_FALSE(zyn::AttackerWinsSeizeMeter(nullptr, &session));
}

/// Action values and flags as the test sets them.
class ScriptedInput final : public zyn::SeizeInputState {
 public:
  // An action the test has not set reads as zero, like a stick at rest. A lookup with find keeps
  // this const and adds no entry to the map.
  float AxisValue(int32_t action) const override {
    auto it = axes.find(action);
    return it != axes.end() ? it->second : 0.0f;
  }
  uint32_t Flags(int32_t action) const override {
    auto it = flags.find(action);
    return it != flags.end() ? it->second : 0;
  }
  std::map<int32_t, float> axes;
  std::map<int32_t, uint32_t> flags;
};

// The detections share the defender's state, so their order matters: each stick value is judged
// against what the earlier calls left behind.
TEST(SeizeInput, AFlickFiresOnceUntilTheStickCrossesAndTapsAreRecorded) {
  SeizeRig s;
  packer::SeizeMoveSource move = SeizeLeaf(50.0f, 100.0f, 0.1f, 1.0f);
  zyn::SeizeSide& side = move.record.defender;
  side.inputKind = zyn::SeizeSide::kTap;
  side.input.step = 4.0f;
  side.input.cooldown = 0.5f;
  side.input.plainSeconds = 1;
  side.input.flick = 1;
  side.input.flickThreshold = 0.5f;
  move.defender.buttons = {11, 12};
  move.defender.axes = {21};
  s.Load({move});
  s.clock() = 1000;
  s.Start();
  const zyn::SeizeMeterInput& block = s.m.Move(0)->defender.input;
  ScriptedInput input;
  test::SeizeMessages().clear();
  // A remote action of -1 leaves the decision to the local input state; with a null state, the
  // action id passed in decides alone.
  auto detect = [&](const zyn::SeizeInputState* state, int32_t remote) {
    return zyn::DetectSeizeInput(state, block, &s.S(), &s.D(), remote);
  };

  input.axes[21] = 0.7f;
  EXPECT_TRUE(detect(&input, -1));
  EXPECT_EQ(s.D().inputTriggered, 1);
  EXPECT_FLOAT_EQ(s.D().lastStickValue, 0.7f);
  // The stick is still on the side that has just fired, so going from 0.7 to 0.9 is no new flick.
  // At -0.4 it has changed sides but stays short of 0.5, and at -0.6 it fires again.
  input.axes[21] = 0.9f;
  EXPECT_FALSE(detect(&input, -1)) << "held past the threshold";
  input.axes[21] = -0.4f;
  EXPECT_FALSE(detect(&input, -1)) << "crossed below the threshold";
  input.axes[21] = -0.6f;
  EXPECT_TRUE(detect(&input, -1));
  EXPECT_TRUE(SeizeRig::Receivers("evSeizeInputTriggered").empty()) << "a flick raises no event";
  EXPECT_TRUE(s.D().recentTaps.empty());

  // The stick stays where it last fired and cannot trigger again, so this detection comes from
  // button 12 alone. Unlike the flick, it raises the event and is recorded.
  input.axes[21] = -0.6f;
  input.flags[12] = zyn::kSeizeActionPressed;
  EXPECT_TRUE(detect(&input, -1));
  EXPECT_EQ(SeizeRig::Receivers("evSeizeInputTriggered"), (Receivers{s.d, s.a}));
  // The clock still stands at 1000, so the recorded time lies one second ahead of it.
  EXPECT_EQ(s.D().recentTaps, std::vector<uint32_t>{2000});
  EXPECT_TRUE(detect(nullptr, 11)) << "a remote action names the button";
  EXPECT_FALSE(detect(nullptr, 13));

  // An applied tap moves the meter and starts the cooldown.
  input.flags.clear();
  input.flags[11] = zyn::kSeizeActionPressed;
  // The step of 4 takes the meter from 50 to 54, and the 0.5 s cooldown runs from 1000 to 1500.
  EXPECT_TRUE(zyn::ApplySeizeTapInput(&input, block, &s.S(), &s.D(), -1));
  EXPECT_FLOAT_EQ(s.S().meter, 54.0f);
  EXPECT_EQ(s.D().tapCooldownEnd, 1500u);
  input.flags.clear();
  EXPECT_FALSE(zyn::ApplySeizeTapInput(&input, block, &s.S(), &s.D(), -1));
  EXPECT_FLOAT_EQ(s.S().meter, 54.0f);
}

// At normal difficulty neither bonus enters the step: it stays 3, not 5 or 2. A drain takes its
// size from easyBonus and its sign from the first byte, and an input kind of 0 gives no step.
TEST(SeizeInput, TheMeterStepOfEachKind) {
  zyn::SeizeMeterInput block{};
  block.step = 3.0f;
  block.easyBonus = 2.0f;
  block.hardBonus = -1.0f;
  EXPECT_FLOAT_EQ(zyn::GetSeizeMeterStep(zyn::SeizeSide::kTap, block), 3.0f);  // normal difficulty
  EXPECT_FLOAT_EQ(zyn::GetSeizeMeterStep(zyn::SeizeSide::kContinuous, block), 3.0f);
  zyn::SeizeMeterInput drain{};
  reinterpret_cast<uint8_t*>(&drain)[0] = 1;
  drain.easyBonus = 4.0f;
  EXPECT_FLOAT_EQ(zyn::GetSeizeMeterStep(zyn::SeizeSide::kDrain, drain), 4.0f);
  reinterpret_cast<uint8_t*>(&drain)[0] = 0;
  EXPECT_FLOAT_EQ(zyn::GetSeizeMeterStep(zyn::SeizeSide::kDrain, drain), -4.0f);
  EXPECT_FLOAT_EQ(zyn::GetSeizeMeterStep(0, block), 0.0f);
}

}  // namespace seize_meter_test
