// The flee: its row and precondition, the start, the safe distances from a point and from an
// instance, the re-plan period and the rules that keep a destination, the escape that ends with
// its speed boost or its forced target, the despawn requests, and what its end gives back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/events/EventManager.h"
#include "game/npc/NpcStatusEvent.h"
#include "game/npc/actions/ActionFlee.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/GoapPlan.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/goap/KindRowMakes.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

// The navigation area given for every position, so the whole plane counts as ground to flee over.
constexpr uint32_t kFleeGround = 3;
// The constructor stores this as focusRange, and the tests measure everything in terms of it: a
// run is twice as long (2000), the escape from a point ends beyond half of it (500) and the escape
// from an instance beyond 1.2 times it (1200).
constexpr float kFleeDistance = 1000.0f;  // R: the run is 2000 long
constexpr uint32_t kThreatId = 9100;
constexpr uint32_t kPeriodMs = 5000;  // the default re-plan period

zyn::Vector3 Flat(float x, float y = 0.0f) { return {x, y, 0.0f, 0.0f}; }

// The NPC stands at the origin facing -y; the threat stands 500 to its west. The navigation is
// open unless a test narrows what the mover projects.
class ActionFleeTest : public NpcStateControlTest {
 public:  // the refusal table's cases change the fixture
  // Builds one usable flee, so that a test changes just the condition it is about. The despawn
  // distance of -1 turns that request off; with 0 or more, the threat's 500 could matter in tests
  // that do not ask for it.
  ActionFleeTest() {
    data.Data().focusRange = kFleeDistance;
    data.Data().flee.despawnDistance = -1.0f;
    npc = Spawn(rig.Load({Sentry()}), 1);
    npc->hasMover = true;
    npc->moverRunning = true;
    npc->moveAllowed = true;
    auto owned = std::make_unique<FakeMover>();
    // The NPC owns the mover once it is moved in below; this plain pointer is kept to steer the
    // fake and read its orders. Replacing the NPC's mover means pointing this at the new one as
    // well.
    mover = owned.get();
    npc->locomotion.mover = std::move(owned);
    npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
    controller.npc = npc;
    agent->SetOwner(&controller);
    navigation.areaAt = [](const zyn::Vector3&) { return kFleeGround; };
    threat = &rig.world.Add(kThreatId);
    threat->position = Flat(-500.0f);
    // Reset comes first because it starts the whole requirement over; a target written before it
    // would be lost.
    Requirement().Reset();
    Requirement().targetInstance = threat->handle;
  }
  // The end of the action writes to the NPC (fleeing, overrideSpeed) and belongs to the plan, so
  // it is run here while both still exist, whatever order the members are declared in.
  ~ActionFleeTest() override { action.reset(); }

  // A reference into params, so an edit through it counts for the next Precondition or Begin. An
  // action that has already begun should not be expected to follow it.
  Move& Requirement() { return GOAP::MoveRequirementOf(params); }
  NpcData& Data() { return data.Data(); }
  // Clears the instance as well as setting the flag, so that the point alone names the threat. The
  // flag stays set until the requirement is reset, which a test must do before it goes back to an
  // instance.
  void FleeFromPoint(const zyn::Vector3& point) {
    Requirement().targetInstance = {0, 0};
    Requirement().position = point;
    Requirement().flags |= Move::kFixedPosition;
  }
  // Runs the flee's table row as the planner would, with a step under construction. The first byte
  // of the step's first requirement is spoiled beforehand, and firstByteCleared records whether
  // the precondition wrote it over.
  bool Precondition() {
    GoapPlanStep step;
    step.childParams[0] = GoapActionParams{};
    *reinterpret_cast<uint8_t*>(&step.childParams[0]) = 0xAB;
    agent->Candidates().scratchStep = &step;
    GoapActionParams out = params;
    float cost = 0.0f;
    const bool usable = GOAP::ActionKindTable[GOAP::kActionFlee].precondition(*agent, params, out, cost);
    // The agent holds a pointer to a local step, so it must be taken back before this method
    // returns.
    agent->Candidates().scratchStep = nullptr;
    firstByteCleared = *reinterpret_cast<uint8_t*>(&step.childParams[0]) == 0;
    return usable;
  }
  // Ends the previous action before the plan is filled again, so that its clean-up neither runs
  // against the new plan nor undoes what the new action has set. The returned reference lasts
  // until the next Begin or the reset of action.
  Action_Flee& Begin() {
    action.reset();
    GoapPlanStep step;
    step.actionType = 0;
    plan.Init(agent.get(), 0, params, 1.0f, 1, &step);
    action.reset(new Action_Flee(plan, 0, 0));
    return *action;
  }
  // The fake mover keeps a position of its own; moving just the instance would leave the two in
  // different places.
  void Place(const zyn::Vector3& at) {
    npc->instance->position = at;
    mover->position = at;
  }
  /// The clock moved on by `ms` and one update run.
  int32_t UpdateAfter(uint32_t ms) {
    // The re-plan period and the time limit run on this clock. The frame time handed to Update
    // stays at 0.033 however far the clock jumps, so a test can cross five seconds in one call.
    rig.clock.playMs += ms;
    return action->Update(0.033f);
  }

  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  // Declared before useNavigation, which refers to it, so that it is also destroyed after it. The
  // agent and the plan likewise stand before the action built on them.
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  NpcComponent* npc = nullptr;
  FakeMover* mover = nullptr;
  zyn::Instance* threat = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams params{};
  GoapPlan plan;
  std::unique_ptr<Action_Flee> action;
  bool firstByteCleared = false;
};

