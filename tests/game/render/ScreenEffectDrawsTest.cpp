// The downsample and bokeh drawables as the device receives them: the program, constants,
// textures, quad and dispatches each draw hands over, read from the recording device.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/render/DeviceManager.h"
#include "engine/render/device/ScreenEffectDraws.h"
#include "engine/render/null/NullRenderSurface.h"
#include "game/render/screen/BokehBlurDrawable.h"
#include "game/render/screen/DownsampleDrawable.h"
#include "game/render/screen/ScreenEffectShaderLib.h"
#include "tests/game/render/ScopedDeviceSettings.h"
#include "tests/game/render/ScreenPassFixture.h"

namespace screen_effect_draws_test {

using zyn::NullRenderDevice;
using zyn::NullRenderSurface;

// Chooses a device manager whose depth-of-field quality the test sets.
class ScopedDofQuality {
 public:
  // The settings are a temporary, which is enough because the inner scope copies them into its
  // manager.
  explicit ScopedDofQuality(int32_t quality) : chosen_(WithQuality(quality)) {}

 private:
  static zyn::RenderDeviceSettings WithQuality(int32_t quality) {
    zyn::RenderDeviceSettings settings = {};
    settings.dofQuality = quality;
    return settings;
  }
  ::test::ScopedDeviceSettings chosen_;
};

class ScreenEffectDrawsTest : public ::test::ScreenPassFixture {
 protected:
  // This body runs after the surfaces below are constructed, so their textures can be taken here.
  // With `half` as the bound target, a draw is expected to size its constants and corners from 640
  // by 360, not from the 1280 by 720 scene.
  ScreenEffectDrawsTest() {
    zyn::DeviceRenderStates& states = device.GetRenderStates();
    states.sceneColourTexture = sceneColour.GetRenderTexture();
    states.sceneDepthTexture = sceneDepth.GetRenderTexture();
    states.boundColourTarget = &half;
  }
  const NullRenderDevice::ScreenEffectQuadDraw& LastQuad() const { return device.GetScreenEffectQuads().back(); }
  // Each vector carries its own leading number, from 1 for the first to 8 for the multipliers, so
  // a constant that lands in the wrong register shows up as a wrong value. The call only queues
  // the blur; the tests draw the returned drawable themselves.
  zyn::IRenderDrawable* QueueBlur() {
    const zyn::Vector4 coc = {1.0f, 2.0f, 3.0f, 4.0f};
    const zyn::Vector4 near = {5.0f, 0.0f, 0.0f, 0.0f};
    const zyn::Vector4 far = {6.0f, 0.0f, 0.0f, 0.0f};
    const zyn::Vector4 vignette = {7.0f, 0.0f, 0.0f, 0.0f};
    const zyn::Vector4 multipliers = {8.0f, 0.0f, 0.0f, 0.0f};
    return zyn::QueueBokehBlur(coc, near, far, vignette, multipliers, kernel, blurColour.GetRenderTexture(),
                               blurDepth.GetRenderTexture(), DepthMask(), 0.0f);
  }

