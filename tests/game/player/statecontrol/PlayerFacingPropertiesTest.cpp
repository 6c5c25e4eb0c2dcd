// The player's facing-goal and movement-goal property handlers, called as the property pass
// calls them: with her controller and the value a state sets.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/game/player/statecontrol/StateValues.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace player_facing_properties_test {

using namespace test::state_values;

using zyn::StateControlValue;
namespace props = zyn::player_properties;

// The property values in these tests are given in degrees while the fields they land in hold
// radians, so expectations multiply by this: 90 * 0.017453292 is about 1.5707963.
constexpr float kDegree = 0.017453292f;

// The handlers run one after another on the same player, so each step starts from what the step
// before left behind. Heading is read from the hero's rotation.z at the moment of the call, which
// is why the rotation is changed before each handler.
TEST(PlayerFacingProperties, ResetAlignAndLevelFaceHerCurrentHeadingUnlessFalse) {
  test::PlayerStateControlRig p(kTwoControllers);
  zyn::StateControl& sc = p.Controller(0);
  zyn::PlayerFacing& facing = p.player->facing;
  // Rate, offset and curve all start away from zero, so the zeros checked after the reset can only
  // come from the handler having written them.
  facing.SetTurnRate(0.5f);
  facing.turnOffset = {1, 2, 3, 0};
  facing.SelectTurnCurve(2);
  p.hero->rotation.z = 1.0f;
  const StateControlValue no = Truth(229, false);
  props::FacingGoalReset(&sc, &no);
  EXPECT_EQ(facing.turnCurve, 2u) << "a false value does nothing";
  // An int with payload 0 is not a false value: only the false truth value above is refused, so
  // this one resets although its payload is zero.
  const StateControlValue reset = Typed(229, StateControlValue::kInt, 0);
  props::FacingGoalReset(&sc, &reset);
  EXPECT_EQ(facing.turnRates.x, 0.0f);
  EXPECT_EQ(facing.turnOffset.z, 0.0f);
  EXPECT_EQ(facing.turnCurve, 0u);
  EXPECT_EQ(facing.mode, zyn::PlayerFacing::kHeading);
  EXPECT_FLOAT_EQ(facing.heading, 1.0f);

  // Entry 330: her movement goal takes the heading too, in [0, 2 pi), its direction with it.
  p.hero->rotation.z = -1.0f;
  // One rotation gives two forms of the same angle. For -1.0 the movement heading is wrapped to 2
  // pi - 1.0, about 5.2832, while the facing heading keeps the sign and stays -1.0. Code that
  // compares the two has to wrap first.
  const StateControlValue align = Truth(330, true);
  props::FacingAlignToHeading(&sc, &align);
  EXPECT_FLOAT_EQ(p.player->moveHeading, zyn::kTwoPi - 1.0f);
  EXPECT_FLOAT_EQ(facing.heading, -1.0f);
  const zyn::Vector3 d = p.player->moveGoalDirection;
  // Turns the direction back into a heading, since headings count from +y towards +x here. For
  // 5.2832 the direction points along (-0.841, 0.540), atan2 gives 2.5708, and pi/2 minus that is
  // -1.0, which wraps to 5.2832 again.
  EXPECT_NEAR(zyn::WrapAngleTwoPi(zyn::kHalfPi - std::atan2(d.y, d.x)), p.player->moveHeading, 1e-5f);

  // Entry 339: upright, facing the heading she kept.
  p.hero->rotation = {0.3f, -0.2f, 0.8f, p.hero->rotation.order};
  // The false value goes first, while the tilt is still there: x staying at 0.3 shows that nothing
  // was levelled. The true value then works on the same untouched rotation.
  const StateControlValue keep = Truth(339, false);
  props::FacingLevel(&sc, &keep);
  EXPECT_FLOAT_EQ(p.hero->rotation.x, 0.3f);
  const StateControlValue level = Truth(339, true);
  props::FacingLevel(&sc, &level);
  EXPECT_NEAR(p.hero->rotation.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.hero->rotation.y, 0.0f, 1e-3f);
  // Compares with the rotation as it stands after levelling, and wraps the difference so that two
  // headings a full turn apart count as equal.
  EXPECT_NEAR(zyn::WrapAnglePi(facing.heading - p.hero->rotation.z), 0.0f, 1e-3f);
}

