/*
 * Checks how the controller base blends its three overrides: depth of field, a vector and a pair
 * of points. A setter stores a target and starts a blend from the current value, and
 * UpdateOverrides then advances the blends by the time step and writes them to a state when it is
 * given one. Some tests read that state, others look straight into a blend's start, target, rate
 * and progress. ResetOverridesFromState runs the other way and loads the blends from the state.
 */
#include "engine/camera/controllers/ICameraController.h"

#include <gtest/gtest.h>

#include "engine/instance/InstanceArray.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace camera_controller_test {

// The least controller: its update only carries the overrides into its state.
class OverridesOnly final : public ICameraController {
 public:
  // The state is the pointer the fixture sets, so that must happen before the first update. The
  // shake player is ignored.
  void Update(float dt, CameraShakePlayer*) override { UpdateOverrides(dt, state); }
};

class ICameraControllerTest : public ::testing::Test {
 protected:
  ICameraControllerTest() { controller.state = &state; }

  ::test::InstanceWorld world;
  CameraState state;
  OverridesOnly controller;
};

TEST_F(ICameraControllerTest, TheBaseAnswersItsDefaults) {
  EXPECT_EQ(controller.GetKind(), -1);
  EXPECT_TRUE(controller.Activate());
  EXPECT_EQ(controller.GetHeadingDegrees(), -1);
  EXPECT_EQ(controller.GetDistance(), 0.0f);
  // Filled with non-zero values so that the test can tell whether GetOffset writes through the
  // pointer as well as returning zero.
  Vector3 offset = {1, 2, 3, 4};
  EXPECT_EQ(controller.GetOffset(&offset).x, 0.0f);
  EXPECT_EQ(offset.z, 0.0f);
  EXPECT_EQ(controller.GetTargetInstance(), nullptr);
  controller.SetRealTimeFactor(1.0f);
  EXPECT_EQ(controller.realTimeFactor, 1.0f);
  // The overrides start finished at the state's defaults.
  controller.Update(0.1f, nullptr);
  EXPECT_EQ(state.depthOfField.targetDistance, 400.0f);
  EXPECT_EQ(state.overrideVector.y, 1.0f);
  EXPECT_EQ(state.pointOverride.screenPoint.y, 0.5f);
}

TEST_F(ICameraControllerTest, EveryOverrideSetterWithTimeZeroTakesEffectAtOnce) {
  const Vector3 screen = {0.2f, 0.8f, 0, 0};
  const Vector3 a = {1, 2, 3, 0};
  const Vector3 b = {4, 5, 6, 0};
  controller.SetDepthOfFieldDistance(123.0f, 0.0f, kBlendEaseIn);
  controller.SetOverrideVector(7.0f, 8.0f, 9.0f, 0.0f, kBlendCubic);
  controller.SetPointOverride(0.1f, 0.9f, &screen, &a, &b, 0.0f, kBlendLinear);
  // A rate is one over the blend time, which has no finite value for zero, so such a blend has to
  // start out finished whatever its curve.
  EXPECT_EQ(controller.depthOfFieldBlend.progress, 1.0f);
  EXPECT_EQ(controller.overrideVectorBlend.progress, 1.0f);
  EXPECT_EQ(controller.pointOverrideBlend.progress, 1.0f);
  // A step of zero time is enough, because finished blends already stand at their targets.
  controller.UpdateOverrides(0.0f, &state);
  EXPECT_FLOAT_EQ(state.depthOfField.targetDistance, 123.0f);
  EXPECT_FLOAT_EQ(state.depthOfField.enable, 1.0f);
  EXPECT_FLOAT_EQ(state.overrideVector.z, 9.0f);
  // The setter was given only x, y and z. The w is the override's weight and goes to 1 by itself,
  // like enable and the point weight.
  EXPECT_FLOAT_EQ(state.overrideVector.w, 1.0f);
  EXPECT_FLOAT_EQ(state.pointOverride.pointB.y, 5.0f);
  EXPECT_FLOAT_EQ(state.pointOverride.weight, 1.0f);

  // Clearing takes only the weights to 0. The values stay, so an override can fade out without its
  // settings changing on the way.
  controller.ClearOverrides();
  controller.UpdateOverrides(0.0f, &state);
  EXPECT_EQ(state.depthOfField.enable, 0.0f);
  EXPECT_FLOAT_EQ(state.depthOfField.targetDistance, 123.0f);  // values kept
  EXPECT_EQ(state.overrideVector.w, 0.0f);
  EXPECT_FLOAT_EQ(state.overrideVector.x, 7.0f);
  EXPECT_EQ(state.pointOverride.weight, 0.0f);
}

