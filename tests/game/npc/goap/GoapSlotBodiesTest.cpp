// The operation bodies kept for the native action classes: travel cost, the defensive
// stance's start, the turret's next command and the used object's target check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/npc/goap/GoapRecords.h"
#include "game/npc/goap/GoapSlotBodies.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

struct TravelCase {
  const char* name;
  float factor;
  float destinationX;  // metres ahead on x; negative: no destination
  float radius;
  float expected;
};

TEST(GoapSlotBodiesTest, TravelCostGrowsWithTheDistanceBeyondTheArrivalRadius) {
  const TravelCase cases[] = {
      {"factor zero", 0.0f, 30.0f, 1.0f, 0.95f * 10.0f},
      {"inside the radius", 5.0f, 2.0f, 3.0f, 0.95f * 10.0f},
      {"no destination", 5.0f, -1.0f, 0.0f, 0.95f * 10.0f},
      {"beyond", 5.0f, 23.0f, 3.0f, 0.95f * 10.0f + 5.0f * 0.01f * 20.0f},
  };
  const zyn::Vector3 npc{1.0f, 0.0f, 0.0f, 0.0f};
  for (const TravelCase& c : cases) {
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
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 2000), 22u);
  EXPECT_EQ(state.secondaryReadyMs, 2250u);
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 2500), 11u);
  use.mode = TurretUseData::kPrimaryOnly;
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 2600), 0u);
  EXPECT_EQ(NextTurretCommand(state, skip, nullptr, 9000), 0u);
}

TEST_F(TurretCommandTest, TheSkipFlagSendsOneChoiceToTheSecondaryList) {
  use.mode = TurretUseData::kPrimaryOnly;
  skip = true;
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 1000), 22u);
  EXPECT_FALSE(skip);
  EXPECT_EQ(state.primaryReadyMs, 0u);
  EXPECT_EQ(NextTurretCommand(state, skip, &use, 1000), 11u);
}

TEST_F(TurretCommandTest, EmptyListsAndAZeroFirstIdGiveNothing) {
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
    const uint32_t command = NextTurretCommand(state, skip, &use, state.primaryReadyMs);
    EXPECT_TRUE(command >= 31 && command <= 33) << command;
  }
}

TEST(GoapSlotBodiesTest, TheUsedObjectMayRetargetToALaterPreferredEntry) {
  auto entry = [](uint8_t flags) { return NpcTargetListEntry{zyn::InstanceHandle{1, 1}, flags}; };
  const std::vector<NpcTargetListEntry> preferredLater = {entry(0), entry(0), entry(1)};
  const std::vector<NpcTargetListEntry> preferredFirst = {entry(1), entry(1)};
  const std::vector<NpcTargetListEntry> noneLater = {entry(0), entry(2)};
  EXPECT_TRUE(UseObjectMayRetarget(true, preferredLater));
  EXPECT_FALSE(UseObjectMayRetarget(false, preferredLater));
  EXPECT_FALSE(UseObjectMayRetarget(true, preferredFirst));
  EXPECT_FALSE(UseObjectMayRetarget(true, noneLater));
  EXPECT_FALSE(UseObjectMayRetarget(true, std::span(preferredLater).first(1)));
}

}  // namespace

namespace {

class TossLatchTest : public ::testing::Test {
 protected:
  ::test::NpcWorld world{std::string(::test::kSentryLines) + "npc focus-flags 1\n"};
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
  latch.flags = TossTargetLatch::kNeverLatch;
  npc->SetFocusObject(rock);
  UpdateTossTargetLatch(latch, *npc);
  EXPECT_EQ(latch.flags, TossTargetLatch::kNeverLatch);
  EXPECT_FALSE(latch.stored.IsSet());
}

}  // namespace
