/*
 * Queues and shows subtitles against a recording display and a scripted game, then checks what
 * reached the screen and for how long. A queued text waits for a flush, which shows it: its markup
 * is read, one of two slots is chosen and the display is told. Each update then takes the game's
 * frame step off the slots' remaining time and hides a line when it runs out. The queue and the
 * slots outlive a single test, so the fixture clears them before and after each one.
 */
#include "engine/sound/Subtitles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/sound/SoundGameServices.h"
#include "engine/sound/SubtitleDisplay.h"

namespace zyn::test {
namespace subtitles {

// The text is copied into a string, so it can be checked later whatever becomes of the pointer the
// display was given.
struct Line {
  int32_t slot;
  std::string text;
  bool italic;
  int32_t colour;
  int32_t size;
};

class RecordingDisplay final : public SubtitleDisplay {
 public:
  void SetLine(int32_t slot, const char* text, bool italic, int32_t colour, int32_t size) override {
    lines.push_back({slot, text, italic, colour, size});
  }
  void HideLine(int32_t slot) override { hidden.push_back(slot); }
  void HideAll(int32_t) override { ++hideAll; }
  std::vector<Line> lines;
  std::vector<int32_t> hidden;
  int hideAll = 0;
};

class ScriptedGame final : public SoundGameServices {
 public:
  float CombinedTimeScale() override { return 1.0f; }
  bool InMainMenu() override { return false; }
  int32_t PlayerCount() override { return 1; }
  bool ListenerPoint(int32_t, float[3]) override { return false; }
  uint8_t WorldState() override { return world; }
  // The number of frames each update takes off a slot's remaining time.
  float FrameStep() override { return step; }
  uint32_t GameClockMs() override { return 0; }
  uint32_t RunningClockMs() override { return 0; }
  bool IsOffline() override { return offline; }
  bool IsFixedFrameTime() override { return false; }
  uint8_t world = 0;
  float step = 1.0f;
  bool offline = true;
};

class SubtitlesTest : public ::testing::Test {
 protected:
  // Clearing tells the display to hide its lines, and the recorder notes that. It is therefore
  // reset afterwards, by assignment, so that the installed object stays the same one.
  SubtitlesTest() : useDisplay_(SubtitleDisplaySlot(), display), useGame_(SoundGameServicesSlot(), game) {
    ClearSubtitles();
    display = RecordingDisplay{};
  }
  ~SubtitlesTest() override { ClearSubtitles(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) UpdateSubtitles();
  }

  RecordingDisplay display;
  ScriptedGame game;

