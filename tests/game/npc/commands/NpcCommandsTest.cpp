// An NPC's movement, cover and squad commands: move orders with de-duplication and suspension,
// the speed mode and the movement profiles, turning, cover entry, leave and check, and squad
// following, over recorded mover steps.
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/commands/NpcCommandSteps.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/squads/NpcSquads.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/QuietSquads.h"
#include "tests/game/npc/UnitAiFixture.h"

namespace test {
namespace {

// Stands in for the steps that commands hand on to the world outside the component. Each recording
// method only counts the call or keeps the values a test compares, and nothing moves or turns, so
// position and facing stay as the test set them and a command's choice shows in these lists alone.
class RecordingCommandSteps final : public NpcCommandSteps {
 public:
  void FlyTo(NpcComponent&, const zyn::Vector3&) override { ++flights; }
  void ResetPush(NpcComponent&) override {}
  void ResumeLocomotion(NpcComponent&, int32_t id) override { resumed.push_back(id); }
  void StartTurn(NpcComponent&, const zyn::Vector3&, float rate) override { turns.push_back(rate); }
  // Only the kind and the rate are kept. The target and the other three floats are dropped, so no
  // test here can check them.
  void StartRotation(NpcComponent&, int32_t kind, const zyn::Vector3&, float, float, float rate, float) override {
    rotations.emplace_back(kind, rate);
  }
  bool IsSquadCover(NpcComponent&, const NpcCoverRef&, bool) override { return squadCover; }

  int flights = 0;
  std::vector<int32_t> resumed;
  std::vector<float> turns;
  std::vector<std::pair<int32_t, float>> rotations;
  bool squadCover = false;
};

/// Squads whose follow answer the test sets.
class FollowAnsweringSquads final : public QuietSquads {
 public:
  bool AcceptsFollow(zyn::Instance&, NpcComponent&, bool) override { return acceptsFollow; }
  bool acceptsFollow = true;
};

// The expected numbers in the tests below come from these lines: stop distances 50 and 90, turn
// rates 120, 240 and 60, the 4 seconds that show up as 4000 ms, and the cover limits 100 and 300.
// Change a value here and its expectation there together.
constexpr const char* kCommandLines =
    "npc move-param-walk 50\n"
    "npc move-param-run 90\n"
    "npc speed-turn-rate 120\n"
    "npc speed-run-turn-rate 240\n"
    "npc speed-calm-turn-rate 60\n"
    "npc cover-reuse-seconds 4\n"
    "npc cover-use-distance 100\n"
    "npc cover-stepped-out-distance 300\n";

class NpcCommandsTest : public ::testing::Test {
 protected:
  // The loaded unit data is a registry shared by the whole process. It is emptied before and after
  // each test, because the entries List makes point into a unit that is local to the test body and
  // is gone by the time the fixture is destroyed.
  NpcCommandsTest() : world(std::string(kSentryLines) + kCommandLines + profileLines_) { zyn::ClearLoadedAiData(); }
  ~NpcCommandsTest() override { zyn::ClearLoadedAiData(); }

  // All three flags are needed for an order to go straight to the mover; a test clears one of them
  // to see the order held back or dropped. The locomotion owns the mover, so fake is only borrowed
  // and is valid as long as the first NPC keeps it.
  NpcComponent* Mover(uint32_t id = 100) {
    NpcComponent* npc = world.Spawn(id, {0.0f, 0.0f, 0.0f, 0.0f});
    npc->hasMover = true;
    npc->moverRunning = true;
    npc->moveAllowed = true;
    auto mover = std::make_unique<FakeMover>();
    // Taken before the move below empties the pointer, and only for the first NPC, so that a
    // second one does not change what the test watches.
    if (fake == nullptr) fake = mover.get();
    npc->locomotion.mover = std::move(mover);
    npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
    return npc;
  }
  /// What reached the first NPC's mover: its speed and settings pushes.
  int Pushes() const { return fake->speedPushes + fake->settingsPushes; }
  // The number passed to Load grows with the units already listed: 5 with none loaded, 6 with one.
  // So list each unit before the next, or two would load under the same number.
  void List(AiUnit& unit) {
    unit.Load(5 + static_cast<int>(zyn::LoadedAiDataCount()));
    zyn::RegisterUnitAiData({unit.unitId, &unit.Ai(), unit.slot, {}});
  }

