// The cover actions: the entry with and without its request, the stay's length, what pins the
// NPC, the arcs it watches within or tracks its target over, the exit, the defensive stance,
// the cover behind another NPC, and what the host's replicated NPC hears of the point it holds.
#include "game/npc/tactics/ActionCover.h"

#include <gtest/gtest.h>

#include "game/npc/NpcData.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/goap/KindRowMakes.h"
#include "tests/game/npc/tactics/TacticsFixture.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

// Point 0 enters at once (no entry request); point 1 enters with the starting request, exits
// with it, and watches a 90-degree arc; point 2 tracks over a 160-degree arc. All face -y
// (their cover direction +y: the threat lies north), 100 north of the origin.
constexpr const char* kYard =
    "cover 0 100 0 2\n"
    "cover 0 100 0 2\n"
    "cover-kind 0 -1 0 90 0 1\n"
    "cover-approach 20 60 40 372 372\n"
    "cover 0 100 0 2\n"
    "cover-kind 0 -1 0 160 0 1\n"
    "cover-approach 20 60 40 372 372\n";

// Each test sets the wanted arguments through Cover(), makes an action, and drives Start and
// Update by hand, moving the clock with After and ending requests with FinishRequests. What an
// action leaves behind is checked after action.reset(), because part of the work is done in the
// destructors.
class ActionCoverTest : public TacticsTest {
 protected:
  // The loaded AI data is shared by the whole process, so it is cleared before the yard is
  // registered; cover handles such as {21, 0} then resolve to this yard's points.
  ActionCoverTest() : yard(21, kYard) {
    zyn::ClearLoadedAiData();
    yard.Load(5 + static_cast<int>(zyn::LoadedAiDataCount()));
    zyn::RegisterUnitAiData({yard.unitId, &yard.Ai(), yard.slot, {}});
    // This is the spot of the three cover points, so the NPC already stands at its cover and tests
    // can call Start without walking it there.
    npc->instance->position = {0.0f, 100.0f, 0.0f, 0.0f};
    data.Data().minRange = 0.0f;
    data.Data().tossMinRange = 0.0f;
  }
  // The action must go first: its destructor may still enter or leave a cover point, and the yard
  // that holds the points is destroyed before the base fixture's members.
  ~ActionCoverTest() override {
    action.reset();
    zyn::ClearLoadedAiData();
  }
  GOAP::CoverArguments& Cover() { return Wanted<GOAP::CoverArguments>(); }
  // Index -1 means no point at all, while an index past the yard's last point, 2, names one that
  // does not resolve.
  void At(int16_t index) {
    Cover().coverUnit = 21;
    Cover().coverIndex = index;
  }
  AiUnit yard;
};

TEST_F(ActionCoverTest, TheRowsFollowTheNumbering) {
  EXPECT_TRUE(test::RowMakes<Action_Cover_Use>(23, plan));
  EXPECT_TRUE(test::RowMakes<Action_Cover_Enter>(26, plan));
  EXPECT_TRUE(test::RowMakes<Action_Cover_Exit>(27, plan));
  EXPECT_TRUE(test::RowMakes<Action_DefensiveStance>(31, plan));
  EXPECT_EQ(GOAP::ActionKindTable[23].precondition, &Action_Cover_Use::Precondition);
}

// Point 0 has no request to wait for, so a single Start does the whole entry. The clock stands
// still throughout, so the entered time equals the present play time after both entries.
TEST_F(ActionCoverTest, APointWithoutEntryRequestIsEnteredInStartAndTheSecondEntryDoesNoHarm) {
  At(0);
  {
    Action_Cover_Enter& enter = Make<Action_Cover_Enter>();
    EXPECT_EQ(enter.Start(), kGoapSucceeded);
    EXPECT_TRUE(npc->inCover);
    EXPECT_TRUE(BoolVariable("npc_at_cover"));
  }
  action.reset();  // the destructor enters it a second time
  EXPECT_TRUE(npc->inCover);
  EXPECT_TRUE(npc->commands.coverReserved);
  EXPECT_EQ(npc->coverEnteredTime, rig.clock.playMs);
}

