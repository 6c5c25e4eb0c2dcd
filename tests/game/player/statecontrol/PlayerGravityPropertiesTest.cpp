// The player's gravity group: the switch and its forms, the physics reset, the touch-down and
// the forced gravity, as controller 0's on-set handlers see them.

#include <gtest/gtest.h>

#include "game/player/PlayerFamily.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/game/player/statecontrol/StateValues.h"

namespace player_gravity_properties_test {

using namespace test::state_values;

// The z of her force table's gravity slot (0 while the slot is off).
float GravityOf(const zyn::Player& player) {
  // The gravity checks in this file read through here, so they see the force the table really
  // hands out rather than the strength last stored in it.
  return player.forceTable.GetForce(zyn::PlayerForceTable::kGravitySlot, zyn::PlayerForceTable::kFrameWorld).z;
}

using zyn::StateControlValue;
namespace props = zyn::player_properties;

// Record text with a single control definition, so the rig is used with controller 0 alone.
constexpr const char* kOneController = R"(id 12
record player
control definition default=0
control state
)";

// Builds an enum value by hand: entry, type and payload, with the two remaining fields at zero.
StateControlValue Enum(int16_t entry, uint32_t v) { return {entry, StateControlValue::kEnum, v, 0, 0}; }

// Each row: entry 537's value, then the gravity, its bit, the stick flag and the forced byte.
TEST(PlayerGravityProperties, TheGravitySwitchByValue) {
  // The flag bit and the gravity are separate columns because they do not follow each other: 1301
  // sets the bit with gravity at 0, and 1302 clears it with gravity at its default.
  struct Case {
    const char* what;
    StateControlValue value;
    float gravity;
    bool bit;
    uint8_t stick;
    uint8_t forced;
  };
  const float g = zyn::kDefaultGravity;
  const Case cases[] = {
      {"true: no gravity", Truth(537, true), 0.0f, false, 0, 0},
      {"false: default gravity", Truth(537, false), g, true, 1, 0},
      {"1301: forced off", Enum(537, 1301), 0.0f, true, 1, 1},
      {"1302: probe gravity", Enum(537, 1302), g, false, 0, 0},
  };
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kOneController);
    zyn::StateControl& sc = p.Controller(0);
    // Both starting states oppose most rows: the forced byte is up and the gravity slot is off.
    // Rows that expect a 0 byte or default gravity pass only if the handler writes them.
    sc.gravityForcedOff = 1;
    p.player->forceTable.SetGravityEnabled(0);
    props::NoGravity(&sc, &c.value);
    EXPECT_EQ(GravityOf(*p.player), c.gravity) << c.what;
    EXPECT_EQ((p.player->flagWord & zyn::Player::kFlagGravity) != 0, c.bit) << c.what;
    EXPECT_EQ(p.player->supportStick, c.stick) << c.what;
    EXPECT_EQ(sc.gravityForcedOff, c.forced) << c.what;
  }
}

// The value passed is the same true for entry 542 in every row. What differs is the value stored
// in entry 537, which the reset looks up for itself.
TEST(PlayerGravityProperties, AResetKeepsGravityOnlyWhileTheSwitchHoldsFalseOrProbe) {
  struct Case {
    const char* what;
    StateControlValue switchValue;
    float gravity;
  };
  const Case cases[] = {
      {"switch true: gravity stays 0.0", Truth(537, true), 0.0f},
      {"switch false", Truth(537, false), zyn::kDefaultGravity},
      {"switch 1302", Enum(537, 1302), zyn::kDefaultGravity},
      {"switch 1301", Enum(537, 1301), 0.0f},
  };
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kOneController);
    zyn::StateControl& sc = p.Controller(0);
    sc.Entry(537).value = &c.switchValue;
    p.player->forceTable.SetBodyVelocity({1, 2, 3, 0}, zyn::PlayerForceTable::kFrameWorld, "test");
    // 5.0 is a strength that no row expects, so a reset that left gravity alone would fail in each
    // of them.
    p.player->forceTable.SetGravity(5.0f, "test");
    const StateControlValue reset = Truth(542, true);
    props::ResetGravity(&sc, &reset);
    EXPECT_EQ(GravityOf(*p.player), c.gravity) << c.what;
    EXPECT_TRUE(p.player->forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFrameWorld).IsZero()) << c.what;
    sc.Entry(537).value = nullptr;
  }
}