  NullRenderSurface sceneColour{1280, 720, NullRenderDevice::kTemporaryTarget, 0, false};
  NullRenderSurface sceneDepth{1280, 720, NullRenderDevice::kTemporaryTarget, 0, true};
  NullRenderSurface half{640, 360, NullRenderDevice::kTemporaryTarget, 0, false};
  NullRenderSurface blurColour{640, 360, NullRenderDevice::kTemporaryTarget, 0, false};
  // The size differs from the blur colour's on purpose of the checks: 1/400 and 1/200 among the
  // constants can only come from this surface.
  NullRenderSurface blurDepth{400, 200, NullRenderDevice::kTemporaryTarget, 0, true};
  const zyn::BokehKernel kernel = zyn::MakeBokehKernel();
};

// The refusal is checked first, while nothing has been created, so the zero count belongs to the
// mode without a back end. The count of one at the end then covers both back ends together: the
// second mode has to find the library the first one made.
TEST_F(ScreenEffectDrawsTest, TheLibraryIsMadeOnceOnTheTwoBackEndsAndNeverElsewhere) {
  {
    zyn::test::ScopedRenderMode none(zyn::kRenderModeNone);
    EXPECT_FALSE(zyn::EnsureScreenEffectShaderLib());
    EXPECT_EQ(device.CountCalls("CreateScreenEffectShaderLib"), 0u);
  }
  for (uint32_t mode : {zyn::kRenderModeD3D11, zyn::kRenderModeD3D9}) {
    zyn::test::ScopedRenderMode backEnd(mode);
    EXPECT_TRUE(zyn::EnsureScreenEffectShaderLib());
    EXPECT_NE(zyn::QueueDownsampleColor(DepthMask(), 0.0f), nullptr);
  }
  EXPECT_EQ(device.CountCalls("CreateScreenEffectShaderLib"), 1u);
}

// The same draw is run on each back end against a table of what differs: the constant register,
// the corner units and the depth clip. Everything else is compared with fixed values, so it has to
// be equal on both.
TEST_F(ScreenEffectDrawsTest, ADepthDownsampleDrawsTheLibrarysProgramOverTheBoundTargetPerBackEnd) {
  struct Case {
    uint32_t mode;
    uint32_t constantRegister;
    bool pixelCorners;
    // Two opposite corners as x, y, x, y: clip space from -1 to 1 on Direct3D 11, and pixels of
    // the bound target, 640 by 360, on Direct3D 9.
    float corners[4];
    bool depthClipOff;
  } cases[] = {
      {zyn::kRenderModeD3D11, 6, false, {-1.0f, -1.0f, 1.0f, 1.0f}, true},
      {zyn::kRenderModeD3D9, 0, true, {0.0f, 0.0f, 640.0f, 360.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    zyn::test::ScopedRenderMode mode(c.mode);
    zyn::QueueDownsampleDepth(DepthMask(), 0.0f)->Draw(0, nullptr);
    const NullRenderDevice::ScreenEffectQuadDraw& draw = LastQuad();
    EXPECT_EQ(draw.quad.program, zyn::kScreenProgramDepthDownsample);
    EXPECT_EQ(draw.quad.constantRegister, c.constantRegister);
    ASSERT_EQ(draw.constants.size(), 1u);
    // Half a texel of the bound target: 0.5 / 640 = 0.00078125 across and 0.5 / 360, about
    // 0.00139, down.
    EXPECT_FLOAT_EQ(draw.constants[0].x, 0.5f / 640.0f);
    EXPECT_FLOAT_EQ(draw.constants[0].y, 0.5f / 360.0f);
    EXPECT_FLOAT_EQ(draw.constants[0].z, 1.0f);
    EXPECT_EQ(draw.quad.textures[0], sceneColour.GetRenderTexture());
    EXPECT_EQ(draw.quad.textures[1], sceneDepth.GetRenderTexture());
    EXPECT_EQ(draw.quad.textures[2], nullptr) << "the third register keeps what is bound there";
    EXPECT_EQ(draw.quad.depthComparison, zyn::kDepthCompareAlways);
    EXPECT_TRUE(draw.quad.depthWrite);
    EXPECT_EQ(draw.quad.depthClipOff, c.depthClipOff);
    EXPECT_EQ(draw.quad.pixelCorners, c.pixelCorners);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(draw.quad.corners[i], c.corners[i]) << i;
    EXPECT_EQ(draw.blendWord, zyn::DownsampleDrawable::kBlendWord);
    EXPECT_EQ(draw.alphaReference, 128);
    EXPECT_EQ(draw.colourWriteMask, 15u);
  }
}

// Two destinations are tried in turn: a depth target alone, which still gets a draw but with every
// colour channel masked off, and then no target at all, which gets none.
TEST_F(ScreenEffectDrawsTest, ADepthOnlyDestinationTakesNoColourOnDirect3D11AndSizesTheConstants) {
  zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D11);
  NullRenderSurface depthOnly{320, 180, NullRenderDevice::kTemporaryTarget, 0, true};
  zyn::DeviceRenderStates& states = device.GetRenderStates();
  states.boundColourTarget = nullptr;
  states.boundDepthTarget = &depthOnly;
  // A stencil unlike the default, so the check below can tell that the draw supplies the default
  // words instead of passing on what was set.
  states.stencil = {{1, 2, 3, 4}};
  zyn::QueueDownsampleDepth(DepthMask(), 0.0f)->Draw(0, nullptr);
  EXPECT_EQ(LastQuad().colourWriteMask, 0u);
  // 0.5 / 320 = 0.0015625; the 640 wide `half` would have given half of that.
  EXPECT_FLOAT_EQ(LastQuad().constants[0].x, 0.5f / 320.0f) << "the bound depth target's size";
  EXPECT_EQ(LastQuad().stencil.words[0], zyn::DeviceRenderStates::kDefaultStencil.words[0]);
  EXPECT_EQ(states.reducedDepthTexture, nullptr) << "no colour target, no reduced texture";
  states.boundDepthTarget = nullptr;
  // The earlier quad stays in the recording, so an undrawn downsample shows as an unchanged count,
  // not as an empty list.
  const size_t drawn = device.GetScreenEffectQuads().size();
  zyn::QueueDownsampleColor(DepthMask(), 0.0f)->Draw(0, nullptr);
  EXPECT_EQ(device.GetScreenEffectQuads().size(), drawn) << "no destination bound: nothing drawn";
}

// Queueing succeeds and the drawable itself declines, so a caller can't take a non-null result as
// a promise of a draw. The draw happens inside the mode's scope because the back end has to be
// Direct3D 9 at that moment too.
TEST_F(ScreenEffectDrawsTest, TheBokehBlurDrawsNothingOnDirect3D9) {
  zyn::IRenderDrawable* blur = nullptr;
  {
    zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D9);
    blur = QueueBlur();
    ASSERT_NE(blur, nullptr) << "queued on both back ends";
    blur->Draw(0, nullptr);
  }
  EXPECT_TRUE(device.GetScreenEffectQuads().empty());
  EXPECT_TRUE(device.GetScreenEffectDispatches().empty());
}

// Each round fails one of the two conditions of the compute path. Levels 0 and 0xA100 have the
// right quality, 2, but too low a level; 0xB000 has the level but quality 1. The dispatch list is
// never reset, so finding it empty in the last round covers all three.
TEST_F(ScreenEffectDrawsTest, ThePixelPathDrawsTheKernelWithTheDepthTexturesBufferParameters) {
  zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D11);
  for (uint32_t featureLevel : {0u, 0xA100u, 0xB000u}) {
    SCOPED_TRACE(featureLevel);
    device.featureLevel = featureLevel;
    // "DOFQuality" 2 below feature level 11.0 and any other quality at 11.0 stay on the pixel path.
    ScopedDofQuality quality(featureLevel == 0xB000u ? 1 : 2);
    QueueBlur()->Draw(0, nullptr);
    EXPECT_TRUE(device.GetScreenEffectDispatches().empty());
    const NullRenderDevice::ScreenEffectQuadDraw& draw = LastQuad();
    EXPECT_EQ(draw.quad.program, zyn::kScreenProgramBokehBlur);
    EXPECT_EQ(draw.quad.constantRegister, zyn::kScreenEffectConstantRegister);
    ASSERT_EQ(draw.constants.size(), zyn::kBokehPixelConstantVectors);
    // Only the fourth component of the circle of confusion is 4, so this also shows that the
    // vector arrives with its order kept.
    EXPECT_FLOAT_EQ(draw.constants[0].w, 4.0f) << "c0 the circle of confusion";
    // 1/400 = 0.0025 and 1/200 = 0.005, the reciprocal size of the blur's depth texture; the
    // colour texture would give 1/640 and 1/360.
    EXPECT_FLOAT_EQ(draw.constants[1].x, 1.0f / 400.0f);
    EXPECT_FLOAT_EQ(draw.constants[1].y, 1.0f / 200.0f);
    EXPECT_FLOAT_EQ(draw.constants[1].z, 2.0f);
    // The kernel starts after the two vectors above, so offsets[i] sits at constant 2 + i and the
    // sixteenth, offsets[15], at constant 17.
    EXPECT_FLOAT_EQ(draw.constants[2].x, kernel.offsets[0].x);
    EXPECT_FLOAT_EQ(draw.constants[17].w, kernel.offsets[15].w);
    EXPECT_EQ(draw.quad.textures[0], blurColour.GetRenderTexture());
    EXPECT_EQ(draw.quad.samplerModes[0], zyn::kBokehColourSamplerMode);
    EXPECT_EQ(draw.quad.textures[1], blurDepth.GetRenderTexture());
    EXPECT_FALSE(draw.quad.depthWrite) << "no depth test, no depth writes";
    EXPECT_EQ(draw.colourWriteMask, 15u);
    EXPECT_EQ(draw.blendWord, 0x07010010u);
  }
}

