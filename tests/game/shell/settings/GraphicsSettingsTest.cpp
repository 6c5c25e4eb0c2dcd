/*
 * Tests the default values of a GraphicsSettings record and its quality presets. The constructor
 * reads shared platform state, namely desktop size, window frame and display adapter, so each test
 * arranges that state before it constructs a record. The two low-end tests also choose a render
 * API first and stop the device managers when done. A preset is not remembered as a number: it is
 * recognised by comparing the quality fields with the preset table.
 */
#include <gtest/gtest.h>

#include "game/shell/settings/GraphicsSettings.h"
#include "tests/game/shell/settings/SettingsTestSupport.h"

namespace {

class GraphicsSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ::test::UseStandardDesktop(); }
};

TEST_F(GraphicsSettingsTest, DefaultsTakeTheDesktopSizeAndACentredSixteenByNineWindow) {
  platform::SetWindowFrame({4, 20, 4, 4});
  const zyn::GraphicsSettings settings;
  EXPECT_EQ(settings.fullscreenWidth, 1920);
  EXPECT_EQ(settings.fullscreenHeight, 1080);
  EXPECT_EQ(settings.DetectQualityPreset(), 1);
  EXPECT_TRUE(settings.IsExclusiveFullscreen());
  EXPECT_EQ(settings.multisampleCount, 1);
  // Client 1440 x 810 centred at (240, 135), grown by the frame.
  EXPECT_EQ(settings.placement.length, 44u);
  EXPECT_EQ(settings.placement.showCommand, zyn::kShowNormal);
  // The frame adds 4 left, 20 top, 4 right and 4 bottom: 240 - 4 = 236, 135 - 20 = 115, 240 + 1440
  // + 4 = 1684 and 135 + 810 + 4 = 949.
  EXPECT_EQ(settings.placement.normal, (zyn::PlacementRect{236, 115, 1684, 949}));
}

TEST_F(GraphicsSettingsTest, EveryPresetIsDetectedAsItselfAndAnyChangeMakesItCustom) {
  zyn::GraphicsSettings settings;
  for (int level = 0; level < zyn::kQualityPresetCount; ++level) {
    settings.ApplyQualityPreset(level);
    EXPECT_EQ(settings.DetectQualityPreset(), level);
  }
  settings.ApplyQualityPreset(4);
  settings.quality.hairQuality = 0;  // preset 4 less its hair is preset 3
  EXPECT_EQ(settings.DetectQualityPreset(), 3);
  // With SSAO off but the rest of preset 3 in place, no row of the table matches any more.
  settings.quality.ssaoMode = 0;
  EXPECT_EQ(settings.DetectQualityPreset(), zyn::kQualityCustom);

  const zyn::QualitySettings before = settings.quality;
  // Levels outside 0 to 4 are ignored and leave the fields as they were.
  for (int level : {-1, 5, 6, 100}) settings.ApplyQualityPreset(level);
  EXPECT_EQ(settings.quality, before);
}

TEST_F(GraphicsSettingsTest, PresetTableRows) {
  // level: mip bias, filter, hair, post, high precision, tessellation, AA, shadows, LOD, shadow res, SSAO, DOF, reflections
  const zyn::QualitySettings expected[] = {
      {2, 1, 0, false, false, false, 0, 0, 0, 0, 0, 0, 0},
      {0, 6, 0, true, false, false, 1, 1, 2, 1, 1, 1, 1},
      {-1, 10, 0, true, true, false, 1, 1, 3, 2, 1, 1, 2},
      {-2, 18, 0, true, true, true, 1, 1, 4, 2, 2, 2, 2},
      {-2, 18, 1, true, true, true, 1, 1, 4, 2, 2, 2, 2},
  };
  // The expected table has five rows, so a sixth preset needs a row here, or this loop reads past
  // the array.
  for (int level = 0; level < zyn::kQualityPresetCount; ++level) {
    EXPECT_EQ(zyn::GetQualityPreset(level), expected[level]) << "level " << level;
  }
}

TEST_F(GraphicsSettingsTest, LowEndAdapterAloneGetsTheLowestPresetAndTheNearestSmallMode) {
  struct Case {
    uint32_t vendor;
    uint32_t device;
    int adapters;
    bool lowEnd;
  };
  const Case cases[] = {
      {0x8086, 0x0166, 1, true},
      {0x8086, 0x0102, 1, true},
      {0x8086, 0x0167, 1, false},  // not on the list
      {0x10DE, 0x0166, 1, false},  // another vendor
      {0x8086, 0x0166, 2, false},  // a second adapter beside it
  };
  for (const Case& c : cases) {
    platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
    // Also drops the second adapter a row may have added. The reference above is used after this
    // call, so the reset has to refill the same object.
    platform::d3d::ResetD3DSystem();
    system.adapters[0].vendorId = c.vendor;
    system.adapters[0].deviceId = c.device;
    // The copy has the same low-end ids, so only the number of adapters separates this row from
    // the first one.
    if (c.adapters == 2) system.adapters.push_back(system.adapters[0]);
    int32_t api = 0;
    ASSERT_TRUE(::test::ChooseRenderApiAs(true, api));

    zyn::GraphicsSettings settings;
    if (c.lowEnd) {
      zyn::QualitySettings expected = zyn::GetQualityPreset(0);
      // Preset 0 itself has a mip bias of 2. The low-end default keeps full textures with 0, and
      // so equals no preset exactly.
      expected.textureMipBias = 0;
      EXPECT_EQ(settings.quality, expected);
      EXPECT_EQ(settings.fullscreenWidth, 1366);  // the default machine offers 1366 x 768
      EXPECT_EQ(settings.fullscreenHeight, 768);
    } else {
      EXPECT_EQ(settings.DetectQualityPreset(), 1) << std::hex << c.device;
      EXPECT_EQ(settings.fullscreenWidth, 1920);
    }
    // Each row needs the API chosen afresh for its own adapter ids.
    zyn::StopRenderDeviceManagers();
  }
}

TEST_F(GraphicsSettingsTest, LowEndSizeMovesToTheNearestModeOffered) {
  platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
  system.adapters[0].vendorId = 0x8086;
  system.adapters[0].deviceId = 0x0116;
  // 1366 x 768 is not offered. 1280 x 720 is 86 x 48 away and 1600 x 900 is 234 x 132 away, so the
  // smaller one wins.
  system.adapters[0].outputs[0].modes = {{1280, 720, {60}, false, false}, {1600, 900, {60}, false, false}};
  int32_t api = 0;
  ASSERT_TRUE(::test::ChooseRenderApiAs(true, api));
  const zyn::GraphicsSettings settings;
  EXPECT_EQ(settings.fullscreenWidth, 1280);
  EXPECT_EQ(settings.fullscreenHeight, 720);
  zyn::StopRenderDeviceManagers();
}

}  // namespace