// Each handler of this group is checked on a field of its own, so the blocks below do not depend
// on each other, but all share one player.
TEST(PlayerFacingProperties, CurveRatesSpinDelayAndModeWord) {
  test::PlayerStateControlRig p(kTwoControllers);
  zyn::StateControl& sc = p.Controller(0);
  zyn::PlayerFacing& facing = p.player->facing;
  // Holds the value to set and the state expected after it: the selected curve and the stored
  // custom curve word.
  struct Step {
    StateControlValue value;
    uint32_t curve;
    uint32_t customWord;
  };
  // The rows are a sequence, not independent cases. The second stores 0x4000 and selects the
  // custom curve; selecting 1 afterwards changes the selection but leaves the word, so 9 can
  // return to the custom curve with 0x4000 still in place. The last row follows a selection of 0
  // and must leave both fields as they are.
  const Step curves[] = {
      {Typed(320, 80, 3), 3, 0},
      {Typed(320, 31, 0x4000), zyn::PlayerFacing::kCustomCurve, 0x4000},
      {Typed(320, 80, 1), 1, 0x4000},
      {Typed(320, 80, 9), zyn::PlayerFacing::kCustomCurve, 0x4000},  // above 3 keeps the custom one
      {Typed(320, 80, 0), 0, 0x4000},
      {Typed(320, 31, 0), 0, 0x4000},  // a null custom curve changes nothing
  };
  for (const Step& s : curves) {
    props::FacingTurnCurve(&sc, &s.value);
    EXPECT_EQ(facing.turnCurve, s.curve) << s.value.type << " " << s.value.payload;
    EXPECT_EQ(facing.customCurve, s.customWord) << s.value.type << " " << s.value.payload;
  }
  // Entries 325 and 326 go through the same handler but end in different rate vectors, turnRates
  // and secondRates.
  const StateControlValue first = Float(325, 90.0f), second = Float(326, 45.0f), spin = Float(331, -30.0f);
  props::FacingRates(&sc, &first);
  props::FacingRates(&sc, &second);
  props::FacingSpin(&sc, &spin);
  EXPECT_FLOAT_EQ(facing.turnRates.y, 90.0f * kDegree);
  EXPECT_FLOAT_EQ(facing.secondRates.z, 45.0f * kDegree);
  // The spin goes to z alone and keeps its sign: -30 degrees becomes about -0.5236 while x stays
  // 0.
  EXPECT_EQ(facing.spin.x, 0.0f);
  EXPECT_FLOAT_EQ(facing.spin.z, -30.0f * kDegree);
  EXPECT_EQ(facing.spinFlag, 1);
  // Raised beforehand so that the 0 checked below shows the handler lowers the flag when it stores
  // a delay. The delay itself is stored as given, without the degree conversion.
  facing.delayFlag = 1;
  const StateControlValue delay = Float(324, 0.25f);
  props::FacingDelay(&sc, &delay);
  EXPECT_FLOAT_EQ(facing.turnDelay, 0.25f);
  EXPECT_EQ(facing.delayFlag, 0);
  facing.turnOffset = {1, 1, 1, 0};
  const StateControlValue keepOffset = Truth(321, false), clearOffset = Truth(321, true);
  props::FacingOffsetClear(&sc, &keepOffset);
  EXPECT_EQ(facing.turnOffset.x, 1.0f);
  props::FacingOffsetClear(&sc, &clearOffset);
  EXPECT_EQ(facing.turnOffset.x, 0.0f);
  // Cleared first, so the 1 afterwards belongs to this handler and not to an earlier one.
  facing.changed = 0;
  const StateControlValue word = Typed(319, StateControlValue::kInt, 6);
  props::FacingModeWord(&sc, &word);
  EXPECT_EQ(facing.modeWord, 6);
  EXPECT_EQ(facing.changed, 1);
}