// Follows the data through the chain: the scene's colour and depth go into A, A into B0, then B0
// and A into B1. The closing quad combines A with B1. Each link is compared by pointer, so a
// swapped input or output fails at its own step.
TEST_F(ScreenEffectDrawsTest, TheComputePathRunsThreeDispatchesOverHalfSizeWorkTargetsThenComposites) {
  zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D11);
  device.featureLevel = 0xB000;
  // Quality 2 and the feature level set above are both needed; either one alone leaves the blur on
  // the pixel path.
  ScopedDofQuality quality(2);
  zyn::DeviceRenderStates& states = device.GetRenderStates();
  // The 0.25 and the 9 mark these two vectors, which come from the device's states and not from
  // the arguments of the blur.
  states.sceneDepthToW = {0.5f, 0.25f, 0.0f, 0.0f};
  states.sceneDepthToView = {9.0f, 0.0f, 0.0f, 0.0f};
  QueueBlur()->Draw(0, nullptr);
  const auto& runs = device.GetScreenEffectDispatches();
  ASSERT_EQ(runs.size(), 3u);
  const zyn::BokehDispatches sizes = zyn::BokehDispatchSizes(640, 360);
  // These lookups come after the draw and have to return the targets it used. If the size or name
  // didn't match, the creation count below would exceed three or the output pointers would differ.
  zyn::IRenderSurface* workA = device.GetBokehWorkTarget(zyn::kBokehWorkA, 640, 360);
  zyn::IRenderSurface* workB0 = device.GetBokehWorkTarget(zyn::kBokehWorkB0, 640, 360);
  zyn::IRenderSurface* workB1 = device.GetBokehWorkTarget(zyn::kBokehWorkB1, 640, 360);
  EXPECT_EQ(device.CountCalls("CreateBokehWorkTarget"), 3u) << "made on first use and kept";
  const struct {
    zyn::RenderTexture* inputs[2];
    // One row per dispatch in running order; a null second input means the step reads a single
    // texture.
    zyn::IRenderSurface* output;
  } expected[] = {
      {{sceneColour.GetRenderTexture(), sceneDepth.GetRenderTexture()}, workA},
      {{workA->GetRenderTexture(), nullptr}, workB0},
      {{workB0->GetRenderTexture(), workA->GetRenderTexture()}, workB1},
  };
  for (uint32_t step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    // The recorded program number equals the step's index, so the three programs are numbered 0 to
    // 2 in the order they run.
    EXPECT_EQ(runs[step].dispatch.program, step);
    EXPECT_EQ(runs[step].dispatch.inputs[0], expected[step].inputs[0]);
    EXPECT_EQ(runs[step].dispatch.inputs[1], expected[step].inputs[1]);
    EXPECT_EQ(runs[step].dispatch.output, expected[step].output);
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(runs[step].dispatch.groups[axis], sizes.groups[step][axis]);
  }
  const auto& constants = runs[0].constants;
  ASSERT_EQ(constants.size(), zyn::kBokehComputeConstantVectors);
  // The sizes travel as integer bits inside float registers, hence the bit cast. Read as a float,
  // the bits of 1280 would be a tiny value near 1.8e-42, and a float comparison with 1280 would
  // fail.
  EXPECT_EQ(std::bit_cast<int32_t>(constants[0].x), 1280) << "the scene colour's size as integers";
  EXPECT_EQ(std::bit_cast<int32_t>(constants[0].y), 720);
  EXPECT_EQ(std::bit_cast<int32_t>(constants[1].x), 640) << "work target A's size";
  EXPECT_EQ(std::bit_cast<int32_t>(constants[1].y), 360);
  EXPECT_FLOAT_EQ(constants[2].y, 0.25f) << "depth to w";
  // The circle of confusion's first component, from the blur's first argument.
  EXPECT_FLOAT_EQ(constants[3].x, 1.0f);
  EXPECT_FLOAT_EQ(constants[6].x, 7.0f) << "vignette";
  EXPECT_FLOAT_EQ(constants[7].x, 9.0f) << "depth to view";
  EXPECT_FLOAT_EQ(constants[8].x, 8.0f) << "multipliers";
  ASSERT_EQ(device.GetScreenEffectQuads().size(), 1u);
  const NullRenderDevice::ScreenEffectQuadDraw& composite = LastQuad();
  EXPECT_EQ(composite.quad.program, zyn::kScreenProgramBokehComposite);
  EXPECT_EQ(composite.constants.size(), zyn::kBokehCompositeConstantVectors);
  EXPECT_EQ(composite.quad.textures[0], workA->GetRenderTexture());
  EXPECT_EQ(composite.quad.textures[1], workB1->GetRenderTexture());
}

TEST_F(ScreenEffectDrawsTest, WithoutTheScenesTexturesTheComputePathFallsBackToThePixelPath) {
  zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D11);
  device.featureLevel = 0xB000;
  ScopedDofQuality quality(2);
  // The fixture had set this texture. Level and quality still ask for the compute path, so its
  // absence is the only reason left for the pixel path, and the blur is still drawn instead of
  // being dropped.
  device.GetRenderStates().sceneDepthTexture = nullptr;
  QueueBlur()->Draw(0, nullptr);
  EXPECT_TRUE(device.GetScreenEffectDispatches().empty());
  ASSERT_EQ(device.GetScreenEffectQuads().size(), 1u);
  EXPECT_EQ(LastQuad().quad.program, zyn::kScreenProgramBokehBlur);
}

}  // namespace screen_effect_draws_test
