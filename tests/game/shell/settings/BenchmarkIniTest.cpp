/*
 * Checks the way from the text of a benchmark ini file to the graphics settings, in three stages.
 * ParseBenchmarkIni turns text into named entries, ApplyBenchmarkIni puts entries into a
 * GraphicsSettings record, and LoadBenchmarkIni does the work for a path, switching benchmark mode
 * on or showing a message when the file can't be opened. The stages are tested separately, so a
 * failure points to the reading, the applying or the file handling.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/shell/settings/BenchmarkIni.h"
#include "tests/game/shell/settings/SettingsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

// Turns the entries into plain pairs, which compare with == and which gtest can print. Order and
// repeated names are kept, since both matter when the entries are applied.
Entries Parse(const std::string& text) {
  Entries entries;
  for (const zyn::BenchmarkIniEntry& entry : zyn::ParseBenchmarkIni(text)) entries.emplace_back(entry.name, entry.value);
  return entries;
}

TEST(BenchmarkIniTest, ParsesEntriesCommentsAndIntegerForms) {
  struct Case {
    std::string text;
    Entries expected;
  };
  // Numbers follow C's prefixes, so 010 is octal 8, and 4294967295 wraps to -1 in 32 bits. In the
  // case with repeated separators, A takes the 7 from the next line; x is no number, so B gets 0
  // and x is read again as a name of its own. A name of 40 characters is cut to 31.
  const Case cases[] = {
      {"QualityLevel = 0x2\n", {{"QualityLevel", 2}}},
      {"  \r\n\tA=1\r\nB =  -3\nC\t= 010", {{"A", 1}, {"B", -3}, {"C", 8}}},
      {"//QualityLevel=0\nQualityLevel=3", {{"QualityLevel", 3}}},
      {"// QualityLevel=0\n", {}},  // a comment runs to the end of its line
      {"A==\n==7\nB=x", {{"A", 7}, {"B", 0}, {"x", 0}}},  // separators run over lines
      {"Flag\n", {{"Flag", 0}}},
      {"A=4294967295", {{"A", -1}}},
      {"A=1 B=2", {{"A", 1}, {"B", 2}}},
      {std::string(40, 'N') + "=5", {{std::string(31, 'N'), 5}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.text;
}

TEST(BenchmarkIniTest, StrayBytesNeverStopTheReading) {
  // The length is given because the text holds a zero byte: 3 + 1 + 3 = 7. Without it the string
  // would end after "A=1".
  const std::string text("A=1\0B=2", 7);
  EXPECT_EQ(Parse(text), (Entries{{"A", 1}, {"B", 2}}));
}

TEST(BenchmarkIniTest, AppliesPresetFirstThenFullScreenDefaultsThenEntries) {
  ::test::UseStandardDesktop();
  zyn::GraphicsSettings settings;
  // Both start values are the opposite of what is expected, so the checks prove that applying the
  // entries sets them.
  settings.fullscreen = false;
  settings.vsyncMode = 2;
  zyn::ApplyBenchmarkIni(zyn::ParseBenchmarkIni("QualityLevel=0\nHairQuality=1\n"), &settings);
  EXPECT_TRUE(settings.fullscreen);
  EXPECT_TRUE(settings.exclusiveFullscreen);
  EXPECT_EQ(settings.vsyncMode, 0);
  EXPECT_EQ(settings.quality.textureMipBias, 2);
  EXPECT_EQ(settings.quality.hairQuality, 1);

  // This run starts from the result of the first, so lodScale is still 0 when LODBias=7 is
  // rejected. The names match without regard to case, so textureQuality=3 is the first of two
  // entries for one setting and gives 2 - 3 = -1. Fullscreen=0 wins over the full-screen default
  // because entries come after it.
  zyn::ApplyBenchmarkIni(zyn::ParseBenchmarkIni("textureQuality=3\nTextureQuality=0\nAntiAliasingMode=9\n"
                                                "ShadowMode=5\nLODBias=7\nFullscreen=0\nFullscreenWidth=1600\n"
                                                "EnableTessellation=2\nAspectRatio=17778\nQualityLevel=9"),
                         &settings);
  EXPECT_EQ(settings.quality.textureMipBias, -1);  // the first entry wins, stored as 2 - value
  EXPECT_EQ(settings.quality.antiAliasingMode, 1);
  EXPECT_EQ(settings.quality.shadowMode, 1);
  EXPECT_EQ(settings.quality.lodScale, 0);  // out of range: left as it was
  EXPECT_FALSE(settings.fullscreen);
  EXPECT_EQ(settings.fullscreenWidth, 1600);
  EXPECT_TRUE(settings.quality.tessellation);
  EXPECT_EQ(settings.aspectRatio, 17778);
}

// The input track is the one text entry: its word is kept as written; without the entry,
// or with a number there, the run plays the benchmark's own track.
TEST(BenchmarkIniTest, InputTrackNamesTheTrackByItsWord) {
  // The word ends at the white space before a comment, and the entry's name matches in any case.
  const struct {
    const char* text;
    const char* track;
  } cases[] = {
      {"InputTrack = input\\short.track\nQualityLevel = 1\n", "input\\short.track"},
      {"inputtrack=input\\a.track // a comment\n", "input\\a.track"},
      {"QualityLevel = 1\n", ""},
      {"InputTrack = 7\n", ""},
  };
  for (const auto& c : cases) {
    zyn::GraphicsSettings settings;
    zyn::ApplyBenchmarkIni(zyn::ParseBenchmarkIni(c.text), &settings);
    EXPECT_EQ(settings.inputTrack, c.track) << c.text;
  }
}

// TextureQuality is stored as 2 - value: numbers at the ends of the 32-bit range must not
// overflow, and any number beyond the five qualities takes the nearest one.
TEST(BenchmarkIniTest, TextureQualityOutsideItsRangeTakesTheNearestQuality) {
  ::test::UseStandardDesktop();
  // 2 - (-2147483647) would be 2147483649, more than an int32_t holds, so the value must be
  // limited to 0 to 4 before the subtraction. That gives 2 - 0 = 2 at the low end and, for 9, 2 -
  // 4 = -2.
  const std::pair<const char*, int32_t> cases[] = {
      {"TextureQuality = -2147483647", 2}, {"TextureQuality = -2147483648", 2}, {"TextureQuality = 2147483647", -2},
      {"TextureQuality = 9", -2},          {"TextureQuality = 4", -2},          {"TextureQuality = 0", 2},
  };
  for (const auto& [text, bias] : cases) {
    zyn::GraphicsSettings settings;
    zyn::ApplyBenchmarkIni(zyn::ParseBenchmarkIni(text), &settings);
    EXPECT_EQ(settings.quality.textureMipBias, bias) << text;
  }
}

TEST(BenchmarkIniTest, FileThatCannotBeOpenedShowsTheMessageAndChangesNothing) {
  ::test::UseStandardDesktop();
  ::test::CaughtMessages caught;
  zyn::GraphicsSettings settings;
  // Applying even an empty set of entries could turn full screen on, so false is the start value
  // that can reveal a change.
  settings.fullscreen = false;
  EXPECT_FALSE(zyn::LoadBenchmarkIni("/nonexistent/bench.ini", &settings));
  ASSERT_EQ(caught.Messages().size(), 1u);
  EXPECT_EQ(caught.Messages()[0], "Error: Can't open benchmark ini file \"/nonexistent/bench.ini\".");
  EXPECT_FALSE(settings.benchmark);
  EXPECT_FALSE(settings.fullscreen);

  EXPECT_TRUE(zyn::LoadBenchmarkIni("", &settings));  // none named: nothing to fail
  EXPECT_TRUE(zyn::LoadBenchmarkIni(nullptr, &settings));
  EXPECT_EQ(caught.Messages().size(), 1u);
}

TEST(BenchmarkIniTest, OpenedFileSwitchesBenchmarkModeOn) {
  ::test::UseStandardDesktop();
  ::test::TempFolder folder;
  const std::string path = folder.Path() + "/bench.ini";
  // The stream is a temporary, closed at the end of this statement, so the text is in the file
  // before it is loaded.
  std::ofstream(path) << "QualityLevel = 0x2\n";
  zyn::GraphicsSettings settings;
  EXPECT_TRUE(zyn::LoadBenchmarkIni(path.c_str(), &settings));
  EXPECT_TRUE(settings.benchmark);
  // The preset is recognised from the settings themselves, which shows that the hexadecimal 2 went
  // through reading and applying.
  EXPECT_EQ(settings.DetectQualityPreset(), 2);
}

}  // namespace