// Entry 322's speed signed by entry 323's direction, and 323 on its own; direction 3 reads
// where her last damage came from (she faces -y at heading 0: +x lies to her right).
TEST(PlayerFacingProperties, TurnSpeedAndDirection) {
  // One row serves both handlers: the same speed and flag are expected from entry 322 with the
  // direction stored, and from entry 323 called directly.
  struct Case {
    const char* what;
    int32_t direction;  ///< entry 323's value, -1 none
    bool health;
    zyn::Vector3 sourceAt;
    float speed;  ///< the z of the turn speed after entry 322 with 20 degrees
    uint8_t flag;
  };
  const float r = 20.0f * kDegree;
  // Every row feeds -20 degrees, so a result of +r (about 0.349) shows that the value's own sign
  // is dropped and the direction alone decides. Direction 1 gives the negative sign, 2 the
  // positive. Direction 3 resolves to one of these by the damage source, and without health it
  // ends like direction 0: positive, with the flag at 1.
  const Case cases[] = {
      {"no direction", -1, false, {}, r, 1},
      {"direction 0", 0, false, {}, r, 1},
      {"direction 1", 1, false, {}, -r, 0},
      {"direction 2", 2, false, {}, r, 0},
      {"direction 3 without health", 3, false, {}, r, 1},
      {"direction 3, source to her right", 3, true, {50, 0, 0, 0}, r, 0},
      {"direction 3, source to her left", 3, true, {-50, 0, 0, 0}, -r, 0},
  };
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kTwoControllers);
    zyn::StateControl& sc = p.Controller(0);
    packer::ByteLayout layout;
    // Declared outside the block below because the health component is created from this data: the
    // storage has to last until the component array is emptied at the end of the round.
    std::unique_ptr<::test::PlacedLayout> placed;
    if (c.health) {
      // The array has to be constructed before a component can be created in it. It outlives the
      // rig, so each round that constructs it also empties it again.
      zyn::HealthComponentArray().Construct("HealthComponentArray");
      packer::AppendHealthData(layout, {});
      placed = std::make_unique<::test::PlacedLayout>(layout);
      zyn::HealthComponent* health = zyn::CreateHealthComponent(*p.hero, placed->As<zyn::HealthData>(0));
      ASSERT_NE(health, nullptr);
      zyn::Instance& source = p.rig.world.Add(901);
      source.position = c.sourceAt;
      health->lastDamage.SetSourceInstance(&source);
    }
    // At the origin with heading 0, the sign of the source's x is the whole difference between
    // right and left: +50 is to her right, -50 to her left.
    p.hero->position = {};
    p.hero->rotation.z = 0.0f;
    const StateControlValue direction = Typed(323, StateControlValue::kEnum, static_cast<uint32_t>(c.direction));
    // Without a direction the entry stays empty, which is the first row's case; the value built
    // from -1 is then not used.
    if (c.direction >= 0) sc.Entry(323).value = &direction;
    const StateControlValue speed = Float(322, -20.0f);
    props::FacingTurnSpeed(&sc, &speed);
    EXPECT_FLOAT_EQ(p.player->facing.turnSpeed.z, c.speed) << c.what;
    EXPECT_FLOAT_EQ(p.player->facing.turnSpeed.x, c.speed) << c.what << ": all three alike";
    EXPECT_EQ(p.player->facing.turnSpeedFlag, c.flag) << c.what;
    // Entry 323 on its own works on the absolute speeds.
    if (c.direction >= 0) {
      // Starts from three negative speeds. Afterwards y is +r in every row, while z carries the
      // direction's sign: for direction 1 that is y = r and z = -r. Entry 322 differs here, as it
      // gives x the same sign as z.
      p.player->facing.turnSpeed = {-r, -r, -r, 0.0f};
      props::FacingTurnDirection(&sc, &direction);
      EXPECT_FLOAT_EQ(p.player->facing.turnSpeed.z, c.speed) << c.what << " (323)";
      EXPECT_FLOAT_EQ(p.player->facing.turnSpeed.y, r) << c.what << " (323)";
      EXPECT_EQ(p.player->facing.turnSpeedFlag, c.flag) << c.what << " (323)";
    }
    if (c.health) zyn::HealthComponentArray().RemoveAll();
  }
}

