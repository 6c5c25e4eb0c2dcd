// The seize between two NPCs offline and as a client: where the records live, the start and
// its failures, the defender's start, the breakage check, the exits and the time fraction.

#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "game/player/melee/seize/SeizeMeter.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "tests/game/player/melee/SeizeRig.h"

namespace seize_session_test {

using test::SeizeLeaf;
using test::SeizeRig;
using Receivers = std::vector<zyn::Instance*>;

// Reads what the seize published on the character as an instance variable, which is separate from
// the value held in the session.
float FloatVariable(zyn::Instance* instance, const char* name) {
  return zyn::VariableRef::MakeInstanceVariable(*instance, name).GetFloat();
}

TEST(SeizeRecords, AnNpcsPairLivesInItsMeleeStateAndOthersHaveNone) {
  SeizeRig s;
  // Addresses are compared, not contents: the getter must return the record inside the rig's melee
  // state for this NPC and not a copy.
  EXPECT_EQ(zyn::GetSeizeParticipant(s.a), &s.m.npcs.states[s.a].seize.participant);
  // An instance that exists in the world but has no melee state, so there is no place where its
  // records could live.
  zyn::Instance& stone = s.m.rig.world.Add(4001);
  EXPECT_EQ(zyn::GetSeizeParticipant(&stone), nullptr);
  EXPECT_EQ(zyn::GetSeizeParticipant(nullptr), nullptr);
  EXPECT_EQ(zyn::GetSeizeSession(&stone), nullptr);
  EXPECT_FALSE(zyn::IsSeizeInProgress(nullptr));
  // A defender reads its attacker's session; a stale partner gives none.
  s.A().attacker = 1;
  // With its own attacker flag at 0, the defender's lookup goes through the partner handle to the
  // attacker's state and returns the session stored there.
  s.D().partner = zyn::HandleOf(s.a);
  EXPECT_EQ(zyn::GetSeizeSession(s.d), &s.m.npcs.states[s.a].seize.session);
  // Same slot, different unique id: the handle no longer names the instance that occupies the
  // slot, so it must not resolve to it.
  s.D().partner = {s.a->handle.slotIndex, s.a->handle.uniqueId + 1};
  EXPECT_EQ(zyn::GetSeizeSession(s.d), nullptr);
}

TEST(SeizeStart, BindsBothCharactersAndWaitsForTheDefender) {
  SeizeRig s;
  s.Load({SeizeLeaf(150.0f, 100.0f, 1.0f, 2.0f)});
  s.clock() = 5000;
  // Just the attacker's half of the start runs here. It links both records and stamps the start
  // time, but the state stays idle until the defender's Enter below, and until then neither side
  // counts as in a seize.
  zyn::Seize_Attacker_Enter(s.m.control);
  EXPECT_EQ(s.A().attacker, 1);
  EXPECT_EQ(s.A().partner, zyn::HandleOf(s.d));
  EXPECT_EQ(s.D().partner, zyn::HandleOf(s.a));
  EXPECT_EQ(s.A().side, &s.m.Move(0)->attacker);
  EXPECT_EQ(s.D().side, &s.m.Move(0)->defender);
  EXPECT_EQ(s.A().placementSide, nullptr);
  EXPECT_EQ(s.m.control->work.melee.seizePartner, zyn::HandleOf(s.d));
  EXPECT_EQ(s.S().move, s.m.Move(0));
  EXPECT_EQ(s.S().startTime, 5000u);
  EXPECT_EQ(s.S().state, zyn::SeizeState::kIdle);
  EXPECT_FALSE(zyn::IsSeizeInProgress(s.d));
  EXPECT_EQ(SeizeRig::Receivers("evSeizeInitiatedAttacker"), Receivers{s.a});
  EXPECT_EQ(SeizeRig::Receivers("evSeizeInitiatedDefender"), Receivers{s.d});
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*s.d, "seize_attack_active_id").GetInt(), 7);

  zyn::Seize_Defender_Enter(s.defenderControl);
  EXPECT_EQ(s.S().state, zyn::SeizeState::kStarting);
  EXPECT_EQ(s.S().beginTime, 6000);
  // Both delays run from the same moment: 5000 + 1000 for the begin and 5000 + 2000 for the check.
  // The check delay is not added on top of the begin delay, which would give 8000.
  EXPECT_EQ(s.S().checkTime, 7000u);
  EXPECT_EQ(s.S().endTime, 6000);  // not timed: the begin delay alone
  EXPECT_FLOAT_EQ(s.S().meter, 100.0f) << "an initial meter above the maximum starts at the maximum";
  // The published meter is the clamped one over the maximum, 100 / 100 = 1, and not 150 / 100.
  EXPECT_FLOAT_EQ(FloatVariable(s.a, "seize_meter_normalized"), 1.0f);
  EXPECT_EQ(s.defenderControl->work.melee.seizePartner, zyn::HandleOf(s.a));
  EXPECT_TRUE(zyn::IsSeizeInProgress(s.a));
  EXPECT_TRUE(zyn::IsSeizeInProgress(s.d));
}

