/*
 * Drives a two-level procedural texture through drawn frames, with a generator that stamps its run
 * number into the first byte, and checks that asking twice for the view within a frame regenerates
 * it once. The new bytes are looked for in the device resource after the frame is taken over, and
 * the uploads are counted as buffer maps. A separate test, which needs no device, compares BC3
 * alpha palettes with worked values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/textures/ExpandBc3AlphaPalette.h"
#include "engine/render/dx11/textures/PCDX11ProceduralTexture.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {
namespace {

class CountingGenerator final : public ITextureGenerator {
 public:
  void Regenerate(PCDX11ProceduralTexture* texture) override {
    ++regenerations;
    // The run number doubles as the texel value, so a first byte of 1 in the resource shows that
    // the first run's data arrived.
    texture->GetLevel(0)[0] = static_cast<uint8_t>(regenerations);
    texture->MarkDirty();
  }
  int regenerations = 0;
};

class PCDX11ProceduralTextureTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
  }
};

TEST_F(PCDX11ProceduralTextureTest, TheGeneratorRunsOncePerFrameAndItsLevelsAreUploaded) {
  CountingGenerator generator;
  PCDX11ProceduralTexture texture(8, 8, 2, 87, 0, &generator, device_.get());
  ASSERT_NE(texture.GetResource(), nullptr) << "made at once";
  EXPECT_EQ(texture.GetResource()->Texture().usage, platform::d3d::kUsageDynamic);
  EXPECT_TRUE(texture.NeedsUpdate());
  // A drawn frame maps buffers of its own (light data, resolve constants, the screen quad).
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  device_->EndFrame();
  device_->WaitForIdle();
  // Baseline taken after one complete frame, so maps made just once at start-up stay out of the
  // per-frame figure.
  const uint32_t before = manager_->GetImmediateContext()->GetCallCount(platform::d3d::ContextOp::Map);
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  device_->EndFrame();
  device_->WaitForIdle();
  const uint32_t perFrame = manager_->GetImmediateContext()->GetCallCount(platform::d3d::ContextOp::Map) - before;
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  ASSERT_NE(texture.GetShaderResourceView(), nullptr);
  texture.GetShaderResourceView();  // the same frame: no second regeneration
  EXPECT_EQ(generator.regenerations, 1);
  device_->EndFrame();
  device_->WaitForIdle();
  EXPECT_EQ(texture.GetResource()->GetSubresource(0)->bytes[0], 1u) << "uploaded at the take-over";
  // The baseline precedes the measuring frame, so two frames' worth of maps are expected, plus one
  // for each level.
  EXPECT_EQ(manager_->GetImmediateContext()->GetCallCount(platform::d3d::ContextOp::Map), before + 2 * perFrame + 2)
      << "both levels";
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  texture.GetShaderResourceView();
  EXPECT_EQ(generator.regenerations, 2);
  device_->EndFrame();
  device_->WaitForIdle();

  PCDX11ProceduralTexture idle(8, 8, 1, 87, 0, nullptr, device_.get());
  EXPECT_FALSE(idle.NeedsUpdate()) << "no generator";
}

TEST(ExpandBc3AlphaPaletteTest, EndPointsGiveSixOrFourRoundedSteps) {
  struct Case {
    uint8_t first, second;
    std::vector<uint8_t> palette;
  };
  // A first end point above the second gives six steps in sevenths: for 255 and 0 the third entry
  // is 6 * 255 / 7 = 218.6, rounded to 219. Otherwise there are four steps in fifths, 255 / 5 = 51
  // apart, followed by fixed 0 and 255. Equal end points take the second form.
  for (const Case& test : {Case{255, 0, {255, 0, 219, 182, 146, 109, 73, 36}},
                           Case{0, 255, {0, 255, 51, 102, 153, 204, 0, 255}},
                           Case{10, 10, {10, 10, 10, 10, 10, 10, 0, 255}},
                           Case{100, 93, {100, 93, 99, 98, 97, 96, 95, 94}}}) {
    const uint8_t block[16] = {test.first, test.second};
    uint8_t palette[8];
    ExpandBc3AlphaPalette(palette, block);
    EXPECT_EQ(std::vector<uint8_t>(palette, palette + 8), test.palette) << int{test.first} << " " << int{test.second};
  }
}

}  // namespace
}  // namespace zyn
