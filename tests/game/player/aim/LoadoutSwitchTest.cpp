// The automatic loadout switching: to a special loadout on a special surface, back after
// the 0.3 s hold, and the return of a time-limited loadout.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "game/player/aim/LoadoutSwitch.h"
#include "game/player/aim/WeaponAim.h"
#include "tests/game/player/aim/AimWorldFake.h"

namespace test_player {
namespace loadout_switch_test {

// Runs LoadoutSwitch on three loadouts in a fake world and follows the selected index.
// SwitchForAim takes the aim's hit: a special surface selects a special loadout and starts a hold,
// and an ordinary one goes back once the hold is over. RevertTimedLoadout works from the clock
// alone and gives way while the switched mark is set.
class LoadoutSwitchTest : public testing::Test {
 protected:
  LoadoutSwitchTest() {
    world.Live(hero, 1);
    world.results[0] = {};
    // Entry 0 is plain, entry 1 is limited to 2 s counted from 500 ms, and entry 2 is the special
    // one.
    world.loadouts = {{false, false, 0.0f, 0, false}, {false, true, 2.0f, 500, false}, {true, false, 0.0f, 0, false}};
    world.selectedLoadout = 0;
    world.firstDefault = 0;
    world.secondDefault = 1;
    AimOnSpecialSurface(true);
  }
  // The aim hits a wall in both cases, so false means an ordinary surface and not a miss.
  void AimOnSpecialSurface(bool on) {
    zyn::AimResult wall;
    wall.hit = 1;
    wall.hitKind = zyn::AimResult::kHitPrimitive;
    world.results[0] = wall;
    world.hit.specialSurface = on;
  }

  AimWorldFake world;
  zyn::ScopedService<zyn::AimWorld> use{zyn::AimWorldSlot(), world};
  zyn::Instance hero;
  zyn::WeaponAim aim{&hero};
  zyn::LoadoutSwitch loadouts;
};

TEST_F(LoadoutSwitchTest, ASpecialSurfaceSwitchesAndSwitchingBackWaitsThePointThreeSeconds) {
  world.now = 1000;
  EXPECT_TRUE(loadouts.SwitchForAim(aim));
  EXPECT_EQ(world.selectedLoadout, 2);
  // 1000 + 300 = 1300. The hold is over at 1300 itself, while 1299 is still refused.
  EXPECT_EQ(loadouts.holdUntilMs, 1300u);
  EXPECT_EQ(loadouts.switched, 1);

  AimOnSpecialSurface(false);
  world.now = 1299;
  EXPECT_FALSE(loadouts.SwitchForAim(aim)) << "the hold lasts 0.3 s";
  EXPECT_EQ(world.selectedLoadout, 2);
  world.now = 1300;
  EXPECT_TRUE(loadouts.SwitchForAim(aim));
  EXPECT_EQ(world.selectedLoadout, 1) << "the second default for an entry without a time limit";
  EXPECT_EQ(loadouts.switched, 0);
}

TEST_F(LoadoutSwitchTest, NoSwitchForAFriendAMissOrAHeldHand) {
  world.hit.live = true;
  world.hit.friendly = false;
  world.results[0].hitKind = zyn::AimResult::kHitPart;
  world.hit.hasPrimitive = true;
  EXPECT_FALSE(loadouts.SwitchForAim(aim)) << "not friendly: 0x01 set";
  AimOnSpecialSurface(false);
  EXPECT_FALSE(loadouts.SwitchForAim(aim));
  AimOnSpecialSurface(true);
  world.loadouts[0].handHeld = true;
  EXPECT_FALSE(loadouts.SwitchForAim(aim));
  world.loadouts[0].handHeld = false;
  world.loadouts[2].special = false;  // no special loadout to take
  loadouts.switched = 1;
  // With no special loadout to take, the call selects nothing but still resets the switched mark.
  EXPECT_FALSE(loadouts.SwitchForAim(aim));
  EXPECT_EQ(loadouts.switched, 0);
  EXPECT_TRUE(world.selections.empty());
}

TEST_F(LoadoutSwitchTest, BackFromSpecialTakesTheFirstNormalWhenTheDefaultIsSpecial) {
  world.selectedLoadout = 2;
  // A time limit on the entry being left picks the first default, which is 2 here. That one is
  // special itself, so the first normal entry, 0, is taken instead.
  world.loadouts[2].timeLimited = true;  // the first default then
  world.firstDefault = 2;
  AimOnSpecialSurface(false);
  EXPECT_TRUE(loadouts.SwitchForAim(aim));
  EXPECT_EQ(world.selectedLoadout, 0);
}

TEST_F(LoadoutSwitchTest, ATimedLoadoutRunsOutAfterItsTime) {
  world.selectedLoadout = 1;  // 2 s from 500 ms
  // 500 + 2000 = 2500 is the last moment the loadout is kept; it runs out only after that, at
  // 2501.
  world.now = 2500;
  loadouts.RevertTimedLoadout(hero);
  EXPECT_EQ(world.selectedLoadout, 1);
  world.now = 2501;
  loadouts.switched = 1;
  loadouts.RevertTimedLoadout(hero);
  EXPECT_EQ(world.selectedLoadout, 1) << "not while a switch holds";
  loadouts.switched = 0;
  loadouts.RevertTimedLoadout(hero);
  EXPECT_EQ(world.selectedLoadout, 0);
}

}  // namespace loadout_switch_test
}  // namespace test_player
