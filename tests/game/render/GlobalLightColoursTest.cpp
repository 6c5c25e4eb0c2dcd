/*
 * Steps two light colours through timed fades and checks both the object's own fields and the
 * values it publishes. A test sets a target with SetTarget, moves it along with Update and then
 * reads the current colours, or the published ones through GetGlobalColourVector and the device's
 * vector registers. The published vectors are reached through free functions and not through the
 * object, so a test calls Update before it reads them. Tests that look at registers construct a
 * TestRenderDevice first; the others run without one.
 */
#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "engine/render/device/GlobalColours.h"
#include "engine/render/device/RenderStateBlock.h"
#include "game/render/GlobalRenderColours.h"
#include "tests/support/TestRenderDevice.h"

namespace global_light_colours_test {

using zyn::GlobalLightColours;
using zyn::Vector4;

// Puts the note in a scoped trace, so a failure in one of the components also names the case that
// called.
void ExpectColour(const Vector4& actual, const Vector4& expected, const char* note = "") {
  SCOPED_TRACE(note);
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.z, expected.z);
  EXPECT_FLOAT_EQ(actual.w, expected.w);
}

TEST(GlobalLightColours, AFadeCoversItsShareOfWhatIsLeftAndEndsExactlyOnTheTarget) {
  GlobalLightColours colours;
  // Slot 0 starts at black because an untouched slot is white, as slot 1 shows at the end of this
  // test.
  colours.current[0] = {0, 0, 0, 1};
  colours.SetTarget(0, {1, 0.5f, 0.25f, 0.0f}, 2.0f);
  ExpectColour(colours.targets[0], {1, 0.5f, 0.25f, 1}, "targets are opaque");
  // A quarter, then a third of the rest, then half of it, then the rest: 1/4, 1/2, 3/4, 1.
  const float expectedRed[] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (float red : expectedRed) {
    colours.Update(nullptr, 0.5f, false);
    EXPECT_FLOAT_EQ(colours.current[0].x, red);
  }
  // Exact comparison on purpose: the last step has to store the target itself, not a sum of four
  // rounded steps.
  EXPECT_EQ(colours.current[0].x, 1.0f);
  EXPECT_EQ(colours.current[0].y, 0.5f);
  EXPECT_EQ(colours.fadeSeconds[0], 0.0f);
  ExpectColour(colours.current[1], {1, 1, 1, 1});
}

TEST(GlobalLightColours, AStepLongerThanTheFadeLeftLandsOnTheTarget) {
  GlobalLightColours colours;
  // Only 0.1 s is left when 0.5 s pass. An unclamped share of 0.5 / 0.1 = 5 would shoot far past
  // the target.
  colours.SetTarget(1, {0.2f, 0.4f, 0.6f, 1}, 0.1f);
  colours.Update(nullptr, 0.5f, false);
  EXPECT_EQ(colours.current[1].x, 0.2f);
  EXPECT_EQ(colours.current[1].z, 0.6f);
  EXPECT_EQ(colours.fadeSeconds[1], 0.0f);
}

TEST(GlobalLightColours, ATargetWithoutTimeIsTakenAtTheNextUpdateAndOtherSlotsAreIgnored) {
  GlobalLightColours colours;
  // Zero and negative durations take the same path.
  const float noTimes[] = {0.0f, -1.0f};
  for (float seconds : noTimes) {
    colours.SetTarget(0, {0.5f, 0.5f, 0.5f, 1}, seconds);
    // The frame time is zero, so the jump to the target can't come from elapsed time.
    colours.Update(nullptr, 0.0f, false);
    EXPECT_EQ(colours.current[0].x, 0.5f) << seconds;
    // Returning to white makes the second round start from a different value again, and leaves
    // target 0 white for the check after the loop.
    colours.SetTarget(0, {1, 1, 1, 1}, seconds);
    colours.Update(nullptr, 0.0f, false);
    EXPECT_EQ(colours.current[0].x, 1.0f) << seconds;
  }
  // Neither 2 nor -1 is a slot, so both existing targets must still be white afterwards.
  colours.SetTarget(2, {0, 0, 0, 1}, 1.0f);
  colours.SetTarget(-1, {0, 0, 0, 1}, 1.0f);
  ExpectColour(colours.targets[0], {1, 1, 1, 1});
  ExpectColour(colours.targets[1], {1, 1, 1, 1});
}