TEST_F(ActionCoverTest, AnEntryThatFailsLetsThePointGoBlocked) {
  At(1);
  {
    Action_Cover_Enter& enter = Make<Action_Cover_Enter>();
    ASSERT_EQ(enter.Start(), kGoapRunning);
    EXPECT_TRUE(BoolVariable("npc_at_cover")) << "at the cover";
    EXPECT_FALSE(npc->inCover) << "not yet in it";
    // The request is completed but Update is not called again, so the action never turns that into
    // a done result before it is destroyed.
    FinishRequests(NpcRequestSlot::kCompleted);
  }
  action.reset();  // no done result: let go
  EXPECT_FALSE(npc->commands.coverReserved);
  EXPECT_FALSE(BoolVariable("npc_at_cover"));
  // The yard's indices run from 0 to 2, so Start fails with 2 instead of waiting.
  At(9);
  EXPECT_EQ(Make<Action_Cover_Enter>().Start(), 2) << "no such point";
}

TEST_F(ActionCoverTest, AStayOfZeroWithoutHoldEndsInStartAndAStayRunsToItsEnd) {
  // These two calls, in this order, do the enter action's work by hand, so the stay begins with an
  // NPC already in cover.
  ASSERT_TRUE(npc->EnterCover({21, 0}));
  npc->CoverEntered();
  At(0);
  Cover().minTime = 0.0f;
  // With a negative maximum the stay is exactly the minimum: 2 seconds below give an end at now +
  // 2000 ms.
  Cover().maxTime = -1.0f;
  EXPECT_EQ(Make<Action_Cover_Use>().Start(), kGoapSucceeded);
  npc->holdCover = true;
  EXPECT_EQ(Make<Action_Cover_Use>().Start(), kGoapRunning) << "held in cover";
  npc->holdCover = false;
  Cover().minTime = 2.0f;
  Action_Cover_Use& stay = Make<Action_Cover_Use>();
  ASSERT_EQ(stay.Start(), kGoapRunning);
  EXPECT_EQ(stay.StayEnd(), rig.clock.playMs + 2000);
  // The end is inclusive: at 1999 ms the stay still runs, and at 2000 ms it succeeds.
  After(1999);
  EXPECT_EQ(stay.Update(0.033f), kGoapRunning);
  After(1);
  EXPECT_EQ(stay.Update(0.033f), kGoapSucceeded);
}

// The same watcher is used for both halves and keeps looking at the NPC; only the exposure gate
// changes, so the different outcomes come from the gate.
TEST_F(ActionCoverTest, ATargetLookingAtTheNpcKeepsItPinnedPastTheStay) {
  ASSERT_TRUE(npc->EnterCover({21, 0}));
  npc->CoverEntered();
  zyn::Instance& watcher = rig.world.Add(9400);
  watcher.position = {0.0f, 1000.0f, 0.0f, 0.0f};  // north, facing -y: at the NPC
  npc->target = watcher.handle;
  At(0);
  Cover().minTime = 1.0f;
  Cover().exposureGate = 1.0f;
  Action_Cover_Use& stay = Make<Action_Cover_Use>();
  ASSERT_EQ(stay.Start(), kGoapRunning);
  // Five seconds is well past the 1 second stay, so being watched is what keeps the action
  // running.
  After(5000);
  EXPECT_EQ(stay.Update(0.033f), kGoapRunning);
  EXPECT_TRUE(BoolVariable("npc_pinned"));
  Cover().exposureGate = 0.0f;
  Action_Cover_Use& free = Make<Action_Cover_Use>();
  ASSERT_EQ(free.Start(), kGoapRunning);
  After(1000);
  EXPECT_EQ(free.Update(0.033f), kGoapSucceeded) << "no gaze rule: the stay is over";
  action.reset();
  EXPECT_FALSE(BoolVariable("npc_pinned"));
}