TEST_F(ICameraControllerTest, ANewDepthOfFieldKeepsThePartlyBlendedValuesOfTheCurrentOne) {
  controller.SetDepthOfField(50.0f, 10.0f, 20.0f, 80.0f, 30.0f, 40.0f, 0.0f, kBlendLinear);
  controller.ClearDepthOfField(1.0f, kBlendLinear);
  // With no state given the blends still advance: enable falls from 1 to 0.5 after half of the one
  // second.
  controller.UpdateOverrides(0.5f, nullptr);  // half way to weight 0
  controller.SetDepthOfFieldDistance(300.0f, 2.0f, kBlendLinear);
  const DepthOfFieldParams& target = controller.depthOfFieldBlend.target;
  EXPECT_FLOAT_EQ(target.targetDistance, 300.0f);
  // Setting only the distance carries the other values over from the record being faded out, so 50
  // and 40 remain from the first call.
  EXPECT_FLOAT_EQ(target.nearBlurStrength, 50.0f);
  EXPECT_FLOAT_EQ(target.farDepthOfField, 40.0f);
  EXPECT_FLOAT_EQ(target.enable, 1.0f);
  EXPECT_FLOAT_EQ(controller.depthOfFieldBlend.start.enable, 0.5f);  // from the current value
  // Two seconds of blending give a rate of 1 / 2 = 0.5 a second.
  EXPECT_FLOAT_EQ(controller.depthOfFieldBlend.rate, 0.5f);
}

TEST_F(ICameraControllerTest, AFocusInstanceIsKeptByHandleAndDropsOutOnceGone) {
  Instance& subject = world.Add(10);
  controller.SetDepthOfFieldOnInstance(&subject, 4, 0.0f, kBlendLinear);
  // The record holds a handle instead of a pointer, so it can notice later that the instance has
  // gone.
  EXPECT_EQ(controller.depthOfFieldBlend.target.instance, subject.handle);
  EXPECT_EQ(controller.depthOfFieldBlend.target.targetDistance, 400.0f);

  // This call takes no distance: the first and fourth arguments are the blur strengths, held to 0
  // to 100, so 150 becomes 100 and -4 becomes 0. The focus instance is still alive and is carried
  // over with its bone.
  controller.SetDepthOfField(150.0f, 1, 2, -4.0f, 5, 6, 0.0f, kBlendLinear);
  DepthOfFieldParams target = controller.depthOfFieldBlend.target;
  EXPECT_EQ(target.instance, subject.handle);
  EXPECT_EQ(target.bone, 4);
  EXPECT_EQ(target.nearBlurStrength, 100.0f);  // clamped
  EXPECT_EQ(target.farBlurStrength, 0.0f);

  controller.SetDepthOfFieldDistance(250.0f, 0.0f, kBlendLinear);
  controller.SetDepthOfFieldOnInstance(&subject, 4, 0.0f, kBlendLinear);
  FreeInstanceSlot(subject.handle.slotIndex);  // the instance goes: its handle is stale
  controller.SetDepthOfField(1, 2, 3, 4, 5, 6, 0.0f, kBlendLinear);
  target = controller.depthOfFieldBlend.target;
  // The next setter finds the handle stale and drops both instance and bone, so the new record
  // does not go on naming a freed slot.
  EXPECT_EQ(target.instance, (InstanceHandle{0, 0}));
  EXPECT_EQ(target.bone, 0);
  EXPECT_EQ(target.targetDistance, 400.0f);  // the current record's distance
}

TEST_F(ICameraControllerTest, PointOverridesOnOnePointAndStateHandOver) {
  // The 99 in w is there to be thrown away: the call puts its own values into the w of both
  // points.
  const Vector3 point = {10, 20, 30, 99};
  controller.SetPointOverrideOnPoint(0.3f, 0.6f, 120.0f, &point, 0.0f, kBlendLinear);
  const PointOverride& target = controller.pointOverrideBlend.target;
  EXPECT_EQ(target.pointA.w, 0.0f);
  EXPECT_FLOAT_EQ(target.pointB.w, 1.0f);  // 120 percent clamped to 100, times 0.01
  EXPECT_EQ(target.pointB.z, 30.0f);
  // No screen point is passed in, so the middle of the screen is used.
  EXPECT_EQ(target.screenPoint.x, 0.5f);

  state.overrideVector = {1, 2, 3, 0.5f};
  state.depthOfField.targetDistance = 77.0f;
  state.pointOverride.valueA = 0.125f;
  // The blends take over the state's values and count as finished, so the next update continues
  // from what the state already shows instead of blending from older values.
  controller.ResetOverridesFromState();
  EXPECT_EQ(controller.overrideVectorBlend.GetValue().w, 0.5f);
  EXPECT_EQ(controller.depthOfFieldBlend.GetValue().targetDistance, 77.0f);
  EXPECT_EQ(controller.pointOverrideBlend.GetValue().valueA, 0.125f);
  EXPECT_TRUE(controller.pointOverrideBlend.IsFinished());
}

}  // namespace camera_controller_test
}  // namespace zyn