TEST(GlobalLightColours, TheOverrideIsShownWhileTheFadeGoesOnBeneathIt) {
  zyn::test::TestRenderDevice device;
  GlobalLightColours colours;
  colours.current[0] = {0, 0, 0, 1};
  colours.SetTarget(0, {1, 1, 1, 1}, 2.0f);
  // The alpha of 0 passed here is published as 1, as the next checks show.
  colours.SetOverride({0.1f, 0.2f, 0.3f, 0.0f});
  colours.Update(nullptr, 0.5f, false);
  EXPECT_FLOAT_EQ(colours.current[0].x, 0.25f) << "the fade advances under the override";
  ExpectColour(zyn::GetGlobalColourVector(0), {0.1f, 0.2f, 0.3f, 1});
  ExpectColour(zyn::GetGlobalColourVector(1), {0.1f, 0.2f, 0.3f, 1});
  ExpectColour(device.GetRenderState()->vectorRegisters[zyn::kGlobalColourRegister], {0.25f, 0.25f, 0.25f, 1}, "register 8 takes colour 0 itself");
  colours.ReleaseOverride();
  colours.Update(nullptr, 0.5f, false);
  // The release takes effect at the next Update, which also advances the fade: 0.25 plus a third
  // (0.5 of 1.5 s) of the remaining 0.75 gives 0.5.
  ExpectColour(zyn::GetGlobalColourVector(0), {0.5f, 0.5f, 0.5f, 1});
  ExpectColour(zyn::GetGlobalColourVector(1), {1, 1, 1, 1});
}

TEST(GlobalLightColours, ACinematicBlackensTheThirdVector) {
  GlobalLightColours colours;
  colours.Update(nullptr, 0.0f, true);
  ExpectColour(zyn::GetGlobalColourVector(zyn::kCinematicColourVector), {0, 0, 0, 0});
  // The flag holds for one Update, so passing false brings the vector back to white without any
  // fade.
  colours.Update(nullptr, 0.0f, false);
  ExpectColour(zyn::GetGlobalColourVector(zyn::kCinematicColourVector), {1, 1, 1, 1});
  // The count itself is the first index past the end and reads as opaque white.
  ExpectColour(zyn::GetGlobalColourVector(zyn::kGlobalColourVectorCount), {1, 1, 1, 1}, "past the vectors");
}

TEST(GlobalLightColours, TheCameraObjectGivesRegisterZeroAndTheTerrainFocusPoint) {
  zyn::test::TestRenderDevice device;
  zyn::Instance camera;
  camera.position = {100.0f, -20.0f, 5.0f, 0.0f};
  zyn::UpdateGlobalColours(&camera, 0.0f);
  ExpectColour(device.GetRenderState()->vectorRegisters[zyn::kCameraObjectRegister], {100.0f, -20.0f, 5.0f, 1});
  ExpectColour(zyn::GetTerrainFocusPoint(), {100.0f, -20.0f, 5.0f, 1});
  // Runs after the call with a camera, because the point kept here is the one that call stored.
  zyn::UpdateGlobalColours(nullptr, 0.0f);
  ExpectColour(zyn::GetTerrainFocusPoint(), {100.0f, -20.0f, 5.0f, 1}, "kept without a camera object");
  EXPECT_EQ(&zyn::GetGlobalRenderColours(), &zyn::GetGlobalLightColours()) << "the game's own colours by default";
}

}  // namespace global_light_colours_test
