// An NPC's seize of a player on a station that does not run the NPC: the bind from the
// replicated seize (its move by the replicated attack index, its retries, its failures) and
// the receivers of the host's remote methods, with the host's follow-up echoed to a copy.

#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "game/player/Player.h"
#include "game/player/melee/seize/SeizeMeter.h"
#include "game/player/melee/seize/SeizeReplica.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/melee/NpcSeizesPlayerRig.h"
#include "tests/game/player/melee/SeizeRig.h"

namespace seize_replica_test {

using test::SeizeLeaf;
using test::SeizeRig;
using zyn::SeizeGoalStatus;
using zyn::SeizeState;

/// The moves: 0 the root, in order over 1 and 2; 1 with the attacker's follow-up group 3 (of
/// 4 and 5) and the defender's follow-up leaf 4.
constexpr size_t kRoot = 0;
// The replicated attack index counts within the root's children {1, 2}, while these constants are
// positions in the Moves() list. Index 0 therefore means this move and index 1 means kSecond.
constexpr size_t kFirst = 1;
constexpr size_t kSecond = 2;
// This leaf is both the first child of the attacker's follow-up group and the whole of the
// defender's follow-up, so reaching it does not tell which role followed up. kLeafD is reached
// through the attacker's group alone.
constexpr size_t kLeafC = 4;
constexpr size_t kLeafD = 5;
// Cut to 32 bits this value would be 5, so a start or end time that lost its upper half shows up
// at once in the comparisons.
constexpr uint64_t kStart = (uint64_t{1} << 40) + 5;  // past any 32-bit clock

// Each leaf has an active id of its own (7 from SeizeLeaf, then 8, 9 and 10), so a test can tell
// from the instance variable alone which move was started. The initial meters differ as well: 50,
// 20, 10 and 30.
std::vector<packer::SeizeMoveSource> Moves() {
  packer::SeizeMoveSource first = SeizeLeaf(50.0f, 100.0f, 0.1f, 1.0f, 5.0f);
  // Follow-ups are named by position in the returned list: 3 is the group over 4 and 5, and 4 on
  // the next line is a leaf.
  first.attacker.followUp = 3;
  first.defender.followUp = 4;
  // The host's follow-up test relies on this: it puts the session in kTimeUp and expects the
  // attacker's follow-up to start from there.
  first.record.timeOutResult = zyn::SeizeMove::kAttackerFollowUp;
  packer::SeizeMoveSource second = SeizeLeaf(20.0f, 100.0f, 0.2f, 1.0f);
  second.record.activeId = 8;
  packer::SeizeMoveSource c = SeizeLeaf(10.0f, 100.0f, 0.0f, 1.0f);
  c.record.activeId = 9;
  packer::SeizeMoveSource d = SeizeLeaf(30.0f, 100.0f, 0.0f, 1.0f);
  d.record.activeId = 10;
  // The order here must match the constants above, since children and follow-ups are plain
  // positions in this list. Inserting a move means renumbering all of them.
  return {{.group = true, .inOrder = true, .children = {1, 2}}, first, second, {.group = true, .children = {4, 5}}, c,
          d};
}

// The constructor leaves everything ready for a successful bind but does not bind. A test first
// changes the replicated data, the player or the root as it needs, then binds through Enter,
// Update or BindSeizeFromReplica.
class SeizeReplicaTest : public ::testing::Test, public test::NpcSeizesPlayerRig {
 protected:
  SeizeReplicaTest() {
    Load(Moves(), kRoot);
    // A client: the host runs the NPC and has made the pair's replicated seize.
    role.offline = false;
    // The same number as npcId in the replicated data below. The offline part of the last test
    // sets it back to 0.
    npc->netHandle = 77;
    services.present = true;
    // Attack index 1 selects kSecond, which has no time limit. Tests that need a time limit or
    // follow-ups set the index to 0 before they bind, because the move is chosen during the bind.
    services.net.data = {.npcId = 77, .playerId = 501, .attackIndex = 1, .npcIsAttacker = true, .startTime = kStart};
    services.net.player = hero;
    // The play clock is far from the network time on purpose of the checks: beginTime is counted
    // on this clock and endTime on the replicated one, so a mix-up of the two gives a wildly
    // different number.
    r.rig.clock.playMs = 1000;
  }