 private:
  ScopedService<SubtitleDisplay> useDisplay_;
  ScopedService<SoundGameServices> useGame_;
};

// `d` is in seconds and slots count frames: 2.5 s is 75 frames, so 74 updates leave one and the
// next hides the line. The spaces before the bracket do not keep the markup from being read.
TEST_F(SubtitlesTest, MarkupSetsStyleSlotAndDurationAndIsStripped) {
  QueueSubtitle("  [d2.5b1i1]Hold the gate!");
  FlushSubtitles(false);
  ASSERT_EQ(display.lines.size(), 1u);
  EXPECT_EQ(display.lines[0].slot, 1);
  EXPECT_EQ(display.lines[0].text, "Hold the gate!");
  EXPECT_TRUE(display.lines[0].italic);
  EXPECT_EQ(display.lines[0].size, 20);
  EXPECT_FLOAT_EQ(SubtitleSlotTime(1), 75.0f);
  Frames(74);
  EXPECT_TRUE(display.hidden.empty());
  Frames(1);
  EXPECT_EQ(display.hidden, std::vector<int32_t>{1});
  EXPECT_EQ(display.hideAll, 1);
  Frames(5);  // the movie is hidden only at the expiry
  EXPECT_EQ(display.hideAll, 1);
}

TEST_F(SubtitlesTest, MarkupItemsAndTheirValues) {
  // An item that is absent or unusable leaves its default: upright, colour 0, size 20 and 90
  // frames. In "[i1d1]x" the `d` does not end the value of `i`, so the duration stays 90, while
  // "[d1i1]x" gives 30.
  struct Case {
    const char* text;
    bool italic;
    int32_t colour;
    int32_t size;
    float duration;
    const char* body;
  } cases[] = {
      {"plain", false, 0, 20, 90.0f, "plain"},
      {"[c255f32]x", false, 255, 32, 90.0f, "x"},
      {"[i0]x", false, 0, 20, 90.0f, "x"},
      {"[d1i1]x", true, 0, 20, 30.0f, "x"},
      {"[i1d1]x", true, 0, 20, 90.0f, "x"},  // a value runs up to b, c, f or i only
      {"[dnan]x", false, 0, 20, 90.0f, "x"},
      {"[f99999999999999]x", false, 0, INT32_MAX, 90.0f, "x"},
      {"[no close", false, 0, 20, 90.0f, "[no close"},
      {"[]", false, 0, 20, 90.0f, ""},
  };
  for (const Case& c : cases) {
    SubtitleStyle style;
    const char* body = ParseSubtitleMarkup(c.text, style);
    EXPECT_EQ(style.italic, c.italic) << c.text;
    EXPECT_EQ(style.colour, c.colour) << c.text;
    EXPECT_EQ(style.size, c.size) << c.text;
    EXPECT_FLOAT_EQ(style.duration, c.duration) << c.text;
    EXPECT_STREQ(body, c.body) << c.text;
  }
}

TEST_F(SubtitlesTest, TwoLinesInOneFrameTakeBothSlots) {
  QueueSubtitle("first");
  QueueSubtitle("[d5]second");
  FlushSubtitles(false);
  ASSERT_EQ(display.lines.size(), 2u);
  EXPECT_EQ(display.lines[0].slot, 0);
  EXPECT_EQ(display.lines[1].slot, 1);
  EXPECT_STREQ(SubtitleSlotText(0), "first");
  EXPECT_STREQ(SubtitleSlotText(1), "second");
  // A third goes to the slot with less time left.
  ShowSubtitle("third");
  // No frame has run, so "first" has its default 90 frames left and "second" has 5 x 30 = 150;
  // slot 0 is the one replaced.
  EXPECT_EQ(display.lines[2].slot, 0);
}

TEST_F(SubtitlesTest, SlotOutOfRangeBecomesZeroAndNetworkGamesUseOneSlot) {
  ShowSubtitle("[b5]five");
  ShowSubtitle("[b-3]minus");
  // From here the game is a network one, so even a valid request for slot 1 ends up in slot 0.
  game.offline = false;
  ShowSubtitle("[b1]one");
  ASSERT_EQ(display.lines.size(), 3u);
  EXPECT_EQ(display.lines[0].slot, 0);
  EXPECT_EQ(display.lines[1].slot, 0);
  EXPECT_EQ(display.lines[2].slot, 0);
}

TEST_F(SubtitlesTest, QueueHoldsSixteenAndDiscardShowsNothing) {
  for (int i = 0; i < 17; ++i) QueueSubtitle(("line " + std::to_string(i)).c_str());
  EXPECT_EQ(QueuedSubtitleCount(), kSubtitleQueueSize);
  FlushSubtitles(false);
  EXPECT_EQ(display.lines.size(), 16u);
  EXPECT_EQ(display.lines.back().text, "line 15");
  QueueSubtitle("gone");
  FlushSubtitles(true);
  EXPECT_EQ(display.lines.size(), 16u);
  EXPECT_EQ(QueuedSubtitleCount(), 0u);
}

TEST_F(SubtitlesTest, PausedWorldShowsNothingAndStopsTheTimers) {
  game.world = 2;
  ShowSubtitle("paused");
  EXPECT_TRUE(display.lines.empty());
  game.world = 0;
  ShowSubtitle("[d1]shown");
  // This world state stops the timers as well: a hundred updates leave the 30 frames untouched.
  game.world = 5;
  Frames(100);
  EXPECT_FLOAT_EQ(SubtitleSlotTime(0), 30.0f);
  game.world = 0;
  // At two frames per update, 15 updates use up exactly the 30 frames left.
  game.step = 2.0f;
  Frames(15);
  EXPECT_EQ(display.hidden, std::vector<int32_t>{0});
}

TEST_F(SubtitlesTest, BlankTextShowsNothingAndLongTextIsCut) {
  ShowSubtitle("   ");
  EXPECT_TRUE(display.lines.empty());
  const std::string longText(600, 'a');
  ShowSubtitle(longText.c_str());
  ASSERT_EQ(display.lines.size(), 1u);
  // The cut leaves room for the terminating zero within the buffer size.
  EXPECT_EQ(display.lines[0].text.size(), kSubtitleTextSize - 1);
}

TEST_F(SubtitlesTest, ClearHidesEveryLine) {
  ShowSubtitle("a");
  QueueSubtitle("b");
  ClearSubtitles();
  EXPECT_EQ(QueuedSubtitleCount(), 0u);
  EXPECT_FLOAT_EQ(SubtitleSlotTime(0), 0.0f);
  // Both slots are hidden, although only slot 0 had a line.
  EXPECT_EQ(display.hidden, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(display.hideAll, 1);
}

}  // namespace subtitles
}  // namespace zyn::test
