/*
 * Tests loading, saving and text listing of the graphics settings record. The load and save tests
 * open a SettingsFile on the fixture's one store path, put raw values or a whole record in it, and
 * check what LoadGraphicsSettings or a raw read gives back. Several of them open a second
 * SettingsFile on the same path, so that they see what reached the file and not what the first
 * object remembers. The last test only formats a record into a string and touches no file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/shell/settings/GraphicsSettingsStore.h"
#include "tests/game/shell/settings/SettingsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kKey = zyn::kGraphicsSettingsKey;

class GraphicsSettingsStoreTest : public ::testing::Test {
 protected:
  // Runs before a test constructs a GraphicsSettings, because the record takes its default size
  // from the desktop; the 1920 x 1080 expected below comes from here.
  void SetUp() override { ::test::UseStandardDesktop(); }
  std::string StorePath() const { return folder_.Path() + "/settings.ini"; }
  // Binary mode keeps each \n as written. The temporary stream is destroyed at the end of its
  // statement, so the text is flushed and the file closed before the path is returned.
  std::string WriteFile(const char* name, const std::string& text) {
    const std::string path = folder_.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  ::test::TempFolder folder_;
};

TEST_F(GraphicsSettingsStoreTest, StoredValuesAreClampedOnLoad) {
  struct Case {
    const char* name;
    uint32_t stored;
    // A lambda without captures converts to this plain function pointer. Each one returns float,
    // so bool, integer and float fields can share one comparison.
    float (*read)(const zyn::GraphicsSettings&);
    float expected;
  };
  // Contrast is stored in thousandths and clamped: 250 gives 0.25, 1500 gives 1.0, and -5, read as
  // signed, gives 0.0. A mode outside its range does not go to the nearest bound but to a fixed
  // value: ShadowMode 7 gives 1, LODScale 9 or -1 gives 2, AntiAliasingMode 4 gives 1. Sizes keep
  // their low 16 bits, 0x10780 becoming 0x780, and the refresh rate its low 8, 0x13C becoming
  // 0x3C, or 60.
  const Case cases[] = {
      {"Contrast", 1500, [](const zyn::GraphicsSettings& s) { return s.contrast; }, 1.0f},
      {"Contrast", static_cast<uint32_t>(-5), [](const zyn::GraphicsSettings& s) { return s.contrast; }, 0.0f},
      {"Contrast", 250, [](const zyn::GraphicsSettings& s) { return s.contrast; }, 0.25f},
      {"ShadowMode", 7, [](const zyn::GraphicsSettings& s) { return float(s.quality.shadowMode); }, 1},
      {"ShadowMode", 2, [](const zyn::GraphicsSettings& s) { return float(s.quality.shadowMode); }, 2},
      {"ShadowMode", 0, [](const zyn::GraphicsSettings& s) { return float(s.quality.shadowMode); }, 0},
      {"LODScale", 9, [](const zyn::GraphicsSettings& s) { return float(s.quality.lodScale); }, 2},
      {"LODScale", static_cast<uint32_t>(-1), [](const zyn::GraphicsSettings& s) { return float(s.quality.lodScale); }, 2},
      {"LODScale", 4, [](const zyn::GraphicsSettings& s) { return float(s.quality.lodScale); }, 4},
      {"AntiAliasingMode", 4, [](const zyn::GraphicsSettings& s) { return float(s.quality.antiAliasingMode); }, 1},
      {"AntiAliasingMode", 3, [](const zyn::GraphicsSettings& s) { return float(s.quality.antiAliasingMode); }, 3},
      {"FullscreenWidth", 0x10780, [](const zyn::GraphicsSettings& s) { return float(s.fullscreenWidth); }, 0x780},
      {"FullscreenRefreshRate", 0x13C, [](const zyn::GraphicsSettings& s) { return float(s.fullscreenRefreshRate); }, 0x3C},
      {"Fullscreen", 7, [](const zyn::GraphicsSettings& s) { return float(s.fullscreen); }, 1},
      {"ExclusiveFullscreen", 0, [](const zyn::GraphicsSettings& s) { return float(s.exclusiveFullscreen); }, 0},
  };
  for (const Case& c : cases) {
    platform::SettingsFile store(StorePath());
    ASSERT_TRUE(store.WriteDword(kKey, c.name, c.stored));
    zyn::GraphicsSettings settings;
    ASSERT_TRUE(zyn::LoadGraphicsSettings(store, kKey, nullptr, &settings));
    EXPECT_FLOAT_EQ(c.read(settings), c.expected) << c.name << " " << c.stored;
    // The rows share one file, so a value left here would be loaded together with the next row's.
    store.DeleteValue(kKey, c.name);
  }
}

TEST_F(GraphicsSettingsStoreTest, BrightnessIsClampedAndMissingOrBrokenBecomesOne) {
  struct Case {
    float stored;
    // When false, nothing is written and stored is ignored, so the load meets a missing value.
    bool present;
    float expected;
  };
  // The range is 0.7 to 1.7, so 2.0 comes down and 0.5 goes up. NaN compares false with everything
  // and so needs its own handling beside a clamp; it ends at 1.0 like a missing value.
  const Case cases[] = {{2.0f, true, 1.7f}, {0.5f, true, 0.7f}, {1.2f, true, 1.2f}, {0, false, 1.0f},
                        {__builtin_nanf(""), true, 1.0f}};
  for (const Case& c : cases) {
    platform::SettingsFile store(StorePath());
    // The row without a value still needs the key itself, since LoadGraphicsSettings returns false
    // when the key is missing.
    store.CreateKey(kKey);
    store.DeleteValue(kKey, "Brightness");
    if (c.present) store.WriteBinary(kKey, "Brightness", &c.stored, sizeof(c.stored));
    zyn::GraphicsSettings settings;
    // 1.5 is no row's expected result, so a load that left the field untouched would fail.
    settings.brightness = 1.5f;  // loading starts from the defaults
    ASSERT_TRUE(zyn::LoadGraphicsSettings(store, kKey, nullptr, &settings));
    EXPECT_FLOAT_EQ(settings.brightness, c.expected) << c.stored;
  }
}

TEST_F(GraphicsSettingsStoreTest, SavedRecordLoadsBackEqualExceptWhatIsNeverStored) {
  // The values are picked away from the defaults, such as width 2560 against 1920 or contrast 0.75
  // against 0.5. A field lost on the way would come back as its default and fail below.
  zyn::GraphicsSettings saved;
  saved.renderApi = 11;
  saved.fullscreenWidth = 2560;
  saved.fullscreenHeight = 1440;
  saved.fullscreenRefreshRate = 144;
  saved.fullscreen = false;
  saved.placement.showCommand = zyn::kShowMaximized;
  saved.placement.normal = {10, 20, 810, 620};
  saved.aspectRatio = zyn::kAspect16x10;
  saved.vsyncMode = 2;
  saved.brightness = 1.25f;
  saved.contrast = 0.75f;
  saved.motionBlur = false;
  saved.ApplyQualityPreset(3);
  // Must follow ApplyQualityPreset, which sets the filter to 18 for preset 3 and would overwrite
  // this 4.
  saved.quality.bestTextureFilter = 4;
  saved.precreateShaders = false;
  saved.atiFetch4 = true;
  saved.adapterId = 1;
  saved.d3d11AdapterId = 2;
  saved.d3d11OutputId = 3;
  saved.stereo = true;
  saved.stereoDepth = 0.25f;
  saved.stereoStrength = 0.75f;
  saved.multiCoreFlushMode = 3;  // read only
  saved.d3d9DeviceWord = 9;      // never stored

  platform::SettingsFile store(StorePath());
  ASSERT_TRUE(zyn::SaveGraphicsSettings(store, kKey, saved));
  // The raw value is checked too, because a round trip alone would pass with any scale: 0.75 has
  // to be stored as 750.
  uint32_t contrast = 0;
  ASSERT_TRUE(store.ReadDword(kKey, "Contrast", &contrast));
  EXPECT_EQ(contrast, 750u);
  uint32_t ignored;
  // The record holds 3 here, yet a save must leave no such value in the key.
  EXPECT_FALSE(store.ReadDword(kKey, "MultiCoreFlushMode", &ignored));

  zyn::GraphicsSettings loaded;
  ASSERT_TRUE(zyn::LoadGraphicsSettings(platform::SettingsFile(StorePath()), kKey, nullptr, &loaded));
  // The two fields that are not stored come back as 0, whatever the saved record held.
  zyn::GraphicsSettings expected = saved;
  expected.multiCoreFlushMode = 0;
  expected.d3d9DeviceWord = 0;
  EXPECT_EQ(loaded.quality, expected.quality);
  EXPECT_EQ(loaded.placement, expected.placement);
  EXPECT_EQ(loaded.renderApi, 11);
  EXPECT_EQ(loaded.fullscreenWidth, 2560);
  EXPECT_EQ(loaded.fullscreenHeight, 1440);
  EXPECT_EQ(loaded.fullscreenRefreshRate, 144);
  EXPECT_FALSE(loaded.fullscreen);
  EXPECT_TRUE(loaded.exclusiveFullscreen);
  EXPECT_FLOAT_EQ(loaded.contrast, 0.75f);
  EXPECT_EQ(loaded.aspectRatio, expected.aspectRatio);
  EXPECT_EQ(loaded.vsyncMode, 2);
  EXPECT_FLOAT_EQ(loaded.brightness, 1.25f);
  EXPECT_FALSE(loaded.motionBlur);
  EXPECT_FALSE(loaded.precreateShaders);
  EXPECT_TRUE(loaded.atiFetch4);
  EXPECT_EQ(loaded.adapterId, 1);
  EXPECT_EQ(loaded.d3d11AdapterId, 2);
  EXPECT_EQ(loaded.d3d11OutputId, 3);
  EXPECT_TRUE(loaded.stereo);
  EXPECT_FLOAT_EQ(loaded.stereoDepth, 0.25f);
  EXPECT_FLOAT_EQ(loaded.stereoStrength, 0.75f);
  EXPECT_EQ(loaded.multiCoreFlushMode, 0);
  EXPECT_EQ(loaded.d3d9DeviceWord, 0);
}

TEST_F(GraphicsSettingsStoreTest, TimedBenchmarkRunNeverWritesButALoopingOneDoes) {
  zyn::GraphicsSettings settings;
  settings.benchmark = true;
  platform::SettingsFile store(StorePath());
  // The save reports success although it writes nothing, so its result does not tell whether the
  // key exists.
  ASSERT_TRUE(zyn::SaveGraphicsSettings(store, kKey, settings));
  EXPECT_FALSE(platform::SettingsFile(StorePath()).KeyExists(kKey));
  // benchmark stays on; loop alone makes the same record be written.
  settings.loop = true;
  ASSERT_TRUE(zyn::SaveGraphicsSettings(store, kKey, settings));
  EXPECT_TRUE(platform::SettingsFile(StorePath()).KeyExists(kKey));
}

TEST_F(GraphicsSettingsStoreTest, MissingKeyGivesDefaultsAndStillReadsTheBenchmarkIni) {
  const std::string ini = WriteFile("bench.ini", "QualityLevel=4\nVSyncMode=1\n");
  platform::SettingsFile store(StorePath());
  zyn::GraphicsSettings settings;
  // A stale value that must give way to the default 1920: the record is reset even when the load
  // returns false.
  settings.fullscreenWidth = 5;
  // False only reports the missing key. The ini is still applied on top of the defaults, as
  // quality level 4 shows.
  EXPECT_FALSE(zyn::LoadGraphicsSettings(store, kKey, ini.c_str(), &settings));
  EXPECT_EQ(settings.fullscreenWidth, 1920);
  // The ini text has no such entry, so it is the reading of the ini that turns this on.
  EXPECT_TRUE(settings.benchmark);
  EXPECT_EQ(settings.DetectQualityPreset(), 4);
  EXPECT_EQ(settings.vsyncMode, 1);
}

TEST_F(GraphicsSettingsStoreTest, QualityTextListsEverySettingInItsOrder) {
  zyn::GraphicsSettings settings;
  settings.ApplyQualityPreset(2);
  // In thousandths this is about 1234.5, and the list shows 1234 without the fraction.
  settings.brightness = 1.2345f;
  // Text already in the string must survive, since the list is appended to it.
  std::string text = "head\r\n";
  zyn::AppendQualitySettingsText(settings, &text);
  // Flags appear as 0 or 1 and fractions in thousandths, so contrast 0.5 reads 500. TextureQuality
  // reads 3 for preset 2, whose mip bias is -1, so the list shows a converted number and not the
  // bias. The block closes with two empty lines.
  const std::string expected =
      "head\r\nQuality settings:\r\n\r\n"
      "RenderAPI = 0\r\nFullscreen = 1\r\nExclusiveFullscreen = 1\r\nAspectRatio = 0\r\n"
      "Brightness = 1234\r\nContrast = 500\r\nVSyncMode = 1\r\nFullscreenWidth = 1920\r\n"
      "FullscreenHeight = 1080\r\nFullscreenRefreshRate = 0\r\nAdapterId = 0\r\nDX11AdapterId = 0\r\n"
      "DX11OutputId = 0\r\nStereoEnabled = 0\r\nStereoDepth = 500\r\nStereoStrength = 500\r\n"
      "TextureQuality = 3\r\nBestTextureFilter = 10\r\nHairQuality = 0\r\nAntiAliasingMode = 1\r\n"
      "ShadowMode = 1\r\nShadowResolution = 2\r\nSSAOMode = 1\r\nDOFQuality = 1\r\nReflectionQuality = 2\r\n"
      "LODScale = 3\r\nEnablePostProcess = 1\r\nEnableMotionBlur = 1\r\nEnableScreenEffects = 1\r\n"
      "EnableHighPrecisionRT = 1\r\nEnableTessellation = 0\r\nEnableGDI_Cursor = 1\r\n\r\n\r\n";
  EXPECT_EQ(text, expected);
}

}  // namespace