TEST_F(ActionCoverTest, ALostPointEndsTheStay) {
  ASSERT_TRUE(npc->EnterCover({21, 0}));
  npc->CoverEntered();
  At(0);
  // The clock is not moved after Start, so the failure cannot come from the 5 second stay running
  // out; it comes from the disabled flag, which Update must look at again.
  Cover().minTime = 5.0f;
  Action_Cover_Use& stay = Make<Action_Cover_Use>();
  ASSERT_EQ(stay.Start(), kGoapRunning);
  zyn::ResolveCoverPoint({21, 0})->flags |= zyn::CoverPoint::kDisabled;
  EXPECT_EQ(stay.Update(0.033f), 2);
}

TEST_F(ActionCoverTest, TheStayPreconditionNeedsAProtectingPointOrSomeoneToHideBehind) {
  At(1);
  ASSERT_TRUE(Precondition(GOAP::kActionCoverUse)) << "no threat: protected";
  // The walk lives in the scratch parameters, which a later Precondition call fills again, so the
  // values are read before the next call.
  const Move& walk = GOAP::MoveRequirementOf(scratch.childParams[0]);
  EXPECT_TRUE(walk.Has3(Move::kMarkupDestination));
  EXPECT_EQ(walk.markupIndex, 1);
  // This is the 60 in point 1's cover-approach line.
  EXPECT_FLOAT_EQ(walk.maxDistance, 60.0f) << "the point's band";
  EXPECT_TRUE(walk.Has2(Move::kRun));
  EXPECT_TRUE(walk.Has2(Move::kNoTargetFacing));
  zyn::Instance& threat = rig.world.Add(9401);
  // The point protects towards +y, and this threat lies towards -y, 180 degrees off, so the
  // precondition refuses the point.
  threat.position = {0.0f, -1000.0f, 0.0f, 0.0f};  // south: behind the cover
  npc->target = threat.handle;
  EXPECT_FALSE(Precondition(GOAP::kActionCoverUse)) << "outside the 90-degree arc";
  At(-1);
  EXPECT_FALSE(Precondition(GOAP::kActionCoverUse)) << "no point and no one to hide behind";
  NpcComponent* shield = Spawn(rig.Load({Sentry()}), 1);
  shield->instance->position = {400.0f, 0.0f, 0.0f, 0.0f};
  Cover().coverInstance = shield->instance->handle;
  // The flag and the instance handle go together: with no usable point, they make the precondition
  // plan a walk to a position behind the shield.
  Cover().coverFlags = GOAP::CoverArguments::kBehindInstance;
  ASSERT_TRUE(Precondition(GOAP::kActionCoverUse));
  EXPECT_FLOAT_EQ(GOAP::MoveRequirementOf(scratch.childParams[0]).maxDistance, kCoverBehindDistance);
  const zyn::Vector3 behind = CoverPositionBehind(*shield->instance);
  EXPECT_FLOAT_EQ(GOAP::MoveRequirementOf(scratch.childParams[0]).position.y, behind.y);
  // The shield stands at y = 0 and faces -y, so behind it is towards +y: 0 + 75 = 75.
  EXPECT_FLOAT_EQ(behind.y, 75.0f) << "75 behind an instance facing -y";

  npc->instance->position = behind;
  // The NPC is already in the right place, so this failure depends on offersCover alone; the same
  // Start runs once the flag is set.
  EXPECT_EQ(Make<Action_Cover_Use>().Start(), 2) << "the shield offers no cover";
  shield->offersCover = true;
  Cover().minTime = 3.0f;
  EXPECT_EQ(Make<Action_Cover_Use>().Start(), kGoapRunning);
  // 80 units beyond the cover position exceeds the 75 allowed, although the shield still offers
  // cover.
  npc->instance->position = {behind.x, behind.y + 80.0f, 0.0f, 0.0f};
  EXPECT_EQ(Make<Action_Cover_Use>().Start(), 2) << "farther than 75 from the cover position";
}

