// What the despawn, squad-join, flee and idle actions give back when they end, and the heroic
// attack's watch over its run-up.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/goap/GoapActionEndings.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"

namespace test {
namespace {

// Gives a spawned sentry a fake mover that records stops and settings pushes, so a test can read
// what an ending did to the movement. The NPC owns the mover, and the raw pointer is good only
// while the NPC keeps it.
class GoapActionEndingsTest : public NpcStateControlTest {
 protected:
  GoapActionEndingsTest() {
    npc = Spawn(rig.Load({Sentry()}), 1);
    auto owned = std::make_unique<FakeMover>();
    // Taken before the move, which leaves owned empty.
    mover = owned.get();
    npc->locomotion.mover = std::move(owned);
    npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
  }

  NpcComponent* npc = nullptr;
  FakeMover* mover = nullptr;
  NpcMovementStyle sprint{{900.0f, 950.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
};

TEST_F(GoapActionEndingsTest, DespawnAndFleeEndOnTheNormalMovement) {
  npc->SetMovementStyle(&sprint);
  NpcRequestSlot* ticket = npc->BeginRequest(NpcRequestSlot::kPendingPhase);
  ticket->status = NpcRequestSlot::kRunning;
  // The ending nulls the caller's ticket through a reference, so a second pointer is needed to
  // inspect the slot afterwards.
  NpcRequestSlot* held = ticket;
  // Counted after the sprint style was set, so only a push made by the ending itself can raise it.
  const int pushes = mover->settingsPushes;
  EndDespawnAction(*npc, ticket);
  EXPECT_EQ(ticket, nullptr);
  EXPECT_EQ(held->status, NpcRequestSlot::kInvalid);
  EXPECT_STREQ(held->statusText, "Invalid");
  EXPECT_EQ(npc->locomotion.style, nullptr);
  EXPECT_GT(mover->settingsPushes, pushes);
  EXPECT_NE(mover->settings.speeds[0], 900.0f) << "the normal tuning's speed again";
  EndDespawnAction(*npc, ticket);  // no ticket left to reset

  // Every value the flee ending must restore is first moved off its resting state. The sprint
  // style is set again because the despawn ending has just removed it.
  npc->fleeing = true;
  npc->overrideSpeed = 450.0f;
  npc->commands.movementProfile = 2;
  npc->SetMovementStyle(&sprint);
  zyn::WorldPoint tracked[2];
  // The points are locals linked into a global list, so the ending has to take both off before
  // they go out of scope. The loop below walks the whole list to confirm it.
  for (zyn::WorldPoint& point : tracked) zyn::RegisterWorldPoint(&point);
  EndFleeAction(*npc, tracked);
  EXPECT_FALSE(npc->fleeing);
  EXPECT_EQ(npc->locomotion.style, nullptr);
  EXPECT_EQ(npc->commands.movementProfile, NpcCommandState::kNoProfile);
  EXPECT_FLOAT_EQ(npc->overrideSpeed, 0.0f);
  for (const zyn::WorldPoint* p = zyn::FirstWorldPoint(); p != nullptr; p = p->next)
    EXPECT_TRUE(p != &tracked[0] && p != &tracked[1]) << "a tracked position is still registered";
}

TEST_F(GoapActionEndingsTest, ASquadJoinAbortsItsRequestOnlyWhenItDidNotComplete) {
  for (const bool completed : {true, false}) {
    NpcRequestSlot* slot = npc->BeginRequest(NpcRequestSlot::kPendingPhase);
    // The ending is handed no request pointer, so the slot is marked with the squad-join id. A
    // completed join leaves it running, an incomplete one aborts it.
    slot->requestId = kJoinSquadRequestId;
    slot->status = NpcRequestSlot::kRunning;
    npc->locomotion.speedFactors[0] = 0.5f;
    mover->stops.clear();
    zyn::InstanceHandle squadSlot = {5, 9};
    EndJoinSquadAction(*npc, completed, squadSlot);
    EXPECT_EQ(slot->status, completed ? NpcRequestSlot::kRunning : NpcRequestSlot::kAborted) << completed;
    // From here on both outcomes must agree: the mover is stopped once, the halved speed factor
    // returns to 1 and the squad handle is emptied.
    EXPECT_EQ(npc->locomotion.moverMode, 3);
    EXPECT_EQ(mover->stops, (std::vector<uint8_t>{0}));
    EXPECT_FLOAT_EQ(npc->locomotion.speedFactors[0], 1.0f);
    EXPECT_EQ(squadSlot, (zyn::InstanceHandle{0, 0}));
  }
}

// Covers both uses of the motion check. Called with 1 it answers 1 once the target is within the
// intercept distance; called with 2 it watches the speed and answers 2 when the run-up has failed.
// An answer of 0 means carry on.
TEST_F(GoapActionEndingsTest, AHeroicRunUpFailsWhenSlowForLongOnlyWhereTheDefinitionAllows) {
  NpcData& definition = data.Data();
  definition.heroicAttack.heroicInterceptDistance = 100.0f;
  definition.heroicAttack.heroicWatchSpeed = 0.5f;
  zyn::Instance& target = rig.world.Add(9001);
  target.position = {500.0f, 0.0f, 0.0f, 0.0f};
  npc->moverRunning = true;
  // Half the run speed here. The velocities below are multiples of it, so the thresholds hold
  // whatever speed the sentry is tuned to.
  const float expected = npc->GetRunSpeed() * definition.heroicAttack.heroicWatchSpeed;

  HeroicApproach run;
  EXPECT_EQ(HeroicApproachMotion(run, *npc, nullptr, 2, 1000), 2) << "no target";
  EXPECT_EQ(HeroicApproachMotion(run, *npc, &target, 1, 1000), 0) << "not yet within reach";
  // At 90 the target is inside the intercept distance of 100; at 500 it was not.
  target.position = {90.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(HeroicApproachMotion(run, *npc, &target, 1, 1000), 1);
  EXPECT_EQ(HeroicApproachMotion(run, *npc, &target, 2, 1000), 0);

  for (const bool givesUp : {false, true}) {
    definition.heroicAttack.heroicFlags = givesUp ? NpcHeroicBlock::kGivesUpWhenSlow : 0;
    // A fresh run per round keeps the peak speed and slow time of the first round out of the
    // second. The start time is set by hand, as no earlier call began this run-up.
    run = HeroicApproach{};
    run.approachStart = 1000;
    mover->velocity = {expected * 2.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(HeroicApproachMotion(run, *npc, &target, 2, 1000), 0);
    EXPECT_FLOAT_EQ(run.peakApproachSpeed, expected * 2.0f);
    // At 0.8 of the expected speed the NPC counts as slow, and the time of this call is stored.
    // The limit is 1500: at 2599 only 1499 have passed, at 2600 exactly 1500, which is enough to
    // fail if the flag is set.
    mover->velocity = {expected * 0.8f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(HeroicApproachMotion(run, *npc, &target, 2, 1100), 0);
    EXPECT_EQ(run.slowSince, 1100u);
    EXPECT_EQ(HeroicApproachMotion(run, *npc, &target, 2, 2599), 0);
    EXPECT_EQ(HeroicApproachMotion(run, *npc, &target, 2, 2600), givesUp ? 2 : 0) << givesUp;
    // 0.95 is still below the expected speed but above the 90 % line, so the slow time is cleared
    // and a later slowdown would count from zero.
    mover->velocity = {expected * 0.95f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(HeroicApproachMotion(run, *npc, &target, 2, 2700), 0);
    EXPECT_EQ(run.slowSince, 0u) << "back above 90 % of the expected speed";
  }

  // A missing target gave 2 at the start of this test. Getting 0 here shows that the script hold
  // takes precedence over it.
  npc->stateFlags.scriptHold = true;
  EXPECT_EQ(HeroicApproachMotion(run, *npc, nullptr, 2, 3000), 0) << "a locked NPC waits";
}

TEST(IdleAndTicketEndingsTest, AnIdleEndDropsTheAttackTargetStampsTheEndAndLetsGo) {
  // One ending scenario and its outcome. The targetDropped field stands for two effects that go
  // together: the NPC's own target is cleared and a null target is shared over the network.
  struct Case {
    const char* what;
    NpcNetRole role;
    bool keepIdleTime;
    bool targetDropped, stamped;
  };
  // Offline shares the null target just as the host does; only the client shares nothing and keeps
  // its target.
  const Case cases[] = {
      {"offline", NpcNetRole::kOffline, false, true, true},
      {"the host", NpcNetRole::kHost, false, true, true},
      {"a client leaves the target to the host", NpcNetRole::kClient, false, false, true},
      {"the idle time kept", NpcNetRole::kOffline, true, true, false},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so shared targets and the clock do not carry over. The network
    // must exist before the scoped service that refers to it.
    NpcWorld world;
    StepLog log;
    StationNetwork network{log};
    zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
    network.role = c.role;
    NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
    zyn::Instance& threat = world.AddInstance(20, {300, 0, 0, 0});
    npc->attackTarget = threat.handle;
    npc->keepIdleTime = c.keepIdleTime;
    // A marker value: if the ending leaves the time alone, 5 is still there afterwards.
    npc->idleEndedTime = 5;
    NpcRequestSlot* ticket = npc->BeginRequest(NpcRequestSlot::kPendingPhase);
    ticket->status = NpcRequestSlot::kRunning;
    NpcRequestSlot* held = ticket;
    zyn::InstanceHandle registrations[2] = {{3, 7}, {4, 8}};
    EndIdleAction(*npc, ticket, registrations);
    EXPECT_EQ(npc->GetAttackTarget(), c.targetDropped ? nullptr : &threat) << c.what;
    EXPECT_EQ(network.sharedAttackTargets,
              c.targetDropped ? std::vector<zyn::Instance*>{nullptr} : std::vector<zyn::Instance*>{})
        << c.what;
    EXPECT_EQ(npc->idleEndedTime, c.stamped ? world.clock.now : 5u) << c.what;
    // The request to keep the idle time lasts for one ending only, as the flag is cleared even in
    // the case that used it.
    EXPECT_FALSE(npc->keepIdleTime) << c.what;
    EXPECT_EQ(ticket, nullptr) << c.what;
    EXPECT_EQ(held->status, NpcRequestSlot::kInvalid) << c.what;
    EXPECT_FALSE(registrations[0].IsSet() || registrations[1].IsSet()) << c.what;
  }
}

// Releases a ticket without any NPC, on a slot built by hand whose link points to itself. The slot
// becomes invalid and the caller's pointer null, which is why a second release is harmless.
TEST(IdleAndTicketEndingsTest, ReleasingATicketLeavesNoTicket) {
  NpcRequestSlot slot;
  slot.link = &slot;
  slot.status = NpcRequestSlot::kRunning;
  NpcRequestSlot* ticket = &slot;
  ReleaseActionTicket(ticket);
  EXPECT_EQ(ticket, nullptr);
  EXPECT_EQ(slot.status, NpcRequestSlot::kInvalid);
  ReleaseActionTicket(ticket);  // nothing left: nothing happens
}

}  // namespace
}  // namespace test