  zyn::SeizeParticipant& N() { return *zyn::GetSeizeParticipant(npc); }
  zyn::SeizeParticipant& H() { return *zyn::GetSeizeParticipant(hero); }
  int32_t ActiveId(zyn::Instance* who) {
    return zyn::VariableRef::MakeInstanceVariable(*who, "seize_attack_active_id").GetInt();
  }
  using Receivers = std::vector<zyn::Instance*>;
  // The order matters: events meant for the pair are expected at the player first and at the NPC
  // second, and the vectors are compared element by element.
  Receivers Both() const { return {hero, npc}; }
};

TEST_F(SeizeReplicaTest, TheNpcsEnterOnAClientBindsItsSeizeFromTheReplica) {
  H().partner = zyn::HandleOf(npc);  // an older seize's leftovers go
  H().goal = SeizeGoalStatus::kLost;
  zyn::Seize_Attacker_Enter(npcControl);
  EXPECT_EQ(N().attacker, 1);
  EXPECT_EQ(N().replicaBound, 1);
  EXPECT_EQ(N().startFailed, 0);
  EXPECT_EQ(H().attacker, 0);
  EXPECT_EQ(H().goal, SeizeGoalStatus::kNone);
  EXPECT_EQ(zyn::GetSeizePartner(npc), hero);
  EXPECT_EQ(zyn::GetSeizePartner(hero), npc);
  EXPECT_EQ(S().move, Move(kSecond)) << "attack index 1 of the root's candidates";
  // Both participants point into the same move record, each at its own role's side, so the
  // pointers are compared and not the contents.
  EXPECT_EQ(N().side, &Move(kSecond)->attacker);
  EXPECT_EQ(H().side, &Move(kSecond)->defender);
  EXPECT_EQ(zyn::GetSeizeSession(hero), &S());
  // A client's move start: Starting, its times from the replicated start, no damage decided.
  EXPECT_EQ(S().state, SeizeState::kStarting);
  EXPECT_EQ(S().startTime, kStart);
  // Play clock 1000 plus kSecond's begin delay of 0.2 s gives 1200.
  EXPECT_EQ(S().beginTime, 1200);
  // The move is not timed, so the end is the start plus the begin delay alone: 200 ms on the
  // network clock.
  EXPECT_EQ(S().endTime, static_cast<int64_t>(kStart) + 200);
  EXPECT_FLOAT_EQ(S().meter, 20.0f);
  EXPECT_EQ(ActiveId(npc), 8);
  EXPECT_EQ(ActiveId(hero), 8);
  // Unlike the later events, which go to both characters, each of the two initiation events
  // reaches just the character that has that role.
  EXPECT_EQ(SeizeRig::Receivers("evSeizeInitiatedAttacker"), Receivers{npc});
  EXPECT_EQ(SeizeRig::Receivers("evSeizeInitiatedDefender"), Receivers{hero});
  EXPECT_TRUE(services.net.calls.empty()) << "binding sends nothing";
  EXPECT_TRUE(services.created.empty());
}

// The session keeps the network time whole: the time fraction runs from 1 at the start to 0
// at the end even with the start past 2^32 ms.
TEST_F(SeizeReplicaTest, TheReplicatedStartTimeIsKeptWhole) {
  services.net.data.attackIndex = 0;  // the timed move: 0.1 s, then 5 s
  ASSERT_TRUE(zyn::BindSeizeFromReplica(npc));
  ASSERT_EQ(S().move, Move(kFirst));
  // The end covers the begin delay as well as the duration: 100 ms + 5000 ms = 5100 ms after the
  // start.
  EXPECT_EQ(S().endTime, static_cast<int64_t>(kStart) + 5100);
  services.networkTime = kStart;
  EXPECT_FLOAT_EQ(zyn::GetSeizeTimeFraction(npc), 1.0f);
  // Halfway through the 5100 ms span, 2550 ms remain, and 2550 / 5100 = 0.5. The begin delay is
  // part of the span, so the fraction already falls while the move is still starting.
  services.networkTime = kStart + 2550;
  EXPECT_FLOAT_EQ(zyn::GetSeizeTimeFraction(npc), 0.5f);
  // One millisecond past the end the remaining time is negative; the fraction is held at 0.
  services.networkTime = kStart + 5101;
  EXPECT_FLOAT_EQ(zyn::GetSeizeTimeFraction(npc), 0.0f);
}

// A network time at the top of the 64-bit range (a packet's word) keeps the end at that edge
// instead of overflowing, and the time fraction stays finite.
TEST_F(SeizeReplicaTest, AStartTimeAtTheTopOfTheRangeKeepsItsEndAtTheEdge) {
  // Adding the 5100 ms to this start does not fit a signed 64-bit value, and signed overflow is
  // undefined in C++, so the sum has to be limited before it is stored.
  services.net.data.startTime = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  services.networkTime = services.net.data.startTime;
  services.net.data.attackIndex = 0;  // the timed move: 0.1 s, then 5 s
  ASSERT_TRUE(zyn::BindSeizeFromReplica(npc));
  EXPECT_EQ(S().endTime, std::numeric_limits<int64_t>::max());
  // Start, end and current time all coincide here, which leaves a span of zero. The result must be
  // 0 and not the NaN that 0 / 0 would give.
  EXPECT_FLOAT_EQ(zyn::GetSeizeTimeFraction(npc), 0.0f);
}

TEST_F(SeizeReplicaTest, WithoutAReplicaYetTheNpcRetriesEachFrameAndRebindsOnceUnbound) {
  services.present = false;
  // True here does not mean that a seize was bound. Callers have to look at replicaBound to tell a
  // finished bind from one that is still waiting for the replicated object.
  EXPECT_TRUE(zyn::BindSeizeFromReplica(npc)) << "nothing to bind";
  // Enter is not called in this test, so the bind further down comes from Update alone. While
  // replicaBound stays 0, the next Update looks for the object again.
  for (int frame = 0; frame < 2; ++frame) zyn::Seize_Attacker_Update(npcControl);
  EXPECT_EQ(N().replicaBound, 0);
  EXPECT_EQ(zyn::GetSeizeSession(npc), nullptr) << "no seize of its own yet";
  EXPECT_TRUE(SeizeRig::Receivers("evSeizeInitiatedAttacker").empty());

  services.present = true;
  zyn::Seize_Attacker_Update(npcControl);
  EXPECT_EQ(N().replicaBound, 1);
  EXPECT_EQ(S().move, Move(kSecond));
  zyn::Seize_Attacker_Update(npcControl);
  EXPECT_EQ(SeizeRig::Receivers("evSeizeInitiatedAttacker").size(), 1u) << "bound once";

  // The object was destroyed on this station; a newer one names another move.
  zyn::ClearSeizeReplicaFlag(npc);
  // With another index the second bind is visible: the move goes from kSecond to kFirst. Had the
  // flag not been cleared, Update would have kept the move it had, as the second Update above did.
  services.net.data.attackIndex = 0;
  zyn::Seize_Attacker_Update(npcControl);
  EXPECT_EQ(N().replicaBound, 1);
  EXPECT_EQ(S().move, Move(kFirst));

  EXPECT_FALSE(zyn::EnsureSeizeBound(nullptr));
  EXPECT_FALSE(zyn::EnsureSeizeBound(hero)) << "a player binds nothing";
  EXPECT_TRUE(zyn::EnsureSeizeBound(npc));
}

// A bind that fails starts nothing: no events, no move, the records as they were.
TEST_F(SeizeReplicaTest, ABindWithoutAttackerPlayerStateControlOrMoveFailsAndStartsNothing) {
  // The defaults describe a bind that would succeed, and each case spoils one condition, so a
  // failure can be put down to that condition. The leaf root needs its index set too, since index
  // 0 would be valid for it.
  struct Case {
    const char* name;
    bool npcIsAttacker = true;
    bool player = true;
    bool control = true;
    size_t root = kRoot;
    int32_t index = 0;
  };
  for (const Case& c : {Case{.name = "the player attacks", .npcIsAttacker = false},
                        Case{.name = "no player", .player = false}, Case{.name = "no state control", .control = false},
                        Case{.name = "past the root's candidates", .index = 2},
                        Case{.name = "a negative index", .index = -1},
                        Case{.name = "a leaf root past index 0", .root = kLeafC, .index = 1}}) {
    SCOPED_TRACE(c.name);
    test::SeizeMessages().clear();
    // The records are rebuilt for each case because the end of the loop body sets the NPC's
    // attacker flag, which would otherwise make the next case's check of that flag fail.
    H() = zyn::SeizeParticipant{};
    N() = zyn::SeizeParticipant{};
    // A marker: a successful bind resets the goals to kNone, so finding kLost afterwards shows
    // that the failed one left the player's record alone.
    H().goal = SeizeGoalStatus::kLost;
    services.net.data.npcIsAttacker = c.npcIsAttacker;
    services.net.data.attackIndex = c.index;
    services.net.player = c.player ? hero : nullptr;
    if (!c.control) npcs.controls.erase(npc);
    SetRoot(c.root);
    EXPECT_FALSE(zyn::BindSeizeFromReplica(npc));
    EXPECT_EQ(N().replicaBound, 0);
    EXPECT_EQ(N().attacker, 0);
    EXPECT_EQ(H().goal, SeizeGoalStatus::kLost);
    EXPECT_TRUE(test::SeizeMessages().empty());
    // The session is found through the attacker flag, which a failed bind leaves at 0. Setting it
    // by hand makes S() reach the NPC's own session, so this must come after the check that the
    // flag is 0.
    N().attacker = 1;
    // Null is a valid expectation just because no case in this loop binds; the successful bind
    // with the leaf root has to stay after the loop.
    EXPECT_EQ(S().move, nullptr);
    EXPECT_EQ(S().state, SeizeState::kIdle);
    // Puts back the state control that one case erases, so that the cases after it fail for their
    // own reason.
    npcs.controls[npc] = npcControl;
  }
  SetRoot(kLeafC);
  services.net.data = {.attackIndex = 0, .npcIsAttacker = true, .startTime = kStart};
  services.net.player = hero;
  EXPECT_TRUE(zyn::BindSeizeFromReplica(npc)) << "a leaf root at index 0 is itself";
  EXPECT_EQ(S().move, Move(kLeafC));
}

// Each remote method the host sends, as the copy receives it.
TEST_F(SeizeReplicaTest, TheReceiversFollowTheHostsStatesAndOutcomes) {
  using Receive = std::function<void()>;
  struct Case {
    const char* name;
    Receive receive;
    SeizeState state;
    std::vector<const char*> events;  // each to the player, then the NPC
    SeizeGoalStatus attackerGoal = SeizeGoalStatus::kNone;
    SeizeGoalStatus defenderGoal = SeizeGoalStatus::kNone;
    uint8_t timedOut = 0;
  };
  // The plain numbers passed to ReceiveSeizeResults are the attacker's goal, the defender's goal
  // and the state. Reading the rows: goals 1, 2 and 3 are won, lost and draw; states 4, 5 and 8
  // are hit zero, hit max and time up.
  const std::vector<Case> cases = {
      {"action begin", [&] { zyn::ReceiveSeizeActionBegin(npc, hero); }, SeizeState::kStruggle,
       {"evSeizeMeterActionBegin"}},
      {"waiting at zero", [&] { zyn::ReceiveSeizeStateWaiting(npc, hero, true, false); }, SeizeState::kStarting,
       {"evSeizeMeterActionZeroAndWait", "evSeizeMeterActionDoneAndWait"}},
      {"waiting at max", [&] { zyn::ReceiveSeizeStateWaiting(npc, hero, false, true); }, SeizeState::kStarting,
       {"evSeizeMeterActionMaxAndWait", "evSeizeMeterActionDoneAndWait"}},
      {"hit zero", [&] { zyn::ReceiveSeizeResults(npc, hero, 1, 2, 4); }, SeizeState::kHitZero,
       {"evSeizeMeterHitZero"}, SeizeGoalStatus::kWon, SeizeGoalStatus::kLost},
      {"hit max", [&] { zyn::ReceiveSeizeResults(npc, hero, 2, 1, 5); }, SeizeState::kHitMax,
       {"evSeizeMeterHitMax"}, SeizeGoalStatus::kLost, SeizeGoalStatus::kWon},
      {"time up", [&] { zyn::ReceiveSeizeResults(npc, hero, 3, 3, 8); }, SeizeState::kTimeUp,
       {"evSeizeTimeout"}, SeizeGoalStatus::kDraw, SeizeGoalStatus::kDraw, 1},
      {"the attacker killed", [&] { zyn::ReceiveSeizeResultDeath(npc, hero, true, false); }, SeizeState::kDecided,
       {}, SeizeGoalStatus::kKilled, SeizeGoalStatus::kWon},
      {"the defender killed", [&] { zyn::ReceiveSeizeResultDeath(npc, hero, false, true); }, SeizeState::kDecided,
       {}, SeizeGoalStatus::kWon, SeizeGoalStatus::kKilled},
      // The host's defender test comes last: both killed ends with the attacker's win.
      {"both killed", [&] { zyn::ReceiveSeizeResultDeath(npc, hero, true, true); }, SeizeState::kDecided, {},
       SeizeGoalStatus::kWon, SeizeGoalStatus::kKilled},
      {"abort", [&] { zyn::ReceiveSeizeAbort(npc, hero); }, SeizeState::kAborted, {"evSeizeErrorOccured"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Binding again for each case clears what the case before left: the row after "time up"
    // expects timedOut 0 again, and "abort" expects no goals after a row that set both. The bind
    // sends its own initiation events, so the messages are cleared after it.
    ASSERT_TRUE(zyn::BindSeizeFromReplica(npc));
    test::SeizeMessages().clear();
    c.receive();
    EXPECT_EQ(S().state, c.state);
    EXPECT_EQ(N().goal, c.attackerGoal);
    EXPECT_EQ(H().goal, c.defenderGoal);
    EXPECT_EQ(N().timedOut, c.timedOut);
    EXPECT_EQ(H().timedOut, c.timedOut);
    std::vector<test::SeizeMessage> expected;
    // The event is the outer loop: both characters get the first event before either gets the
    // second. For a wait at zero that is player, NPC with the zero event, then player, NPC with
    // the done event.
    for (const char* event : c.events) {
      for (zyn::Instance* to : Both()) expected.push_back({to, zyn::EventManager::MakeEventId(event)});
    }
    // This must stop the test on a mismatch, since the loop below indexes the recorded messages by
    // the expected count.
    ASSERT_EQ(test::SeizeMessages().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(test::SeizeMessages()[i].to, expected[i].to) << i;
      EXPECT_EQ(test::SeizeMessages()[i].id, expected[i].id) << i;
    }
  }
  zyn::ReceiveSeizeMeter(npc, hero, 42.5f);
  EXPECT_FLOAT_EQ(S().meter, 42.5f);
  // The two messages are those of the abort case, the last in the table, which are still in the
  // list.
  EXPECT_EQ(test::SeizeMessages().size(), 2u) << "the meter raises no event";
}

TEST_F(SeizeReplicaTest, AFollowUpStartsTheNamedRolesMoveAtItsIndex) {
  services.net.data.attackIndex = 0;
  ASSERT_TRUE(zyn::BindSeizeFromReplica(npc));
  // Moved on from the 1000 of the bind, so that beginTime shows whether the follow-up took a new
  // time. kLeafD has no begin delay, hence exactly 3000 below.
  r.rig.clock.playMs = 3000;
  test::SeizeMessages().clear();
  // Index 1 counts within the group's children {4, 5} and gives move 5. The last argument becomes
  // the session's start time as it is; the local network time is not consulted.
  zyn::ReceiveSeizeFollowUp(npc, hero, true, 1, kStart + 9000);
  EXPECT_EQ(S().move, Move(kLeafD)) << "the second of the attacker's follow-up group";
  EXPECT_EQ(S().startTime, kStart + 9000);
  EXPECT_EQ(S().state, SeizeState::kStarting);
  EXPECT_EQ(S().beginTime, 3000);
  EXPECT_EQ(N().side, &Move(kLeafD)->attacker);
  EXPECT_EQ(H().side, &Move(kLeafD)->defender);
  EXPECT_EQ(ActiveId(hero), 10);
  EXPECT_EQ(SeizeRig::Receivers("evSeizeFollowup"), Both());

  // A follow-up is looked up from the session's current move, which is now kLeafD and has none
  // set. Binding again brings back kFirst.
  ASSERT_TRUE(zyn::BindSeizeFromReplica(npc));
  zyn::ReceiveSeizeFollowUp(npc, hero, false, 0, kStart);
  EXPECT_EQ(S().move, Move(kLeafC)) << "the defender's follow-up leaf";
}

// Arguments no host sends, and a pair that is not bound: the records stay as they were and
// no event goes out.
TEST_F(SeizeReplicaTest, ArgumentsThatNameNothingChangeNothing) {
  services.net.data.attackIndex = 0;
  ASSERT_TRUE(zyn::BindSeizeFromReplica(npc));
  // Neither value is what a bind leaves (kStarting and a meter of 50), so a call that restarted
  // the move or reset the meter would be noticed.
  S().state = SeizeState::kStruggle;
  S().meter = 33.0f;
  zyn::Instance* stranger = &r.rig.world.Add(4102);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void()> receive;
  };
  // The follow-up rows pass a start time of 1, so even a call that kept the move but took over the
  // time would fail the startTime check.
  const std::vector<Case> cases = {
      {"a follow-up index past the group", [&] { zyn::ReceiveSeizeFollowUp(npc, hero, true, 2, 1); }},
      {"a negative follow-up index", [&] { zyn::ReceiveSeizeFollowUp(npc, hero, true, -1, 1); }},
      {"a leaf follow-up past index 0", [&] { zyn::ReceiveSeizeFollowUp(npc, hero, false, 1, 1); }},
      {"a goal past Killed", [&] { zyn::ReceiveSeizeResults(npc, hero, 5, 1, 4); }},
      {"a negative goal", [&] { zyn::ReceiveSeizeResults(npc, hero, 1, -1, 4); }},
      {"the unused state 2", [&] { zyn::ReceiveSeizeResults(npc, hero, 1, 2, 2); }},
      {"a state past Decided", [&] { zyn::ReceiveSeizeResults(npc, hero, 1, 2, 11); }},
      {"a meter that is not a number", [&] { zyn::ReceiveSeizeMeter(npc, hero, nan); }},
      {"an infinite meter", [&] { zyn::ReceiveSeizeMeter(npc, hero, std::numeric_limits<float>::infinity()); }},
      {"no NPC", [&] { zyn::ReceiveSeizeAbort(hero, hero); }},
      {"no player", [&] { zyn::ReceiveSeizeAbort(npc, nullptr); }},
      {"a player without records", [&] { zyn::ReceiveSeizeActionBegin(npc, stranger); }},
      {"the NPC as its own partner", [&] { zyn::ReceiveSeizeResultDeath(npc, npc, true, false); }},
  };
  // There is no new bind between the cases: all of them act on the same session, and it must come
  // through the whole list unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SeizeMessages().clear();
    c.receive();
    EXPECT_EQ(S().move, Move(kFirst));
    EXPECT_EQ(S().state, SeizeState::kStruggle);
    EXPECT_EQ(S().startTime, kStart);
    EXPECT_FLOAT_EQ(S().meter, 33.0f);
    EXPECT_EQ(N().goal, SeizeGoalStatus::kNone);
    EXPECT_EQ(H().goal, SeizeGoalStatus::kNone);
    EXPECT_TRUE(test::SeizeMessages().empty());
  }
}

TEST_F(SeizeReplicaTest, TheHostKeepsTheClientsLastActionUntilTaken) {
  int32_t last = -1;
  zyn::ReceiveSeizePlayerInput(&last, 11);
  EXPECT_EQ(last, 11);
  zyn::ReceiveSeizePlayerInput(&last, 0);
  // Zero replaces the 11 and is kept as an action of its own; "none" is -1, and other negative
  // numbers such as -7 are stored as -1 too.
  EXPECT_EQ(last, 0);
  zyn::ReceiveSeizePlayerInput(&last, -7);
  EXPECT_EQ(last, -1) << "none";
  // A null slot has nothing to write to; the call just has to return.
  zyn::ReceiveSeizePlayerInput(nullptr, 3);
}

// The host's follow-up and its remote method, received by a copy, give the same move; offline
// the same follow-up sends nothing.
TEST_F(SeizeReplicaTest, TheHostsFollowUpReachesTheCopyAsTheSameMove) {
  // The attacker's follow-up group is not marked as in order and has two children, so a single run
  // may exercise one of them. Whichever index the host sends, the copy has to arrive at the same
  // move.
  for (int run = 0; run < 8; ++run) {
    SCOPED_TRACE(run);
    role.offline = false;
    services.net.data.attackIndex = 0;
    ASSERT_TRUE(zyn::BindSeizeFromReplica(npc));
    services.net.calls.clear();
    // The role changes after the bind: the replica is bound as a client, and the follow-up is then
    // decided and sent as the host.
    role.host = true;
    S().state = SeizeState::kTimeUp;  // time-out result 3: the attacker follows up
    ASSERT_EQ(zyn::TryFollowUpSeizeMove(hero, npc, &S(), Move(kFirst)), SeizeState::kStarting);
    const zyn::SeizeMove* hostMove = S().move;
    // The start time is taken from the session because the recorded call text holds just the role
    // and the index.
    const uint64_t hostStart = S().startTime;
    ASSERT_EQ(services.net.calls.size(), 1u);
    std::istringstream call(services.net.calls[0]);
    std::string name;
    int attacker = 0;
    int32_t index = -1;
    call >> name >> attacker >> index;
    EXPECT_EQ(name, "followup");

    role.host = false;
    // One session plays both stations, so it is wound back to the state before the follow-up.
    // Otherwise it would still hold the host's move and the comparison below would pass without
    // the receiver doing anything.
    S().move = Move(kFirst);
    S().state = SeizeState::kStruggle;
    zyn::ReceiveSeizeFollowUp(npc, hero, attacker != 0, index, hostStart);
    EXPECT_EQ(S().move, hostMove);
  }
  role.offline = true;
  role.host = false;
  npc->netHandle = 0;
  services.net.calls.clear();
  // The last run left the session on a follow-up leaf; the move and the timed-out state are set
  // again so the offline call starts from the same point as the host's did.
  S().move = Move(kFirst);
  S().state = SeizeState::kTimeUp;
  zyn::TryFollowUpSeizeMove(hero, npc, &S(), Move(kFirst));
  EXPECT_EQ(S().state, SeizeState::kStarting);
  EXPECT_TRUE(services.net.calls.empty()) << "offline sends nothing";
}

}  // namespace seize_replica_test
