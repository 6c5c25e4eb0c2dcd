/*
 * Tests the conversion between the shell's settings record and the one the render device manager
 * works with. ToRenderDeviceSettings makes the manager's record, the manager may correct it while
 * validating, and TakeRenderDeviceSettings brings the corrections back. The second test runs this
 * whole path against a D3D system with its own list of modes.
 */
#include <gtest/gtest.h>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "game/shell/settings/RenderDeviceSettingsConversion.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {
namespace {

TEST(RenderDeviceSettingsConversionTest, TheManagersRecordCarriesTheFieldsItReads) {
  GraphicsSettings settings;
  settings.renderApi = 10;
  settings.fullscreenWidth = 1600;
  settings.fullscreenHeight = 900;
  settings.fullscreenRefreshRate = 75;
  settings.fullscreen = true;
  settings.exclusiveFullscreen = false;
  settings.quality.lodScale = 3;
  settings.quality.textureMipBias = -1;
  settings.d3d11AdapterId = 1;
  settings.d3d11OutputId = 2;
  // A plain conversion of -4 to unsigned 32 bits would give 4294967292, so a negative count
  // becomes 0.
  settings.multisampleCount = -4;
  settings.stereo = true;
  settings.stereoDepth = 0.25f;
  settings.multiCoreFlushMode = 3;
  settings.vsyncMode = 2;
  settings.quality.highPrecisionTargets = true;
  settings.quality.antiAliasingMode = 2;
  settings.quality.tessellation = true;
  settings.quality.dofQuality = 2;
  const RenderDeviceSettings device = ToRenderDeviceSettings(settings);
  EXPECT_EQ(device.renderApi, 10);
  EXPECT_EQ(device.fullscreenWidth, 1600);
  EXPECT_EQ(device.fullscreenHeight, 900);
  EXPECT_EQ(device.fullscreenRefreshRate, 75);
  EXPECT_TRUE(device.fullscreen);
  EXPECT_FALSE(device.exclusiveFullscreen);
  EXPECT_EQ(device.lodScale, 3);
  // The shell's mip bias travels under this name unchanged, sign included.
  EXPECT_EQ(device.textureQuality, -1);
  EXPECT_EQ(device.dx11AdapterId, 1);
  EXPECT_EQ(device.dx11OutputId, 2);
  EXPECT_EQ(device.multisampleCount, 0u) << "a negative count stays refusable, not a huge one";
  EXPECT_TRUE(device.stereoEnabled);
  EXPECT_FLOAT_EQ(device.stereoDepth, 0.25f);
  EXPECT_EQ(device.multiCoreFlushMode, 3);
  EXPECT_EQ(device.vsyncMode, 2);
  EXPECT_TRUE(device.highPrecisionTargets);
  EXPECT_EQ(device.antiAliasingMode, 2);
  EXPECT_TRUE(device.tessellation);
  EXPECT_EQ(device.dofQuality, 2);
}

TEST(RenderDeviceSettingsConversionTest, WhatTheManagerSettledComesBackToTheShell) {
  platform::d3d::ResetD3DSystem();
  auto& adapter = platform::d3d::GetD3DSystem().adapters[0];
  if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
  // 75 stands before 60 so that taking the first listed rate can be told from taking the lowest.
  adapter.outputs[0].listedModes = {{1280, 720, 75, 1}, {1280, 720, 60, 1}};
  GraphicsSettings settings;
  settings.fullscreenWidth = 1280;
  settings.fullscreenHeight = 720;
  settings.fullscreenRefreshRate = 0;
  settings.stereo = true;
  RenderDeviceSettings device = ToRenderDeviceSettings(settings);
  {
    // The inner scope ends the manager before the D3D system is reset below.
    PCDX11DeviceManager manager(device);
    // The rate found is written straight into the record, so ValidateSettings on the next line
    // already sees 75 in place of 0.
    ASSERT_TRUE(manager.ValidateDisplayMode(device, &device.fullscreenRefreshRate));
    ASSERT_TRUE(manager.ValidateSettings(&device));
  }
  // Until this call the shell's record still holds rate 0 and stereo on; the manager changed only
  // its own copy.
  TakeRenderDeviceSettings(device, &settings);
  EXPECT_EQ(settings.fullscreenRefreshRate, 75) << "rate 0 takes the mode's first rate";
  EXPECT_FALSE(settings.stereo) << "stereo cleared where it cannot be shown";
  // The D3D system is shared, so the two modes set above must not remain for later tests.
  platform::d3d::ResetD3DSystem();
}

}  // namespace
}  // namespace zyn