TEST_F(ActionFleeTest, RowEighteenIsTheFlee) {
  // The row is written as a plain 18 and not as kActionFlee, so that renumbering the kinds fails
  // here.
  EXPECT_EQ(GOAP::ActionKindTable[18].precondition, &Action_Flee::Precondition);
  EXPECT_TRUE(test::RowMakes<Action_Flee>(18, plan));
}

TEST_F(ActionFleeTest, ThePreconditionWantsAMobileNpcAThreatAndARunOffTheNavigationsEdge) {
  // The untouched fixture must pass first; otherwise the refusals below would prove nothing about
  // the one thing each of them changes.
  EXPECT_TRUE(Precondition());
  EXPECT_TRUE(firstByteCleared) << "the step's first requirement starts over";
  struct Case {
    const char* what;
    void (*change)(ActionFleeTest&);
  };
  // Each entry breaks one condition through a lambda without captures, which converts to the plain
  // function pointer in Case. That is why the fixture's members are public.
  const Case refusals[] = {
      {"no mover", [](ActionFleeTest& t) { t.npc->locomotion.mover.reset(); }},
      {"stationary", [](ActionFleeTest& t) { t.Data().hitFlags |= NpcData::kStationary; }},
      {"off the navigation", [](ActionFleeTest& t) { t.npc->locomotion.offMesh = true; }},
      {"no threat instance and no point", [](ActionFleeTest& t) { t.Requirement().targetInstance = {0, 0}; }},
      {"a run that stays within 200", [](ActionFleeTest& t) {
         // Scaling by 0.05 brings the end of a 2000-long run to 100 from the origin, where the NPC
         // stands, and so under the 200 it has to cover.
         t.mover->project = [](const zyn::Vector3& p) { return zyn::vec::Scale(p, 0.05f); };
       }},
  };
  for (const Case& c : refusals) {
    ActionFleeTest& t = *this;
    c.change(t);
    EXPECT_FALSE(Precondition()) << c.what;
    // A refusal alone does not ask for the despawn; that takes the tuning which the next test
    // switches on.
    EXPECT_FALSE(npc->despawnRequested) << c.what;
    // Put the fixture back.
    if (npc->locomotion.mover == nullptr) {
      auto owned = std::make_unique<FakeMover>();
      // The old mover was destroyed by the "no mover" case, so the plain pointer has to follow the
      // new one before project is cleared through it below.
      mover = owned.get();
      npc->locomotion.mover = std::move(owned);
    }
    data.Data().hitFlags = static_cast<uint8_t>(data.Data().hitFlags & ~NpcData::kStationary);
    npc->locomotion.offMesh = false;
    Requirement().targetInstance = threat->handle;
    // With no projection function the fake leaves the navigation open again.
    mover->project = nullptr;
  }
  // Shows that the loop restored everything, so that no refusal was left over from the case before
  // it.
  EXPECT_TRUE(Precondition());
  FleeFromPoint(Flat(-500.0f));
  EXPECT_TRUE(Precondition()) << "from a fixed point";
}

TEST_F(ActionFleeTest, ARunThatEndsNearTheNavigationsEdgeIsRefusedAndMayAskForTheDespawn) {
  // Every projection pulls toward the NPC: the 240-long run ends 211 from the navigation.
  mover->project = [](const zyn::Vector3& p) { return zyn::vec::Scale(p, 0.12f); };
  struct Case {
    const char* what;
    uint32_t options;
    float despawnDistance;
    bool despawns;
  };
  // The threat is 500 away throughout: a despawn distance of 400 is exceeded and asks for the
  // despawn, 600 is not, and -1 switches the check off. In the second row the option alone is
  // enough, with the distance still off.
  const Case cases[] = {
      {"the tuning asks for nothing", 0, -1.0f, false},
      {"an escape ending nowhere asks for despawn", NpcData::kFleeDespawnsAtEnd, -1.0f, true},
      {"the threat lies beyond the despawn distance", 0, 400.0f, true},
      {"the threat lies within the despawn distance", 0, 600.0f, false},
  };
  for (const Case& c : cases) {
    data.Data().focusOptions = c.options;
    data.Data().flee.despawnDistance = c.despawnDistance;
    // The request stays on the NPC once made, so each case has to clear it or it would read the
    // answer of the one before.
    npc->despawnRequested = false;
    EXPECT_FALSE(Precondition()) << c.what;
    EXPECT_EQ(npc->despawnRequested, c.despawns) << c.what;
  }
}

