// The countdown list kept sorted by id, the seconds shown for the time left, and the score
// clock's text.
#include <gtest/gtest.h>

#include "game/ui/hud/HudClockText.h"
#include "game/ui/hud/HudCountdowns.h"

namespace zyn {
namespace {

TEST(HudCountdownsTest, EntriesStaySortedAndAnAddResetsOnlyItsOwn) {
  HudCountdowns countdowns;
  countdowns.Add(3, 9000);
  countdowns.Add(0, 1000);
  countdowns.Add(2, 5000);
  ASSERT_EQ(countdowns.Count(), 3u);
  EXPECT_EQ(countdowns.At(0).id, 0);
  EXPECT_EQ(countdowns.At(1).id, 2);
  EXPECT_EQ(countdowns.At(2).id, 3);
  countdowns.Find(2)->shownSeconds = 4;
  countdowns.Add(2, 6000);
  EXPECT_EQ(countdowns.Find(2)->endMs, 6000u);
  EXPECT_EQ(countdowns.Find(2)->shownSeconds, HudCountdowns::kNotShown);
  EXPECT_EQ(countdowns.FindOrInsert(1).endMs, 0u) << "inserted when missing";
  EXPECT_EQ(countdowns.At(1).id, 1);
  EXPECT_TRUE(countdowns.Remove(0));
  EXPECT_FALSE(countdowns.Remove(0));
  EXPECT_FALSE(countdowns.Has(0));
  EXPECT_TRUE(countdowns.Has(3));
}

TEST(HudCountdownsTest, SecondsLeftCountsWholeSecondsPlusOne) {
  struct Case {
    uint64_t endMs, nowMs;
    uint32_t seconds;
  } cases[] = {
      {10000, 0, 11},     // ten seconds left
      {10000, 9001, 1},   // under a second
      {10000, 8999, 2},
      {10000, 10000, 1},  // the end itself
      {10000, 10001, 1},  // past: the last second, not a wrapped difference
      {0, 123456, 1},     // an entry opened before its end time was known
  };
  for (const Case& c : cases)
    EXPECT_EQ(HudCountdowns::SecondsLeft(c.endMs, c.nowMs), c.seconds) << c.endMs << " at " << c.nowMs;
}

TEST(HudClockTextTest, MinutesAndSecondsUpToAnHourThenHoursAndMinutes) {
  struct Case {
    uint32_t seconds;
    const char* text;
  } cases[] = {
      {0, "00:00"},    {59, "00:59"},    {61, "01:01"},    {3599, "59:59"},
      {3600, "01:00"}, {3700, "01:01"},  {86399, "23:59"},
      {256 * 3600 + 120, "00:02"},  // hours shown modulo 256
  };
  for (const Case& c : cases) {
    char text[kHudClockTextSize];
    FormatHudClockText(c.seconds, text);
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace zyn
