// The operation bodies kept for the native action classes: travel cost, the defensive
// stance's start, the turret's next command, the used object's target check, the guard step,
// the pickup's reservation and the go-to-instance parameter fill.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapRecords.h"
#include "game/npc/goap/GoapSlotBodies.h"
#include "game/npc/interact/NpcFamilyInteractions.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

// Calls the action bodies as plain functions and checks both what they return and what they leave
// behind. The cost, stance, turret, retarget and parameter-fill tests use hand-built values, while
// the toss, guard and pickup tests need NPCs or instances in a test world. Several bodies keep
// their memory in an object the caller passes in, such as the turret's command state, the toss
// latch or a registered flag, so calls within one test build on each other and their order
// matters.
struct TravelCase {
  const char* name;
  float factor;
  float destinationX;  // metres ahead on x; negative: no destination
  float radius;
  float expected;
};

TEST(GoapSlotBodiesTest, TravelCostGrowsWithTheDistanceBeyondTheArrivalRadius) {
  // Inside the radius the cost stays at 0.95 of the base, 9.5 here. In the last case 23 ahead less
  // the radius 3 leaves 20, and 5 * 0.01 * 20 adds 1.0 for 10.5.
  const TravelCase cases[] = {
      {"factor zero", 0.0f, 30.0f, 1.0f, 0.95f * 10.0f},
      {"inside the radius", 5.0f, 2.0f, 3.0f, 0.95f * 10.0f},
      {"no destination", 5.0f, -1.0f, 0.0f, 0.95f * 10.0f},
      {"beyond", 5.0f, 23.0f, 3.0f, 0.95f * 10.0f + 5.0f * 0.01f * 20.0f},
  };
  const zyn::Vector3 npc{1.0f, 0.0f, 0.0f, 0.0f};
  for (const TravelCase& c : cases) {
    // The offset is added to the NPC's own x of 1, so a distance wrongly measured from the origin
    // would be 24 instead of 23 and miss the expected cost.
    const zyn::Vector3 destination{1.0f + c.destinationX, 0.0f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(TravelActionCost(10.0f, c.factor, npc, c.destinationX < 0.0f ? nullptr : &destination, c.radius), c.expected) << c.name;
  }
}

TEST(GoapSlotBodiesTest, TheDefensiveStanceHoldsWhileThereIsAFocusObject) {
  EXPECT_EQ(DefensiveStanceStart(false), kGoapSucceeded);
  EXPECT_EQ(DefensiveStanceStart(true), kGoapRunning);
}

class TurretCommandTest : public ::testing::Test {
 protected:
  // One id per list makes the choice predictable, and the unequal intervals, 1500 and 250 ms, show
  // which list's timer was started.
  TurretCommandTest() {
    use.primary = {1, primaryIds};
    use.primaryIntervalSeconds = 1.5f;
    use.secondary = {1, secondaryIds};
    use.secondaryIntervalSeconds = 0.25f;
  }
  const uint32_t primaryIds[1] = {11};
  const uint32_t secondaryIds[1] = {22};
  TurretUseData use;
  TurretCommandState state{7, 0, 0};
  bool skip = false;
};

TEST_F(TurretCommandTest, ThePrimaryListWhenReadyThenTheSecondaryUntilItIsReadyAgain) {
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 1000), 11u);
  EXPECT_EQ(state.pendingCommand, 0u);
  EXPECT_EQ(state.primaryReadyMs, 2500u);
  // The primary list waits until 2500, so at 2000 the secondary one answers and its own timer
  // moves to 2000 + 250.
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 2000), 22u);
  EXPECT_EQ(state.secondaryReadyMs, 2250u);
  // A time equal to the ready time already counts as ready; this call moves the primary timer on
  // to 4000.
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 2500), 11u);
  use.mode = TurretUseData::kPrimaryOnly;
  // At 2600 the secondary timer has run out, but the mode bars that list and the primary one waits
  // until 4000, so there is no command.
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 2600), 0u);
  EXPECT_EQ(NextTurretCommand(state, skip, nullptr, 9000), 0u);
}

TEST_F(TurretCommandTest, TheSkipFlagSendsOneChoiceToTheSecondaryList) {
  use.mode = TurretUseData::kPrimaryOnly;
  skip = true;
  // The flag outranks the primary-only mode for this one choice. The call clears it and leaves the
  // primary timer alone, which is why the primary list can answer at the same time of 1000 below.
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 1000), 22u);
  EXPECT_FALSE(skip);
  EXPECT_EQ(state.primaryReadyMs, 0u);
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 1000), 11u);
}

