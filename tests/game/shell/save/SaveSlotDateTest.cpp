/*
 * Checks the conversions behind a save slot's date: calendar fields to a 64-bit count, the current
 * time to a date block, and a date block to text. FillDate and MakeFileTime are held against each
 * other, so the stamped fields and the stamped count must describe the same moment.
 */
#include "game/shell/save/SaveSlotDate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zyn;

TEST(SaveSlotDateTest, FileTimesCountHundredNanosecondsFrom1601) {
  struct Case {
    uint32_t year, month, day, hour, minute, second, millisecond;
    // One day is 86400 s of 10,000,000 units, 864000000000, and one millisecond adds 10,000.
    uint64_t expected;
  } cases[] = {
      {1601, 1, 1, 0, 0, 0, 0, 0},
      {1601, 1, 2, 0, 0, 0, 1, 864000000000ull + 10000},
      {1970, 1, 1, 0, 0, 0, 0, 116444736000000000ull},
      {2000, 3, 1, 12, 30, 15, 250, 125963874152500000ull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeFileTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond), c.expected)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(SaveSlotDateTest, FillDateStampsTheLocalTimeConsistently) {
  SaveSlotInfo info;
  info.Clear();
  info.playTimeSeconds = 99;
  FillDate(&info);
  EXPECT_GE(info.year, 2024);
  EXPECT_GE(info.month, 1);
  EXPECT_LE(info.month, 12);
  // The count is stored as two 32-bit halves; recomputing it from the fields fails if they held
  // another time.
  const uint64_t fileTime = uint64_t{info.fileTimeHigh} << 32 | info.fileTimeLow;
  EXPECT_EQ(fileTime, MakeFileTime(info.year, info.month, info.day, info.hour, info.minute, info.second,
                                   info.millisecond));
  EXPECT_EQ(info.playTimeSeconds, 99u);  // only the date block changes
}

TEST(SaveSlotDateTest, DatesFormatShortOrFallBackToYearMonthDay) {
  SaveSlotInfo info;
  info.Clear();
  info.year = 2026;
  info.month = 12;
  info.day = 14;
  char text[32];
  FormatSlotDate(text, sizeof(text), info);
  EXPECT_EQ(std::string(text), "12/14/26");  // the C locale's short date
  info.month = 13;                           // not a date the system can format
  FormatSlotDate(text, sizeof(text), info);
  EXPECT_EQ(std::string(text), "2026/13/14");
}

}  // namespace
