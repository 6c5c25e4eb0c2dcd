#include <gtest/gtest.h>

#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {
namespace {

class PCDeviceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    auto& adapter = platform::d3d::GetD3DSystem().adapters[0];
    adapter.outputs.clear();
    adapter.outputs.push_back(platform::d3d::Output{1, {{800, 600, {60}, false, false}, {1920, 1080, {60, 75}, false, false}}});
  }
  void TearDown() override { platform::d3d::ResetD3DSystem(); }

  static RenderDeviceSettings FullScreen(uint16_t width, uint16_t height, uint8_t rate) {
    RenderDeviceSettings settings;
    settings.fullscreen = true;
    settings.exclusiveFullscreen = true;
    settings.fullscreenWidth = width;
    settings.fullscreenHeight = height;
    settings.fullscreenRefreshRate = rate;
    return settings;
  }
};

TEST_F(PCDeviceManagerTest, DisplayModesAreTheFirstOutputsAndAMissingRateFallsBackToTheFirst) {
  PCDeviceManager manager(RenderDeviceSettings{});
  struct Case {
    uint16_t width;
    uint16_t height;
    uint8_t rate;
    bool valid;
    uint8_t rateAfter;
  } cases[] = {{1920, 1080, 75, true, 75}, {1920, 1080, 0, true, 60}, {1920, 1080, 85, true, 60},
               {1280, 720, 60, false, 60}};
  for (const Case& c : cases) {
    uint8_t rate = c.rate;
    EXPECT_EQ(manager.ValidateDisplayMode(FullScreen(c.width, c.height, c.rate), &rate), c.valid) << c.width;
    EXPECT_EQ(rate, c.rateAfter) << c.width << " at " << int{c.rate};
  }
  uint16_t width = 1600;
  uint16_t height = 1200;
  EXPECT_EQ(manager.FitDisplayMode(&width, &height), 0) << "the largest mode not above the size";
  EXPECT_EQ(width, 800);
}

TEST_F(PCDeviceManagerTest, InitValidatesThenMakesTheDeviceOrLeavesItsStatus) {
  PCDeviceManager manager(RenderDeviceSettings{});
  EXPECT_EQ(manager.GetStatus(), kD3D9StatusIdle);
  RenderDeviceSettings settings = FullScreen(1920, 1080, 60);
  settings.stereoEnabled = true;
  platform::d3d::GetD3DSystem().failedDeviceCreations = 1;
  EXPECT_FALSE(manager.Init(7, settings));
  EXPECT_EQ(manager.GetStatus(), kD3D9StatusCreateFailed);
  EXPECT_TRUE(manager.Init(0, settings));
  EXPECT_EQ(manager.GetStatus(), kD3D9StatusCreated);
  EXPECT_EQ(manager.GetWindow(), 7u) << "a zero window keeps the one given before";
  EXPECT_FALSE(manager.GetSettings()->stereoEnabled) << "no stereo without the vendor libraries";
  settings.d3d9AdapterId = 3;
  EXPECT_FALSE(manager.Init(0, settings)) << "an adapter out of range";
  settings = FullScreen(1280, 720, 60);
  EXPECT_FALSE(manager.Init(0, settings)) << "a full-screen size that is no mode";
  settings.fullscreen = false;
  settings.multisampleCount = 0;
  EXPECT_FALSE(manager.Init(0, settings));
}

TEST_F(PCDeviceManagerTest, AcquireCountsReferencesAndNeedsDirect3D9AndAnAdapter) {
  PCDeviceManager* first = AcquirePCDeviceManager(RenderDeviceSettings{});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AcquirePCDeviceManager(RenderDeviceSettings{}), first);
  ReleasePCDeviceManager();
  EXPECT_EQ(GetPCDeviceManager(), first);
  ReleasePCDeviceManager();
  EXPECT_EQ(GetPCDeviceManager(), nullptr);
  platform::d3d::GetD3DSystem().d3d9Available = false;
  EXPECT_EQ(AcquirePCDeviceManager(RenderDeviceSettings{}), nullptr);
  platform::d3d::GetD3DSystem().d3d9Available = true;
  platform::d3d::GetD3DSystem().adapters.clear();
  EXPECT_EQ(AcquirePCDeviceManager(RenderDeviceSettings{}), nullptr);
}

}  // namespace
}  // namespace zyn
