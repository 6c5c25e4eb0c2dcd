// The go-to action: its precondition and cost, the band at Start, the walk through its
// phases to arrival, soft failure, backing away, moves into cover points, and what its end
// gives back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/actions/ActionGoto.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"
#include "tests/support/MiddlewareSystemFixture.h"
#include "tests/game/npc/goap/KindRowMakes.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

// Any nonzero id would do as ground: the refusal cases answer 0 where a point has no area.
constexpr uint32_t kGround = 3;

// The constructor writes one plain request into `params`: a walk from the origin to x 1000. Tests
// edit it through Requirement() before they plan or call Begin(), which starts a plan on that
// record. A running action reads the plan's record, so a change meant for a move under way goes
// through Live().
class ActionGotoTest : public NpcStateControlTest {
 public:  // the refusal table's cases change the fixture
  ActionGotoTest() {
    // The expected costs and paces are worked from these values: weight 2 enters the distance
    // cost, 200 limits how far the NPC may back off, and 1000 is the distance below which it walks
    // instead of running.
    data.Data().backAwayDistance = 200.0f;
    data.Data().gotoCostWeight = 2.0f;
    data.Data().backAwayCostFactor = 0.5f;
    data.Data().runDistance = 1000.0f;
    npc = Spawn(rig.Load({Sentry()}), 1);
    npc->hasMover = true;
    npc->moverRunning = true;
    npc->moveAllowed = true;
    // Locomotion owns the fake mover and `mover` only borrows it. Whoever resets or replaces
    // locomotion.mover has to point `mover` at the new object, because Place() writes through it.
    auto owned = std::make_unique<FakeMover>();
    mover = owned.get();
    npc->locomotion.mover = std::move(owned);
    npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
    controller.npc = npc;
    agent->SetOwner(&controller);
    navigation.areaAt = [](const zyn::Vector3&) { return kGround; };
    Move& move = Requirement();
    move.Reset();
    // The NPC stands at the origin, so it is 1000 from the destination and 900 outside the band,
    // whose outer edge is 100.
    move.position = {1000.0f, 0.0f, 0.0f, 0.0f};
    move.flags |= Move::kFixedPosition;
    move.maxDistance = 100.0f;
  }
  Move& Requirement() { return GOAP::MoveRequirementOf(params); }
  // The step's parameters and the cost are local copies, so a call leaves `params` as it was and
  // can be repeated. The cost starts at 10 rather than 0 to show that the precondition adds to it
  // and does not overwrite it.
  bool Precondition(float* cost = nullptr) {
    GoapActionParams step = params;
    float scratch = 10.0f;
    // The call goes through the table row, so the row's wiring is tested together with the
    // function.
    const bool usable = GOAP::ActionKindTable[GOAP::kActionGoto].precondition(*agent, params, step, scratch);
    if (cost != nullptr) *cost = scratch;
    return usable;
  }
  /// The action on a one-step plan whose goal record is `params`.
  Action_Goto& Begin() {
    GoapPlanStep step;
    step.actionType = 0;
    // The plan is initialised first because the action is constructed on it and works from its
    // record from then on.
    plan.Init(agent.get(), 0, params, 1.0f, 1, &step);
    // unique_ptr::reset deletes the old action after the new one has been built, so an earlier
    // action's end runs later than the new construction. Tests that look at that end call
    // action.reset() themselves before the next Begin().
    action.reset(new Action_Goto(plan, 0, 0));
    return *action;
  }
  Move& Live() { return GOAP::MoveRequirementOf(plan.DefaultParams()); }
  // The instance and the mover each hold a position. Both are moved so that the action sees one
  // place, whichever of them it reads.
  void Place(float x) {
    npc->instance->position = {x, 0.0f, 0.0f, 0.0f};
    mover->position = npc->instance->position;
  }

  // Members are destroyed in reverse order of declaration, so the middleware outlives the
  // navigation fake and everything else declared below it.
  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};  // the fake's area handles live in it
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  NpcComponent* npc = nullptr;
  FakeMover* mover = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams params{};
  GoapPlan plan;
  // Declared last, so it is destroyed first: its end still touches the NPC, its mover and the
  // plan.
  std::unique_ptr<Action_Goto> action;
};

