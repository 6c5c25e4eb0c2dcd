/*
 * Follows fog, ambient and directional light from the values of zones and units to the device's
 * state block. Fog contributions are summed by weight into a view, made up for zones whose half is
 * off, then mixed with override layers. The front's setters fill a view record, and the device
 * sees the values once that view is rendered or an upload is called directly. A listener copies
 * the state block as each scene ends, and the tests of whole frames read those copies.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/device/RenderEventCallback.h"
#include "engine/render/device/RenderStateBlock.h"
#include "engine/render/scene/CommonScene.h"
#include "game/render/GameRenderFront.h"
#include "game/render/GameRenderHost.h"
#include "game/render/GameViewEnvironment.h"
#include "game/render/UnitLight.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "game/render/ViewFog.h"
#include "tests/support/TestRenderDevice.h"

namespace view_lighting_test {

using zyn::FogBlock;
using zyn::FogHalf;
using zyn::GameRenderFront;
using zyn::GameRenderView;

// Builds an enabled half. The memset gives members not set here a known value and is allowed as
// long as FogHalf stays a plain struct. The table is uniform, so a test may check any index.
FogHalf Half(uint32_t colour, float a, float b, uint8_t tableValue) {
  FogHalf half;
  memset(&half, 0, sizeof(half));
  half.enabled = 1;
  half.colour = colour;
  half.a = a;
  half.b = b;
  memset(half.table, tableValue, sizeof(half.table));
  return half;
}

// Half 0 is the distance fog and half 1 the height fog, the one whose distances are raised by a
// height.
FogBlock Block(const FogHalf& first, const FogHalf& second) {
  FogBlock block;
  block.halves[0] = first;
  block.halves[1] = second;
  return block;
}

// All zero means enabled is 0 as well: this half adds its weight to fogOffWeights instead of
// adding fog.
FogHalf Off() {
  FogHalf half;
  memset(&half, 0, sizeof(half));
  return half;
}

// An NLHFog override of the view's layer at a weight held there.
void PlaceFogLayer(GameRenderView& view, int32_t layer, const FogBlock& data, float weight) {
  zyn::GraphicsOverride* entry = view.overrides.Find(zyn::kOverrideNLHFog, layer);
  // A fatal assertion in a helper returns from the helper alone, so the calling test would carry
  // on without its layer.
  ASSERT_NE(entry, nullptr);
  // The entry's data is raw storage, so the block is copied in as bytes and the entry must have
  // room for a whole FogBlock.
  memcpy(entry->GetData(), &data, sizeof(data));
  entry->active = true;
  entry->weight = zyn::BlendedFloat::At(weight);
}

TEST(ViewFog, ZonesWithTheirHalfOffAreMadeUpForButTheTableKeepsItsShare) {
  GameRenderView view;
  // Weight 0.25 leaves sums of a = 25 and b = 100. The second zone's first half is off and adds
  // 0.75 to the off weight, so normalising divides by 1 - 0.75 = 0.25 and brings back 100 and 400.
  // The second half is off in both zones, hence its off weight of 1.
  zyn::AddFogContribution(view, Block(Half(0x00C86432u, 100.0f, 400.0f, 200), Off()), 0.25f, {});
  zyn::AddFogContribution(view, Block(Off(), Off()), 0.75f, {});
  EXPECT_FLOAT_EQ(view.fogOffWeights[0], 0.75f);
  EXPECT_FLOAT_EQ(view.fogOffWeights[1], 1.0f);
  EXPECT_FLOAT_EQ(view.fogRange.end, 100.0f) << "the range follows the accumulated distance";
  zyn::NormaliseFogHalves(view);
  const FogHalf& first = view.fog.halves[0];
  EXPECT_FLOAT_EQ(first.a, 100.0f);
  EXPECT_FLOAT_EQ(first.b, 400.0f);
  EXPECT_EQ(first.table[17], 50) << "a quarter of the zone's table";
  // 0xC8, 0x64 and 0x32 at a quarter are 50, 25 and 12.5, the last cut to 12. Four times that is
  // 200, 100 and 48, so the low byte comes back as 0x30 and not 0x32.
  EXPECT_EQ(first.colour, 0x00C86430u) << "each byte summed at a quarter, then made up four times, truncated";
}

TEST(ViewFog, OffWeightsOfNothingOrEverythingLeaveTheSums) {
  // With 0 there is no missing share to make up. With 1 the remaining share is zero, and scaling
  // by its inverse would divide by zero, so the sums must stay as they are.
  for (const float off : {0.0f, 1.0f}) {
    GameRenderView view;
    view.fog.halves[0] = Half(0x00102030u, 30.0f, 60.0f, 9);
    view.fogOffWeights[0] = off;
    zyn::NormaliseFogHalves(view);
    EXPECT_FLOAT_EQ(view.fog.halves[0].a, 30.0f) << off;
    EXPECT_FLOAT_EQ(view.fog.halves[0].b, 60.0f) << off;
    EXPECT_EQ(view.fog.halves[0].colour, 0x00102030u) << off;
  }
}

TEST(ViewFog, TheHeightFogIsRaisedByTheZonesOriginAndSumsSaturate) {
  GameRenderView view;
  const zyn::Vector3 origin = {0.0f, 0.0f, 50.0f, 0.0f};
  // The origin's z is added before weighting: (10 + 50) * 0.5 = 30 and (20 + 50) * 0.5 = 35.
  zyn::AddFogContribution(view, Block(Off(), Half(0x00FFFFFFu, 10.0f, 20.0f, 255)), 0.5f, origin);
  // A reference, so the checks after the loop see the later contributions too.
  const FogHalf& second = view.fog.halves[1];
  EXPECT_FLOAT_EQ(second.a, 30.0f);
  EXPECT_FLOAT_EQ(second.b, 35.0f);
  EXPECT_EQ(second.colour, 0x007F7F7Fu) << "half of 255 truncated";
  // Two more contributions of 3.0e38 would pass the largest float, about 3.4e38, and become
  // infinity without the limit. The colour bytes must saturate one by one, since a carry would
  // spill into the neighbouring channel.
  for (int i = 0; i < 2; ++i)
    zyn::AddFogContribution(view, Block(Off(), Half(0x00FFFFFFu, 3.0e38f, 20.0f, 255)), 1.0f, origin);
  EXPECT_FLOAT_EQ(second.a, zyn::kFogDistanceLimit) << "limited to the largest float";
  EXPECT_EQ(second.table[0], 255) << "saturated";
  EXPECT_EQ(second.colour, 0x00FFFFFFu);
}

TEST(ViewFog, FogLayersPullTheHalvesTowardTheirDataOrToNothing) {
  GameRenderView view;
  view.fog.halves[0] = Half(0x80FF0000u, 100.0f, 200.0f, 100);
  view.fog.halves[1] = Half(0x00000000u, 0.0f, 0.0f, 0);
  // Weight 1 replaces what the layer touches. The half that is on goes all the way to the layer's
  // data, with 5 added to both distances. The half that is off fades colour and table to zero.
  PlaceFogLayer(view, 0, Block(Off(), Half(0x000000FFu, 10.0f, 20.0f, 200)), 1.0f);
  zyn::MixFogLayers(view, view.overrides.GetLayers(zyn::kOverrideNLHFog), 5.0f);
  const FogHalf& first = view.fog.halves[0];
  EXPECT_EQ(first.colour, 0u) << "transparent black";
  EXPECT_EQ(first.table[255], 0);
  EXPECT_FLOAT_EQ(first.a, 100.0f) << "a layer with its half off leaves the distances";
  const FogHalf& second = view.fog.halves[1];
  EXPECT_EQ(second.colour, 0x000000FFu);
  EXPECT_FLOAT_EQ(second.a, 15.0f) << "raised by the player's unit height";
  EXPECT_FLOAT_EQ(second.b, 25.0f);
  EXPECT_EQ(second.table[3], 200);
}

TEST(ViewFog, ColourAndTableOperationsRoundAndLimit) {
  // The channels are limited to 0..1 first, so 2 gives FF and -1 gives 00. 0.5 * 255 = 127.5 is
  // truncated to 7F. The first component lands in bits 16 to 23 and the fourth in the top byte.
  EXPECT_EQ(zyn::PackColour(1.0f, 0.5f, 2.0f, -1.0f), 0x00FF7FFFu);
  const zyn::Vector4 unpacked = zyn::UnpackColour(0xFF336699u);
  EXPECT_FLOAT_EQ(unpacked.x, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(unpacked.z, 0x99 / 255.0f);
  EXPECT_FLOAT_EQ(unpacked.w, 1.0f);
  uint8_t table[FogHalf::kTableSize] = {};
  uint8_t target[FogHalf::kTableSize] = {};
  target[0] = 255;
  target[1] = 3;
  // Table entries round to nearest, unlike the packed colours above: 1.5 becomes 2.
  zyn::LerpTable(table, target, 0.5f);
  EXPECT_EQ(table[0], 128) << "127.5 rounds up";
  EXPECT_EQ(table[1], 2);
}

// Keeps the registers and fog of each scene as it ends.
struct SceneEnds final : zyn::IRenderEventCallback {
  void OnFrameBegin(float) override {}
  void OnFrameEnd() override {}
  void OnRenderEvent(zyn::IRenderScene*) override {}
  void OnSceneEnd(zyn::IRenderScene* scene) override {
    // The block is copied by value, because a kept pointer would show whatever the device's state
    // holds later. Both vectors grow together, so one index names the same scene in each.
    states.push_back(*scene->GetStateBlock());
    // The cast is unchecked and relies on the device's scenes being CommonScene objects.
    fogged.push_back(static_cast<zyn::CommonScene*>(scene)->HasFog());
  }
  std::vector<zyn::RenderStateBlock> states;
  std::vector<bool> fogged;
};

// Registers the listener in the constructor body, when all members exist, and unregisters it in
// the destructor body, before any member is destroyed. The device therefore never holds a pointer
// to a dead listener.
class ViewLightingTest : public testing::Test {
 protected:
  ViewLightingTest() { listener_ = device.RegisterRenderEventCallback(&ends); }
  ~ViewLightingTest() override { device.UnregisterRenderEventCallback(listener_); }

  zyn::test::TestRenderDevice device;
  SceneEnds ends;
  GameRenderFront front;
  zyn::LeastGameRenderHost host;
  // Declared after host, which it refers to, so it is also destroyed before it.
  zyn::ScopedService<zyn::GameRenderHost> useHost{zyn::GameRenderHostSlot(), host};

 private:
  int32_t listener_ = -1;
};

TEST_F(ViewLightingTest, SettersReachTheDeviceOnlyWhenTheViewIsMadeCurrent) {
  front.SetAmbientColour(0, {255.0f, 51.0f, 0.0f, 0.0f});
  front.SetLightVectors(0, {0.0f, 255.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f, 0.0f}, {4.0f, 5.0f, 6.0f, 0.0f});
  front.SetFogRange(0, 1, {255.0f, 0.0f, 0.0f, 0.0f}, 10.0f, 500.0f);
  // Points at the device's own block. Before Render the setters have filled the view's record and
  // nothing here has changed.
  const zyn::RenderStateBlock* outside = device.GetRenderState();
  EXPECT_FLOAT_EQ(outside->ambientColour.x, 0.0f) << "no view is current";
  EXPECT_FLOAT_EQ(outside->fog.end, 0.0f);

  front.Render();
  ASSERT_FALSE(ends.states.empty());
  // The view's scene is the first to end, so its copy is at index 0.
  const zyn::RenderStateBlock& viewScene = ends.states[0];
  EXPECT_FLOAT_EQ(viewScene.ambientColour.x, 1.0f);
  EXPECT_FLOAT_EQ(viewScene.ambientColour.y, 0.2f);
  EXPECT_FLOAT_EQ(viewScene.lightVectors[0].y, 1.0f) << "the light colour divided by 255";
  // Of the three vectors the colour alone is scaled to 0..1; the others pass through as given.
  EXPECT_FLOAT_EQ(viewScene.lightVectors[2].z, 6.0f);
  EXPECT_FLOAT_EQ(viewScene.fog.end, 500.0f);
  EXPECT_FLOAT_EQ(viewScene.fog.red, 1.0f);
  EXPECT_EQ(viewScene.fog.enabled, 1u) << "the mode word";
}

TEST_F(ViewLightingTest, AmbientLayersMixOverTheZonesColour) {
  GameRenderView& view = front.GetViewRecord(0);
  front.SetAmbientColour(0, {255.0f, 255.0f, 255.0f, 0.0f});
  // Layer 0 at full weight: its bytes at intensity 2.
  view.overrides.SetAmbient(51.0f, 0.0f, 0.0f, 2.0f, true, 0.0f, 0.0f, 0.0f, 0.0f, true, 0.0f, 0, 0);
  // Uploads straight to the device without a frame, so its current state can be read right after.
  front.UploadAmbient(view);
  // 51 * 2 / 255 = 0.4. Any share left to the zones' white would show in y, where the layer is
  // zero.
  EXPECT_FLOAT_EQ(device.GetRenderState()->ambientColour.x, 51.0f * 2.0f / 255.0f);
  EXPECT_FLOAT_EQ(device.GetRenderState()->ambientColour.y, 0.0f) << "the zones' colour weighs nothing";
}

TEST_F(ViewLightingTest, AFinishedViewHandsItsFogToTheSceneAndTheColourRegisters) {
  // Both halves are on at weight 1, so normalising has nothing to make up and the colours arrive
  // exactly.
  front.AddFogContribution(0, Block(Half(0x00112233u, 100.0f, 900.0f, 7), Half(0x00445566u, 1.0f, 2.0f, 7)), 1.0f,
                           {});
  front.Render();
  ASSERT_GE(ends.states.size(), 2u);
  EXPECT_TRUE(ends.fogged[0]) << "the view's scene has the fog settings";
  // Register 7 takes the height fog's colour and register 9 the distance fog's. The byte order is
  // the reverse of UnpackColour: 0x00445566 puts 0x66 in x and 0x44 in z.
  const zyn::Vector4& heightColour = ends.states[0].vectorRegisters[7];
  EXPECT_FLOAT_EQ(heightColour.x, 0x66 / 255.0f) << "lowest byte first";
  EXPECT_FLOAT_EQ(heightColour.z, 0x44 / 255.0f);
  const zyn::Vector4& distanceColour = ends.states[0].vectorRegisters[9];
  EXPECT_FLOAT_EQ(distanceColour.x, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(distanceColour.w, 1.0f) << "the height fog is on";
  // Contributions add to what the view holds, so fog left after the frame would be counted again
  // in the next one. The totals are kept past this clearing.
  EXPECT_EQ(front.GetViewRecord(0).fog.halves[0].table[0], 0) << "the drawn frame's fog is cleared";
  EXPECT_EQ(front.GetTotals().fogContributions, 1u);
}

TEST_F(ViewLightingTest, TheClearColourTakesTheExposureButNotItsAlpha) {
  GameRenderView& view = front.GetViewRecord(2);
  // The stored clear colour is already scaled, 0.25 * 2 = 0.5 and 0.5 * 2 = 1, so the exposure is
  // set before the colour.
  front.SetExposure(2, 2.0f, 0.0f, 0.0f);
  view.params.clearAlphaOff = 0;
  front.SetClearColour(2, {0.25f, 0.5f, 0.1f, 0.5f});
  EXPECT_FLOAT_EQ(view.params.clearColour.x, 0.5f);
  EXPECT_FLOAT_EQ(view.params.clearColour.y, 1.0f);
  EXPECT_FLOAT_EQ(view.params.clearColour.w, 0.5f);
  // The switch takes effect when a clear colour is set, which is why the same colour is passed
  // again.
  view.params.clearAlphaOff = 1;
  front.SetClearColour(2, {0.25f, 0.5f, 0.1f, 0.5f});
  EXPECT_FLOAT_EQ(view.params.clearColour.w, 0.0f);
}

TEST(UnitLight, TheDirectionIsTheRotationsSecondRowOrFollowsTheCameraAndIsNormalised) {
  // Zeroed angles mean no turn, so the rotation is the identity and its second row is the y axis.
  zyn::UnitEnvironment environment = {};
  environment.unitLightColour[0] = 255;
  environment.unitLightColour[1] = 51;
  zyn::Matrix camera;
  camera.SetIdentity();
  // The camera's third row is {3, 4, 0} with length 5. Normalised it is {0.6, 0.8, 0}, which the
  // second half of the test expects.
  camera.m[2][0] = 3.0f;  // a view axis with x and y of 3 and 4
  camera.m[2][1] = 4.0f;
  camera.m[2][2] = 0.0f;
  const zyn::UnitLightConstants level = zyn::UnitLightConstantsOf(environment, camera);
  EXPECT_NEAR(level.direction.y, 1.0f, 1e-3f) << "no turn: the second row of the identity";
  EXPECT_NEAR(level.direction.x, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(level.colour.x, 1.0f);
  EXPECT_FLOAT_EQ(level.colour.y, 0.2f);
  EXPECT_FLOAT_EQ(level.colour.w, 0.0f);
  environment.unitLightFollowsCamera = 1;
  const zyn::UnitLightConstants follows = zyn::UnitLightConstantsOf(environment, camera);
  EXPECT_NEAR(follows.direction.x, 0.6f, 1e-3f);
  EXPECT_NEAR(follows.direction.y, 0.8f, 1e-3f);
  EXPECT_NEAR(follows.direction.z, 0.0f, 1e-6f);
}

TEST_F(ViewLightingTest, AViewWithoutALoadedUnitKeepsTheLightDirection) {
  // Marker values in the light direction's register: with no unit loaded the upload must leave
  // them alone instead of writing zeros.
  const zyn::Vector4 kept = {9.0f, 8.0f, 7.0f, 6.0f};
  device.SetStateVectors(5, 1, &kept);
  front.UploadLightDirection(front.GetViewRecord(0));
  EXPECT_FLOAT_EQ(device.GetRenderState()->vectorRegisters[5].x, 9.0f);
}

TEST_F(ViewLightingTest, TheWorldsEnvironmentReachesTheCurrentView) {
  zyn::GameViewEnvironment environment(front);
  const FogBlock fog = Block(Half(0x00FFFFFFu, 40.0f, 800.0f, 1), Off());
  // The environment takes the block as raw bytes, so what is passed has to be laid out as a
  // FogBlock.
  environment.AddPostProcessBlock(reinterpret_cast<const uint8_t*>(&fog), 1.0f, {});
  // This range ends at 300, short of the fog block's 800. The view's range must still end at 800,
  // or the far fog would be cut off.
  environment.SetFog(1, {255.0f, 255.0f, 255.0f, 0.0f}, 5.0f, 300.0f);
  environment.SetAmbientColour({255.0f, 0.0f, 0.0f, 0.0f});
  environment.SetSecondAmbientColour({0.0f, 255.0f, 0.0f, 0.0f});
  zyn::Vector4 vectors[zyn::ViewEnvironmentTarget::kLightVectorCount] = {};
  vectors[8] = {1.0f, 2.0f, 3.0f, 0.0f};
  environment.SetLightVectors(vectors);
  const GameRenderView& view = front.GetViewRecord(0);
  EXPECT_FLOAT_EQ(view.fog.halves[0].b, 800.0f);
  EXPECT_FLOAT_EQ(view.fogRange.end, 800.0f) << "the range reaches the farthest fog distance";
  EXPECT_FLOAT_EQ(view.ambientColour.x, 1.0f);
  EXPECT_FLOAT_EQ(view.skyColour.y, 1.0f);
  EXPECT_FLOAT_EQ(view.ambientCoefficients[8].z, 3.0f);

  zyn::ShadowSplitOverride splits;
  // Without an override the call returns false, so the contents of splits count for something only
  // after a true result.
  EXPECT_FALSE(environment.ReadShadowSplitOverride(splits));
  // The arguments are read back below as an absolute override with two splits. With a last
  // argument of 0 the factor is 1 at once.
  front.GetViewRecord(0).overrides.OverrideShadowSplits(1, 2, {0.1f, 0.2f, 0.3f, 0.4f}, 0.0f);
  ASSERT_TRUE(environment.ReadShadowSplitOverride(splits));
  EXPECT_TRUE(splits.absolute);
  EXPECT_EQ(splits.splitCount, 2u);
  EXPECT_FLOAT_EQ(splits.factor, 1.0f);
  EXPECT_FLOAT_EQ(splits.distances[1], 0.2f);
}

}  // namespace view_lighting_test