TEST_F(TurretCommandTest, EmptyListsAndAZeroFirstIdGiveNothing) {
  // A first id of 0 makes the whole list count as empty: the 5 behind it is not used, and the
  // primary timer is not started.
  const uint32_t zero[2] = {0, 5};
  use.primary = {2, zero};
  use.secondary = {0, secondaryIds};
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 1000), 0u);
  EXPECT_EQ(state.primaryReadyMs, 0u);
  use.secondary = {-1, secondaryIds};
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 1000), 0u);
}

TEST_F(TurretCommandTest, ALongerListGivesOneOfItsEntries) {
  const uint32_t ids[3] = {31, 32, 33};
  use.primary = {3, ids};
  for (uint32_t i = 0; i < 20; ++i) {
    // Passing the primary ready time as the current time makes that list ready on every round, so
    // the secondary one gets no turn. Only the range is checked, as any entry may be picked.
    const uint32_t command = NextTurretCommand(state, skip, &use, state.primaryReadyMs);
    EXPECT_TRUE(command >= 31 && command <= 33) << command;
  }
}

TEST(GoapSlotBodiesTest, TheUsedObjectMayRetargetToALaterPreferredEntry) {
  auto entry = [](uint8_t flags) { return NpcTargetListEntry{zyn::InstanceHandle{1, 1}, flags}; };
  const std::vector<NpcTargetListEntry> preferredLater = {entry(0), entry(0), entry(1)};
  const std::vector<NpcTargetListEntry> preferredFirst = {entry(1), entry(1)};
  // The 2 shows that another flag bit does not make an entry preferred; only bit 1 does.
  const std::vector<NpcTargetListEntry> noneLater = {entry(0), entry(2)};
  EXPECT_TRUE(UseObjectMayRetarget(true, preferredLater));
  EXPECT_FALSE(UseObjectMayRetarget(false, preferredLater));
  // A later entry is preferred here too, but the first already is, so there is nothing better to
  // change to.
  EXPECT_FALSE(UseObjectMayRetarget(true, preferredFirst));
  EXPECT_FALSE(UseObjectMayRetarget(true, noneLater));
  EXPECT_FALSE(UseObjectMayRetarget(true, std::span(preferredLater).first(1)));
}

}  // namespace

namespace {

class TossLatchTest : public ::testing::Test {
 protected:
  ::test::NpcWorld world{std::string(::test::kSentryLines) + "npc focus-flags 1\n"};
  // These initialisers use the world, so it has to stay declared before them.
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  zyn::Instance* rock = world.Spawn(11, {5, 0, 0, 0})->instance;
  zyn::Instance* crate = world.Spawn(12, {9, 0, 0, 0})->instance;
};

TEST_F(TossLatchTest, LatchesOntoTheFocusObjectAndGivesItBackWhenTheNpcLosesIt) {
  TossTargetLatch latch;
  UpdateTossTargetLatch(latch, *npc);  // no focus yet: nothing
  EXPECT_EQ(latch.flags, 0);
  npc->SetFocusObject(rock);
  UpdateTossTargetLatch(latch, *npc);
  EXPECT_NE(latch.flags & TossTargetLatch::kLatched, 0);
  EXPECT_EQ(latch.stored, rock->handle);

  // Only the flag is cleared, without SetFocusObject, so the next update meets a set latch on an
  // NPC without focus and has to restore it from the stored handle.
  npc->focus = false;  // the NPC dropped its focus: the stored one comes back
  UpdateTossTargetLatch(latch, *npc);
  EXPECT_TRUE(npc->focus);
  EXPECT_EQ(npc->GetFocusObject(), rock);

  npc->SetFocusObject(crate);  // a new focus is followed and remembered
  UpdateTossTargetLatch(latch, *npc);
  EXPECT_EQ(latch.stored, crate->handle);
  EXPECT_EQ(npc->GetFocusObject(), crate);
}

TEST_F(TossLatchTest, AnActionThatNeverLatchesLeavesTheFocusAlone) {
  TossTargetLatch latch;
  // Set before the first update; the flags must then stay exactly this value, with no latched bit
  // added even though there is a focus.
  latch.flags = TossTargetLatch::kNeverLatch;
  npc->SetFocusObject(rock);
  UpdateTossTargetLatch(latch, *npc);
  EXPECT_EQ(latch.flags, TossTargetLatch::kNeverLatch);
  EXPECT_FALSE(latch.stored.IsSet());
}

}  // namespace