TEST_F(ActionFleeTest, TheStartTakesTheThreatAndRunsAwayEveryFiveSecondsByDefault) {
  // Set before Begin and Start, because the action remembers whether the boost was on when it
  // started; BoostAtStart reads that back.
  npc->commands.speedBoost = true;
  data.Data().speedMode.overrideSpeed = 480.0f;
  data.Data().flee.timeLimit = 2.5f;
  // The counter is shared by the whole process and other tests raise it too, so the test compares
  // the difference and not the value.
  const uint32_t replans = GetGoapKindCounts().fleeReplans;
  Action_Flee& flee = Begin();
  const uint32_t now = rig.clock.playMs;
  ASSERT_EQ(flee.Start(), kGoapRunning);
  EXPECT_EQ(flee.Threat(), threat->handle);
  EXPECT_TRUE(flee.BoostAtStart());
  EXPECT_FALSE(flee.ForcedAtStart());
  EXPECT_TRUE(npc->fleeing);
  EXPECT_FLOAT_EQ(npc->overrideSpeed, 480.0f);
  EXPECT_EQ(flee.ReplanTime(), now + kPeriodMs) << "a period of 0 is 5 s";
  // The limit is tuned in seconds and kept as a clock time in milliseconds: 2.5 gives now + 2500.
  // It is already past at the update below, which still returns running.
  EXPECT_EQ(flee.GiveUpTime(), now + 2500u);
  ASSERT_EQ(mover->gotos.size(), 1u) << "the first destination is run to at once";
  const zyn::Vector3 goal = mover->gotos[0].goal;
  EXPECT_NEAR(zyn::Distance(goal, npc->instance->position), 2.0f * kFleeDistance, 1.0f);
  EXPECT_GT(goal.x, 0.0f) << "away from the threat in the west";
  EXPECT_EQ(GetGoapKindCounts().fleeReplans, replans + 1);

  // At 4999 ms the re-plan is one millisecond short of due, so the first destination has to stand.
  EXPECT_EQ(UpdateAfter(kPeriodMs - 1), kGoapRunning);
  EXPECT_EQ(mover->gotos.size(), 1u) << "no re-plan before the period";

  // Destroying the action is its end: the fleeing mark and the override speed of 480 are given
  // back there, not in Update.
  action.reset();
  EXPECT_FALSE(npc->fleeing);
  EXPECT_FLOAT_EQ(npc->overrideSpeed, 0.0f);
}

TEST_F(ActionFleeTest, FromAPointTheEscapeIsSafeAtHalfTheFleeDistanceFromAnInstanceAtOnePointTwo) {
  struct Case {
    const char* what;
    bool fromPoint;
    float standAt;  // east of the NPC's start; the threat is 500 to the west
    int32_t result;
  };
  // Each pair lies on either side of one threshold. From a point it is 0.5 * 1000 = 500, and
  // exactly 500 still runs on, so the comparison is strict. From an instance it is 1.2 * 1000 =
  // 1200, with 1100 below it and 1300 above.
  const Case cases[] = {
      {"a point, 500 away: not beyond half of R", true, 0.0f, kGoapRunning},
      {"a point, 600 away", true, 100.0f, kGoapSucceeded},
      {"an instance, 1100 away", false, 600.0f, kGoapRunning},
      {"an instance, 1300 away", false, 800.0f, kGoapSucceeded},
  };
  for (const Case& c : cases) {
    Place(Flat(0.0f));
    // Drops the fixed-position flag left by the point cases; the instance cases would otherwise
    // still carry it.
    Requirement().Reset();
    if (c.fromPoint)
      FleeFromPoint(Flat(-500.0f));
    else
      Requirement().targetInstance = threat->handle;
    Action_Flee& flee = Begin();
    ASSERT_EQ(flee.Start(), kGoapRunning) << c.what;
    Place(Flat(c.standAt));
    // A full period passes so that the re-plan is due in this update, whatever the distance.
    EXPECT_EQ(UpdateAfter(kPeriodMs), c.result) << c.what;
  }
}

