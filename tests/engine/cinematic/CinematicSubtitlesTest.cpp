// Subtitle entries of cinematic frames: which language shows, speakers dropped, lines split,
// long texts cut, and broken entries that end the text instead of reading past it.
#include "tests/engine/cinematic/CinematicFixture.h"

#include "engine/cinematic/CinematicSubtitles.h"

namespace zyn::cinematic_test {

using CinematicSubtitlesTest = CinematicFixture;

TEST_F(CinematicSubtitlesTest, LanguageRulesChooseTheEntriesThatShow) {
  struct Case {
    int32_t setting, language, kind;
    std::vector<std::string> want;
  };
  // Each entry is a number, a carriage return, its text and another carriage return. The second
  // number has a space before it and must still read as 2. Its text holds a line feed, so one
  // entry gives two queued lines.
  const char* text = "0\rAna: Look out\r 2\rAttention\nzwei\r";
  const Case cases[] = {
      {-1, 2, CinematicHost::kStreamKindCinematic, {"Look out"}},  // off: number 0 of a cinematic
      {-1, 2, 0, {}},                                                // off: not a cinematic stream
      {2, 2, CinematicHost::kStreamKindCinematic, {"Attention", "zwei"}},
      {2, 2, 0, {"Attention", "zwei"}},
      {2, 2, CinematicHost::kStreamKindMusic, {}},  // music never shows
      {0, 0, CinematicHost::kStreamKindCinematic, {"Look out"}},
  };
  for (const Case& c : cases) {
    host.subtitles.clear();
    host.subtitleSetting = c.setting;
    host.language = c.language;
    QueueCinematicSubtitles(text, c.kind, host);
    EXPECT_EQ(host.subtitles, c.want) << c.setting << " " << c.kind;
  }
}

TEST_F(CinematicSubtitlesTest, SpeakersDropOnlyWithTextAfterThem) {
  EXPECT_STREQ(DropSpeaker("Ana: Run"), "Run");
  EXPECT_STREQ(DropSpeaker("Ana: "), "Ana: ");
  EXPECT_STREQ(DropSpeaker("Time:12"), "Time:12");
  // The cut is made at the first speaker mark only: "A: b: c" loses "A: " and keeps the second
  // colon. "Time:12" above stays whole because no space follows its colon.
  EXPECT_STREQ(DropSpeaker("A: b: c"), "b: c");
}

TEST_F(CinematicSubtitlesTest, LongTextsAreCutAndBrokenEntriesEndTheText) {
  // 300 characters are more than one subtitle may hold. The second entry shows that the reader
  // still goes on from the end of the long text, not from the place of the cut.
  const std::string longText = "0\r" + std::string(300, 'x') + "\r0\rnext\r";
  QueueCinematicSubtitles(longText.c_str(), CinematicHost::kStreamKindCinematic, host);
  ASSERT_EQ(host.subtitles.size(), 2u);
  EXPECT_EQ(host.subtitles[0].size(), kCinematicSubtitleMax);
  EXPECT_EQ(host.subtitles[1], "next");
  for (const char* broken : {"0", "0 Text\r", "x\rText\r", "0\rno end", "\r\r\r", "", "-5\r"}) {
    host.subtitles.clear();
    QueueCinematicSubtitles(broken, CinematicHost::kStreamKindCinematic, host);
    EXPECT_LE(host.subtitles.size(), 1u) << broken;
  }
}

TEST_F(CinematicSubtitlesTest, AFramesTextReachesTheQueue) {
  packer::CinematicSource source = OneCamera({0.0f, 0.0f, 0.0f});
  source.frames[1].text = "0\rBran: Hold the gate!\r";
  auto handler = Start(packer::WriteCinematic(source));
  // The text hangs on the second frame, so the stream is moved forward before the single update
  // that has to queue it.
  stream.position = 0.5f;
  handler->Update();
  EXPECT_EQ(host.subtitles, std::vector<std::string>{"Hold the gate!"});
}

}  // namespace zyn::cinematic_test