TEST(SeizeStart, FailuresMarkTheAttackerWhoReportsEachFrame) {
  struct Case {
    const char* name;
    bool moveTree, defenderBusy, client, fails;
  };
  for (const Case& c : {Case{"no move", false, false, false, true},
                        Case{"the defender is seized already", true, true, false, true},
                        Case{"a client skips the admission", true, true, true, false},
                        Case{"a free defender", true, false, false, false}}) {
    SCOPED_TRACE(c.name);
    SeizeRig s;
    s.Load({SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f)});
    if (!c.moveTree) s.m.control->Entry(zyn::kEntrySeizeMoveTree).value = nullptr;
    // To be busy, the defender is made the attacker of a running seize of its own: the flag makes
    // its own session the one that is looked up, and kStruggle makes that session count as in
    // progress.
    if (c.defenderBusy) {
      s.D().attacker = 1;
      s.m.npcs.states[s.d].seize.session.state = zyn::SeizeState::kStruggle;
    }
    s.role.offline = !c.client;
    zyn::Seize_Attacker_Enter(s.m.control);
    EXPECT_EQ(s.A().startFailed, c.fails ? 1 : 0);
    // Messages of the Enter are dropped, so the count below covers the two updates alone: one
    // report per update for a failed start, hence 2.
    test::SeizeMessages().clear();
    zyn::Seize_Attacker_Update(s.m.control);
    zyn::Seize_Attacker_Update(s.m.control);
    const size_t errors = SeizeRig::Receivers("evSeizeErrorOccured").size();
    EXPECT_EQ(errors, c.fails ? 2u : 0u);
  }
}

// Each side takes 25 damage with 20 health, so both die from the start damage. The goals still
// name one winner, while killedByMoveDamage keeps the fact that the attacker died too; code that
// needs to know about the death cannot rely on the goal.
TEST(SeizeStart, TheStartDamageThatKillsBothLeavesTheAttackerTheWinner) {
  SeizeRig s;
  packer::SeizeMoveSource move = SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f);
  move.record.attacker.damage.amount0 = 25;
  move.record.defender.damage.amount0 = 25;
  s.Load({move});
  s.m.GiveHealth(*s.a, 20);
  s.m.GiveHealth(*s.d, 20);
  s.Start();
  EXPECT_EQ(s.S().state, zyn::SeizeState::kDecided);
  EXPECT_EQ(s.A().goal, zyn::SeizeGoalStatus::kWon);
  EXPECT_EQ(s.D().goal, zyn::SeizeGoalStatus::kKilled);
  EXPECT_EQ(s.A().killedByMoveDamage, 1);
  EXPECT_EQ(s.D().killedByMoveDamage, 1);
  // A decided seize counts as broken without a word, and stays decided.
  test::SeizeMessages().clear();
  // A true result alone does not mean the seize was aborted by this call. For a decided one the
  // check answers true but leaves state and goals untouched.
  EXPECT_TRUE(zyn::CheckSeizeBroken(s.a, &s.A(), &s.S()));
  EXPECT_TRUE(test::SeizeMessages().empty());
  EXPECT_EQ(s.S().state, zyn::SeizeState::kDecided);
}

TEST(SeizeBreakage, InputAndMeterCountsMayDriftTwoApart) {
  SeizeRig s;
  s.Load({SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f)});
  s.Start();
  test::SeizeMessages().clear();
  // The defender's update is left out, so the two sides' counts move apart. Two such updates are
  // tolerated, because the characters need not update in step; the third one aborts the seize and
  // tells both of them.
  zyn::Seize_Attacker_Update(s.m.control);
  zyn::Seize_Attacker_Update(s.m.control);
  EXPECT_TRUE(SeizeRig::Receivers("evSeizeErrorOccured").empty());
  EXPECT_EQ(s.S().state, zyn::SeizeState::kStarting);
  zyn::Seize_Attacker_Update(s.m.control);
  EXPECT_EQ(SeizeRig::Receivers("evSeizeErrorOccured"), (Receivers{s.d, s.a}));
  EXPECT_EQ(s.S().state, zyn::SeizeState::kAborted);
}

