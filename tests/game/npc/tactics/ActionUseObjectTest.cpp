// The object and turret uses: their rows, the walk their precondition fills, a use from start
// to leaving with its uses counted and the object consumed once, the rules that end it early,
// the use animation's choice, and the turret's reach of its target.
#include "game/npc/tactics/ActionUseObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractUseEntry.h"
#include "game/npc/NpcData.h"
#include "game/npc/interact/NpcFamilyInteractions.h"
#include "tests/game/npc/goap/KindRowMakes.h"
#include "tests/game/npc/tactics/TacticsFixture.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;
using UseRecord = zyn::InteractUseEntry;

// The entries' lists live in static data: loaded words only hold low addresses.
const int32_t kUseIds[3] = {kStartingRequest, kStartingRequest, kStartingRequest};
const int32_t kPointIds[3] = {501, 502, 503};

/// An object family that offers one use entry and keeps what the NPC asks of it.
class OneEntryFamily final : public NpcFamilyInteractions {
 public:
  const zyn::InteractionRecord* FindEntry(zyn::Instance&, int32_t, int32_t id) override {
    return id == 0 || static_cast<uint32_t>(id) == entry.kind ? reinterpret_cast<const zyn::InteractionRecord*>(&entry)
                                                               : nullptr;
  }
  uint8_t Flag(zyn::Instance&, int32_t, int32_t) override { return 0; }
  bool IsUser(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return users > 0; }
  uint32_t UserCount(zyn::Instance&, int32_t, int32_t, bool) override { return users; }
  int32_t SlotOf(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return slot; }
  bool CanUse(zyn::Instance&, int32_t, int32_t, bool, const zyn::Instance&) override { return usable; }
  bool Reserve(bool reserve, zyn::Instance&, int32_t, int32_t, int32_t, zyn::Instance&) override {
    if (reserve) ++users;
    return reserve;
  }
  void Notify(zyn::Instance&, zyn::Instance*, int32_t code) override { codes.push_back(code); }
  void SetCooldown(zyn::Instance&, float seconds) override { cooldown = seconds; }

  UseRecord entry{};
  uint32_t users = 0;
  int32_t slot = -1;
  bool usable = true;
  std::vector<int32_t> codes;
  float cooldown = 0.0f;
};

class ActionUseObjectTest : public TacticsTest {
 protected:
  ActionUseObjectTest() {
    UseRecord& e = family.entry;
    e.kind = UseRecord::kUsePlace;
    e.useRadius = 150.0f;
    e.bandMinimum = 0.0f;
    e.facingDegrees = 180.0f;
    e.usesBeforeLeaving = 1;
    e.usersNeeded = 1;
    e.useAnimations = {1, kUseIds};
    bench = &rig.world.Add(9500);
    bench->position = {0.0f, -100.0f, 0.0f, 0.0f};
    Use().object = bench->handle;
    Use().approachPoint = bench->position;
    Use().pointIndex = -1;
  }
  GOAP::ObjectUseArguments& Use() { return Wanted<GOAP::ObjectUseArguments>(); }
  /// Runs updates (finishing each request as done) until the action ends; its result.
  int32_t RunToEnd(Action_UseObject& use) {
    for (int i = 0; i < 20; ++i) {
      const int32_t status = use.Update(0.033f);
      if (status != kGoapRunning) return status;
      FinishRequests(NpcRequestSlot::kCompleted);
    }
    return -1;
  }

  OneEntryFamily family;
  zyn::ScopedService<NpcFamilyInteractions> useFamily{NpcFamilyInteractionsSlot(), family};
  zyn::Instance* bench = nullptr;
};

TEST_F(ActionUseObjectTest, RowsTwelveAndTwentyNineAreTheUses) {
  EXPECT_EQ(GOAP::ActionKindTable[12].precondition, &Action_UseObject::Precondition);
  EXPECT_TRUE(test::RowMakes<Action_UseObject>(12, plan));
  EXPECT_EQ(GOAP::ActionKindTable[29].precondition, &Action_UseTurret::Precondition);
  EXPECT_TRUE(test::RowMakes<Action_UseTurret>(29, plan));
}

