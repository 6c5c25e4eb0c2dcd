// The shared target steps of the screen effects: the Gaussian taps, a draw into a new target
// with its eviction, and the two passes of the separable blur with their constants.
#include "game/render/screen/ScreenTargetDraws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/device/RenderMode.h"
#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "game/render/screen/GaussianWeights.h"
#include "tests/game/render/QuadRecordingDevice.h"
#include "tests/game/render/ScreenPassFixture.h"

namespace screen_target_draws_test {

using zyn::NullRenderSurface;

TEST(GaussianWeightsTest, TapsFallFromTheCentreAndSumToOneAcrossBothSides) {
  // The spread runs from 0.5, where tap 4 weighs about exp(-32) of the centre, to 8, where the
  // five taps are nearly level. The strict order below has to hold at both ends.
  const float sigmas[] = {0.5f, 1.0f, 2.7f, 8.0f};
  for (float sigma : sigmas) {
    float w[5];
    zyn::GaussianWeights(w, 5, sigma);
    // The array holds one side of a symmetric kernel. The centre is sampled once and taps 1 to 4
    // are sampled on both sides, so they count twice in the sum.
    EXPECT_NEAR(w[0] + 2.0f * (w[1] + w[2] + w[3] + w[4]), 1.0f, 1e-6f) << sigma;
    for (int i = 1; i < 5; ++i) EXPECT_GT(w[i - 1], w[i]) << sigma << " tap " << i;
    // Neighbouring taps keep the Gaussian's ratio exp(-(2i+1) / 2 sigma^2).
    EXPECT_NEAR(w[1] / w[0], std::exp(-1.0f / (2.0f * sigma * sigma)), 1e-5f) << sigma;
  }
}

TEST(GaussianWeightsTest, ASigmaThatIsNotPositiveKeepsOnlyTheCentre) {
  // NaN fails every comparison and infinity is greater than zero, so a guard of the form sigma <=
  // 0 would let both through.
  const float sigmas[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  for (float sigma : sigmas) {
    // The taps start at 9, so an entry the function forgot to write cannot pass for a 0 or a 1.
    float w[5] = {9, 9, 9, 9, 9};
    zyn::GaussianWeights(w, 5, sigma);
    EXPECT_EQ(w[0], 1.0f) << sigma;
    for (int i = 1; i < 5; ++i) EXPECT_EQ(w[i], 0.0f) << sigma;
  }
}

// Runs the screen pass fixture on a device that records its quads. A test reads target, texture,
// pass mask and constants from device.quads, and evictions from the discard counters of the null
// surfaces.
class ScreenTargetDrawsTest : public ::test::ScreenPassFixtureOn<::test::QuadRecordingDevice> {
 protected:
  uint32_t Mask() const { return zyn::ScreenRenderMgr::GetColourPassMask(); }
  // An unchecked downcast, valid for surfaces that really are NullRenderSurface objects.
  NullRenderSurface* Made(zyn::IRenderSurface* surface) const { return static_cast<NullRenderSurface*>(surface); }

  zyn::Material* material = zyn::NewStandInMaterial();
};

TEST_F(ScreenTargetDrawsTest, ANewTargetTakesItsSizeFlagsAndTheBackEndsFormatAndEvictsTheSource) {
  struct Case {
    uint32_t mode;
    uint32_t extraFlags;
    uint32_t expectedFormat;
  };
  // 41 and 114 are the two formats handed to DrawToNewTarget below; the render mode decides which
  // one the target gets. The second case also adds a flag, to show that extra flags are joined to
  // kNewTargetFlags.
  const Case cases[] = {{zyn::kRenderModeD3D11, 0, 41}, {zyn::kRenderModeD3D9, 0x40, 114}};
  for (const Case& c : cases) {
    zyn::test::ScopedRenderMode mode(c.mode);
    zyn::IRenderSurface* source = device.CreateRenderTarget(64, 32, 0x11, 0);
    // The device outlives the loop, so quads of the previous case must go before the count is
    // checked.
    device.quads.clear();
    zyn::IRenderSurface* made = zyn::DrawToNewTarget(material, nullptr, 16, 8, Mask(), source, c.extraFlags, 41, 114);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Made(made)->GetWidth(), 16);
    EXPECT_EQ(Made(made)->GetHeight(), 8);
    EXPECT_EQ(Made(made)->flags, c.extraFlags | zyn::kNewTargetFlags);
    EXPECT_EQ(Made(made)->format, c.expectedFormat);
    ASSERT_EQ(device.quads.size(), 1u);
    EXPECT_EQ(device.quads[0].target, made) << "drawn into the new target";
    EXPECT_EQ(device.quads[0].passMask, Mask());
    // The quad is recorded at once, but the eviction waits in the colour pass. It is the last
    // drawable queued, hence the index queued - 1, and the discard is read after the pass has been
    // drawn.
    const size_t queued = PassDrawables(zyn::ScreenRenderMgr::GetColourPass()).size();
    DrawPass(zyn::ScreenRenderMgr::GetColourPass(), queued - 1);
    EXPECT_EQ(Made(source)->discards, 1u) << "the source is evicted after the draw";
  }
}

TEST_F(ScreenTargetDrawsTest, TheBlurRunsAcrossThenDownWithTheirStepsTapsAndExtraVectors) {
  struct Case {
    float sigmaH, sigmaV;
    bool box;
    bool evictSource;
  };
  // Equal sigmas, different sigmas with the source evicted, and a box blur whose sigmas must have
  // no effect on the taps.
  const Case cases[] = {{2.0f, 2.0f, false, false}, {2.0f, 4.0f, false, true}, {2.0f, 4.0f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sigmaH << " " << c.sigmaV << " box " << c.box);
    zyn::IRenderSurface* source = device.CreateRenderTarget(80, 40, 0x11, 0);
    device.quads.clear();
    // The size before the blur is the index of the first drawable it queues. DrawPass gets it
    // further down, so that drawables left from earlier cases stay out of the discard counts.
    const size_t before = PassDrawables(zyn::ScreenRenderMgr::GetColourPass()).size();
    zyn::IRenderSurface* blurred = zyn::SeparableBlur(source, material, 80, 40, Mask(), c.sigmaH, c.sigmaV, c.box,
                                                      {1, 2, 3, 4}, {5, 6, 7, 8}, 0, 0, 0, c.evictSource);
    ASSERT_NE(blurred, nullptr);
    ASSERT_EQ(device.quads.size(), 2u);
    const ::test::QuadCall& across = device.quads[0];
    const ::test::QuadCall& down = device.quads[1];
    EXPECT_EQ(across.texture0, source->GetRenderTexture());
    EXPECT_EQ(down.texture0, across.target->GetRenderTexture()) << "the vertical pass reads the horizontal";
    EXPECT_EQ(down.target, blurred);
    // c[0] is the step between taps, one texel along the axis of the pass: 1/80 = 0.0125 across
    // and 1/40 = 0.025 down. The other component must be zero or the taps would drift diagonally.
    EXPECT_FLOAT_EQ(across.c[0].x, 1.0f / 80.0f);
    EXPECT_FLOAT_EQ(across.c[0].y, 0.0f);
    EXPECT_FLOAT_EQ(down.c[0].x, 0.0f);
    EXPECT_FLOAT_EQ(down.c[0].y, 1.0f / 40.0f);
    // c[3] carries the extra vector of its own pass: {1, 2, 3, 4} across, so x is 1, and {5, 6, 7,
    // 8} down, so w is 8.
    EXPECT_FLOAT_EQ(across.c[3].x, 1.0f);
    EXPECT_FLOAT_EQ(down.c[3].w, 8.0f);
    float h[5], v[5];
    zyn::GaussianWeights(h, 5, c.sigmaH);
    zyn::GaussianWeights(v, 5, c.sigmaV);
    // Five one-sided taps cover 1 + 2 * 4 = 9 samples, so equal weights of 1/9 sum to one.
    const float boxTap = 1.0f / 9.0f;
    // Taps 0 to 3 are packed in c[1] and tap 4 in c[2].x. Using different sigmas for the two
    // passes shows up a swap of h and v.
    EXPECT_FLOAT_EQ(across.c[1].x, c.box ? boxTap : h[0]);
    EXPECT_FLOAT_EQ(across.c[2].x, c.box ? boxTap : h[4]);
    EXPECT_FLOAT_EQ(down.c[1].y, c.box ? boxTap : v[1]);
    EXPECT_FLOAT_EQ(down.c[2].x, c.box ? boxTap : v[4]);
    EXPECT_EQ(down.c[2].y, 0.0f);
    // The intermediate is always evicted, the source only when asked.
    DrawPass(zyn::ScreenRenderMgr::GetColourPass(), before);
    EXPECT_EQ(Made(across.target)->discards, 1u);
    EXPECT_EQ(Made(source)->discards, c.evictSource ? 1u : 0u);
    // The blurred surface is what the caller goes on to read, so its contents must survive the
    // pass.
    EXPECT_EQ(Made(blurred)->discards, 0u);
  }
}

TEST_F(ScreenTargetDrawsTest, NoSourceOrAnEmptySizeMakesNothing) {
  // A null source is refused even with a valid size, and a zero width even with a valid source.
  // Both return before anything is drawn, as the empty quad list shows.
  EXPECT_EQ(zyn::SeparableBlur(nullptr, material, 8, 8, Mask(), 1, 1, false, {}, {}), nullptr);
  zyn::IRenderSurface* source = device.CreateRenderTarget(8, 8, 0x11, 0);
  EXPECT_EQ(zyn::SeparableBlur(source, material, 0, 8, Mask(), 1, 1, false, {}, {}), nullptr);
  EXPECT_TRUE(device.quads.empty());
}

}  // namespace screen_target_draws_test
