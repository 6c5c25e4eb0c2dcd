// The aim layer's blend inputs: targets by layout and limits, and a bounded step of 0.2.
#include <gtest/gtest.h>

#include "game/player/aim/AimFocusState.h"
#include "game/player/aim/AimLayerInputs.h"

namespace test_player {
namespace aim_layer_inputs_test {

// The first input has 1.0 to go and needs five calls of 0.2. The second is only 0.05 away, less
// than a step, so it lands on its target without overshooting.
TEST(AimLayerInputsTest, InputsMoveAtMostPointTwoPerCall) {
  float inputs[2] = {0.0f, 1.0f};
  const float targets[2] = {1.0f, 0.95f};
  zyn::StepAimLayerInputs(inputs, targets);
  EXPECT_FLOAT_EQ(inputs[0], 0.2f);
  EXPECT_FLOAT_EQ(inputs[1], 0.95f) << "a near target is reached";
  for (int i = 0; i < 3; ++i) zyn::StepAimLayerInputs(inputs, targets);
  EXPECT_FLOAT_EQ(inputs[0], 0.8f);
  // The comparison is exact on purpose: the last step has to end on the target itself, with no
  // rounding left over.
  zyn::StepAimLayerInputs(inputs, targets);
  EXPECT_EQ(inputs[0], 1.0f);
}

// The limits are left 60, right 30 and pitch 45 degrees. An angle is held to the limit of its side
// and divided by it, left positive and right negative: 45 right becomes -30/30 = -1, 45 left
// becomes 45/60 = 0.75. Upward pitch gives a negative y. The yaw-only layout keeps the current y
// of 0.7, and layout 30 gets 0.5 on both axes whatever the direction.
TEST(AimLayerInputsTest, TargetsByLayoutAndLimits) {
  const zyn::AimLayerLimits limits{60.0f, 30.0f, 45.0f};
  const float current[2] = {0.3f, 0.7f};
  struct Case {
    zyn::Vector3 direction;
    uint8_t layout;
    float x, y;
  };
  // Straight ahead is -y in the character's frame; +x turns to her right.
  const Case cases[] = {
      {{0.0f, -1.0f, 0.0f, 0.0f}, zyn::kAimLayoutYaw, 0.0f, 0.7f},
      {{1.0f, -1.0f, 0.0f, 0.0f}, zyn::kAimLayoutYawPitch, -1.0f, 0.0f},  // 45 to the right: held at 30
      {{-1.0f, -1.0f, 0.0f, 0.0f}, zyn::kAimLayoutGrid, 0.75f, 0.0f},     // 45 of 60 to the left
      {{0.0f, -1.0f, -1.0f, 0.0f}, zyn::kAimLayoutMirroredGrid, 0.0f, 1.0f},
      {{0.0f, -1.0f, 5.0f, 0.0f}, zyn::kAimLayoutYawPitch, 0.0f, -1.0f},  // pitch held at 45
      {{-1.0f, -1.0f, 0.0f, 0.0f}, 30, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    float targets[2];
    zyn::AimLayerTargets(c.direction, limits, c.layout, current, targets);
    EXPECT_NEAR(targets[0], c.x, 0.02f) << int(c.layout) << " " << c.direction.x << "," << c.direction.y;
    EXPECT_NEAR(targets[1], c.y, 1e-5f) << int(c.layout);
  }
}

// The fallback works field by field: only the zero right limit takes the character's 30, while
// left and pitch stay the weapon's. Without a weapon the character's limits are used.
TEST(AimLayerInputsTest, WeaponLimitsFallBackToTheCharacterWhereZero) {
  const zyn::AimLayerLimits character{60.0f, 30.0f, 45.0f};
  const zyn::AimLayerLimits weapon{10.0f, 0.0f, 20.0f};
  const zyn::AimLayerLimits picked = zyn::PickAimLayerLimits(&weapon, character);
  EXPECT_EQ(picked.left, 10.0f);
  EXPECT_EQ(picked.right, 30.0f);
  EXPECT_EQ(picked.pitch, 20.0f);
  EXPECT_EQ(zyn::PickAimLayerLimits(nullptr, character).left, 60.0f);
}

// The base state passes each check, and each later case spoils a single field, so a refusal can be
// traced to that field. Item types -1 and 5 are both refused where 2 is accepted.
TEST(AimLayerInputsTest, OnlyTheFirstTwoLayersWithAnItemALayoutAndATargetedBlender) {
  zyn::AimLayerState state;
  state.itemType = 2;
  state.layout = zyn::kAimLayoutYawPitch;
  state.blenderTargeted = true;
  state.direction = {1.0f, -1.0f, 0.0f, 0.0f};
  state.limits = {60.0f, 30.0f, 45.0f};
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(zyn::AimLayerState&);
    bool moves;
  };
  const Case cases[] = {
      {[](zyn::AimLayerState&) {}, true},
      {[](zyn::AimLayerState& s) { s.layerIndex = 2; }, false},
      {[](zyn::AimLayerState& s) { s.inputsBlocked = true; }, false},
      {[](zyn::AimLayerState& s) { s.itemType = -1; }, false},
      {[](zyn::AimLayerState& s) { s.itemType = 5; }, false},
      {[](zyn::AimLayerState& s) { s.layout = 0; }, false},
      {[](zyn::AimLayerState& s) { s.blenderTargeted = false; }, false},
  };
  for (const Case& c : cases) {
    // A fresh copy keeps one case's change from leaking into the next.
    zyn::AimLayerState changed = state;
    c.change(changed);
    float inputs[2] = {0.5f, 0.5f};
    EXPECT_EQ(zyn::UpdateAimLayerInputs(changed, inputs), c.moves);
    // The direction is 45 degrees right, past the limit of 30, so the target is -1 and one step
    // gives 0.5 - 0.2 = 0.3. A refused update leaves the input alone.
    EXPECT_FLOAT_EQ(inputs[0], c.moves ? 0.3f : 0.5f) << "toward -1, by 0.2";
  }
}

TEST(AimFocusStateTest, FocusBuildsToTheDelayAndDropsBack) {
  zyn::AimFocusState focus;
  // The second number is the delay of 2.0 and the third the span of 4.0 over which the fraction
  // then rises from 0 to 1.
  const zyn::AimFocusWeapon weapon{0.5f, 2.0f, 4.0f};
  zyn::AimFocusCamera camera;
  camera.currentValue = 1.0f;
  // Focus time grows by 0.99 of the frame step, here to 0.99, which is short of the delay, so the
  // camera stays idle.
  focus.Update(1.0f, weapon, &camera);
  EXPECT_NEAR(focus.focusTime, 0.99f, 1e-5f);
  EXPECT_EQ(camera.state, zyn::AimFocusCamera::kIdle);
  focus.Update(0.0f, weapon, &camera);
  EXPECT_NEAR(focus.focusTime, 0.99f, 1e-5f) << "a zero frame does nothing";
  // This adds 1.1 * 0.99 = 1.089 for a total of 2.079, past the delay of 2.0.
  focus.Update(1.1f, weapon, &camera);
  EXPECT_EQ(camera.state, zyn::AimFocusCamera::kFocused);
  EXPECT_NEAR(focus.GetFocusFraction(&weapon), (0.99f * 2.1f - 2.0f) / 4.0f, 1e-5f);
  // (4 - 2) / 4 = 0.5. At 40 the same formula gives 9.5, which is held at 1.
  focus.focusTime = 4.0f;
  EXPECT_FLOAT_EQ(focus.GetFocusFraction(&weapon), 0.5f);
  focus.focusTime = 40.0f;
  EXPECT_EQ(focus.GetFocusFraction(&weapon), 1.0f);
  EXPECT_EQ(focus.GetFocusFraction(nullptr), 0.0f);

  camera.currentValue = 0.25f;  // below the threshold
  focus.Update(1.0f, weapon, &camera);
  EXPECT_EQ(camera.state, zyn::AimFocusCamera::kIdle);
  EXPECT_EQ(focus.focusTime, 0.0f);
  camera.currentValue = 1.0f;
  // A step of 3.0 would pass the delay at once, so this shows that a blocked camera neither
  // gathers focus time nor leaves its state.
  camera.state = zyn::AimFocusCamera::kBlocked;
  focus.Update(3.0f, weapon, &camera);
  EXPECT_EQ(camera.state, zyn::AimFocusCamera::kBlocked);
  EXPECT_EQ(focus.focusTime, 0.0f);
}

}  // namespace aim_layer_inputs_test
}  // namespace test_player