TEST(PlayerFacingProperties, OnlineControllerOnesPositiveSpeedWinsAndNoValueDoesNothing) {
  test::PlayerStateControlRig p(kTwoControllers);
  const StateControlValue other = Float(322, 40.0f);
  // Controller 1 holds its value in the entry, while controller 0's is passed to the handler. The
  // same 10 degrees is then passed twice, and only the offline switch between the calls changes
  // the result from 10 to 40.
  p.Controller(1).Entry(322).value = &other;
  const StateControlValue speed = Float(322, 10.0f);
  props::FacingTurnSpeed(&p.Controller(0), &speed);
  EXPECT_FLOAT_EQ(p.player->facing.turnSpeed.z, 10.0f * kDegree) << "offline the own value counts";
  p.rig.neighbours.offline = false;
  props::FacingTurnSpeed(&p.Controller(0), &speed);
  EXPECT_FLOAT_EQ(p.player->facing.turnSpeed.z, 40.0f * kDegree);
  // A keep value must leave the 40 degrees from the call before, not write a zero speed.
  const StateControlValue none = Typed(322, StateControlValue::kKeep, 0);
  props::FacingTurnSpeed(&p.Controller(0), &none);
  EXPECT_FLOAT_EQ(p.player->facing.turnSpeed.z, 40.0f * kDegree);
}

// Entry 215 remembers her stick; entry 388's 424 classes the remembered heading by sector.
TEST(PlayerFacingProperties, TheRememberedStickAndItsDirectionClass) {
  // The stick heading in radians and the class expected for it.
  struct Case {
    float stickHeading;
    uint32_t directionClass;
  };
  // In degrees the first three are 0 (front), about 174 (back) and 69 (left). The last two are the
  // same direction: 2 pi - 1.2 wraps to -1.2, about -69 degrees, so both must give 22.
  const Case cases[] = {{0.0f, 23}, {zyn::kPi - 0.1f, 24}, {1.2f, 21}, {-1.2f, 22}, {zyn::kTwoPi - 1.2f, 22}};
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kTwoControllers);
    zyn::StateControl& sc = p.Controller(0);
    // The sectors: front within 45 degrees, left and right to 135, back beyond.
    const StateControlValue bounds[] = {Float(173, 45.0f), Float(174, 135.0f), Float(175, -135.0f), Float(176, -45.0f)};
    // Each bound is stored under the entry number it carries, so the order of the list does not
    // matter.
    for (const StateControlValue& b : bounds) sc.Entry(b.entryId).value = &b;
    p.player->stickHeading = c.stickHeading;
    p.player->stickMagnitude = 0.75f;
    const StateControlValue ignored = Truth(215, false), remember = Truth(215, true);
    props::RememberStick(&sc, &ignored);
    EXPECT_EQ(p.player->rememberedStickAmount, 0.0f);
    // Has to run before the classing, which works on the remembered heading and not on the live
    // stick. The heading is stored wrapped, so 5.083 is remembered as -1.2.
    props::RememberStick(&sc, &remember);
    EXPECT_FLOAT_EQ(p.player->rememberedStickAmount, 0.75f);
    EXPECT_FLOAT_EQ(p.player->rememberedStickHeading, zyn::WrapAnglePi(c.stickHeading));
    // A marker that is none of the four classes, so it shows that 423 writes nothing and that 424
    // does write.
    p.player->directionClass = 7;
    const StateControlValue other = Typed(388, StateControlValue::kEnum, 423);
    props::DirectionClass(&sc, &other);
    EXPECT_EQ(p.player->directionClass, 7u);
    const StateControlValue classify = Typed(388, StateControlValue::kEnum, 424);
    props::DirectionClass(&sc, &classify);
    EXPECT_EQ(p.player->directionClass, c.directionClass) << c.stickHeading;
  }
}

}  // namespace player_facing_properties_test
