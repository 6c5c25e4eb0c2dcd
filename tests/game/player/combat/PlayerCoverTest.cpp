/*
 * Checks that the player's cover kinds exclude each other, which events a change sends, and when a
 * crouch is forced. Tests switch the cover through its setters and compare the event names logged
 * for the hero, in order, with the cached flags and instance variables. The crouch test also needs
 * an enemy, a combat status and sometimes a network session.
 */
#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "tests/game/player/combat/CombatRig.h"
#include "tests/game/player/SessionNetwork.h"

namespace player_cover_test {

using test_combat::CombatRig;
using test_combat::EventLog;

class PlayerCoverTest : public testing::Test {
 protected:
  zyn::PlayerCover& Cover() { return rig.player->cover; }
  bool Variable(const char* name) { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name).GetBool(); }

  CombatRig rig;
  // Listens to the rig's hero, so it must be declared after the rig.
  EventLog events{{"EnterCrouchCover", "ExitCrouchCover", "EnterWallCover", "ExitWallCover", "EnterCrouchMP", "ExitCrouchMP"},
                  rig.hero};
};

// Entering one kind first leaves the kind in force, so the exit event comes before the enter
// event. Exploration cover has no events of its own.
TEST_F(PlayerCoverTest, EachKindLeavesTheOthersWithOneEventPerChange) {
  using Names = std::vector<std::string>;
  Cover().SetWallCover(true);
  EXPECT_EQ(events.names, Names{"EnterWallCover"});
  EXPECT_TRUE(Cover().IsStandingExplorationCover());
  EXPECT_FALSE(Variable("cover_standing_exploration"));  // the wall sets only the cached flag
  Cover().SetWallCover(true);
  EXPECT_EQ(events.names.size(), 1u);  // the same value sends nothing

  events.names.clear();
  // An odd time, so coverTime below can only come from this change.
  rig.clock.now = 4321;
  Cover().SetCrouchCover(true);
  EXPECT_EQ(events.names, (Names{"ExitWallCover", "EnterCrouchCover"}));
  EXPECT_TRUE(Cover().IsCrouchCover());
  EXPECT_FALSE(Cover().IsWallCover());
  EXPECT_FALSE(Cover().IsStandingExplorationCover());
  EXPECT_EQ(Cover().coverTime, 4321u);

  events.names.clear();
  Cover().SetStandingExplorationCover(true);
  EXPECT_EQ(events.names, Names{"ExitCrouchCover"});
  EXPECT_TRUE(Variable("cover_standing_exploration"));

  events.names.clear();
  Cover().SetCrouchMP(true);
  EXPECT_EQ(events.names, Names{"EnterCrouchMP"});  // exploration cover leaves without an event
  EXPECT_FALSE(Cover().IsStandingExplorationCover());
  // A repeated true adds no second enter event; the list holds one enter and one exit.
  Cover().SetCrouchMP(true);
  Cover().SetCrouchMP(false);
  EXPECT_EQ(events.names, (Names{"EnterCrouchMP", "ExitCrouchMP"}));
}

// Offline, a seen enemy and the threatened status force the crouch, except in aim target mode. In
// a session only the instance variable does.
TEST_F(PlayerCoverTest, CloseThreatsForceTheCrouchOnlyOffline) {
  zyn::CombatStatus& status = rig.Status();
  zyn::Instance& enemy = rig.AddEnemy(30, 100.0f);
  rig.presentation.seen.insert(&enemy);
  status.SetStatus(zyn::CombatStatus::kThreatened);
  // Taken after the enemy and the status are in place, so that it counts them.
  rig.Census();
  EXPECT_TRUE(Cover().IsCrouchForced(&status, 0));
  EXPECT_FALSE(Cover().IsCrouchForced(&status, zyn::PlayerCombat::kAimTargetMode));

  test::SessionNetwork session;
  zyn::ScopedService<zyn::PlayerNetwork> inSession(zyn::PlayerNetworkSlot(), session);
  EXPECT_FALSE(Cover().IsCrouchForced(&status, 0));
  zyn::VariableRef::MakeInstanceVariable(*rig.hero, "force_cover_crouch").SetBool(1);
  EXPECT_TRUE(Cover().IsCrouchForced(&status, 0));
}

// Without an owner the setters return without changing a flag, and the query accepts a null
// status.
TEST_F(PlayerCoverTest, WithoutAnInstanceNothingHappens) {
  zyn::PlayerCover bare(nullptr);
  bare.SetCrouchCover(true);
  bare.SetCrouchMP(true);
  EXPECT_FALSE(bare.IsCrouchCover());
  EXPECT_FALSE(bare.IsCrouchForced(nullptr, 0));
  EXPECT_TRUE(events.names.empty());
}

}  // namespace player_cover_test
