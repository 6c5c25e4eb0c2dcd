// The combat target as her own senses give it, and the target record it keeps.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/variables/GameValues.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "game/player/senses/PlayerCombatSenses.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/views/PlayerLookSources.h"
#include "game/player/senses/SenseTargetList.h"
#include "tests/game/player/combat/CombatRig.h"
#include "tests/game/player/senses/SenseFixtures.h"

namespace combat_target_test {

using zyn::Instance;
using zyn::PlayerCombat;

class CombatTargetTest : public ::testing::Test {
 protected:
  CombatTargetTest() {
    // Sense 0 perceives whatever lies within 1000 units; the other senses have no definition.
    const zyn::SenseDefinition* const definitions[zyn::kSenseCount] = {&near, nullptr, nullptr};
    rig.player->senses = std::make_unique<zyn::PlayerSenses>(rig.hero, definitions);
    // An unlocked sense never marks its target valid for the frame: the combat object keeps
    // it for the lost-target delay.
    rig.record.Set<float>(zyn::PlayerRecordField::kLostTargetDelay, 30.0f);
  }
  zyn::PlayerSenses& Senses() { return *rig.player->senses; }

  test_combat::CombatRig rig;
  const zyn::SenseDefinition near =
      test_senses::DefinitionBuilder().Band({test_senses::Condition(1, 0, 0.0f), test_senses::Condition(1, 1, 1000.0f)}).Definition();
};

TEST_F(CombatTargetTest, TheCombatObjectTakesSenseZerosTargetFromHerOwnSenses) {
  Instance& enemy = rig.AddEnemy(30, 100.0f);
  PlayerCombat& combat = rig.Combat();
  combat.UpdateTarget();
  EXPECT_EQ(combat.CombatTarget(), nullptr) << "nothing sensed yet";

  Senses().AddToSense(&enemy, PlayerCombat::kTargetSense, -1);
  // Sight is tested once in the stagger period: within it the enemy comes in sight.
  for (uint32_t frame = 0; frame < zyn::SenseTargetList::kStaggerPeriod && combat.CombatTarget() == nullptr; ++frame) {
    Senses().Update(1.0f);
    combat.UpdateTarget();
  }
  EXPECT_EQ(combat.CombatTarget(), &enemy);
  EXPECT_EQ(Senses().GetSenseTarget(0), &enemy);

  // A melee lock asked for a relock: releasing it locks sense 0 without limit.
  combat.targeting.mode = 1;
  combat.senseLockIndex = PlayerCombat::kTargetSense;
  combat.flags |= PlayerCombat::kSenseLockHeld | PlayerCombat::kRelockOnRelease;
  combat.ReleaseSenseLock();
  const zyn::SenseTargetList& list = Senses().List(PlayerCombat::kTargetSense);
  EXPECT_NE(list.flags & zyn::SenseTargetList::kLocked, 0u);
  EXPECT_EQ(list.lockTimer, zyn::SenseTargetList::kLockedForever);
  EXPECT_EQ(Senses().GetSenseTarget(0), &enemy);
}

TEST_F(CombatTargetTest, HerTargetingModeIsTheWholeNumberOfItsGameValue) {
  constexpr uint32_t kValue = zyn::PlayerCombatSenses::kTargetingModeValue;
  // The game values are one table for the process: the value goes back to 0 whatever fails.
  struct Restore {
    ~Restore() { zyn::SetGameValue(kValue, 0.0f, false); }
  } restore;
  const struct {
    float value;
    int32_t option;
  } cases[] = {
      {0.0f, 0}, {1.0f, 1}, {2.0f, 2}, {1.75f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(zyn::SetGameValue(kValue, c.value, false));
    EXPECT_EQ(zyn::GetCombatSenses().TargetingOption(), c.option) << "value " << c.value;
  }

  // Her combat object takes a changed value as her mode, clearing her melee lock.
  PlayerCombat& combat = rig.Combat();
  ASSERT_TRUE(zyn::SetGameValue(kValue, 2.0f, false));
  combat.flags |= PlayerCombat::kMeleeLock;
  combat.UpdateTarget();
  EXPECT_EQ(combat.targeting.mode, 2);
  EXPECT_EQ(combat.flags & PlayerCombat::kMeleeLock, 0u);
}

TEST_F(CombatTargetTest, TheNpcSideForgetsHerWhenHerInstanceGoes) {
  zyn::GetPlayerList().Remove(rig.hero);
  EXPECT_EQ(rig.npcs.forgotten, (std::vector<Instance*>{rig.hero}));
  zyn::GetPlayerList().Remove(rig.hero);  // no player any more: nothing
  EXPECT_EQ(rig.npcs.forgotten.size(), 1u);
}

TEST_F(CombatTargetTest, APlayerWithoutSensesSensesNothing) {
  rig.player->senses.reset();
  PlayerCombat& combat = rig.Combat();
  combat.UpdateTarget();
  combat.UpdateMeleeTarget();
  combat.SetCurrentAttack(nullptr);
  EXPECT_EQ(combat.CombatTarget(), nullptr);
}

TEST_F(CombatTargetTest, TheSameTargetAgainAddsItsVelocityAndANewOneStartsAfresh) {
  Instance& first = rig.AddEnemy(30, 100.0f);
  Instance& second = rig.AddEnemy(31, 200.0f);
  PlayerCombat& combat = rig.Combat();

  combat.SetCombatTarget(&first);
  EXPECT_EQ(combat.targetRecord.count, 1u) << "a new target starts with a zero entry";
  EXPECT_FALSE(combat.previousTarget.IsSet());
  combat.SetCombatTarget(&first);
  combat.SetCombatTarget(&first);
  EXPECT_EQ(combat.targetRecord.count, 3u) << "the same target adds an entry each time";

  combat.SetCombatTarget(&second);
  EXPECT_EQ(combat.targetRecord.count, 1u);
  EXPECT_EQ(combat.previousTarget, first.handle) << "the live target it replaced";
  EXPECT_EQ(combat.CombatTarget(), &second);

  // A target that may not be targeted clears the combat target.
  zyn::CreateGameFlagComponent(first);
  ASSERT_NE(first.gameFlags, nullptr);
  first.gameFlags->gameFlags |= zyn::SenseTargetList::kNotTargetableFlag;
  combat.SetCombatTarget(&first);
  EXPECT_EQ(combat.CombatTarget(), nullptr);
  EXPECT_FALSE(combat.previousTarget.IsSet());
  EXPECT_EQ(combat.targetRecord.count, 0u);
  first.gameFlags->gameFlags &= ~zyn::SenseTargetList::kNotTargetableFlag;
}

TEST_F(CombatTargetTest, HerCombatChainStepsTheWeaponAimBoundToHerCombatBits) {
  PlayerCombat& combat = rig.Combat();
  combat.flags |= PlayerCombat::kAimTargetMode;
  combat.combatByte |= zyn::WeaponAim::kCombatHeldAllowed;
  EXPECT_EQ(combat.aim.CombatFlags(), combat.flags) << "the aim reads the combat object's flag word";
  EXPECT_EQ(combat.aim.CombatByte(), combat.combatByte);

  // One frame in the aim-target mode: the aim takes its update (its started byte lasts until
  // then), the feed has taken a census and the aim-target step has run.
  combat.aim.started = 1;
  combat.aimTarget.aimedInstance = {3, 4};
  combat.UpdateLocal();
  EXPECT_EQ(combat.aim.started, 0);
  EXPECT_EQ(combat.feeds, 1u);
  EXPECT_FALSE(combat.aimTarget.aimedInstance.IsSet()) << "the aim-target step ran in place of the melee target";
  EXPECT_EQ(combat.aim.lockState, zyn::WeaponAim::kLockIdle);
  EXPECT_EQ(combat.reactions.dodgeState, zyn::CombatReactions::kDodgeIdle);

  // A replica only copies her enemy flag and places her aim point ahead of her.
  combat.aim.started = 1;
  combat.UpdateRemote();
  EXPECT_EQ(combat.aim.started, 1);
  EXPECT_NE(combat.aimTarget.aimPoint.y, 0.0f);
}

TEST_F(CombatTargetTest, TheLookSourcesReadHerCoverAndHerCombatLock) {
  zyn::PlayerLookSources& sources = zyn::GetPlayerLookSources();
  zyn::Player& player = *rig.player;
  EXPECT_FALSE(sources.IsInCover(player));
  player.cover.SetCrouchCover(true);
  EXPECT_TRUE(sources.IsInCover(player));
  player.cover.SetCrouchCover(false);
  player.cover.SetStandingExplorationCover(true);
  EXPECT_TRUE(sources.IsInCover(player));
  player.cover.SetStandingExplorationCover(false);
  EXPECT_FALSE(sources.IsInCover(player));

  const zyn::Vector3 untouched = {7.0f, 7.0f, 7.0f, 0.0f};
  zyn::Vector3 direction = untouched;
  EXPECT_FALSE(sources.GetNearestThreatDirection(player, &direction)) << "no combat lock";
  EXPECT_EQ(direction.x, untouched.x);
}

}  // namespace combat_target_test