TEST_F(ActionGotoTest, RowTwoOfTheTableIsTheGoTo) {
  // The literal 2 pins the row. With kActionGoto here, a renumbered table would still pass.
  EXPECT_EQ(GOAP::ActionKindTable[2].precondition, &Action_Goto::Precondition);
  // Two null pointers would compare equal in the next check, so null is ruled out first.
  ASSERT_NE(GOAP::ActionKindTable[2].create, nullptr);
  EXPECT_EQ(GoapActionKindAt(2).create, GOAP::ActionKindTable[2].create);
  EXPECT_TRUE(test::RowMakes<Action_Goto>(2, plan));
}

TEST_F(ActionGotoTest, ThePreconditionAcceptsAReachableWalkAndAddsItsDistanceCost) {
  float cost = 0.0f;
  ASSERT_TRUE(Precondition(&cost));
  // 1000 away less the outer edge of 100 leaves 900, and 900 x 0.01 x 2 = 18 on top of the
  // starting 10 gives 28.
  EXPECT_FLOAT_EQ(cost, 10.0f + 900.0f * 0.01f * 2.0f) << "900 beyond the band at weight 2";
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; they reach the
    // fixture through the argument.
    void (*change)(ActionGotoTest&);
  };
  // Each row starts from the walk accepted above, so a refusal comes from what that row changes. A
  // new row that touches other state needs a matching undo in the loop below.
  const Case refusals[] = {
      {"only a flight serves", [](ActionGotoTest& t) { t.Requirement().flags |= Move::kFlightOnly; }},
      {"a cover point that is not there", [](ActionGotoTest& t) { t.Requirement().flags3 |= Move::kMarkupDestination; }},
      {"beyond the give-up distance", [](ActionGotoTest& t) { t.Requirement().giveUpDistance = 500.0f; }},
      {"no area there", [](ActionGotoTest& t) { t.navigation.areaAt = [](const zyn::Vector3&) { return 0u; }; }},
      {"off the mesh", [](ActionGotoTest& t) {
         t.navigation.closestPoint = [](uint32_t, const zyn::Vector3& p) { return zyn::Vector3{p.x, p.y + 101.0f, p.z, 0.0f}; };
       }},
      {"a player ahead", [](ActionGotoTest& t) { t.npc->awareness.playerAhead.current = 1; }},
      {"stationary and outside the band", [](ActionGotoTest& t) { t.npc->locomotion.mover.reset(); }},
      {"a lost target", [](ActionGotoTest& t) {
         // Without the fixed-position flag the target instance names the destination. The cast is
         // there because ~ and & work on int, which is wider than the flags byte.
         t.Requirement().flags &= static_cast<uint8_t>(~Move::kFixedPosition);
         t.Requirement().targetInstance = {9, 99};
         t.Requirement().position = {};
         t.Place(500.0f);  // the origin lies inside the band's outer edge: only the area refuses
         // Ground is missing only where x is 0. The NPC's own place at 500 keeps its area, so the
         // refusal comes from the destination that is left once the target cannot be found.
         t.navigation.areaAt = [](const zyn::Vector3& p) { return p.x == 0.0f ? 0u : kGround; };
       }},
  };
  for (const Case& c : refusals) {
    // Every row is undone before the next one. A change left behind would refuse the later rows
    // too and hide whether their own reason works.
    const GoapActionParams saved = params;
    const auto savedArea = navigation.areaAt;
    c.change(*this);
    EXPECT_FALSE(Precondition()) << c.what;
    params = saved;
    navigation.areaAt = savedArea;
    navigation.closestPoint = nullptr;
    npc->awareness.playerAhead.current = 0;
    // The stationary row destroyed the fake mover, so `mover` dangles here. A new one has to be in
    // place before Place() below writes through the pointer.
    if (npc->locomotion.mover == nullptr) {
      auto owned = std::make_unique<FakeMover>();
      mover = owned.get();
      npc->locomotion.mover = std::move(owned);
    }
    Place(0.0f);
  }
  // The same 500 refused the walk in the table above; the soft-failure flag is the one difference.
  Requirement().giveUpDistance = 500.0f;
  Requirement().flags |= Move::kSoftFailure;
  EXPECT_TRUE(Precondition()) << "a soft move may be planned whatever its give-up distance";
}

