/*
 * Checks how the player's combat status is chosen, delayed, applied and published. A census turns
 * the registered characters into counts, the counts give a status, SetDesiredStatus stamps the
 * time at which it may apply, and SetStatus sends the events and writes the instance variables.
 * The early tests drive these steps singly, and the feed test runs them together through
 * UpdateStatusFeed with the clock moved by hand. The status numbers are 0 for none, 1 for combat
 * and 2 for threatened, so a larger number is not a graver status.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/variables/VariableRef.h"
#include "game/player/combat/CombatNetwork.h"
#include "tests/game/player/combat/CombatRig.h"

namespace combat_status_test {

using test_combat::CombatRig;
using test_combat::EventLog;
using zyn::CombatStatus;

constexpr const char* kEnterThreatened = "combat_status_enter_threatened";
constexpr const char* kExitThreatened = "combat_status_exit_threatened";
constexpr const char* kEnterCombat = "combat_status_enter_combat";
constexpr const char* kExitCombat = "combat_status_exit_combat";

class CombatStatusTest : public testing::Test {
 protected:
  zyn::VariableRef Variable(const char* name) { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name); }

  // rig comes before events because its constructor starts the event system the listeners register
  // with. On destruction the listeners go first.
  CombatRig rig;
  EventLog events{{kEnterThreatened, kExitThreatened, kEnterCombat, kExitCombat}, nullptr};
};

// Unforced is -1 because 0 is a forced value in its own right, as the combat run and arming tests
// rely on.
TEST_F(CombatStatusTest, ConstructionLeavesEveryForcingVariableUnforced) {
  for (const char* name : {"player_combat_status_forced", "player_cover_forced", "player_combat_status_combat_run_forced",
                           "player_combat_arm_weapon_forced"}) {
    EXPECT_EQ(Variable(name).GetInt(), -1) << name;
  }
  EXPECT_EQ(rig.Combat().senseLockIndex, -1);
  EXPECT_EQ(rig.Combat().combatByte, zyn::PlayerCombat::kConstructedBit);
}

TEST_F(CombatStatusTest, TransitionsSendTheThreatenedEventBeforeTheCombatEvent) {
  struct Case {
    int32_t next;
    std::vector<std::string> events;
    // The value expected in the apply_combat_run variable after the step. The -1 of the first step
    // is the seed set before the loop, which shows that nothing was written.
    int32_t combatRun;
  };
  // Each step starts from the status the previous one left.
  const Case steps[] = {
      {0, {}, -1},                                // the same status sends and writes nothing
      {2, {kEnterThreatened}, 1},                 // 0 -> 2
      {0, {kExitThreatened}, 0},                  // 2 -> 0
      {2, {kEnterThreatened}, 1},
      {1, {kExitThreatened, kEnterCombat}, 1},    // 2 -> 1
      {2, {kEnterThreatened, kExitCombat}, 1},    // 1 -> 2
  };
  Variable("player_combat_status_apply_combat_run").SetInt(-1);
  for (const Case& step : steps) {
    events.names.clear();
    rig.Status().SetStatus(step.next);
    EXPECT_EQ(events.names, step.events) << "to " << step.next;
    EXPECT_EQ(rig.Status().status, step.next);
    EXPECT_EQ(Variable("player_combat_status_apply_combat_run").GetInt(), step.combatRun) << "to " << step.next;
  }
  // Entering combat switches the combat shading on, leaving it off.
  EXPECT_EQ(rig.presentation.shading, (std::vector<bool>{true, false}));
}

// Zero has to count as forced here, so the code cannot read the variable as a plain true or false.
TEST_F(CombatStatusTest, AForcedCombatRunOfZeroIsWrittenOnEnteringCombat) {
  Variable("player_combat_status_combat_run_forced").SetInt(0);
  rig.Status().SetStatus(CombatStatus::kCombat);
  EXPECT_EQ(Variable("player_combat_status_apply_combat_run").GetInt(), 0);
}

TEST_F(CombatStatusTest, ApplyNoneAppliesOnlyADesiredZero) {
  CombatStatus& status = rig.Status();
  status.SetStatus(CombatStatus::kCombat);
  // desiredStatus is set directly, without SetDesiredStatus, so no delay is computed, and the
  // clock stands still for the whole test.
  status.desiredStatus = CombatStatus::kCombat;
  EXPECT_FALSE(status.ApplyNone());
  status.desiredStatus = CombatStatus::kNone;
  Variable("player_combat_status_is_in_combat").SetBool(1);
  EXPECT_TRUE(status.ApplyNone());
  EXPECT_EQ(status.status, CombatStatus::kNone);
  EXPECT_FALSE(Variable("player_combat_status_is_in_combat").GetBool());
  // With the status already 0 there is nothing left to apply: true means that a change took place.
  EXPECT_FALSE(status.ApplyNone());
}

// WantsWeaponArmed is not a pure query, since each call ages the remembered answer. Aware counts
// of 1, 0, 0, 0 give true, true, false, false, so an extra call would use up the one call of
// grace.
TEST_F(CombatStatusTest, AnArmedAnswerSurvivesOneCallAfterTheLastAwareEnemy) {
  CombatStatus& status = rig.Status();
  status.awareEnemyCount = 1;
  EXPECT_TRUE(status.WantsWeaponArmed());
  status.awareEnemyCount = 0;
  EXPECT_TRUE(status.WantsWeaponArmed());
  EXPECT_EQ(status.previouslyArmed, 1);
  EXPECT_FALSE(status.WantsWeaponArmed());
  EXPECT_FALSE(status.WantsWeaponArmed());
}

TEST_F(CombatStatusTest, ArmingFollowsItsForcingVariableAndTheThreatenedWait) {
  CombatStatus& status = rig.Status();
  Variable("player_combat_arm_weapon_forced").SetInt(0);
  status.SetStatus(CombatStatus::kCombat);
  EXPECT_FALSE(status.WantsWeaponArmed());  // forced down even in combat
  Variable("player_combat_arm_weapon_forced").SetInt(2);
  status.SetStatus(CombatStatus::kNone);
  EXPECT_TRUE(status.WantsWeaponArmed());
  // Threatened and about to fight, with the weapon down: it stays down until combat.
  Variable("player_combat_arm_weapon_forced").SetInt(-1);
  // The forced answer above was armed, so the weapon is put down by hand. The wait applies to a
  // weapon that is down, and here it outweighs the aware enemy, who would otherwise arm her.
  status.armed = 0;
  status.awareEnemyCount = 1;
  status.SetStatus(CombatStatus::kThreatened);
  status.desiredStatus = CombatStatus::kCombat;
  EXPECT_FALSE(status.WantsWeaponArmed());
  // With combat no longer pending the wait ends, and the same aware enemy now arms her.
  status.desiredStatus = CombatStatus::kThreatened;
  EXPECT_TRUE(status.WantsWeaponArmed());
}

TEST_F(CombatStatusTest, CombatCoverIsForcedOrFollowsTheStatusOrAHold) {
  CombatStatus& status = rig.Status();
  EXPECT_FALSE(status.WantsCombatCover());
  // The hold lasts while the elapsed time is less than holdTime. The stamp is 900 and the clock
  // 1000, so 100 ms have passed: a hold of 101 still counts and one of 100 has just run out.
  status.holdStamp = static_cast<int32_t>(rig.clock.now) - 100;
  status.holdTime = 101;
  EXPECT_TRUE(status.WantsCombatCover());
  status.holdTime = 100;
  EXPECT_FALSE(status.WantsCombatCover());
  Variable("player_cover_forced").SetInt(1);
  EXPECT_TRUE(status.WantsCombatCover());
  // The force is lifted and the hold has expired, so the threatened status alone has to give the
  // cover.
  Variable("player_cover_forced").SetInt(-1);
  status.SetStatus(CombatStatus::kThreatened);
  EXPECT_TRUE(status.WantsCombatCover());
}

// The census: each case's characters are at x (the player stands at 0), the rig's range is
// 1000 and its close range 300.
struct CensusCase {
  const char* name;
  float x;
  bool aware;
  bool seen;
  bool ambushing;
  int32_t status;
  uint32_t enemies;
  uint32_t ambush;
};

// Awareness counts at any range, but combat also needs an enemy in range who is not ambushing:
// aware at 500 gives combat, aware at 1500 only threatened. An ambusher goes into the ambush count
// instead of the enemy count, and being on screen does not make him a threat until he is aware.
TEST_F(CombatStatusTest, TheCensusGivesTheStatusOfItsCounts) {
  const CensusCase cases[] = {
      {"aware in range", 500.0f, true, false, false, CombatStatus::kCombat, 1, 0},
      {"unaware on screen", 500.0f, false, true, false, CombatStatus::kThreatened, 1, 0},
      {"unaware off screen", 500.0f, false, false, false, CombatStatus::kNone, 1, 0},
      {"aware out of range", 1500.0f, true, true, false, CombatStatus::kThreatened, 0, 0},
      {"ambushing", 100.0f, false, true, true, CombatStatus::kNone, 0, 1},
      {"ambushing and aware", 100.0f, true, true, true, CombatStatus::kThreatened, 0, 1},
  };
  uint32_t id = 30;
  for (const CensusCase& c : cases) {
    // Assigning over the fake empties its lists but keeps the object at its address, so the
    // installed service stays valid. Enemies of earlier cases remain in the world but are no
    // longer in the registry.
    rig.npcs = {};
    rig.presentation.seen.clear();
    zyn::Instance& enemy = rig.AddEnemy(id++, c.x);
    if (c.aware) rig.npcs.aware.insert(&enemy);
    if (c.seen) rig.presentation.seen.insert(&enemy);
    if (c.ambushing) rig.npcs.ambushing.insert(&enemy);
    EXPECT_EQ(rig.Census(), c.status) << c.name;
    EXPECT_EQ(rig.Status().enemyCount, c.enemies) << c.name;
    EXPECT_EQ(rig.Status().ambushEnemyCount, c.ambush) << c.name;
    EXPECT_EQ(rig.Status().awareEnemyCount, c.aware ? 1u : 0u) << c.name;
  }
}

TEST_F(CombatStatusTest, AnEmptyRegistryCountsNothing) {
  EXPECT_EQ(rig.Census(), CombatStatus::kNone);
  const CombatStatus& status = rig.Status();
  EXPECT_EQ(status.enemyCount + status.awareEnemyCount + status.ambushEnemyCount + status.allyCount, 0u);
  // With no enemy the distance holds a sentinel rather than 0, which would read as an enemy right
  // beside her.
  EXPECT_EQ(status.closestEnemyDistance, CombatStatus::kNoDistance);
}

TEST_F(CombatStatusTest, CloseEnemiesOffScreenAndTheSeenFlagAreCounted) {
  zyn::Instance& near = rig.AddEnemy(30, 200.0f);
  rig.AddEnemy(31, 250.0f);
  // She is nearer than both enemies, so counting her by mistake would make the closest distance
  // 100 squared.
  rig.AddCharacter(32, 9, 100.0f);  // of an alliance nobody is hostile to
  rig.presentation.seen.insert(&near);
  rig.Status().SetStatus(CombatStatus::kThreatened);
  rig.Census();
  const CombatStatus& status = rig.Status();
  EXPECT_EQ(status.enemyCount, 2u);
  EXPECT_EQ(status.closeEnemyCount, 2u);
  EXPECT_EQ(status.offScreenCloseEnemyCount, 1u);
  // The distance is stored squared: 200 gives 40000. Compare it with squared ranges, or take the
  // root first.
  EXPECT_EQ(status.closestEnemyDistance, 200.0f * 200.0f);
  EXPECT_TRUE(status.IsThreatenedWithCloseEnemies());
  // With status 0 the seen flag does not outlive the census.
  rig.Status().SetStatus(CombatStatus::kNone);
  rig.Census();
  EXPECT_EQ(rig.Status().seen, 0);
}

TEST_F(CombatStatusTest, AlliesInRangeGiveTheirStatus) {
  rig.record.Set<int32_t>(zyn::PlayerRecordField::kAlliedAlliance, CombatRig::kAllyAlliance);
  rig.record.Set<int32_t>(zyn::PlayerRecordField::kAllyStatus, CombatStatus::kCombat);
  rig.AddCharacter(40, CombatRig::kAllyAlliance, 400.0f);
  rig.AddCharacter(41, CombatRig::kAllyAlliance, 4000.0f);  // out of range
  EXPECT_EQ(rig.Census(), CombatStatus::kCombat);           // 0 becomes the allies' value
  EXPECT_EQ(rig.Status().allyCount, 1u);
  // Seen but unaware, so by herself she would give threatened. The allies' combat status takes
  // precedence.
  zyn::Instance& enemy = rig.AddEnemy(30, 500.0f);
  rig.presentation.seen.insert(&enemy);
  EXPECT_EQ(rig.Census(), CombatStatus::kCombat);  // 2 becomes 1
  // The ally status is read from the record at each census, so the change shows without creating
  // the player again.
  rig.record.Set<int32_t>(zyn::PlayerRecordField::kAllyStatus, CombatStatus::kThreatened);
  EXPECT_EQ(rig.Census(), CombatStatus::kThreatened);
}

TEST_F(CombatStatusTest, SwitchDelaysComeFromTheirTableEntries) {
  // Each delay is its index plus one, so a result names the entry it came from and 0 can only mean
  // that no entry was used. Staying at 0 shares the entry of 2 to 0, staying at 2 shares that of 1
  // to 2, and pairs outside the table give 0.
  const float table[CombatStatus::kSwitchDelayCount] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
  const struct {
    int32_t from, to;
    float delay;
  } cases[] = {{0, 2, 1.0f}, {0, 1, 2.0f}, {2, 1, 3.0f}, {2, 0, 4.0f}, {0, 0, 4.0f}, {1, 2, 5.0f},
               {2, 2, 5.0f}, {1, 0, 6.0f}, {1, 1, 0.0f}, {-1, 0, 0.0f}, {0, 3, 0.0f}};
  for (const auto& c : cases) EXPECT_EQ(CombatStatus::GetSwitchDelay(table, c.from, c.to), c.delay) << c.from << c.to;
}

TEST_F(CombatStatusTest, ADesiredStatusAppliesAfterItsDelay) {
  // The offset is in bytes: 20 is five floats on, the sixth entry. It holds seconds while
  // applyTime is in milliseconds, so 1.5 at clock 1000 gives 2500.
  rig.record.Set<float>(zyn::PlayerRecordField::kStatusDelays + 20, 1.5f);  // 1 to 0
  CombatStatus& status = rig.Status();
  status.SetStatus(CombatStatus::kCombat);
  status.SetDesiredStatus(CombatStatus::kNone);
  EXPECT_EQ(status.applyTime, static_cast<int32_t>(rig.clock.now) + 1500);
  status.SetDesiredStatus(CombatStatus::kCombat);  // 1 to 1: at once
  EXPECT_EQ(status.applyTime, static_cast<int32_t>(rig.clock.now));
  // A delay that is not a number is none.
  rig.record.Set<float>(zyn::PlayerRecordField::kStatusDelays + 20, std::numeric_limits<float>::quiet_NaN());
  // Converting a NaN to an integer is undefined in C++, so it has to be caught before the delay is
  // added to the clock.
  status.SetDesiredStatus(CombatStatus::kNone);
  EXPECT_EQ(status.applyTime, static_cast<int32_t>(rig.clock.now));
}

TEST_F(CombatStatusTest, TheFeedRecountsEveryQuarterSecondAndAppliesTheStatus) {
  zyn::Instance& enemy = rig.AddEnemy(30, 500.0f);
  rig.npcs.aware.insert(&enemy);
  zyn::PlayerCombat& combat = rig.Combat();
  combat.UpdateStatusFeed();
  EXPECT_EQ(combat.feeds, 1u);
  EXPECT_EQ(combat.status.desiredStatus, CombatStatus::kCombat);
  EXPECT_EQ(combat.status.status, CombatStatus::kNone);  // applies once the clock passes its time
  EXPECT_EQ(Variable("player_combat_status_enemy_count").GetFloat(), 1.0f);
  EXPECT_EQ(Variable("player_combat_status_number_aware_enemies").GetFloat(), 1.0f);
  // The enemy at 500 lies beyond the close range of 300 and leaves the closest distance at its
  // sentinel. The variable gets the root of the stored square.
  EXPECT_EQ(Variable("player_combat_status_closest_enemy_distance").GetFloat(), std::sqrt(CombatStatus::kNoDistance));
  rig.clock.now += 1;
  combat.UpdateStatusFeed();
  EXPECT_EQ(combat.feeds, 1u);
  EXPECT_EQ(combat.status.status, CombatStatus::kCombat);
  EXPECT_TRUE(Variable("player_combat_status_is_in_combat").GetBool());
  EXPECT_TRUE(combat.lastArmed);
  // The first census ran at 1000. At 1250 exactly 250 ms have passed and none is due; at 1251 the
  // second one runs, so the interval has to be exceeded, not just reached.
  rig.clock.now += 249;
  combat.UpdateStatusFeed();
  EXPECT_EQ(combat.feeds, 1u);
  rig.clock.now += 1;
  combat.UpdateStatusFeed();
  EXPECT_EQ(combat.feeds, 2u);
  // A forced status above 2 counts as 2.
  Variable("player_combat_status_forced").SetInt(7);
  // This call only makes the forced status the desired one, without waiting for the next census.
  // The clock must then move on before the second call applies it, although the aware enemy alone
  // would keep her in combat.
  combat.UpdateStatusFeed();
  rig.clock.now += 1;
  combat.UpdateStatusFeed();
  EXPECT_EQ(combat.status.status, CombatStatus::kThreatened);
}

}  // namespace combat_status_test

namespace combat_status_test {

// A network object whose enemy flag changed once.
class FlagNetwork final : public zyn::CombatNetwork {
 public:
  // Hands out a change once: taking it clears changed, so a second call gives false and leaves the
  // output untouched.
  bool TakeEnemyFlag(zyn::Instance&, bool* out) override {
    if (!changed) return false;
    changed = false;
    *out = flag;
    return true;
  }
  void PublishEnemyFlag(zyn::Instance&, bool value) override { published.push_back(value); }
  bool ReplicatedLungePoint(zyn::Instance&, zyn::Vector3*) override { return false; }
  void ReportMeleeHit(zyn::Instance&, zyn::Instance&) override {}
  bool changed = false;
  bool flag = false;
  std::vector<bool> published;
};

TEST_F(CombatStatusTest, ARemotePlayerCopiesHerEnemyFlagOnlyWhenItChanged) {
  FlagNetwork network;
  // Declared after network, so the service is uninstalled before the object it refers to is
  // destroyed.
  zyn::ScopedService<zyn::CombatNetwork> use(zyn::CombatNetworkSlot(), network);
  // A count that the flag could never produce, so an unwanted write would show.
  Variable("player_combat_status_enemy_count").SetFloat(3.0f);
  rig.Status().UpdateRemoteEnemyFlag();
  EXPECT_EQ(Variable("player_combat_status_enemy_count").GetFloat(), 3.0f);
  network.changed = true;
  network.flag = true;
  rig.Status().UpdateRemoteEnemyFlag();
  // The flag carries only whether there are enemies, so true becomes 1 and not the earlier 3.
  EXPECT_EQ(Variable("player_combat_status_enemy_count").GetFloat(), 1.0f);
  EXPECT_FALSE(network.changed);
  // The local feed publishes her flag from her enemy count.
  rig.Combat().UpdateStatusFeed();
  // The registry is empty, so the census finds no enemy and false is published, although the
  // variable held 1 just before. The two remote updates published nothing.
  EXPECT_EQ(network.published, std::vector<bool>{false});
}

}  // namespace combat_status_test