TEST(SeizeBreakage, ALostPartnerBreaksOnTheDecidingStationOnly) {
  SeizeRig s;
  s.Load({SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f)});
  s.Start();
  // An empty handle stands for a partner that is gone. The same broken pair is then checked first
  // as a client and afterwards as the host.
  s.A().partner = {};
  s.role.offline = false;
  EXPECT_FALSE(zyn::CheckSeizeBroken(s.a, &s.A(), &s.S())) << "a client never breaks";
  s.role.host = true;
  test::SeizeMessages().clear();
  EXPECT_TRUE(zyn::CheckSeizeBroken(s.a, &s.A(), &s.S()));
  // With no partner to resolve, the report goes to the attacker alone; in the drift test above the
  // defender receives it as well.
  EXPECT_EQ(SeizeRig::Receivers("evSeizeErrorOccured"), Receivers{s.a});
  // A missing session or a missing character is answered with "broken", so callers can stop on
  // true without testing the pointers first.
  EXPECT_TRUE(zyn::CheckSeizeBroken(s.a, &s.A(), nullptr));
  EXPECT_TRUE(zyn::CheckSeizeBroken(nullptr, &s.A(), &s.S()));
}

TEST(SeizeExit, TheAttackerLeavingWithoutAResultAbortsAndReports) {
  SeizeRig s;
  s.Load({SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f)});
  s.Start();
  // One frame brings framesInState to 1 on both sides, so the exits below are not first-frame
  // exits, which follow the special rule tested further down.
  s.Frame();
  test::SeizeMessages().clear();
  zyn::Seize_Attacker_Exit(s.m.control);
  EXPECT_EQ(SeizeRig::Receivers("evSeizeAttackerExited"), (Receivers{s.d, s.a}));
  EXPECT_EQ(SeizeRig::Receivers("evSeizeErrorOccured"), (Receivers{s.d, s.a}));
  EXPECT_EQ(s.S().state, zyn::SeizeState::kAborted);
  EXPECT_FLOAT_EQ(FloatVariable(s.a, "seize_actor_meter_delta"), 0.0f);
  // The handles stay for the detach.
  EXPECT_EQ(s.A().partner, zyn::HandleOf(s.d));

  test::SeizeMessages().clear();
  // The defender's exit still reaches both characters after the abort, which works because the
  // attacker's exit left the partner handles in place.
  zyn::Seize_Defender_Exit(s.defenderControl);
  EXPECT_EQ(SeizeRig::Receivers("evSeizeDefenderExited"), (Receivers{s.d, s.a}));
}

TEST(SeizeExit, TheAttackerLeavingInItsFirstFrameAfterANewerSeizeTookOverChangesNothing) {
  SeizeRig s;
  s.Load({SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f)});
  zyn::Seize_Attacker_Enter(s.m.control);
  // A newer seize, not begun yet, made it the defender of its old defender.
  s.A().attacker = 0;
  s.D().attacker = 1;
  // The newer session lives in the old defender's state, because that character is now the
  // attacker. The old attacker's partner handle still points there, so its exit looks up this
  // session and could abort a seize it does not own.
  zyn::SeizeSession& newer = s.m.npcs.states[s.d].seize.session;
  newer.move = s.m.Move(0);
  // Zero means the state has had no update yet. Together with the changed roles this is what makes
  // the exit keep its hands off the newer session.
  s.m.control->framesInState = 0;
  test::SeizeMessages().clear();
  zyn::Seize_Attacker_Exit(s.m.control);
  EXPECT_TRUE(SeizeRig::Receivers("evSeizeErrorOccured").empty());
  EXPECT_EQ(newer.state, zyn::SeizeState::kIdle);
  s.m.control->framesInState = 1;
  zyn::Seize_Attacker_Exit(s.m.control);
  EXPECT_EQ(SeizeRig::Receivers("evSeizeErrorOccured").size(), 2u) << "after an update it is this exit's to end";
}

TEST(SeizeExit, TheDefenderLeavingInItsFirstFrameAsTheAttackerOfANewerSeizeEndsNothing) {
  SeizeRig s;
  s.Load({SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f)});
  zyn::Seize_Attacker_Enter(s.m.control);
  // A newer seize, not begun yet, made the old defender its attacker.
  s.A().attacker = 0;
  s.D().attacker = 1;
  zyn::SeizeSession& newer = s.m.npcs.states[s.d].seize.session;
  newer.move = s.m.Move(0);
  // The 5 is a marker: ending a participation sets this variable to 0, so its value after each
  // exit shows whether that exit ended anything.
  zyn::VariableRef delta = zyn::VariableRef::MakeInstanceVariable(*s.d, "seize_actor_meter_delta");
  delta.SetFloat(5.0f);
  s.defenderControl->framesInState = 0;
  test::SeizeMessages().clear();
  zyn::Seize_Defender_Exit(s.defenderControl);
  EXPECT_EQ(SeizeRig::Receivers("evSeizeDefenderExited"), (Receivers{s.d, s.a})) << "the event still goes out";
  EXPECT_FLOAT_EQ(FloatVariable(s.d, "seize_actor_meter_delta"), 5.0f) << "its participation is not ended";
  EXPECT_EQ(newer.state, zyn::SeizeState::kIdle);
  // The same records with one update behind them: now the exit does end the participation, and the
  // marker drops to 0.
  s.defenderControl->framesInState = 1;
  zyn::Seize_Defender_Exit(s.defenderControl);
  EXPECT_FLOAT_EQ(FloatVariable(s.d, "seize_actor_meter_delta"), 0.0f) << "after an update it is this exit's to end";
}