namespace {

// A sentry whose guard stands 100 from its ally, so it strays at most 200.
class GuardAllyTest : public ::testing::Test {
 protected:
  ::test::NpcWorld world{std::string(::test::kSentryLines) + "npc guard-ally-distance 100\n"};
  ::test::StepLog log;
  ::test::StationNetwork network{log};
  // Declared after the network it installs, so it is destroyed first and the slot does not outlive
  // its object.
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  NpcComponent* guard = world.Spawn(10, {0, 0, 0, 0});
  NpcComponent* second = world.Spawn(11, {0, 0, 0, 0});
  NpcComponent* ally = world.Spawn(12, {150, 0, 0, 0});
  zyn::Instance* threat = &world.AddInstance(13, {600, 0, 0, 0});
  // Added as a bare instance, not spawned as an NPC, so its handle resolves but cannot serve as an
  // ally.
  zyn::Instance* post = &world.AddInstance(14, {100, 0, 0, 0});
  GOAP::GuardArguments arguments{threat->handle, ally->instance->handle, {120, 0, 0, 0}};
};

TEST_F(GuardAllyTest, TheStepFailsWithoutThreatOrAnAllyNpcAndBeyondTheLeash) {
  struct Case {
    const char* what;
    zyn::InstanceHandle threat, ally;
    float allyX;
    bool checkRange;
  };
  const zyn::InstanceHandle none = {0, 0};
  // The first three cases keep the ally at 150 with the range check off, so only the handles can
  // make them fail; the last has sound handles and fails on 201 against the limit of 200.
  const Case cases[] = {
      {"no threat", none, ally->instance->handle, 150.0f, false},
      {"no ally", threat->handle, none, 150.0f, false},
      {"an ally without an NPC component", threat->handle, post->handle, 150.0f, false},
      {"beyond twice the guard distance", threat->handle, ally->instance->handle, 201.0f, true},
  };
  for (const Case& c : cases) {
    ally->instance->position = {c.allyX, 0, 0, 0};
    bool registered = false;
    EXPECT_EQ(GuardAllyStep(*guard, {c.threat, c.ally, {}}, c.checkRange, registered), 2) << c.what;
    EXPECT_FALSE(registered) << c.what;
    EXPECT_FALSE(ally->guarded) << c.what;
  }
  ally->instance->position = {201, 0, 0, 0};
  bool registered = false;
  // The same 201 passes with the range check off, giving 0 where a failed step gives 2.
  EXPECT_EQ(GuardAllyStep(*guard, arguments, false, registered), 0) << "the leash only once started";
}

TEST_F(GuardAllyTest, OneGuardTakesTheAllyAndFacesTheThreatAndASecondIsRefused) {
  network.role = NpcNetRole::kHost;
  bool registered = false;
  EXPECT_EQ(GuardAllyStep(*guard, arguments, true, registered), 0);
  EXPECT_TRUE(registered);
  EXPECT_TRUE(ally->guarded);
  EXPECT_EQ(guard->GetAttackTarget(), threat);
  EXPECT_EQ(network.sharedAttackTargets, (std::vector<zyn::Instance*>{threat}));
  // With the flag already set the step goes on without sharing the target a second time, so the
  // list below still holds one entry.
  EXPECT_EQ(GuardAllyStep(*guard, arguments, true, registered), 0) << "already guarding";
  EXPECT_EQ(network.sharedAttackTargets.size(), 1u);

  // The second guard has its own flag, still false, so its refusal comes from the ally being
  // guarded already.
  bool secondRegistered = false;
  EXPECT_EQ(GuardAllyStep(*second, arguments, true, secondRegistered), 2) << "the ally has its guard";
  EXPECT_FALSE(secondRegistered);
  EXPECT_EQ(second->GetAttackTarget(), nullptr);
}

TEST_F(GuardAllyTest, TheMotionWaitsWhileTheNpcIsDisabledThenChecksTheLeashOnceStarted) {
  bool registered = false;
  guard->active = false;
  // Being disabled gives 0, not the failure 2, so the motion can take up the guard step once the
  // NPC is active again.
  EXPECT_EQ(GuardAllyMotion(*guard, arguments, true, registered), 0);
  EXPECT_FALSE(registered) << "disabled: no guard step";
  guard->active = true;
  ally->instance->position = {250, 0, 0, 0};
  EXPECT_EQ(GuardAllyMotion(*guard, arguments, false, registered), 0) << "not started: no leash";
  EXPECT_TRUE(registered);
  // Being registered does not exempt the guard: at 250 it fails as soon as the range is checked.
  EXPECT_EQ(GuardAllyMotion(*guard, arguments, true, registered), 2) << "started and strayed";
}

// The pickup interaction of objects without an interact component, as the test scripts it.
class PickupFamily final : public NpcFamilyInteractions {
 public:
  const zyn::InteractionRecord* FindEntry(zyn::Instance&, int32_t, int32_t) override { return nullptr; }
  uint8_t Flag(zyn::Instance&, int32_t, int32_t) override { return 0; }
  bool IsUser(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return false; }
  uint32_t UserCount(zyn::Instance&, int32_t, int32_t, bool) override { return 0; }
  int32_t SlotOf(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return -1; }
  bool CanUse(zyn::Instance&, int32_t, int32_t, bool, const zyn::Instance&) override { return grants; }
  // Each call is recorded before the answer, refused ones included, so the list's size tells how
  // often the body asked.
  bool Reserve(bool reserve, zyn::Instance&, int32_t, int32_t id, int32_t slotKey, zyn::Instance&) override {
    reservations.push_back({id, slotKey});
    return reserve && grants;
  }
  void Notify(zyn::Instance&, zyn::Instance*, int32_t) override {}
  void SetCooldown(zyn::Instance&, float) override {}
  bool grants = true;
  std::vector<std::pair<int32_t, int32_t>> reservations;
};

TEST(GoapSlotBodiesTest, ThePickupReservesItsPointOnceAndFailsWhenRefused) {
  ::test::NpcWorld world;
  PickupFamily family;
  zyn::ScopedService<NpcFamilyInteractions> useFamily{NpcFamilyInteractionsSlot(), family};
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  zyn::Instance& barrel = world.AddInstance(20, {50, 0, 0, 0});
  bool reserved = false;
  EXPECT_EQ(PickupObjectEvent(*npc, &barrel, 3, reserved), 0);
  EXPECT_TRUE(reserved);
  EXPECT_EQ(family.reservations, (std::vector<std::pair<int32_t, int32_t>>{{kPickupInteraction, 3}}));
  EXPECT_EQ(PickupObjectEvent(*npc, &barrel, 3, reserved), 0) << "reserved already: not asked again";
  EXPECT_EQ(family.reservations.size(), 1u);

  family.grants = false;
  // A fresh flag is needed, since one already true would return 0 without asking the family.
  bool refused = false;
  EXPECT_EQ(PickupObjectEvent(*npc, &barrel, 4, refused), 2);
  EXPECT_FALSE(refused);
  EXPECT_EQ(PickupObjectEvent(*npc, nullptr, 4, refused), 2) << "no object";
}

TEST(GoapSlotBodiesTest, AGoToInstanceFillFollowsTheFactsInstanceOnlyWhileItResolves) {
  ::test::NpcWorld world;
  zyn::Instance& quarry = world.AddInstance(20, {50, 0, 0, 0});
  GoapActionParams fact;
  fact.target = quarry.handle;
  fact.arrivalRadius = 7.0f;
  fact.flags = GoapActionParams::kCheckDirectPath;
  fact.key = 4;
  fact.value.integer = 9;
  GoapActionParams params;
  // Both flag fields start with values the fill must replace, not add to, as the exact comparisons
  // below check. The fact's radius of 7 must not come through either.
  params.flags = GoapActionParams::kCheckDirectPath;
  params.moveFlags = GoapActionParams::kUsePosition;
  ASSERT_TRUE(GoToInstanceParamFill(fact, params));
  EXPECT_EQ(params.target, quarry.handle);
  EXPECT_EQ(params.key, 4);
  EXPECT_EQ(params.value.integer, 9);
  EXPECT_FLOAT_EQ(params.arrivalRadius, kGoToInstanceArrivalRadius);
  EXPECT_EQ(params.flags, GoapActionParams::kGotoOwnTarget) << "no direct-path test";
  EXPECT_EQ(params.moveFlags, GoapActionParams::kFollowInstance) << "the instance, not a point";

  GoapActionParams untouched;
  untouched.arrivalRadius = 3.0f;
  // The same slot with another unique id stands for an instance that is gone. The fill then
  // returns false and leaves the parameters as they were, radius 3 included.
  fact.target = {quarry.handle.slotIndex, quarry.handle.uniqueId + 1};
  EXPECT_FALSE(GoToInstanceParamFill(fact, untouched));
  EXPECT_FLOAT_EQ(untouched.arrivalRadius, 3.0f);
  EXPECT_EQ(untouched.moveFlags, 0);
}

}  // namespace
