// The Direct3D 11 water surface on the recording device: made through CreateWaterSurface
// with its grid and both textures, an update that ripples, steps and rewrites the slope
// texture once a frame, a failed texture creation that leaves ripples without steps, and the
// job chain the surfaces share.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/render/dx11/textures/PCDX11ProceduralTexture.h"
#include "engine/render/dx11/water/PCDX11WaterSurface.h"
#include "platform/d3d/InjectedFailures.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {
namespace {

// Damping, speed, slope strength and ripple scale before the surface's scaling.
constexpr float kValues[4] = {10.0f, 2.0f, 2.0f, 1.0f};
constexpr Vector4 kCentre = {0.0f, 0.0f, 0.0f, 0.0f};

// The sizes travel as a 32-bit address: static data sits low in every build.
float g_sizes[2];

class PCDX11WaterSurfaceTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
  }
  void TearDown() override {
    if (surface_ != nullptr) {
      surface_->Release();
      RunFrames(3);
    }
    RenderDeviceOnFullHdTest::TearDown();
  }
  PCDX11WaterSurface* Make(float x, float y) {
    g_sizes[0] = x;
    g_sizes[1] = y;
    uint32_t words[4];
    std::memcpy(words, kValues, sizeof words);
    surface_ = static_cast<PCDX11WaterSurface*>(
        device_->CreateWaterSurface(Ptr32<float>(g_sizes).Word(), words[0], words[1], words[2], words[3]));
    return surface_;
  }
  /// One device frame in which the surface updates (twice when asked) with a ripple at the centre.
  void Frame(int updates = 1) {
    ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
    const Vector4 ripple = {0.0f, 0.0f, 0.0f, 0.5f};
    for (int i = 0; i < updates; ++i) surface_->Update(&ripple, 1, nullptr, 0, kCentre, 0.0f);
    device_->EndFrame();
    device_->WaitForIdle();
  }
  uint32_t SlopeTexel(int32_t x, int32_t y) const {
    uint32_t texel = 0;
    std::memcpy(&texel, surface_->GetSlopeTexture()->GetLevel(0) + (y * surface_->GetGridWidth() + x) * 4, 4);
    return texel;
  }
  PCDX11WaterSurface* surface_ = nullptr;
};

TEST_F(PCDX11WaterSurfaceTest, ASurfaceGetsItsGridBothTexturesAndTheSharedChain) {
  EXPECT_EQ(device_->CreateWaterSurface(0, 0, 0, 0, 0), nullptr) << "no sizes";
  ASSERT_NE(Make(400.0f, 60.0f), nullptr);
  EXPECT_EQ(surface_->GetGridWidth(), 200);
  EXPECT_EQ(surface_->GetGridHeight(), 32);
  EXPECT_FLOAT_EQ(surface_->GetSimulation().damping, 0.01f);
  EXPECT_FLOAT_EQ(surface_->GetSimulation().speed, 10.0f);
  ASSERT_NE(surface_->GetSlopeTexture(), nullptr);
  ASSERT_NE(surface_->GetFlatTexture(), nullptr);
  EXPECT_EQ(surface_->GetSlopeTexture()->GetWidth(), 200);
  uint32_t flat = 0;
  std::memcpy(&flat, surface_->GetFlatTexture()->GetLevel(0), sizeof flat);
  EXPECT_EQ(flat, kWaterFlatTexel);
  EXPECT_EQ(PCDX11WaterSurface::GetLiveCount(), 1u);
  EXPECT_NE(PCDX11WaterSurface::GetSharedChain(), nullptr);
  surface_->Release();
  surface_ = nullptr;
  RunFrames(3);
  EXPECT_EQ(PCDX11WaterSurface::GetLiveCount(), 0u);
  EXPECT_EQ(PCDX11WaterSurface::GetSharedChain(), nullptr);
}

TEST_F(PCDX11WaterSurfaceTest, AnUpdateRipplesStepsAndRewritesTheSlopesOnceAFrame) {
  ASSERT_NE(Make(64.0f, 64.0f), nullptr);
  const int16_t* before = surface_->GetSimulation().current;
  Frame(2);
  const int16_t* after = surface_->GetSimulation().current;
  EXPECT_NE(after, before) << "one step swapped the buffers";
  // The ripple at the centre (cell 16, 16) tilts the slopes on either side of it.
  EXPECT_NE(SlopeTexel(15, 16), kWaterFlatTexel);
  EXPECT_NE(SlopeTexel(17, 16), kWaterFlatTexel);
  EXPECT_EQ(SlopeTexel(16, 0), kWaterFlatTexel);
  EXPECT_EQ(SlopeTexel(2, 30), kWaterFlatTexel) << "far from the ripple";
  Frame();
  EXPECT_EQ(surface_->GetSimulation().current, before) << "the next frame steps again";
}

TEST_F(PCDX11WaterSurfaceTest, WithoutTexturesRipplesStayButNoStepIsTaken) {
  platform::d3d::InjectFailure(platform::d3d::CallKind::CreateTexture, platform::d3d::kErrorOutOfMemory);
  ASSERT_NE(Make(64.0f, 64.0f), nullptr);
  EXPECT_EQ(surface_->GetSlopeTexture(), nullptr);
  EXPECT_EQ(surface_->GetFlatTexture(), nullptr);
  const int16_t* before = surface_->GetSimulation().current;
  Frame();
  EXPECT_EQ(surface_->GetSimulation().current, before);
  EXPECT_NE(before[16 * surface_->GetGridWidth() + 16], 0) << "the ripple was added";
  EXPECT_TRUE(surface_->CreateTextures()) << "a later creation can succeed";
  EXPECT_NE(surface_->GetSlopeTexture(), nullptr);
}

}  // namespace
}  // namespace zyn