TEST_F(ActionFleeTest, ANewDestinationNearTheCurrentOneOrNearerTheNpcNeverReplacesIt) {
  Action_Flee& flee = Begin();
  ASSERT_EQ(flee.Start(), kGoapRunning);
  const zyn::Vector3 first = flee.FleeDestination();
  ASSERT_EQ(mover->gotos.size(), 1u);
  // A step of 50 on: the same run from nearly the same place lands within 100 of the first.
  Place(Flat(50.0f));
  // The NPC is now 550 from the threat, still inside 1200, so the escape goes on. The period has
  // passed, yet no new order reaches the mover, since the new end lies too close to the one being
  // run to.
  EXPECT_EQ(UpdateAfter(kPeriodMs), kGoapRunning);
  EXPECT_EQ(mover->gotos.size(), 1u);
  EXPECT_FLOAT_EQ(flee.FleeDestination().x, first.x);
  // Arrived, the run is re-planned at once and the new one, 2000 further on, is taken (fled
  // from a forced target, the safe distance does not end it first).
  npc->forcedFleeTarget = threat->handle;
  Place(first);
  // Arrival, not the clock, makes this re-plan due: just 1 ms passes in the update that follows.
  mover->reachedGoal = true;
  EXPECT_EQ(UpdateAfter(1), kGoapRunning);
  ASSERT_EQ(mover->gotos.size(), 2u);
  EXPECT_GT(zyn::Distance(flee.FleeDestination(), first), 1000.0f);
}

TEST_F(ActionFleeTest, AnEscapeBegunInASpeedBoostEndsWithIt) {
  npc->commands.speedBoost = true;
  Action_Flee& flee = Begin();
  ASSERT_EQ(flee.Start(), kGoapRunning);
  // The boost is withdrawn while the NPC still stands 500 from the threat, so neither the safe
  // distance nor an arrival can explain the result below.
  npc->commands.speedBoost = false;
  EXPECT_EQ(UpdateAfter(kPeriodMs), 2) << "the boost ran out before the destination";

  // Fled from a forced target, the escape goes on beyond the safe distance.
  npc->commands.speedBoost = true;
  npc->forcedFleeTarget = threat->handle;
  Place(Flat(0.0f));
  Action_Flee& again = Begin();
  ASSERT_EQ(again.Start(), kGoapRunning);
  // An offset of 30 on both axes is about 42.4 away, inside the 50 that counts as arrived though
  // not on the spot. Reaching it also clears the boost, which the escape does itself.
  Place(zyn::vec::Add(again.FleeDestination(), Flat(30.0f, 30.0f)));
  EXPECT_EQ(UpdateAfter(kPeriodMs), kGoapSucceeded) << "within 50 of its destination";
  EXPECT_FALSE(npc->commands.speedBoost) << "the boost ended with the escape";
}

TEST_F(ActionFleeTest, AForcedFleeTargetThatGoesEndsTheEscape) {
  npc->forcedFleeTarget = threat->handle;
  Action_Flee& flee = Begin();
  ASSERT_EQ(flee.Start(), kGoapRunning);
  EXPECT_TRUE(flee.ForcedAtStart());
  EXPECT_EQ(UpdateAfter(kPeriodMs), kGoapRunning) << "fled from while it stays";
  // The NPC has not moved and is still 500 from the threat, well within 1200; losing the forced
  // target is the one thing that can end this escape.
  npc->forcedFleeTarget = {0, 0};
  EXPECT_EQ(UpdateAfter(kPeriodMs), kGoapSucceeded);
}

TEST_F(ActionFleeTest, TheTimeLimitAndTheDespawnDistanceAskForTheDespawnWithoutEndingTheEscape) {
  data.Data().flee.timeLimit = 1.0f;
  Action_Flee& flee = Begin();
  ASSERT_EQ(flee.Start(), kGoapRunning);
  EXPECT_EQ(UpdateAfter(999), kGoapRunning);
  EXPECT_FALSE(npc->despawnRequested);
  // One more millisecond makes exactly 1000, so the limit counts as passed on reaching it. The
  // result remains running: the action asks for the despawn and leaves the flee going.
  EXPECT_EQ(UpdateAfter(1), kGoapRunning);
  EXPECT_TRUE(npc->despawnRequested) << "out of time";

  // The request belongs to the NPC and outlives the action, so it is cleared before the second
  // half looks for a new one.
  npc->despawnRequested = false;
  data.Data().flee.timeLimit = 0.0f;
  data.Data().flee.despawnDistance = 400.0f;
  Action_Flee& far = Begin();
  ASSERT_EQ(far.Start(), kGoapRunning);
  // A time limit of 0 means none, and a give-up time of 0 stands for that. The request below can
  // then come from the distance alone.
  EXPECT_EQ(far.GiveUpTime(), 0u);
  Place(Flat(100.0f));  // 600 from the threat: beyond the despawn distance, within the safe one
  EXPECT_EQ(UpdateAfter(kPeriodMs), kGoapRunning);
  EXPECT_TRUE(npc->despawnRequested) << "the threat is out of reach";
}

}  // namespace
}  // namespace test
