// Movie subtitle scripts: the language's line, timed blocks, escapes, long lines, and broken
// scripts that end instead of reading past the line; Arabic lines put into display order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cinematic/ArabicLine.h"
#include "engine/cinematic/MovieSubtitles.h"

namespace zyn::movie_subtitles_test {

class Lines final : public MovieSubtitleSink {
 public:
  void QueueLine(const char* line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

bool Load(MovieSubtitles& subtitles, const std::string& file, int32_t language) {
  return subtitles.Load(reinterpret_cast<const uint8_t*>(file.data()), static_cast<uint32_t>(file.size()), language);
}

TEST(MovieSubtitlesTest, TheLanguagesLineHoldsTheScriptBetweenItsOuterQuotes) {
  const std::string file =
      "LANG_ENGLISH = \"Hello\\nWorld\"\n"
      "lang_german = \"Hallo \\\"Welt\\\"\\n\" trailing\n";
  struct Case {
    int32_t language;
    bool loads;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {0, true, {"Hello", "World"}},
      {2, true, {"Hallo \"Welt\""}},  // a backslash takes the next character as it is
      {1, false, {}},                 // no line for French
      {16, false, {}},                // no key past the table
  };
  for (const Case& c : cases) {
    MovieSubtitles subtitles;
    Lines sink;
    ASSERT_EQ(Load(subtitles, file, c.language), c.loads) << c.language;
    if (c.loads) subtitles.Show(0.0f, sink);
    EXPECT_EQ(sink.lines, c.lines) << c.language;
  }
}

TEST(MovieSubtitlesTest, ATimedBlockShowsAllItsLinesOnceItsTimeComes) {
  MovieSubtitles subtitles;
  ASSERT_TRUE(Load(subtitles, "lang_english \"\\(3.5)One\\nTwo\\uE020half\\(9)Later\"", 0));
  Lines sink;
  subtitles.Show(3.4f, sink);
  EXPECT_TRUE(sink.lines.empty());
  subtitles.Show(3.5f, sink);
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"One", "Two\nhalf"}));
  subtitles.Show(8.0f, sink);
  EXPECT_EQ(sink.lines.size(), 2u);
  subtitles.Show(9.0f, sink);
  EXPECT_EQ(sink.lines.back(), "Later");
  EXPECT_TRUE(subtitles.IsDone());
}

TEST(MovieSubtitlesTest, LongLinesSplitAfter255Characters) {
  MovieSubtitles subtitles;
  ASSERT_TRUE(Load(subtitles, "lang_english \"" + std::string(300, 'a') + "\"", 0));
  Lines sink;
  subtitles.Show(0.0f, sink);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0].size(), 255u);
  EXPECT_EQ(sink.lines[1].size(), 45u);
}

TEST(MovieSubtitlesTest, BrokenScriptsEndWithoutReadingPastTheirLine) {
  const char* files[] = {
      "lang_english \"only one quote\nlang_english \"second\"",  // the first line holds none
      "lang_english \"\\(2.0 never closed\"",
      "lang_english \"ends in a backslash\\\"",
      "lang_english \"\\(\"",
      "lang_english \"\"",
  };
  for (const char* file : files) {
    MovieSubtitles subtitles;
    Lines sink;
    if (Load(subtitles, file, 0)) subtitles.Show(100.0f, sink);
    EXPECT_TRUE(subtitles.IsDone() || sink.lines.empty()) << file;
  }
  MovieSubtitles second;
  Lines sink;
  ASSERT_TRUE(Load(second, files[0], 0));
  second.Show(0.0f, sink);
  EXPECT_EQ(sink.lines, std::vector<std::string>{"second"});
}

TEST(ArabicLineTest, ArabicRunsReverseIntoContextualFormsAfterTheirLead) {
  // beh alef: beh joins forward (initial form), alef is final.
  EXPECT_EQ(ReorderArabicLine("\xD8\xA8\xD8\xA7"), "\xEF\xBA\x8E\xEF\xBA\x91");
  // A markup block stays first, the rest of the lead goes last, angle brackets swap.
  EXPECT_EQ(ReorderArabicLine("[d2]A: \xD8\xA8<"), "[d2]>\xEF\xBA\x8F" "A: ");
  EXPECT_EQ(ReorderArabicLine("plain"), "plain");
  EXPECT_EQ(ReorderArabicLine(""), "");
  // Bytes that do not decode still advance the walk.
  EXPECT_EQ(ReorderArabicLine("\xD8"), "\xEF\xBF\xBD");
  EXPECT_EQ(ReorderArabicLine("\xFF\xD8\xA8"), "\xEF\xBA\x8F\xEF\xBF\xBD");
}

}  // namespace zyn::movie_subtitles_test