TEST_F(ActionUseObjectTest, AnEntryWithoutPointsIsUsedFromTheObjectFacing1000AheadOfIt) {
  family.entry.bandMinimum = 20.0f;
  family.entry.facingDegrees = 30.0f;
  family.entry.useFlags = UseRecord::kRunToObject;
  ASSERT_TRUE(Precondition(GOAP::kActionUseObject));
  EXPECT_FLOAT_EQ(Use().approachPoint.y, -100.0f);
  EXPECT_EQ(Use().pointIndex, -1);
  const Move& walk = GOAP::MoveRequirementOf(scratch.childParams[0]);
  EXPECT_FLOAT_EQ(walk.position.y, -100.0f);
  EXPECT_FLOAT_EQ(walk.minDistance, 20.0f);
  EXPECT_FLOAT_EQ(walk.maxDistance, 150.0f);
  EXPECT_FLOAT_EQ(walk.giveUpDistance, 225.0f) << "1.5 times the band beats 1.5 times the 100 to go";
  EXPECT_NEAR(walk.facingTolerance, 30.0f * 0.0174533f, 1e-5f);
  EXPECT_TRUE(walk.Has2(Move::kStopMidBand));
  EXPECT_TRUE(walk.Has2(Move::kRun));
  EXPECT_FALSE(walk.Has2(Move::kNoDistanceRun));
  family.usable = false;
  EXPECT_FALSE(Precondition(GOAP::kActionUseObject)) << "the usability test refuses";
  family.usable = true;
  family.entry.kind = 7;
  EXPECT_FALSE(Precondition(GOAP::kActionUseObject)) << "no use entry";
}

TEST_F(ActionUseObjectTest, AKnownHostileNearTheObjectKeepsTheNpcAway) {
  family.entry.threatRadius = 500.0f;
  NpcComponent* raider = Spawn(rig.Load({Sentry()}), 1);
  raider->alliance = 5;
  zyn::Instance& hostile = *raider->instance;
  hostile.position = {0.0f, -300.0f, 0.0f, 0.0f};
  ASSERT_TRUE(npc->IsHostileTo(&hostile));
  ASSERT_TRUE(Precondition(GOAP::kActionUseObject)) << "not known";
  npc->senses.Sense(&hostile, SenSys::kSenseSeen, 30.0f, nullptr, 0, false, true, 0);
  EXPECT_FALSE(Precondition(GOAP::kActionUseObject));
}

TEST_F(ActionUseObjectTest, OneUseRunsFromStartToLeavingAndConsumesTheObjectOnce) {
  family.entry.useFlags = UseRecord::kConsume;
  family.entry.cooldownSeconds = 4.0f;
  {
    Action_UseObject& use = Make<Action_UseObject>();
    EXPECT_EQ(use.OnEvent(0), kGoapRunning);
    EXPECT_TRUE(use.Reserved());
    ASSERT_EQ(use.Start(), kGoapRunning);
    EXPECT_EQ(npc->GetAttackTarget(), bench);
    EXPECT_EQ(use.Update(0.033f), kGoapRunning);
    EXPECT_EQ(use.Phase(), Action_UseObject::kWait) << "aligned, faced, entered and attached";
    EXPECT_EQ(use.Update(0.033f), kGoapRunning);
    EXPECT_EQ(use.Phase(), Action_UseObject::kUse) << "one user: the wait passes straight through";
    EXPECT_TRUE(use.RequestPending());
    FinishRequests(NpcRequestSlot::kCompleted);
    EXPECT_EQ(use.Update(0.033f), kGoapSucceeded) << "no exit animations";
    EXPECT_EQ(use.UseCount(), 1u);
    EXPECT_TRUE(use.Finished());
  }
  action.reset();
  EXPECT_TRUE(QueuedForRemoval(*bench)) << "consumed after its last use";
  EXPECT_EQ(npc->GetAttackTarget(), nullptr);
  EXPECT_FLOAT_EQ(family.cooldown, 4.0f);
  EXPECT_EQ(npc->FirstUsedObject(), nullptr) << "the use entry released";
}

TEST_F(ActionUseObjectTest, UnlimitedUsesGoOnUntilTheUseLimitOrAnInterruption) {
  family.entry.usesBeforeLeaving = -1;
  Action_UseObject& use = Make<Action_UseObject>();
  use.OnEvent(0);
  ASSERT_EQ(use.Start(), kGoapRunning);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(use.Update(0.033f), kGoapRunning);
    FinishRequests(NpcRequestSlot::kCompleted);
  }
  const uint32_t before = use.UseCount();
  for (int i = 0; i < 4 && use.UseCount() == before; ++i) EXPECT_EQ(use.Update(0.033f), kGoapRunning);
  for (int i = 0; i < 4 && !use.RequestPending(); ++i) EXPECT_EQ(use.Update(0.033f), kGoapRunning);
  ASSERT_TRUE(use.RequestPending());
  EXPECT_GE(use.UseCount(), 3u);
  EXPECT_FALSE(use.Finished());
  FinishRequests(NpcRequestSlot::kAborted);
  EXPECT_EQ(use.Update(0.033f), NpcRequestSlot::kAborted) << "an interrupted use ends with its status";
}