TEST_F(ActionGotoTest, ANeverMovedNpcIsJudgedFromWhereItStandsAMovedOneFromItsLastGoal) {
  Requirement().giveUpDistance = 500.0f;
  // From 900 the destination is 100 away, inside the give-up distance of 500. From the origin it
  // would be 1000, which is outside, so the answer shows which start point was used.
  Place(900.0f);
  ASSERT_EQ(npc->moveRequests[0].state, 0) << "never asked to move";
  EXPECT_TRUE(Precondition()) << "100 from where it stands, not 1000 from the world's origin";
  // The order is written by hand, with no mover involved: an active state and a goal at the origin
  // are enough to shift the point the NPC is judged from.
  npc->moveRequests[0].state = NpcMoveRequest::kActive;
  npc->moveRequests[0].goal = {0.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(Precondition()) << "its last move ends 1000 away, beyond the give-up distance";
  npc->moveRequests[0] = NpcMoveRequest{};
}

TEST_F(ActionGotoTest, OnlyAnOrderTheMoverIsHeadedForMovesWhereTheNpcIsJudgedFrom) {
  // A thrower that walked up to his crate stack stops there; his next walk to it is judged from
  // where he stands, not from the stopped order's goal at the world's origin.
  Requirement().giveUpDistance = 500.0f;
  // The NPC stays at 900 for all rows. Usable means judged from there, 100 away; refused means
  // judged from the order's goal, 1000 away.
  Place(900.0f);
  struct Case {
    int32_t state;
    bool usable;
    const char* what;
  };
  const Case cases[] = {
      {NpcMoveRequest::kActive, false, "an order under way ends 1000 away"},
      {NpcMoveRequest::kSuspended, false, "a waiting order resumes towards its goal 1000 away"},
      {NpcMoveRequest::kSuperseded, true, "a stopped order goes nowhere: 100 from where it stands"},
  };
  for (const Case& c : cases) {
    // A fresh request has its goal at the origin, so the rows differ in nothing but the state.
    npc->moveRequests[0] = NpcMoveRequest{};
    npc->moveRequests[0].state = c.state;
    EXPECT_EQ(Precondition(), c.usable) << c.what;
  }
  // The action's end stops its order through this kind of stop, so the next plan must not be
  // measured from a goal the NPC is no longer walking to.
  StopNpcMoveOrder(*npc);
  EXPECT_TRUE(Precondition()) << "the go-to's own stop leaves the NPC judged from where it stands";
  npc->moveRequests[0] = NpcMoveRequest{};
}

TEST_F(ActionGotoTest, TooCloseBacksAwayWithinTheBackAwayDistanceOnly) {
  // The NPC is 50 from the destination. A near edge of 200 leaves it 150 short and one of 300
  // leaves it 250 short, on either side of the back-away distance of 200.
  Requirement().position = {50.0f, 0.0f, 0.0f, 0.0f};
  Requirement().minDistance = 200.0f;
  Requirement().maxDistance = 400.0f;
  float cost = 0.0f;
  ASSERT_TRUE(Precondition(&cost)) << "150 short: within the back-away distance";
  // No distance cost is added to the starting 10, since nothing has to be walked beyond the outer
  // edge of 400.
  EXPECT_FLOAT_EQ(cost, 10.0f) << "the retreat point lies within the band's outer edge";
  Requirement().minDistance = 300.0f;
  EXPECT_FALSE(Precondition()) << "250 short is more than the back-away distance";
  // The value goes back to 200 before Begin(), because the plan takes the record as it is then and
  // Start would otherwise meet the refused band.
  Requirement().minDistance = 200.0f;
  Action_Goto& go = Begin();
  ASSERT_EQ(go.Start(), kGoapRunning);
  EXPECT_NE(go.Flags() & Action_Goto::kBackingAway, 0);
}

TEST_F(ActionGotoTest, AnInstanceDestinationDropsTheStoredPositionAndFollowsTheInstance) {
  zyn::Instance& target = rig.world.Add(9100);
  target.position = {600.0f, 0.0f, 0.0f, 0.0f};
  // The fixture's request is for a fixed point; with this flag cleared the destination is read
  // from the target instance.
  Requirement().flags &= static_cast<uint8_t>(~Move::kFixedPosition);
  Requirement().targetInstance = target.handle;
  Action_Goto& go = Begin();
  EXPECT_FLOAT_EQ(Live().position.x, 0.0f) << "the construction zeroes the position";
  EXPECT_EQ(go.Start(), kGoapRunning);
  EXPECT_FLOAT_EQ(go.Destination().x, 600.0f);
  // The target moves after the start, so the next expectation holds only if Update looks the
  // instance up again instead of keeping the place found by Start.
  target.position.x = 700.0f;
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_FLOAT_EQ(go.Destination().x, 700.0f);
  ASSERT_FALSE(mover->gotos.empty());
  // The target is at 700 and the NPC comes from x 0, so 50 short of it is 650.
  EXPECT_FLOAT_EQ(mover->gotos.back().goal.x, 650.0f) << "the order stops 50 short of the instance, on the NPC's side";
  Requirement().flags3 &= static_cast<uint8_t>(~Move::kStandOff);
  // The running move reads the plan's record, so clearing the flag in the fixture's record alone
  // would not reach it.
  Live().flags3 &= static_cast<uint8_t>(~Move::kStandOff);
  // A new order waits for a timer. Without this step the last recorded goal would still be 650.
  rig.clock.playMs += 300;
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_FLOAT_EQ(mover->gotos.back().goal.x, 700.0f) << "without the stand-off, to the instance itself";
  // The slot is the same but the unique id is not, which is how a handle looks once its instance
  // is gone.
  Live().targetInstance = {target.handle.slotIndex, target.handle.uniqueId + 1};
  // Start and Update answer 2 for a failed move, here and in the tests below.
  EXPECT_EQ(go.Update(1.0f), 2) << "a lost target fails the move";
}

TEST_F(ActionGotoTest, StartIsDoneInsideTheBandUnlessAFacingIsWanted) {
  // At 950 the destination is 50 away, inside the band of 100, so position alone leaves nothing to
  // do.
  Place(950.0f);
  {
    Action_Goto& go = Begin();
    EXPECT_EQ(go.Start(), kGoapSucceeded) << "within the band, no facing wanted";
  }
  // Being 90 degrees aside is far outside a tolerance of 0.1, so the same place no longer ends the
  // move at Start.
  Requirement().facingTolerance = 0.1f;
  // The NPC faces along -y: the destination lies 90 degrees aside.
  Action_Goto& go = Begin();
  EXPECT_EQ(go.Start(), kGoapRunning) << "it must turn first";
  // This destroys the object `mover` points to. Place() and the recorded orders cannot be used
  // after this line.
  npc->locomotion.mover.reset();
  EXPECT_EQ(Begin().Start(), 2) << "no mover";
}

TEST_F(ActionGotoTest, TheWalkSlidesOrdersItsMoveAndArrivesWithinTheBand) {
  Action_Goto& go = Begin();
  ASSERT_EQ(go.Start(), kGoapRunning);
  // One update carries the action through the slide and into the walk, so the phase is already
  // kMoving and one order is out.
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_EQ(go.Phase(), Action_Goto::kMoving);
  ASSERT_EQ(mover->gotos.size(), 1u);
  EXPECT_FLOAT_EQ(mover->gotos[0].goal.x, 1000.0f);
  EXPECT_NE(go.Flags() & Action_Goto::kMoveIssued, 0);
  // The run distance is compared with the way left: 1000 is not below 1000, so the NPC runs, while
  // the 600 further down is, so it walks.
  EXPECT_FALSE(npc->commands.walkMode) << "beyond nothing: the run distance is 1000, it is 1000 away";
  // The clock has not moved since the first order, so a second update must not send another.
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_EQ(mover->gotos.size(), 1u) << "the next order waits for its timer";
  rig.clock.playMs += 300;
  Place(400.0f);
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_TRUE(npc->commands.walkMode) << "600 away walks";
  Place(960.0f);
  // Stops recorded earlier are dropped so that the count below is the arrival's own.
  mover->stops.clear();
  EXPECT_EQ(go.Update(1.0f), kGoapRunning) << "within 50 of the destination: arrived";
  EXPECT_EQ(go.Phase(), Action_Goto::kArrived);
  EXPECT_EQ(mover->stops.size(), 1u) << "the move order stopped on arrival";
  // Arriving and finishing take separate updates: the one that stops the mover still answers
  // running, and the next one succeeds.
  EXPECT_EQ(go.Update(1.0f), kGoapSucceeded) << "no facing wanted: done";
  EXPECT_EQ(go.Phase(), Action_Goto::kEnterCover);
}

TEST_F(ActionGotoTest, SoftFailureTurnsAGiveUpIntoSuccess) {
  // 2000 lets the walk start from 1000 away and leaves room to break the limit later by moving the
  // NPC.
  Requirement().giveUpDistance = 2000.0f;
  for (const bool soft : {false, true}) {
    Requirement().flags = static_cast<uint8_t>(soft ? Requirement().flags | Move::kSoftFailure
                                                    : Requirement().flags & ~Move::kSoftFailure);
    // The previous round left the NPC at -1500, from where a new action would already be beyond
    // the give-up distance.
    Place(0.0f);
    Action_Goto& go = Begin();
    ASSERT_EQ(go.Start(), kGoapRunning);
    EXPECT_EQ(go.Update(1.0f), kGoapRunning);
    // The NPC is now 2500 from the destination, past the give-up distance of 2000, so the next
    // update gives the move up.
    Place(-1500.0f);
    if (soft) {
      EXPECT_EQ(go.Update(1.0f), kGoapRunning) << "the failed move counts as arrived";
      EXPECT_EQ(go.Update(1.0f), kGoapSucceeded);
    } else {
      EXPECT_EQ(go.Update(1.0f), 2);
    }
  }
}

TEST_F(ActionGotoTest, TheCostAndTheEndOfTheAction) {
  Action_Goto& go = Begin();
  // 0.95 x 4 is 3.8, and the 900 beyond the band at weight 2 adds 18, which makes 21.8.
  EXPECT_FLOAT_EQ(go.GetCost(4.0f), 0.95f * 4.0f + 2.0f * 0.01f * 900.0f);
  // The weight is changed on an action that already exists: GetCost reads the current NPC data at
  // each call.
  data.Data().gotoCostWeight = 0.0f;
  EXPECT_FLOAT_EQ(go.GetCost(4.0f), 0.95f * 4.0f);
  ASSERT_EQ(go.Start(), kGoapRunning);
  go.Update(1.0f);
  // A slowed pace is planted so that the reset to 1 can be seen when the action ends.
  npc->locomotion.speedFactors[0] = 0.5f;
  // Only the stop sent by the end of the action is to be counted.
  mover->stops.clear();
  action.reset();
  EXPECT_FLOAT_EQ(npc->locomotion.speedFactors[0], 1.0f);
  EXPECT_EQ(mover->stops.size(), 1u) << "the move order stopped";
  // Superseded, not active: a later precondition then judges the NPC from where it stands and not
  // from this order's goal.
  EXPECT_EQ(npc->moveRequests[0].state, NpcMoveRequest::kSuperseded);
}

TEST_F(ActionGotoTest, ADirectPathIsNeededToArriveWhenTheMoveAsksForOne) {
  // With this flag, being inside the band is not enough: the route's length is compared with the
  // straight line before the move counts as arrived.
  Requirement().flags |= Move::kCheckDirectPath;
  navigation.route.length = 0.0f;
  struct Case {
    const char* what;
    bool routeFound;
    float routeLength;  ///< the straight distance is 80
    bool strict;
    int32_t phaseAfter;
  };
  // From 920 the straight line is 80, so 104 is 1.3 times, 112 is 1.4 times and 83.2 is 1.04 times
  // as long. The plain limit therefore lies between 1.3 and 1.4, and the strict one between 1.04
  // and 1.3.
  const Case cases[] = {
      {"no route", false, 0.0f, false, Action_Goto::kMoving},
      {"a route 1.3 times the straight line", true, 104.0f, false, Action_Goto::kArrived},
      {"a route 1.4 times the straight line", true, 112.0f, false, Action_Goto::kMoving},
      {"the strict test at 1.3", true, 104.0f, true, Action_Goto::kMoving},
      {"the strict test at 1.04", true, 83.2f, true, Action_Goto::kArrived},
  };
  for (const Case& c : cases) {
    Requirement().flags = static_cast<uint8_t>(c.strict ? Requirement().flags | Move::kStrictDirectPath
                                                        : Requirement().flags & ~Move::kStrictDirectPath);
    // Back outside the band, because the previous row ended at 920, where Start could be done at
    // once.
    Place(0.0f);
    Action_Goto& go = Begin();
    ASSERT_EQ(go.Start(), kGoapRunning) << c.what;
    EXPECT_EQ(go.Update(1.0f), kGoapRunning) << c.what;
    // The row's route is set before the NPC is put inside the band, so the arrival test in the
    // next update reads it.
    navigation.routeFound = c.routeFound;
    navigation.route.length = c.routeLength;
    Place(920.0f);  // inside the band, beyond the 50 that arrive whatever the path
    EXPECT_EQ(go.Update(1.0f), kGoapRunning) << c.what;
    EXPECT_EQ(go.Phase(), c.phaseAfter) << c.what;
  }
  navigation.routeFound = false;
  Place(0.0f);
  Action_Goto& go = Begin();
  ASSERT_EQ(go.Start(), kGoapRunning);
  go.Update(1.0f);
  // 40 from the destination, with no route at all: the close arrival comes before the path test.
  Place(960.0f);
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_EQ(go.Phase(), Action_Goto::kArrived) << "within 50 the path is not asked";
}

TEST_F(ActionGotoTest, TheTossAttacksHoldKeepsTheWalkWaitingUntilItsRelease) {
  Action_Goto& go = Begin();
  ASSERT_EQ(go.Start(), kGoapRunning);
  npc->tossMoveHold = true;
  // The timer is set by hand so that the held update can be seen to clear it; left running, it
  // would count the wait as being stuck.
  npc->locomotion.stuckTimerRunning = true;
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_TRUE(mover->gotos.empty()) << "no move order while held";
  EXPECT_FALSE(npc->locomotion.stuckTimerRunning) << "waiting is not being stuck";
  // The test leaves tossMoveHold set, so it is the release flag that lets the walk go on.
  npc->tossMoveRelease = true;
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_EQ(mover->gotos.size(), 1u) << "released: the walk goes on";
}

TEST_F(ActionGotoTest, AWalkToAnInstanceNamesItAsTheMoveSubject) {
  zyn::Instance& target = rig.world.Add(9100);
  target.position = {600.0f, 0.0f, 0.0f, 0.0f};
  // A leftover index is planted to show that naming a new subject resets it to -1.
  npc->moveSubjectIndices[0] = 4;
  {
    Action_Goto& go = Begin();
    ASSERT_EQ(go.Start(), kGoapRunning);
    go.Update(1.0f);
    // This comes before the instance walk, while the subject is still unset; a fixed-point walk
    // must leave it so.
    EXPECT_EQ(npc->moveSubject.uniqueId, 0u) << "a walk to a fixed point names none";
  }
  Requirement().flags &= static_cast<uint8_t>(~Move::kFixedPosition);
  Requirement().targetInstance = target.handle;
  Action_Goto& go = Begin();
  ASSERT_EQ(go.Start(), kGoapRunning);
  go.Update(1.0f);
  EXPECT_EQ(npc->moveSubject.uniqueId, target.handle.uniqueId);
  EXPECT_EQ(npc->moveSubject.slotIndex, target.handle.slotIndex);
  EXPECT_EQ(npc->moveSubjectIndices[0], -1);
  EXPECT_EQ(npc->moveSubjectIndices[1], -1);
}

/// Cover point 0 of unit 12 stands at the walk's destination; its band is 40 to 150 with a near
/// edge at 100, and it has no animations of its own.
/// Passage points of unit 13 on the walk from the origin to 1000: one with room off the line
/// at 500, a full one at 300, and one beyond the destination.
class ActionGotoPassageTest : public ActionGotoTest {
 protected:
  static constexpr int16_t kUnit = 13;
  ActionGotoPassageTest() {
    // The load slot and the stream unit passed in the registration have to be the same, here 4.
    unit.Load(4);
    zyn::RegisterUnitAiData({kUnit, &unit.Ai(), &zyn::GetStreamUnits()[4], {}});
    Place(0.0f);
  }
  ~ActionGotoPassageTest() override {
    // The action's end gives back its passage point in `unit`. As a member of this class, `unit`
    // is destroyed before the base class's `action`, so the action has to end here, while the data
    // still exists and is still registered.
    action.reset();
    zyn::ClearLoadedAiData();
  }
  // The index follows the lines of the unit's text: 0 is the point at 500, 1 the full one at 300,
  // 2 the one at 1500.
  zyn::PassagePoint& Passage(uint32_t i) { return unit.Ai().passagePoints.elements.Get()[i]; }

  ::test::AiUnit unit{kUnit, "passage 500 50 0 1\npassage 300 0 0 0\npassage 1500 0 0 2\n"};
};

TEST_F(ActionGotoPassageTest, TheWalkGoesThroughAPassagePointWithRoomAndLetsItGoOnceThere) {
  Action_Goto& go = Begin();
  ASSERT_EQ(go.Start(), kGoapRunning);
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  ASSERT_EQ(mover->gotos.size(), 1u);
  EXPECT_FLOAT_EQ(mover->gotos[0].goal.x, 500.0f) << "the full point at 300 is passed by";
  EXPECT_FLOAT_EQ(mover->gotos[0].goal.y, 50.0f);
  EXPECT_EQ(Passage(0).occupantCount, 1u);
  // From 360 the point at (500, 50) is about 149 away, so the NPC does not have to stand on it to
  // pass it.
  Place(360.0f);
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_EQ(Passage(0).occupantCount, 0u) << "within the passage radius: let go";
  // The clock has not moved since the first order. Letting a point go sends the next order without
  // waiting for the timer; otherwise the NPC would walk on to a point it no longer holds.
  ASSERT_EQ(mover->gotos.size(), 2u) << "the next order goes out at once";
  EXPECT_FLOAT_EQ(mover->gotos[1].goal.x, 1000.0f) << "no point lies on the rest of the way";
  EXPECT_EQ(Passage(2).occupantCount, 0u) << "the point beyond the destination is not on the way";
}

TEST_F(ActionGotoPassageTest, APointOffTheWayIsLetGoAndTheEndOfTheActionReleasesTheHeldOne) {
  Action_Goto& go = Begin();
  ASSERT_EQ(go.Start(), kGoapRunning);
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_EQ(Passage(0).occupantCount, 1u);
  Place(700.0f);
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_EQ(Passage(0).occupantCount, 0u) << "the point lies behind the NPC now";
  // Going back shows that a point once let go is not barred for the rest of the move.
  Place(0.0f);
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_EQ(Passage(0).occupantCount, 1u) << "reserved again on the way";
  // The place is held at this moment. If the end kept it, the point's single place would stay
  // taken for other NPCs.
  action.reset();
  EXPECT_EQ(Passage(0).occupantCount, 0u) << "the end of the action releases it";
}

// Runs the same walk with a cover point as its destination. The request names the point by unit
// and index, so the unit has to be registered before a test plans or begins.
class ActionGotoCoverTest : public ActionGotoTest {
 protected:
  // The AiUnit, its registration, the request and the direct cover references below must all use
  // this one id.
  static constexpr int16_t kUnit = 12;
  ActionGotoCoverTest() {
    data.Data().coverUseDistance = 100.0f;
    unit.Load(3);
    zyn::RegisterUnitAiData({kUnit, &unit.Ai(), &zyn::GetStreamUnits()[3], {}});
    Move& move = Requirement();
    move.flags3 |= Move::kMarkupDestination;
    move.markupUnit = kUnit;
    move.markupIndex = 0;
  }
  // As with passages, the action's end can release its cover point, so it runs before the registry
  // is cleared and `unit` goes.
  ~ActionGotoCoverTest() override {
    action.reset();
    zyn::ClearLoadedAiData();
  }
  // Looks the point up through the registry on each call and dereferences the result, so it may be
  // used only while the unit is registered.
  zyn::CoverPoint& Point() { return *ResolveNpcCover({kUnit, 0}); }

  ::test::AiUnit unit{kUnit,
                      "cover 1000 0 0 1\n"
                      "cover-kind 0 -1 0 180 0 1\n"
                      "cover-approach 40 150 100 0 0\n"};
};

TEST_F(ActionGotoCoverTest, AWalkIntoACoverPointReservesItKeepsToItsBandAndSettlesTheNpcThere) {
  ASSERT_TRUE(Precondition()) << "a free cover point";
  Action_Goto& go = Begin();
  // Construction only notes the approach; the reservation comes with Start, which is why another
  // NPC can still take the point in between.
  EXPECT_EQ(npc->coverRefs[NpcComponent::kApproachedCover], (NpcCoverRef{kUnit, 0})) << "approached from construction";
  ASSERT_EQ(go.Start(), kGoapRunning);
  EXPECT_TRUE(HoldsCoverPoint(Point(), *npc->instance)) << "reserved at the start";
  EXPECT_TRUE(Live().Has(Move::kCheckDirectPath)) << "a cover move asks for a direct path";
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_EQ(go.Phase(), Action_Goto::kMoving);
  EXPECT_TRUE(npc->commands.coverReserved) << "the point is the NPC's cover before it walks";
  EXPECT_FLOAT_EQ(Live().minDistance, 0.0f) << "the point's own band";
  // The request asked for 100. The first update puts the point's own 150 in its place and drops
  // the direct-path demand that Start had set.
  EXPECT_FLOAT_EQ(Live().maxDistance, 150.0f);
  EXPECT_FALSE(Live().Has(Move::kCheckDirectPath));
  Place(970.0f);
  EXPECT_EQ(go.Update(1.0f), kGoapRunning);
  EXPECT_EQ(go.Phase(), Action_Goto::kArrived);
  EXPECT_EQ(go.Update(1.0f), kGoapSucceeded) << "no enter animation: settled at once";
  EXPECT_TRUE(npc->inCover);
  EXPECT_NE(go.Flags() & Action_Goto::kCoverReached, 0);
  // The end behaves differently once the cover is reached: the approach is forgotten, but the
  // reservation and the in-cover state stay with the NPC.
  action.reset();
  EXPECT_TRUE(npc->commands.coverReserved) << "the cover stays the NPC's after the move";
  EXPECT_TRUE(npc->inCover);
  EXPECT_FALSE(npc->coverRefs[NpcComponent::kApproachedCover].IsSet());

  Begin();
  EXPECT_EQ(action->Start(), kGoapSucceeded) << "already in that cover";
}

TEST_F(ActionGotoCoverTest, AnotherNpcsCoverPointIsRefusedAtPlanningAndFailsTheStart) {
  zyn::Instance& other = rig.world.Add(9200);
  ASSERT_TRUE(ReserveCoverPoint({kUnit, 0}, other, true));
  EXPECT_FALSE(Precondition()) << "held by another";
  // The other NPC gives the point back, so the precondition and the construction see it free.
  ReserveCoverPoint({kUnit, 0}, other, false);
  ASSERT_TRUE(Precondition());
  Action_Goto& go = Begin();
  // Construction has not reserved the point, so this still succeeds, and Start has to find the new
  // holder by itself.
  ASSERT_TRUE(ReserveCoverPoint({kUnit, 0}, other, true)) << "taken between planning and start";
  EXPECT_EQ(go.Start(), 2) << "a hard failure, even with soft failure";
  Requirement().markupIndex = 5;
  EXPECT_FALSE(Precondition()) << "no such point";
}

TEST_F(ActionGotoCoverTest, AMoveEndedBeforeTheCoverLetsThePointGoAgain) {
  Action_Goto& go = Begin();
  ASSERT_EQ(go.Start(), kGoapRunning);
  go.Update(1.0f);
  ASSERT_TRUE(npc->commands.coverReserved);
  // The NPC has walked but not arrived, so this end has to undo the reservation instead of keeping
  // it.
  action.reset();
  EXPECT_FALSE(npc->commands.coverReserved) << "left, not reached";
  EXPECT_FALSE(HoldsCoverPoint(Point(), *npc->instance));
  EXPECT_FALSE(npc->coverRefs[NpcComponent::kApproachedCover].IsSet());
  Begin();
  EXPECT_EQ(action->Start(), 2) << "left with the reuse penalty: shut for a while";
  // 3000 ms is enough for the reuse penalty to run out, after which the same NPC may start on the
  // point again.
  rig.clock.playMs += 3000;
  Begin();
  ASSERT_EQ(action->Start(), kGoapRunning);
  zyn::Instance& other = rig.world.Add(9200);
  // The NPC's own hold is taken away behind the action's back, so the failure below shows that
  // Update checks the holder again after Start.
  ReserveCoverPoint({kUnit, 0}, *npc->instance, false);
  ASSERT_TRUE(ReserveCoverPoint({kUnit, 0}, other, true));
  EXPECT_EQ(action->Update(1.0f), 2) << "the point went to another after the start";
}

TEST_F(ActionGotoCoverTest, TheCoverMoveSaysSoAndAnEnterAnimationThatWillNotStartFailsAfterTwoTries) {
  // The loaded descriptor is const, so the test casts to change it. It belongs to this test's own
  // unit. The local `data` hides the fixture's NPC data of the same name.
  auto* data = const_cast<zyn::CoverDescriptor*>(Point().descriptor.Get());
  data->enterCommand = 374;  // no transition tests 374: a request that cannot start
  // The counter has to exist before Start, which sends the message.
  MessageCounter toCover("evActionMoveToCover", *npc->instance);
  Action_Goto& go = Begin();
  ASSERT_EQ(go.Start(), kGoapRunning);
  EXPECT_EQ(toCover.count, 1) << "a cover move of a plan without the guard or attack goal";
  go.Update(1.0f);
  ASSERT_FALSE(mover->gotos.empty());
  EXPECT_TRUE(mover->gotos.back().hasFacing) << "a point with an enter animation is arrived at facing it";
  Place(970.0f);
  go.Update(1.0f);
  ASSERT_EQ(go.Phase(), Action_Goto::kArrived);
  // The clock stands still between the two tries, so it is the number of refusals that ends the
  // move and not a wait.
  EXPECT_EQ(go.Update(1.0f), kGoapRunning) << "the first refusal is tried again";
  EXPECT_NE(go.Update(1.0f), kGoapRunning) << "the second ends the move";
  EXPECT_FALSE(npc->inCover);
}

}  // namespace
}  // namespace test