TEST_F(ActionCoverTest, TheExitPlaysItsRequestAndLeavesTheCoverOnlyWhenDone) {
  Cover().coverUnit = 1;  // the first byte: keep the goal variables
  EXPECT_EQ(Make<Action_Cover_Exit>().Start(), kGoapSucceeded) << "no cover held";
  action.reset();
  ASSERT_TRUE(npc->EnterCover({21, 1}));
  // Point 1 is used because it has an exit request; that gives the action something to wait for
  // between Start and success.
  npc->CoverEntered();
  {
    Action_Cover_Exit& exit = Make<Action_Cover_Exit>();
    ASSERT_EQ(exit.Start(), kGoapRunning);
    EXPECT_EQ(exit.Update(0.033f), kGoapRunning);
    FinishRequests(NpcRequestSlot::kCompleted);
    EXPECT_EQ(exit.Update(0.033f), kGoapSucceeded);
    // Success alone does not free the point. The destructor does that, so code that reads the
    // reservation between the two still sees the cover as held.
    EXPECT_TRUE(npc->commands.coverReserved) << "until the action ends";
  }
  action.reset();
  EXPECT_FALSE(npc->commands.coverReserved);
}

TEST_F(ActionCoverTest, TheDefensiveStanceHoldsWhileSuppressedFacesAndEnds) {
  zyn::Instance& shooter = rig.world.Add(9402);
  shooter.position = {0.0f, -2000.0f, 0.0f, 0.0f};  // ahead
  data.Data().stanceRequestId = kStartingRequest;
  // The NPC is at y = 100, so the shooter at y = -2000 is 2100 away, beyond the end distance, and
  // at y = -300 it is 400 away, within it.
  data.Data().stanceEndDistance = 500.0f;
  data.Data().stanceFacingTolerance = 0.5f;
  Action_DefensiveStance& calm = Make<Action_DefensiveStance>();
  EXPECT_EQ(calm.Start(), kGoapSucceeded) << "not suppressed";
  npc->suppressed = true;
  npc->suppressorHandle = shooter.handle;
  Action_DefensiveStance& stance = Make<Action_DefensiveStance>();
  EXPECT_EQ(stance.Start(), kGoapRunning);
  EXPECT_EQ(stance.Update(0.033f), kGoapRunning);
  EXPECT_TRUE(stance.RequestPending());
  shooter.position = {0.0f, -300.0f, 0.0f, 0.0f};  // 400 from the NPC
  EXPECT_EQ(stance.Update(0.033f), kGoapSucceeded) << "the suppressor came within the end distance";
  // The shooter is moved back out to 2100 so that the last success can come only from the
  // suppression ending. Update judges the conditions afresh even after it has reported success.
  shooter.position = {0.0f, -2000.0f, 0.0f, 0.0f};
  npc->suppressed = false;
  EXPECT_EQ(stance.Update(0.033f), kGoapSucceeded);
}

TEST_F(ActionCoverTest, OnlyTheHostTellsTheReplicatedNpcWhichPointItOccupiesAndWhenItLeaves) {
  StepLog log;
  StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  struct Case {
    NpcNetRole role;
    // The host expects two messages, one for occupying the point and one for leaving it.
    size_t told;
  } const cases[] = {{NpcNetRole::kOffline, 0}, {NpcNetRole::kClient, 0}, {NpcNetRole::kHost, 2}};
  // The host must stay the last case: the list is cleared at the start of each pass, and the
  // checks after the loop read what the host's pass left in it.
  for (const Case& c : cases) {
    network.role = c.role;
    network.sharedCovers.clear();
    ASSERT_TRUE(npc->EnterCover({21, 1}));
    npc->CoverApproached();
    // Leaving at the end of a pass lets the next role enter the same point again.
    npc->LeaveCover(false);
    ASSERT_EQ(network.sharedCovers.size(), c.told) << static_cast<int>(c.role);
  }
  EXPECT_EQ(network.sharedCovers[0].unitId, 21);
  EXPECT_EQ(network.sharedCovers[0].index, 1);
  EXPECT_TRUE(network.sharedCovers[0].occupied);
  EXPECT_FALSE(network.sharedCovers[1].occupied) << "its leaving replicated";
}

}  // namespace
}  // namespace test