// Aborted and Detached are left only by a new start: the attacker's reset takes the session back
// to Idle with fresh goals and meter, and the defender's Enter begins it again.
TEST(SeizeLifecycle, AnAbortedOrDetachedSeizeStartsAnewFromIdle) {
  for (const zyn::SeizeState ended : {zyn::SeizeState::kAborted, zyn::SeizeState::kDetached}) {
    SCOPED_TRACE(static_cast<int>(ended));
    SeizeRig s;
    s.Load({SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f)});
    s.clock() = 1000;
    s.Start();
    // The end state, the leftover meter and the goals are set by hand, so the test does not depend
    // on how a seize gets there. All of them must be gone after the restart.
    s.S().state = ended;
    s.S().meter = 3.0f;
    s.A().goal = zyn::SeizeGoalStatus::kLost;
    s.D().goal = zyn::SeizeGoalStatus::kWon;
    EXPECT_FALSE(zyn::IsSeizeInProgress(s.a));

    s.clock() = 9000;
    // The restart takes both steps: the attacker's Enter resets to idle and stamps 9000, and the
    // defender's Enter then fills the meter from 3 back to 50 and sets the begin time to 9000 +
    // 1000.
    zyn::Seize_Attacker_Enter(s.m.control);
    EXPECT_EQ(s.S().state, zyn::SeizeState::kIdle);
    EXPECT_EQ(s.S().startTime, 9000u);
    EXPECT_EQ(s.A().goal, zyn::SeizeGoalStatus::kNone);
    EXPECT_EQ(s.D().goal, zyn::SeizeGoalStatus::kNone);
    zyn::Seize_Defender_Enter(s.defenderControl);
    EXPECT_EQ(s.S().state, zyn::SeizeState::kStarting);
    EXPECT_FLOAT_EQ(s.S().meter, 50.0f);
    EXPECT_EQ(s.S().beginTime, 10000);
  }
}

TEST(SeizeQueries, TheTimeFractionRunsFromOneAtTheStartToZeroAtTheEnd) {
  SeizeRig s;
  // The begin delay of 1 s and the duration of 3 s make a span of 4000 ms, from 1000 to 5000. At
  // 3000 half is left: (5000 - 3000) / 4000 = 0.5.
  s.Load({SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f, 3.0f)});
  s.clock() = 1000;
  s.Start();
  EXPECT_FLOAT_EQ(zyn::GetSeizeTimeFraction(s.a), 1.0f);
  s.clock() = 3000;
  EXPECT_FLOAT_EQ(zyn::GetSeizeTimeFraction(s.d), 0.5f);
  s.clock() = 5000;
  EXPECT_FLOAT_EQ(zyn::GetSeizeTimeFraction(s.a), 0.0f);
  s.clock() = 6000;
  // At 6000 the plain formula would give -0.25; the fraction stays at 0.
  EXPECT_FLOAT_EQ(zyn::GetSeizeTimeFraction(s.a), 0.0f);
}

TEST(SeizeQueries, TheRequestedInputIsATapRolesFirstAxisElseItsFirstButton) {
  SeizeRig s;
  packer::SeizeMoveSource move = SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f);
  move.record.defender.inputKind = zyn::SeizeSide::kTap;
  move.defender.buttons = {31, 32};
  move.record.attacker.inputKind = zyn::SeizeSide::kTap;
  move.attacker.buttons = {41};
  // The attacker has a button as well as an axis, so its result of 51 shows that the axis takes
  // precedence over button 41. The defender has no axis and falls back to the first of its two
  // buttons, 31.
  move.attacker.axes = {51};
  s.Load({move});
  EXPECT_EQ(zyn::GetSeizeRequestedInput(s.d), 0) << "no seize";
  s.Start();
  EXPECT_EQ(zyn::GetSeizeRequestedInput(s.d), 31);
  EXPECT_EQ(zyn::GetSeizeRequestedInput(s.a), 51);
}

}  // namespace seize_session_test