TEST_F(ActionUseObjectTest, NoUseAnimationFailsTheUseAndTooFarAStartIsBarred) {
  family.entry.useAnimations = {0, nullptr};
  {
    Action_UseObject& use = Make<Action_UseObject>();
    ASSERT_EQ(use.Start(), kGoapRunning);
    EXPECT_EQ(use.Update(0.033f), kGoapRunning);
    EXPECT_EQ(use.Update(0.033f), 2) << "no animation to play";
  }
  Use().approachPoint = {0.0f, -1000.0f, 0.0f, 0.0f};
  EXPECT_EQ(Make<Action_UseObject>().Start(), 2);
  EXPECT_TRUE(Barred());
}

TEST_F(ActionUseObjectTest, TheUseAnimationFollowsThePointClampedToTheListOrGoesInTurn) {
  family.entry.useAnimations = {3, kPointIds};
  Action_UseObject& use = Make<Action_UseObject>();
  family.entry.useFlags = UseRecord::kUseFollowsPoint;
  family.slot = 7;
  EXPECT_EQ(use.ChooseUseAnimation(*npc, *bench, family.entry), 503) << "a point beyond the list takes the last";
  family.slot = 1;
  EXPECT_EQ(use.ChooseUseAnimation(*npc, *bench, family.entry), 502);
  EXPECT_EQ(IntVariable("npc_interaction_index"), 1);
  family.entry.useFlags = 0;
  family.slot = -1;
  EXPECT_EQ(use.ChooseUseAnimation(*npc, *bench, family.entry), 502) << "in turn after the point's";
  EXPECT_EQ(use.ChooseUseAnimation(*npc, *bench, family.entry), 503);
  EXPECT_EQ(use.ChooseUseAnimation(*npc, *bench, family.entry), 501) << "wrapped";
  family.entry.useFlags = UseRecord::kRandomUse;
  for (int i = 0; i < 12; ++i) {
    const int32_t before = use.LastUseAnimation();
    use.ChooseUseAnimation(*npc, *bench, family.entry);
    EXPECT_NE(use.LastUseAnimation(), before) << "never twice in a row";
  }
}

TEST_F(ActionUseObjectTest, TheTurretAimsWithinItsBandAndPitchLimit) {
  UseRecord e{};
  e.minRange = 100.0f;
  e.maxRange = 1000.0f;
  e.pitchLimitDegrees = 30.0f;
  zyn::Instance& turret = rig.world.Add(9510);
  zyn::Instance& target = rig.world.Add(9511);
  struct Case {
    zyn::Vector3 at;
    bool aims;
  } const cases[] = {
      {{500.0f, 0.0f, 0.0f, 0.0f}, true},
      {{50.0f, 0.0f, 0.0f, 0.0f}, false},     // too near
      {{1500.0f, 0.0f, 0.0f, 0.0f}, false},   // too far
      {{400.0f, 0.0f, 300.0f, 0.0f}, false},  // 37 degrees up
      {{400.0f, 0.0f, -150.0f, 0.0f}, true},  // 20.6 degrees down
  };
  for (const Case& c : cases) {
    target.position = c.at;
    EXPECT_EQ(TurretCanAim(turret, target, e), c.aims) << c.at.x << "," << c.at.z;
  }
}

TEST_F(ActionUseObjectTest, ATurretWhoseTargetLeavesTheBandWorksOnOnlyForAPriorityUse) {
  family.entry.kind = UseRecord::kTurret;
  family.entry.minRange = 0.0f;
  family.entry.maxRange = 1000.0f;
  family.entry.pitchLimitDegrees = 80.0f;
  zyn::Instance& target = rig.world.Add(9512);
  target.position = {0.0f, -500.0f, 0.0f, 0.0f};
  npc->target = target.handle;
  Action_UseTurret& turret = Make<Action_UseTurret>();
  ASSERT_EQ(turret.Start(), kGoapRunning);
  EXPECT_TRUE(npc->targetBeforeAttackTarget);
  EXPECT_EQ(turret.Update(0.033f), kGoapRunning) << "entered";
  EXPECT_EQ(turret.Update(0.033f), 2) << "the turret has no weapon to check";
  target.position = {0.0f, -5000.0f, 0.0f, 0.0f};
  Action_UseTurret& far = Make<Action_UseTurret>();
  ASSERT_EQ(far.Start(), kGoapRunning);
  npc->usedObjects.entries[0].flags = static_cast<uint8_t>(npc->usedObjects.entries[0].flags & ~NpcUsedObject::kPrimary);
  EXPECT_EQ(far.Update(0.033f), 2) << "out of the band without a priority use";
}

}  // namespace
}  // namespace test
