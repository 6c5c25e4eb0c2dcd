/*
 * Checks three parts of an NPC's combat update: suppression with assault mode, an ally blocking
 * the way, and the check that holds the NPC at a cover point. Suppression and assault share one
 * call and one due time, nextSuppressionCheck, so a test must move the clock to that time or set
 * the field to 0 for the call to act. The cover tests fill a stream unit by hand, arm the check
 * and run one update to activate it before they try to end it. Results are read from the
 * component's fields, its variables, its events and the fakes' logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variables/VariableRef.h"
#include "game/npc/BattleConductor.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/cover/NpcCoverSteps.h"
#include "game/npc/UnitNpcPoints.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

zyn::Vector3 Spot(float x, float y) { return {x, y, 0.0f, 0.0f}; }

class NpcCombatUpdateTest : public ::testing::Test {
 protected:
  // By default suppression is switched on and lasts 2 seconds; derived fixtures replace these
  // lines with their own.
  explicit NpcCombatUpdateTest(const std::string& extra = "npc suppression-flags 1\nnpc suppression-seconds 2\n")
      : world(test::kSentryLines + extra) {}
  void SetUp() override {
    npc = world.Spawn(10, Spot(0, 0));
    ASSERT_NE(npc, nullptr);
    // The counters are tied to this NPC's instance, so they can be made only after the spawn.
    started = std::make_unique<test::MessageCounter>("evActionSuppressedStarted", *npc->instance);
    ended = std::make_unique<test::MessageCounter>("evActionSuppressedEnded", *npc->instance);
  }
  // Runs the check at the NPC's next due time, `ms` after it.
  void CheckAfter(uint32_t ms) {
    // The due time is read before the call, which moves it on. With 0 the check runs at the exact
    // moment it falls due.
    world.clock.now = npc->nextSuppressionCheck + ms;
    npc->UpdateSuppressionAndAssault(world.clock.now);
  }

  test::StepLog log;
  test::RecordingPerception perception{log};
  zyn::ScopedService<NpcPerceptionSteps> usePerception{NpcPerceptionStepsSlot(), perception};
  test::NpcWorld world;
  NpcComponent* npc = nullptr;
  std::unique_ptr<test::MessageCounter> started, ended;
};

TEST_F(NpcCombatUpdateTest, ASensedShooterSuppressesOnceAndSuppressionEndsAfterItsTime) {
  zyn::Instance& shooter = world.AddInstance(20, Spot(500, 0));
  perception.shooter = shooter.handle;
  CheckAfter(0);
  EXPECT_TRUE(npc->suppressed);
  EXPECT_EQ(npc->suppressorHandle, shooter.handle);
  EXPECT_EQ(started->count, 1);
  EXPECT_EQ(started->words[0], 5u);
  EXPECT_EQ(started->words[1], shooter.handle.uniqueId);
  // The gap is checked as a range, 200 to 299 ms, so tests read the next due time from the
  // component and do not assume a fixed interval.
  const uint32_t gap = npc->nextSuppressionCheck - world.clock.now;
  EXPECT_GE(gap, 200u);
  EXPECT_LT(gap, 300u);

  CheckAfter(0);
  EXPECT_EQ(started->count, 1) << "the same shooter starts no second suppression";

  perception.shooter = {0, 0};
  // Read after the second check, so the 2 seconds are measured from the start time that the
  // component holds now.
  const uint32_t since = npc->suppressionStart;
  world.clock.now = since + 2000;
  // The clock is set by hand here, so the due time is cleared; otherwise the check might not be
  // due and the suppression would stay for the wrong reason.
  npc->nextSuppressionCheck = 0;
  npc->UpdateSuppressionAndAssault(world.clock.now);
  EXPECT_TRUE(npc->suppressed) << "2 s have not yet passed";
  // The limit is strict: at exactly 2000 ms the suppression still holds, and one millisecond later
  // it ends.
  world.clock.now = since + 2001;
  npc->nextSuppressionCheck = 0;
  npc->UpdateSuppressionAndAssault(world.clock.now);
  EXPECT_FALSE(npc->suppressed);
  EXPECT_FALSE(npc->suppressorHandle.IsSet());
  EXPECT_EQ(ended->count, 1);
  // The event still names the shooter although the component's handle is cleared by now.
  EXPECT_EQ(ended->words[1], shooter.handle.uniqueId);
}

TEST_F(NpcCombatUpdateTest, AShooterWhoFiredUponTheNpcOrItsTargetThreatensIt) {
  zyn::Instance& shooter = world.AddInstance(20, Spot(500, 0));
  npc->shooterHandle = shooter.handle;
  // Lasts 100 ms past the coming check, so the shooter still counts as a threat when it runs.
  npc->firedUponUntil = npc->nextSuppressionCheck + 100;
  // Set to true first, so that the false below can only have been written by the update.
  zyn::VariableRef(npc->instance->handle, "npc_fired_upon").SetBool(1);
  CheckAfter(0);
  EXPECT_FALSE(zyn::VariableRef(npc->instance->handle, "npc_fired_upon").GetBool())
      << "the taking-fire test ran: a shooter that is no character is not firing";
  EXPECT_EQ(npc->suppressorHandle, shooter.handle);
  EXPECT_EQ(std::count(log.begin(), log.end(), "FindShooter"), 0) << "a threatened NPC does not look for one";

  zyn::Instance& target = world.AddInstance(21, Spot(0, 500));
  // Ends the time under fire, so the shooter no longer counts and the target takes its place. A
  // new suppressor raises the started event again, hence the count of 2.
  npc->firedUponUntil = 0;
  npc->SetTarget(&target);
  CheckAfter(0);
  EXPECT_EQ(npc->suppressorHandle, target.handle) << "after the fire, the target threatens";
  EXPECT_EQ(started->count, 2);
}

TEST_F(NpcCombatUpdateTest, ImmuneOrDisarmedSuppressionEndsAtTheNextCheck) {
  zyn::Instance& shooter = world.AddInstance(20, Spot(500, 0));
  perception.shooter = shooter.handle;
  CheckAfter(0);
  ASSERT_TRUE(npc->suppressed);
  // Nobody is sensed any more, so nothing renews the suppression. The next check comes about 200
  // to 300 ms later, well within the 2 seconds, so the end must come from the disarming.
  perception.shooter = {0, 0};
  perception.disarmed = true;
  CheckAfter(1);
  EXPECT_FALSE(npc->suppressed) << "a disarmed suppressor holds for no time";
}

class NpcUnsuppressibleTest : public NpcCombatUpdateTest {
 protected:
  NpcUnsuppressibleTest() : NpcCombatUpdateTest("npc suppression-flags 0\n") {}
};

TEST_F(NpcUnsuppressibleTest, WithoutTheFlagNoShooterIsLookedFor) {
  // A shooter is there to be found, so the empty log shows that the flag is tested before the
  // search.
  perception.shooter = world.AddInstance(20, Spot(500, 0)).handle;
  CheckAfter(0);
  EXPECT_FALSE(npc->suppressed);
  EXPECT_EQ(std::count(log.begin(), log.end(), "FindShooter"), 0);
}

TEST_F(NpcCombatUpdateTest, AssaultModeStartsByRequestOrTestAndEndsWithACooldown) {
  struct Case {
    int32_t request;
    bool canAssault;
    uint32_t conductorDelay;
    bool starts;
  };
  // A request to start wins over a failed test, and a request for never over a passed one. As
  // decided needs both the passed test and the conductor's time reached; the last two rows each
  // take one of these away.
  const Case cases[] = {
      {NpcComponent::kAssaultStart, false, 0, true},
      {NpcComponent::kAssaultNever, true, 0, false},
      {NpcComponent::kAssaultAsDecided, true, 0, true},
      {NpcComponent::kAssaultAsDecided, false, 0, false},
      {NpcComponent::kAssaultAsDecided, true, 1000, false},
  };
  // The definition that always assaults passes the assault test; without assault allowed it fails.
  NpcData& data = world.data.Data();
  // Writes to the definition that the world's NPCs are spawned from, so the change takes effect on
  // the living NPC at its next check.
  const auto allowAssault = [&data](bool on) {
    data.assaultOptions = on ? NpcData::kAlwaysAssaults : 0;
  };
  for (const Case& c : cases) {
    npc->assaultMode = false;
    // Clears the cooldown, which an earlier case could have left and which would block a start.
    npc->assaultAllowedFrom = 0;
    npc->assaultRequest = c.request;
    allowAssault(c.canAssault);
    // CheckAfter(0) puts the clock at the same due time, so a delay of 0 is just allowed and 1000
    // is still a second away.
    BattleConductor::Get().nextAssaultTime = npc->nextSuppressionCheck + c.conductorDelay;
    CheckAfter(0);
    EXPECT_EQ(npc->assaultMode, c.starts) << c.request << " " << c.canAssault << " " << c.conductorDelay;
  }
  // The conductor is shared, and the last case left it a second ahead, which would hold back the
  // starts below.
  BattleConductor::Get().nextAssaultTime = 0;
  npc->assaultRequest = NpcComponent::kAssaultAsDecided;
  allowAssault(false);
  npc->assaultMode = true;
  CheckAfter(0);
  EXPECT_FALSE(npc->assaultMode) << "a failed test ends it";
  allowAssault(true);
  // This check comes some 200 to 300 ms after the end, so the cooldown is still running although
  // the test passes.
  CheckAfter(0);
  EXPECT_FALSE(npc->assaultMode) << "not within 2.5 s";
  // The cooldown ends at this very moment: a check at assaultAllowedFrom itself may start again.
  world.clock.now = npc->assaultAllowedFrom;
  npc->nextSuppressionCheck = 0;
  npc->UpdateSuppressionAndAssault(world.clock.now);
  EXPECT_TRUE(npc->assaultMode);

  npc->assaultRequest = NpcComponent::kAssaultStart;
  npc->ShutDown(false);
  EXPECT_FALSE(npc->assaultMode);
  EXPECT_EQ(npc->assaultRequest, NpcComponent::kAssaultAsDecided) << "shutting down drops the request";
}

class NpcAllyBlockingTest : public NpcCombatUpdateTest {
 protected:
  test::RecordingMovement movement{log};
  zyn::ScopedService<NpcMovementSteps> useMovement{NpcMovementStepsSlot(), movement};
  bool Blocked(NpcComponent& who) { return zyn::VariableRef(who.instance->handle, "npc_ally_blocking_me").GetBool(); }
  float Sideways(NpcComponent& who) { return zyn::VariableRef(who.instance->handle, "npc_sideways_velocity").GetFloat(); }
};

TEST_F(NpcAllyBlockingTest, AnAllyAheadAtItsGoalBlocksAndOnlyThen) {
  // Without a transform the walker's yaw difference to any point reads 0: straight ahead.
  NpcComponentArray().Remove(npc->instance->handle.slotIndex);
  // The component has just been removed, so the pointer must not be used again.
  npc = nullptr;
  NpcComponent* walker = world.Spawn(30, Spot(0, 0));
  walker->moverState = 0;
  struct Case {
    float x, y;
    bool hasMover, atGoal, dead;
    bool blocks;
  };
  // The first row blocks and each of the others changes one thing: a distance of 301 where 200 was
  // near enough, no mover, not at its goal, or dead.
  const Case cases[] = {
      {0, 200, true, true, false, true},
      {0, 301, true, true, false, false},
      {0, 200, false, true, false, false},
      {0, 200, true, false, false, false},
      {0, 200, true, true, true, false},
  };
  uint32_t id = 40;
  for (const Case& c : cases) {
    NpcComponent* ally = world.Spawn(id++, Spot(c.x, c.y));
    ally->hasMover = c.hasMover;
    ally->dead = c.dead;
    // Emptied for each case, so the handle of an ally already removed does not stay listed.
    movement.atGoal = {};
    if (c.atGoal) movement.atGoal.push_back(ally->instance->handle);
    walker->UpdateAllyBlocking(world.clock.now);
    EXPECT_EQ(Blocked(*walker), c.blocks) << c.y << " " << c.hasMover << c.atGoal << c.dead;
    EXPECT_EQ(Sideways(*walker), 0.0f) << "straight ahead needs no sideways step";
    // Takes the ally away again, so the next case is decided by its own ally alone.
    NpcComponentArray().Remove(ally->instance->handle.slotIndex);
  }
}

}  // namespace

namespace {

// Cover points of one unit: their count, usability and positions.
class CoverPoints final : public zyn::UnitNpcPoints {
 public:
  uint32_t SpawnPointCount(const zyn::StreamUnit&) override { return 0; }
  void SetSpawnPointEnabled(zyn::StreamUnit&, uint32_t, bool, bool) override {}
  // Two points make 0 and 1 the valid indexes; 2 is the first one past the table.
  uint32_t CoverCount(const zyn::StreamUnit&) override { return 2; }
  void SetCoverEnabled(zyn::StreamUnit&, uint32_t, bool) override {}
  // An unrotated point at the position, the origin by default, so the NPC's distance from its
  // cover is simply its distance from the origin.
  zyn::Matrix CoverMatrix(zyn::StreamUnit&, uint32_t) override {
    zyn::Matrix m;
    m.SetIdentity();
    m.SetTranslation(position);
    return m;
  }
  void SetCoverMatrix(zyn::StreamUnit&, uint32_t, const zyn::Matrix&) override {}
  zyn::Matrix ResolvedCoverMatrix(zyn::StreamUnit& unit, uint32_t index) override { return CoverMatrix(unit, index); }
  // One switch answers both usable and available, so a test cannot tell which of the two was
  // asked.
  bool IsCoverUsable(zyn::StreamUnit&, uint32_t) override { return usable; }
  bool IsCoverAvailable(zyn::StreamUnit&, uint32_t) override { return usable; }
  zyn::Instance* CoverNpcOccupant(zyn::StreamUnit&, uint32_t) override { return nullptr; }
  bool usable = true;
  zyn::Vector3 position = {0.0f, 0.0f, 0.0f, 1.0f};
};

class RecordingCover final : public NpcCoverSteps {
 public:
  void LeaveCoverPosition(NpcComponent&) override { ++leaves; }
  void CancelScriptAction(NpcComponent&) override { ++cancels; }
  zyn::Vector3 AimPoint(zyn::Instance& target) override { return target.position; }
  int leaves = 0, cancels = 0;
};

class NpcCoverCheckTest : public NpcCombatUpdateTest {
 protected:
  NpcCoverCheckTest() : NpcCombatUpdateTest("npc cover-leave-distance 50\nnpc guard-flags 4\n") {}
  void SetUp() override {
    NpcCombatUpdateTest::SetUp();
    // Fills one global unit slot by hand as loaded with id 7, so that cover references to that
    // unit resolve.
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
    unit.unitId = kUnit;
    unit.state = zyn::StreamUnit::kLoaded;
    Arm();
  }
  // Reserves and checks the same point, index 1 of the loaded unit. The check is armed but not yet
  // active; the next update activates it.
  void Arm() {
    npc->coverRefs[NpcComponent::kReservedCover] = {kUnit, 1};
    npc->coverRefs[NpcComponent::kCheckedCover] = {kUnit, 1};
    npc->coverCheckArmed = true;
    npc->inCover = true;
  }
  // The stream units are global, so the hand-made unit must not remain for other tests.
  void TearDown() override { zyn::ResetStreamUnits(); }
  // A stopped check clears all three: the active mark, the armed mark and the checked reference.
  // If the armed mark stayed, the next update could start it again.
  bool Stopped() const {
    return !npc->coverCheckActive && !npc->coverCheckArmed && !npc->coverRefs[NpcComponent::kCheckedCover].IsSet();
  }
  static constexpr int16_t kUnit = 7;
  CoverPoints points;
  zyn::ScopedService<zyn::UnitNpcPoints> usePoints{zyn::UnitNpcPointsSlot(), points};
  RecordingCover cover;
  zyn::ScopedService<NpcCoverSteps> useCover{NpcCoverStepsSlot(), cover};
};

TEST_F(NpcCoverCheckTest, AnArmedCheckHoldsTheNpcAtItsPointAndReactsWhenItStrays) {
  npc->UpdateCoverCheck(world.clock.now);
  EXPECT_TRUE(npc->coverCheckActive);
  EXPECT_EQ(cover.leaves, 0) << "at the point";
  npc->instance->position = {0.0f, 51.0f, 0.0f, 0.0f};
  npc->UpdateCoverCheck(world.clock.now);
  EXPECT_EQ(cover.leaves, 1) << "51 from it, farther than 50";
  // Straying calls LeaveCoverPosition but does not end the check.
  EXPECT_TRUE(npc->coverCheckActive);
}

TEST_F(NpcCoverCheckTest, TheCheckStopsOnEachOfItsEnds) {
  const char* const cases[] = {"in fire", "unusable point", "unit not loaded", "index past the table", "time out",
                                "target too near"};
  // 299 away, just inside the 300 that the last case sets.
  zyn::Instance& near = world.AddInstance(50, Spot(0, 299));
  for (uint32_t i = 0; i < std::size(cases); ++i) {
    Arm();
    // The check must be active before its end is tried, or Stopped could be true without the
    // ending condition having done anything.
    npc->UpdateCoverCheck(world.clock.now);
    ASSERT_TRUE(npc->coverCheckActive) << cases[i];
    switch (i) {
      case 0: npc->inFire = true; break;
      case 1: points.usable = false; break;
      // No unit with id 8 is loaded, so the reference cannot be resolved.
      case 2: npc->coverRefs[NpcComponent::kReservedCover] = {8, 1}; break;
      case 3: npc->coverRefs[NpcComponent::kReservedCover] = {kUnit, 2}; break;
      // An end time equal to the clock already counts as passed.
      case 4: npc->coverCheckUntil = world.clock.now; break;
      default:
        // The check ends when a target comes closer than this distance, here 299 against 300, and
        // -1 switches the rule off.
        npc->coverCheckMaxDistance = 300.0f;
        npc->SetTarget(&near);
    }
    npc->UpdateCoverCheck(world.clock.now);
    EXPECT_TRUE(Stopped()) << cases[i];
    // Undoes all the changes, whichever case ran, so the next one starts from a check that would
    // go on.
    npc->inFire = false;
    points.usable = true;
    npc->coverCheckUntil = 0;
    npc->coverCheckMaxDistance = -1.0f;
    npc->SetTarget(nullptr);
  }
  // The counter runs over all six endings, so the other five cancelled nothing.
  EXPECT_EQ(cover.cancels, 1) << "fire cancels the running script action";
}

TEST_F(NpcCoverCheckTest, GuardModeResumesOnceAfterTheCheck) {
  npc->guardAfterCoverCheck = true;
  npc->UpdateCoverCheck(world.clock.now);
  EXPECT_TRUE(npc->guardAfterCoverCheck) << "not while the check runs";
  // Ends the running check. The same update that stops it resumes guard mode, so the check is
  // active again right after.
  npc->coverCheckUntil = world.clock.now;
  npc->UpdateCoverCheck(world.clock.now);
  EXPECT_FALSE(npc->guardAfterCoverCheck);
  EXPECT_TRUE(npc->coverCheckActive) << "guard mode resumed where the NPC stands";
  // Switched off by hand: guardAfterCoverCheck is already used up, so the next update has no
  // reason to start it again.
  npc->coverCheckActive = false;
  npc->UpdateCoverCheck(world.clock.now);
  EXPECT_FALSE(npc->coverCheckActive) << "only once";
}

}  // namespace