  // Static because a suite fills it before any fixture object exists, and the constructor then
  // joins it to the definition text. It stays empty for the plain command tests.
  static inline std::string profileLines_;
  FakeMover* fake = nullptr;  ///< the first NPC's mover
  RecordingCommandSteps steps;
  zyn::ScopedService<NpcCommandSteps> use{NpcCommandStepsSlot(), steps};
  FollowAnsweringSquads squads;
  zyn::ScopedService<NpcSquads> useSquads{NpcSquadsSlot(), squads};
  test::FakeNavigation navigation;  // a target's reachability asks the navigation
  test::UseFakeNavigation useNavigation{navigation};
  // Declared last, so it is built once the services above are in place and destroyed while they
  // are still there.
  NpcWorld world;
};

// The cases run in sequence, each measured against the last order issued and not against the
// first. After the third row the active goal is (100, 0, 41), so the fourth row differs from it by
// 3 along x and by nothing in height; the last two keep that goal and change only a flag or a
// parameter.
TEST_F(NpcCommandsTest, ARepeatedOrderNearTheActiveGoalIsDroppedAndAFartherOneIssued) {
  NpcComponent* npc = Mover();
  npc->Goto({100.0f, 0.0f, 0.0f, 0.0f}, false, true, -1.0f, -1.0f, nullptr);
  ASSERT_EQ(fake->gotos.size(), 1u);
  // The -1 passed as the first parameter leaves the stop distance to the definition.
  EXPECT_EQ(fake->gotos[0].stopDistance, 50.0f) << "walking: the definition's walk parameter";
  EXPECT_EQ(fake->gotos[0].desiredStopDistance, 0.0f);
  EXPECT_EQ(npc->moveRequests[0].state, NpcMoveRequest::kActive);
  EXPECT_EQ(npc->moveRequests[0].moverRequestId, 1);
  // Marked active by hand, so that the orders issued below have something in the second record to
  // supersede.
  npc->moveRequests[1].state = NpcMoveRequest::kActive;

  struct Case {
    zyn::Vector3 goal;
    bool flag1;
    float param1;
    bool issued;
  } const cases[] = {
      {{101.5f, 0.0f, 0.0f, 0.0f}, false, -1.0f, false},  // 1.5 away: the same order
      {{100.0f, 0.0f, 39.0f, 0.0f}, false, -1.0f, false},  // below 40 in height
      {{100.0f, 0.0f, 41.0f, 0.0f}, false, -1.0f, true},
      {{103.0f, 0.0f, 41.0f, 0.0f}, false, -1.0f, true},   // 3 away: a new one
      {{103.0f, 0.0f, 41.0f, 0.0f}, true, -1.0f, true},    // other flags
      {{103.0f, 0.0f, 41.0f, 0.0f}, true, 70.0f, true},    // other parameters
  };
  for (const Case& c : cases) {
    const size_t before = fake->gotos.size();
    npc->Goto(c.goal, c.flag1, true, c.param1, -1.0f, nullptr);
    // The pointer difference is the row's index, which names the failing case.
    EXPECT_EQ(fake->gotos.size() - before, c.issued ? 1u : 0u) << (&c - cases);
  }
  // Two rows were dropped, so entry 0 is the opening order, 1 and 2 are the third and fourth rows,
  // and 3 is the fifth, the first one that runs with no stop distance given.
  EXPECT_EQ(fake->gotos[3].stopDistance, 90.0f) << "running: the run parameter";
  EXPECT_EQ(npc->moveRequests[1].state, NpcMoveRequest::kSuperseded);

  const zyn::Vector3 far = {3000.0f, 0.0f, 0.0f, 0.0f};
  npc->Goto(far, false, true, -1.0f, -1.0f, nullptr);
  // Counted after the far order has gone out, since that one becomes the active goal. The repeat
  // is 40 away from it, which would be a new order close by, where 3 was already enough.
  const size_t before = fake->gotos.size();
  npc->Goto({3040.0f, 0.0f, 0.0f, 0.0f}, false, true, -1.0f, -1.0f, nullptr);
  EXPECT_EQ(fake->gotos.size(), before) << "beyond 1000 the repeat radius is 50";
}

// Two separate things hold an order back, a mover that is not running and a ban on moving. Both
// park it in the first request record with its goal and flags, and lifting either one sends it
// again without a new Goto.
TEST_F(NpcCommandsTest, AnOrderWhileTheMoverStandsIsSuspendedUntilItRunsOrMayMove) {
  NpcComponent* npc = Mover();
  npc->moverRunning = false;
  npc->Goto({500.0f, 0.0f, 0.0f, 0.0f}, true, false, -1.0f, -1.0f, nullptr);
  EXPECT_TRUE(fake->gotos.empty());
  EXPECT_EQ(npc->moveRequests[0].state, NpcMoveRequest::kSuspended);
  EXPECT_EQ(npc->commands.suspendedOrders, 1u);
  fake->paused = true;
  // The answer is the state before the call. The same call also unpauses the mover and issues the
  // suspended order.
  EXPECT_FALSE(npc->SetMoverEnabled(true)) << "it was not running";
  EXPECT_FALSE(fake->paused);
  ASSERT_EQ(fake->gotos.size(), 1u);
  EXPECT_EQ(fake->gotos[0].goal.x, 500.0f);
  // The flags given to the suspended Goto come back unchanged, run from the first and stopAtGoal
  // from the second.
  EXPECT_TRUE(fake->gotos[0].run);
  EXPECT_FALSE(fake->gotos[0].stopAtGoal);
  EXPECT_EQ(npc->moveRequests[0].state, NpcMoveRequest::kActive);
  EXPECT_EQ(steps.resumed, (std::vector<int32_t>{1}));
  EXPECT_FALSE(npc->ResumeMove()) << "nothing is suspended";

  // Unlike SetMoverEnabled, the answer here is not the earlier state: Mover had allowed moving,
  // yet false comes back. An order already under way is suspended too.
  EXPECT_FALSE(npc->SetMoveAllowed(false));
  EXPECT_EQ(npc->moveRequests[0].state, NpcMoveRequest::kSuspended);
  // Set before the resume, which uses it up: the reissued order is given a start velocity and the
  // mark is cleared.
  npc->commands.pushed = true;
  EXPECT_TRUE(npc->SetMoveAllowed(true));
  EXPECT_EQ(npc->moveRequests[0].state, NpcMoveRequest::kActive);
  EXPECT_EQ(fake->gotos.size(), 2u);
  EXPECT_TRUE(npc->commands.hasStartVelocity) << "a pushed NPC starts with its motion";
  EXPECT_FALSE(npc->commands.pushed);

  // The mover object still exists, but the flag alone decides, and the order is dropped instead of
  // suspended.
  npc->hasMover = false;
  npc->MoveTo({1.0f, 2.0f, 3.0f, 0.0f}, false, true, 1.0f, 1.0f, nullptr);
  EXPECT_EQ(fake->gotos.size(), 2u) << "no mover, no order";
  // hasMover is still false here, so a flier's order does not depend on it.
  npc->locomotion.flying = true;
  npc->Goto({1.0f, 2.0f, 3.0f, 0.0f}, false, true, 1.0f, 1.0f, nullptr);
  EXPECT_EQ(steps.flights, 1) << "a flier's goal goes to its flight";
}

// An unturned NPC faces along negative y, so ahead needs no turn and aside needs a quarter turn.
// TurnToward answers true when the NPC already faces the target closely enough, and false when it
// had to start a turn.
TEST_F(NpcCommandsTest, TurningStartsOnlyBeyondTheSlackAtTheDefaultOrGivenRate) {
  NpcComponent* npc = Mover();
  const zyn::Vector3 ahead = {0.0f, -100.0f, 0.0f, 0.0f}, aside = {100.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(npc->TurnToward(ahead, 1.0f, 0.0f, 0.0f, 0));
  EXPECT_TRUE(steps.turns.empty());
  EXPECT_FALSE(npc->TurnToward(aside, 0.5f, 0.0f, 0.0f, 0));
  ASSERT_EQ(steps.turns.size(), 1u);
  // The second argument scales the definition's rate, and the result is converted to radians: 0.5
  // x 60 = 30 degrees per second, about 0.5236.
  EXPECT_NEAR(steps.turns[0], 0.5f * 60.0f * 0.017453292f, 1e-5f) << "the calm default rate";
  // A quarter turn is about 1.5708, slightly more than the 1.56 passed, and still counts as
  // facing, so a small allowance comes on top of the given slack.
  EXPECT_TRUE(npc->TurnToward(aside, 1.0f, 1.56f, 0.0f, 0)) << "within the slack";
  // TurnTo goes to the rotation step instead, as kind 5, and hands on its rate of 2 without
  // scaling or conversion.
  npc->TurnTo(aside, 0.0f, 0.0f, 2.0f, 0.0f);
  EXPECT_EQ(steps.rotations, (std::vector<std::pair<int32_t, float>>{{5, 2.0f}}));
}

// The boost is asked first, then the override unless the second argument is true, and last the
// first argument, where true means walking. Each step below changes one of these and keeps the
// rest, so the order of the steps matters.
TEST_F(NpcCommandsTest, TheSpeedModeWritesTheWalkOrRunValuesAndTheBoostForcesWalking) {
  NpcComponent* npc = Mover();
  npc->SetSpeedMode(false, false);
  EXPECT_EQ(fake->desiredSpeed, npc->GetRunSpeed());
  EXPECT_EQ(npc->locomotion.settings->turnRate, 240.0f) << "running: the run turn rate";
  EXPECT_FALSE(npc->commands.walkMode);
  // Speed and settings pushes are counted together, so a repeat that pushed either one would show.
  const int pushes = Pushes();
  npc->SetSpeedMode(false, false);
  EXPECT_EQ(Pushes(), pushes) << "nothing changed, nothing pushed";
  npc->commands.speedOverride = NpcCommandState::kOverrideWalk;
  npc->SetSpeedMode(false, false);
  EXPECT_TRUE(npc->commands.walkMode) << "the override decides";
  EXPECT_EQ(fake->desiredSpeed, npc->GetWalkSpeed());
  EXPECT_EQ(npc->locomotion.settings->turnRate, 120.0f);
  npc->SetSpeedMode(false, true);
  EXPECT_FALSE(npc->commands.walkMode) << "kept: the override is not read";
  npc->commands.speedBoost = true;
  npc->SetSpeedMode(false, true);
  EXPECT_TRUE(npc->commands.walkMode) << "the boost walks";
  // The boost is cleared as well, so a call that still took effect would switch to running.
  // walkMode staying true shows that the call stopped before touching it.
  npc->hasMover = false;
  npc->commands.speedBoost = false;
  npc->SetSpeedMode(false, true);
  EXPECT_TRUE(npc->commands.walkMode) << "no mover: nothing";
}

// Profiles: the priorities 5, 14 and 16 (the last needing a target), a distance window and a
// variable condition.
class NpcProfilesTest : public NpcCommandsTest {
 public:
  // Runs before the first fixture is constructed, so the text is ready for the world. A profile's
  // index is its place in this list: priority 14 is 1, 16 is 2, 30 is 3 and 40 is 4. The variable
  // line belongs to the profile above it, and the 555 is the turn rate override that the test
  // looks for.
  static void SetUpTestSuite() {
    const std::string none = " 2 2 2 2 2 2 2 2 2 0 0 0 0 0 0 0 0 0 0 ";
    profileLines_ = "npc-profile 5" + none + "0 0 0 0 0 0 0\n" +
                    "npc-profile 14" + none + "0 0 333 0 0 0 0\n" +
                    "npc-profile 16 2 2 1 2 2 2 2 2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n" +
                    "npc-profile 30 2 2 2 2 2 2 2 2 2 0 200 0 0 0 0 0 0 0 0 0 0 555 0 0 0 0\n" +
                    "npc-profile 40" + none + "0 0 0 0 0 0 0\n" +
                    "npc-profile-variable " + std::to_string(GateSymbol().Id()) + " 1\n";
  }
  // The string is shared with the plain command tests, whose worlds would otherwise get these
  // profiles too.
  static void TearDownTestSuite() { profileLines_.clear(); }
  // The profile text names the variable by this symbol's id while the test sets it by name, so
  // both must use the same spelling. The symbol is made once, on first use.
  static const zyn::Symbol& GateSymbol() {
    static const zyn::Symbol gate = [] {
      zyn::Symbol s;
      zyn::Symbol::FromName(s, "npc_profile_gate", true);
      return s;
    }();
    return gate;
  }
};

// Choosing only gives an index and does not make it current. Profile 0 therefore keeps its bonus,
// 15 in all, through every choice until it is cleared further down, and each step admits one more
// profile with a higher score.
TEST_F(NpcProfilesTest, TheCurrentProfileScoresTenMoreAndTheWinnersOverridesReachTheMover) {
  NpcComponent* npc = Mover();
  npc->moveRequests[0].goal = {1000.0f, 0.0f, 0.0f, 0.0f};  // outside profile 3's goal window
  EXPECT_EQ(npc->ChooseMovementProfile(false), 1) << "14 wins without a current profile";
  npc->commands.movementProfile = 0;
  EXPECT_EQ(npc->ChooseMovementProfile(false), 0) << "5 + 10 beats 14";
  npc->SetTarget(&world.AddInstance(300, {50.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(npc->ChooseMovementProfile(false), 2) << "16 beats 15";
  npc->moveRequests[0].goal = {150.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(npc->ChooseMovementProfile(false), 3) << "within its goal window";
  zyn::VariableRef(npc->instance->handle, "npc_profile_gate").SetBool(1);
  EXPECT_EQ(npc->ChooseMovementProfile(false), 4) << "its variable holds";

  // With no current profile, applying has a change to write. The gate is closed again so that 30
  // wins over 40.
  npc->commands.movementProfile = NpcCommandState::kNoProfile;
  zyn::VariableRef(npc->instance->handle, "npc_profile_gate").SetBool(0);
  EXPECT_EQ(npc->ApplyMovementProfile(false), 3);
  EXPECT_EQ(npc->commands.movementProfile, 3);
  EXPECT_EQ(npc->locomotion.settings->turnRate, 555.0f) << "its turn-rate override";
  const int pushes = Pushes();
  EXPECT_EQ(npc->ApplyMovementProfile(false), 3);
  EXPECT_EQ(Pushes(), pushes) << "already current: nothing written";
}

// Two NPCs compete for the same points. The first goes through holding, distance and facing
// checks, then the second leaves with a penalty, and at the end the hold is removed from outside.
TEST_F(NpcCommandsTest, CoverIsTakenHeldReleasedWithItsPenaltyAndChecked) {
  // A point's index in a reference is its place among the cover lines. The last number of such a
  // line is its room, so the third point takes nobody. The cover-kind line applies to the second
  // point, the directional one.
  AiUnit yard(12,
              "cover 0 100 0 1\n"
              "cover 0 50 0 1\n"
              "cover-kind 32 -1 0 180 0 1\n"
              "cover 500 0 0 0\n");
  ASSERT_EQ(yard.Check(), "");
  // Must come before any EnterCover, which finds its points through the registered unit.
  List(yard);
  NpcComponent* npc = Mover();
  NpcComponent* other = Mover(101);
  // Instance variables outlive an instance whose handle comes back: start from not stepped out.
  zyn::VariableRef(npc->instance->handle, "cover_stepped_out").SetBool(0);
  const NpcCoverRef first{12, 0}, second{12, 1}, full{12, 2};
  EXPECT_FALSE(npc->EnterCover({12, 9})) << "no such point";
  EXPECT_FALSE(npc->EnterCover(full)) << "a point without room";
  ASSERT_TRUE(npc->EnterCover(first));
  EXPECT_FALSE(other->EnterCover(first)) << "held by another";
  // Set by hand to show that entering the point already held still ends the approach.
  npc->coverRefs[NpcComponent::kApproachedCover] = first;
  EXPECT_TRUE(npc->EnterCover(first)) << "the point held: kept";
  EXPECT_FALSE(npc->coverRefs[NpcComponent::kApproachedCover].IsSet()) << "no longer approached";
  // The argument asks for the distance check. The NPC is at the origin and the point at y 100, so
  // the limit itself still passes; with false, the 110 below passes as well.
  EXPECT_TRUE(npc->CheckCover(true)) << "100 away, within 100";
  npc->instance->position = {0.0f, -10.0f, 0.0f, 0.0f};
  EXPECT_FALSE(npc->CheckCover(true)) << "110 away";
  EXPECT_TRUE(npc->CheckCover(false));
  zyn::VariableRef(npc->instance->handle, "cover_stepped_out").SetBool(1);
  EXPECT_TRUE(npc->CheckCover(true)) << "stepped out: 300";

  ASSERT_TRUE(npc->EnterCover(second)) << "another point: the first is let go";
  EXPECT_EQ(npc->coverRefs[NpcComponent::kLastCover], first);
  EXPECT_TRUE(other->EnterCover(first)) << "released without penalty";
  // The NPC is at y -10 and looks along negative y, so the point at y 50 is behind it. The failed
  // check does not let go of the point: the same call succeeds once the NPC stands at y 2000 with
  // the point ahead.
  EXPECT_FALSE(npc->CheckCover(false)) << "a directional point the NPC does not face";
  npc->instance->position = {0.0f, 2000.0f, 0.0f, 0.0f};
  EXPECT_TRUE(npc->CheckCover(false)) << "facing the point along the cover direction";

  other->LeaveCover(true);
  EXPECT_FALSE(other->commands.coverReserved);
  // Two waits start on leaving with a penalty. This one is the NPC's own, 4 seconds from the
  // definition; the point itself is closed for 2000 ms.
  EXPECT_EQ(other->commands.coverReuseUntil, world.clock.now + 4000);
  EXPECT_FALSE(npc->EnterCover(first)) << "blocked for 2000 ms";
  // Exactly at the end of the block the point is open again.
  world.clock.now += 2000;
  EXPECT_TRUE(npc->EnterCover(first));

  // Takes the NPC off the point without telling the component, which keeps its reservation until
  // the next check notices and clears it.
  zyn::RemoveCoverOccupant(*zyn::ResolveCoverPoint({12, 0}), npc->instance);
  EXPECT_FALSE(npc->CheckCover(false)) << "no longer held: let go";
  EXPECT_FALSE(npc->commands.coverReserved);
  EXPECT_FALSE(npc->inCover);
}

// Following depends on the squad's distance, with a limit of 600, and on whether the squad
// accepts. The two ways of stopping leave different marks: distance sets the refused bit, a
// refusal by the squad clears it.
TEST_F(NpcCommandsTest, SquadMembersFollowWithinRangeWhileTheSquadAccepts) {
  NpcComponent* npc = Mover();
  zyn::Instance& squad = world.AddInstance(400, {500.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(npc->FollowSquad(true)) << "no squad";
  // Set before joining, so that JoinSquad can be seen to keep it.
  npc->commands.squadFollow = true;
  npc->JoinSquad(&squad);
  EXPECT_EQ(npc->GetSquadInstance(), &squad);
  EXPECT_EQ(fake->flockGroup, static_cast<int32_t>(squad.handle.uniqueId)) << "the squad's id names its flock";
  EXPECT_TRUE(npc->commands.squadFollow) << "the follow state carries over";
  npc->JoinSquad(&squad);
  EXPECT_EQ(npc->GetSquadInstance(), &squad) << "the same squad: nothing";

  npc->UpdateSquadFollow(false);
  EXPECT_TRUE(npc->commands.squadFollow);
  EXPECT_FALSE(npc->commands.squadFollowRefused);
  // The NPC is at the origin, so the squad is now 700 away. An unforced update tolerates that; the
  // forced one stops the following and takes the NPC out of the flock.
  squad.position = {700.0f, 0.0f, 0.0f, 0.0f};
  npc->UpdateSquadFollow(false);
  EXPECT_TRUE(npc->commands.squadFollow) << "beyond 600 only a forced update stops it";
  npc->UpdateSquadFollow(true);
  EXPECT_FALSE(npc->commands.squadFollow);
  EXPECT_TRUE(npc->commands.squadFollowRefused);
  EXPECT_EQ(fake->flockGroup, 0);
  squads.acceptsFollow = false;
  // Back within range, so that only the squad's answer can end the following.
  squad.position = {100.0f, 0.0f, 0.0f, 0.0f};
  npc->UpdateSquadFollow(false);
  EXPECT_FALSE(npc->commands.squadFollow) << "refused: both bits clear";
  EXPECT_FALSE(npc->commands.squadFollowRefused);
  npc->JoinSquad(nullptr);
  EXPECT_EQ(npc->GetSquadInstance(), nullptr);
}

}  // namespace
}  // namespace test