TEST(PlayerGravityProperties, TheResetRunsTheTouchDownWhileEntry572HoldsTrue) {
  test::PlayerStateControlRig p(kOneController);
  zyn::StateControl& sc = p.Controller(0);
  const StateControlValue touching = Truth(572, true);
  sc.Entry(572).value = &touching;
  // A lift-off later than the last touch-down (100 against 50) is what lets the next touch-down
  // record its time.
  sc.liftOffTime = 100;
  sc.touchDownTime = 50;
  p.rig.clock.playMs = 7000;
  p.player->forceTable.SetBodyVelocity({0, 0, -4, 0}, zyn::PlayerForceTable::kFrameWorld, "test");
  const StateControlValue reset = Truth(542, true);
  props::ResetGravity(&sc, &reset);
  EXPECT_EQ(sc.touchDownTime, 7000u);
  EXPECT_TRUE(p.player->keptVelocity.IsZero()) << "the reset zeroed the velocity before the touch-down kept it";
  // Emptied so that the touch-down below comes from the direct call and not through the reset.
  sc.Entry(572).value = nullptr;
  p.player->forceTable.SetBodyVelocity({0, 0, -4, 0}, zyn::PlayerForceTable::kFrameWorld, "test");
  // The lift-off at 100 is now older than the touch-down at 7000, yet the velocity is still kept:
  // the time comparison guards the time stamp, not the velocity.
  props::TouchDown(&sc, &touching);
  EXPECT_EQ(p.player->keptVelocity.z, -4.0f);
  // The clock moves on, so a second stamp would read 8000 and show up in the check below.
  p.rig.clock.playMs = 8000;
  props::TouchDown(&sc, &touching);
  EXPECT_EQ(sc.touchDownTime, 7000u) << "no lift-off since";
}

TEST(PlayerGravityProperties, TheForcedGravityActsOnlyWhileTheSwitchHolds1303) {
  test::PlayerStateControlRig p(kOneController);
  zyn::StateControl& sc = p.Controller(0);
  // A recognisable strength: it survives the first call, while entry 537 is empty, and the same
  // false value takes it to 0 once 1303 is stored.
  p.player->forceTable.SetGravity(3.0f, "test");
  const StateControlValue off = Truth(570, false);
  props::GravityForce(&sc, &off);
  EXPECT_EQ(GravityOf(*p.player), 3.0f) << "entry 537 holds nothing";
  const StateControlValue mode = Enum(537, 1303);
  sc.Entry(537).value = &mode;
  props::GravityForce(&sc, &off);
  EXPECT_EQ(GravityOf(*p.player), 0.0f);
  const StateControlValue requested = Enum(570, 1351);
  props::GravityForce(&sc, &requested);
  EXPECT_EQ(GravityOf(*p.player), zyn::kDefaultGravity);
  // The switch moves the forced byte and the gravity bit together: true sets both, false clears
  // both.
  const StateControlValue forcedOn = Truth(569, true);
  props::GravityForceSwitch(&sc, &forcedOn);
  EXPECT_EQ(sc.gravityForcedOff, 1);
  EXPECT_NE(p.player->flagWord & zyn::Player::kFlagGravity, 0u);
  const StateControlValue forcedOff = Truth(569, false);
  props::GravityForceSwitch(&sc, &forcedOff);
  EXPECT_EQ(sc.gravityForcedOff, 0);
  EXPECT_EQ(p.player->flagWord & zyn::Player::kFlagGravity, 0u);
  // The stored value is a local declared after the rig and so destroyed before it; the entry must
  // not keep pointing at it.
  sc.Entry(537).value = nullptr;
}

TEST(PlayerGravityProperties, TheForceTablesTuningFloatsTakeValuesNotBelowZero) {
  test::PlayerStateControlRig p(kOneController);
  // The entries map to the array in reverse: 251 writes element 0 and 250 element 1. The int 3 is
  // converted and stored as 3.0.
  const StateControlValue first = {251, StateControlValue::kInt, 3, 0, 0};
  // The payload is unsigned, so -2 travels as 4294967294. It is ignored only if it is read back as
  // signed; taken as unsigned it would pass as a large positive number.
  const StateControlValue second = {250, StateControlValue::kInt, static_cast<uint32_t>(-2), 0, 0};
  props::ForceTableTuning(&p.Controller(0), &first);
  props::ForceTableTuning(&p.Controller(0), &second);
  EXPECT_EQ(p.player->forceTableTuning[0], 3.0f);
  EXPECT_EQ(p.player->forceTableTuning[1], 0.0f) << "a negative value is ignored";
}

}  // namespace player_gravity_properties_test
