// The shadow atlas's formats follow what the recording adapter supports: hardware comparison
// with a "NULL" colour target, the Fetch4 path, or colour-encoded depth; no colour format
// fails the device.
#include "engine/render/dx9/lights/PCShadowResources.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/d3d/Formats9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

// Describes one use of a format, a texture bound as depth-stencil. Refusing it leaves other uses
// of the same format alone, so D16 can still serve as a plain depth surface.
d3d::FormatUse9 DepthTexture(uint32_t format) { return {format, d3d::kResourceType9Texture, d3d::kUsage9DepthStencil}; }
d3d::FormatUse9 ColourTarget(uint32_t format) { return {format, d3d::kResourceType9Texture, d3d::kUsage9RenderTarget}; }

// One row of the table: refused is what the adapter turns down, the next three fields go into the
// settings, and the rest is the expected plan. The text in what is printed on failure to name the
// row.
struct Case {
  const char* what;
  std::vector<d3d::FormatUse9> refused;
  int32_t shadowSetting;
  bool disableHardware;
  bool disableNull;
  PCShadowMode mode;
  uint32_t colourFormat;
  uint32_t colourSide;
  uint32_t depthFormat;
};

TEST(PCShadowResourcesTest, TheAtlasFollowsTheAdaptersFormats) {
  // The lists build on each other. The first refuses D16 and D24S8 as textures, noneAtAll adds
  // DF16 and DF24, and onlyDf24 adds DF16 alone, which leaves DF24 as the one depth texture on
  // offer.
  const std::vector<d3d::FormatUse9> noDepthTextures = {DepthTexture(d3d::kFormat9D16), DepthTexture(d3d::kFormat9D24S8)};
  std::vector<d3d::FormatUse9> noneAtAll = noDepthTextures;
  noneAtAll.push_back(DepthTexture(d3d::kFormat9Df16));
  noneAtAll.push_back(DepthTexture(d3d::kFormat9Df24));
  std::vector<d3d::FormatUse9> onlyDf24 = noDepthTextures;
  onlyDf24.push_back(DepthTexture(d3d::kFormat9Df16));
  const Case cases[] = {
      {"hardware comparison", {}, 1, false, false, PCShadowMode::HardwareComparison, d3d::kFormat9Null, 4096,
       d3d::kFormat9D16},
      {"no null targets", {}, 1, false, true, PCShadowMode::HardwareComparison, d3d::kFormat9G16R16, 4096,
       d3d::kFormat9D16},
      {"D24S8 only", {DepthTexture(d3d::kFormat9D16)}, 1, false, false, PCShadowMode::HardwareComparison,
       d3d::kFormat9Null, 4096, d3d::kFormat9D24S8},
      {"Fetch4 preferred", {}, 2, false, false, PCShadowMode::Fetch4, d3d::kFormat9G16R16, 1, d3d::kFormat9Df16},
      {"Fetch4 as the only depth texture", onlyDf24, 1, false, false, PCShadowMode::Fetch4, d3d::kFormat9G16R16, 1,
       d3d::kFormat9Df24},
      {"colour-encoded depth", noneAtAll, 1, false, false, PCShadowMode::ColourEncoded, d3d::kFormat9G16R16, 4096,
       d3d::kFormat9D16},
      {"hardware shadow maps disabled", {}, 1, true, false, PCShadowMode::ColourEncoded, d3d::kFormat9G16R16, 4096,
       d3d::kFormat9D16},
      {"the second colour format", {ColourTarget(d3d::kFormat9G16R16)}, 1, true, false, PCShadowMode::ColourEncoded,
       d3d::kFormat9R16F, 4096, d3d::kFormat9D16},
  };
  for (const Case& c : cases) {
    // Each row starts from a fresh system; otherwise the formats refused for one row would still
    // be refused in the next.
    d3d::ResetD3DSystem();
    auto& refused = d3d::GetD3DSystem().adapters[0].refusedFormats9;
    // The row's refusals are appended, so entries the adapter already has stay in force. They are
    // in place before the manager is acquired, and whatever it asks of the adapter from then on
    // sees them.
    refused.insert(refused.end(), c.refused.begin(), c.refused.end());
    PCDeviceManager* manager = AcquirePCDeviceManager(RenderDeviceSettings{});
    ASSERT_NE(manager, nullptr);
    // The manager itself runs on default settings in each row. The row's settings go to
    // ChooseShadowResources alone, so a difference in the plan comes from that call or from the
    // refused formats.
    ASSERT_TRUE(manager->ApplySettings(1, RenderDeviceSettings{}));
    RenderDeviceSettings settings;
    settings.shadowMode = c.shadowSetting;
    settings.disableHardwareShadowMaps = c.disableHardware;
    settings.disableNullRenderTargets = c.disableNull;
    const PCShadowResourcePlan plan = ChooseShadowResources(*manager, settings);
    EXPECT_EQ(plan.mode, c.mode) << c.what;
    EXPECT_EQ(plan.colourFormat, c.colourFormat) << c.what;
    // In the Fetch4 rows the colour side is 1 while the other modes use 4096: there the colour
    // target is a token one and the atlas size doesn't show in it.
    EXPECT_EQ(plan.colourWidth, c.colourSide) << c.what;
    EXPECT_EQ(plan.depthFormat, c.depthFormat) << c.what;
    // Hardware comparison and Fetch4 sample the depth buffer itself, so it must be a texture. In
    // the colour-encoded mode depth is read from the colour target, and D16 serves as a mere
    // surface.
    EXPECT_EQ(plan.depthTexture, c.mode != PCShadowMode::ColourEncoded) << c.what;
    ReleasePCDeviceManager();
  }
  d3d::ResetD3DSystem();
}

// Mode None has two causes, and the manager's status tells them apart: shadows switched off leave
// it at Created, while finding no usable colour format sets DeviceError.
TEST(PCShadowResourcesTest, ShadowsOffPlanNothingAndNoColourFormatFailsTheDevice) {
  d3d::ResetD3DSystem();
  auto& refused = d3d::GetD3DSystem().adapters[0].refusedFormats9;
  for (const uint32_t format : {d3d::kFormat9G16R16, d3d::kFormat9R16F, d3d::kFormat9G16R16F, d3d::kFormat9R32F,
                                d3d::kFormat9A8R8G8B8}) {
    refused.push_back(ColourTarget(format));
  }
  PCDeviceManager* manager = AcquirePCDeviceManager(RenderDeviceSettings{});
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->ApplySettings(1, RenderDeviceSettings{}));
  RenderDeviceSettings settings;
  // The off setting is tried first, while the status is still Created. After the failing choice
  // below, the same status check could no longer hold.
  settings.shadowMode = kShadowSettingOff;
  EXPECT_EQ(ChooseShadowResources(*manager, settings).mode, PCShadowMode::None);
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusCreated);
  settings.shadowMode = 1;
  EXPECT_EQ(ChooseShadowResources(*manager, settings).mode, PCShadowMode::None);
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusDeviceError);
  ReleasePCDeviceManager();
  d3d::ResetD3DSystem();
}

}  // namespace
}  // namespace zyn
