#include "online/feldra/core/ZDateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZStopwatch.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

using Feldra::ZDateTime;

class DatesAndClocks : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(allocator.LiveBlocks(), 0u); }
  feldra_test::CountingAllocator allocator;
};

void ExpectDate(const ZDateTime& date, int32_t year, int32_t month, int32_t day, int32_t seconds, const char* text) {
  EXPECT_EQ(date.year, year) << text;
  EXPECT_EQ(date.month, month) << text;
  EXPECT_EQ(date.day, day) << text;
  EXPECT_EQ(date.seconds, seconds) << text;
}

TEST_F(DatesAndClocks, TheFourFormsReadTheSameDate) {
  const char* forms[] = {
      "2013-05-14T15:46:41.610Z",
      "2013-05-14t15:46:41",
      "2013-05-14T16:46:41+0100",
      "Tue, 14 May 2013 15:46:41 GMT",
      "14 May 2013 15:46:41 GMT",
      "14\tMay\t2013\t15:46:41 GMT",
      "Tuesday, 14-May-13 15:46:41 GMT",
      "Tue May 14 15:46:41 2013",
  };
  for (const char* text : forms) {
    ZDateTime date;
    date.Parse(text);
    ExpectDate(date, 2013, 5, 14, 56801, text);
  }
  ZDateTime early;
  early.Parse("Tue May  4 15:46:41 2013");  // one digit after a second blank
  ExpectDate(early, 2013, 5, 4, 56801, "asctime, one-digit day");
  ZDateTime east;
  east.Parse("2013-05-14T00:30:00+0100");
  ExpectDate(east, 2013, 5, 13, 84600, "+0100");
  ZDateTime west;
  west.Parse("2013-12-31T23:30:00-0100");
  ExpectDate(west, 2014, 1, 1, 1800, "-0100");
  ZDateTime old;
  old.Parse("Sunday, 06-Nov-94 08:49:37 GMT");
  ExpectDate(old, 1994, 11, 6, 31777, "RFC 850 year 94");
}

TEST_F(DatesAndClocks, TextsNoFormReadsGiveTheCurrentDate) {
  const char* texts[] = {"2013-05-14T15:46:41+01:00", "", "14 may 2013 15:46:41 GMT", "Tue, 14 May 2013 15:46:41 UTC",
                         "2013-5-14T15:46:41", "Tues May 14 15:46:41 2013"};
  const ZDateTime before = ZDateTime::Now();
  for (const char* text : texts) {
    ZDateTime date(2000, 1, 1, 0);
    date.Parse(text);
    EXPECT_GE(date.ToSeconds(), before.ToSeconds()) << text;
    EXPECT_LE(date.ToSeconds(), ZDateTime::Now().ToSeconds()) << text;
  }
}

TEST_F(DatesAndClocks, SecondsAndNormalizing) {
  ExpectDate(ZDateTime::FromSeconds(0), 1970, 1, 1, 0, "epoch");
  ExpectDate(ZDateTime::FromSeconds(1368546401), 2013, 5, 14, 56801, "2013");
  ExpectDate(ZDateTime::FromSeconds(951782400), 2000, 2, 29, 0, "leap day 2000");
  ExpectDate(ZDateTime::FromSeconds(-1), 1969, 12, 31, 86399, "before 1970");
  EXPECT_EQ(ZDateTime(2013, 5, 14, 56801).ToSeconds(), 1368546401);
  EXPECT_EQ(ZDateTime(1969, 12, 31, 86399).ToSeconds(), -1);
  for (int64_t s : {int64_t{0}, int64_t{86399}, int64_t{951868800}, int64_t{4102444800}, int64_t{-86400 * 400}})
    EXPECT_EQ(ZDateTime::FromSeconds(s).ToSeconds(), s) << s;

  ZDateTime december(2013, 0, 10, 0);
  december.Normalize();
  ExpectDate(december, 2012, 12, 10, 0, "month 0");
  ZDateTime dayBefore(2013, 3, 1, -86400);
  dayBefore.Normalize();
  ExpectDate(dayBefore, 2013, 2, 28, 0, "seconds -86400");
  ZDateTime carried(2012, 14, 31, 90000);
  carried.Normalize();
  ExpectDate(carried, 2013, 3, 4, 3600, "months, days and seconds carried");

  EXPECT_STREQ(ZDateTime(2013, 5, 4, 3723).FormatIso().CStr(), "2013-05-04T01:02:03");
  EXPECT_STREQ(ZDateTime(2013, 5, 4, 3723).FormatTime().CStr(), "01:02:03");
}

int64_t gTicks = 0;
int64_t TestTicks() { return gTicks; }

TEST_F(DatesAndClocks, StopwatchesCountMillisecondsOfTheirClock) {
  Feldra::ZStopwatch::SetClock(&TestTicks);
  gTicks = 5000;
  Feldra::ZStopwatch watch;
  gTicks += 1999;
  EXPECT_EQ(watch.Elapsed(Feldra::ZStopwatch::kSeconds), 1);
  EXPECT_EQ(watch.Elapsed(Feldra::ZStopwatch::kMilliseconds), 1999);
  EXPECT_EQ(watch.Elapsed(Feldra::ZStopwatch::kMicroseconds), 1999000);
  EXPECT_EQ(watch.Elapsed(Feldra::ZStopwatch::kTicks), 1999);
  EXPECT_EQ(watch.Elapsed(7), 0);
  watch.Restart();
  EXPECT_EQ(watch.Elapsed(Feldra::ZStopwatch::kMilliseconds), 0);
  EXPECT_EQ(Feldra::ZStopwatch::ToTicks(120, Feldra::ZStopwatch::kSeconds), 120000);
  EXPECT_EQ(Feldra::ZStopwatch::ToTicks(5000, Feldra::ZStopwatch::kMicroseconds), 5);
  EXPECT_EQ(Feldra::ZStopwatch::ToTicks(5, 9), 0);
  Feldra::ZStopwatch::SetClock(nullptr);
  EXPECT_GE(Feldra::ZStopwatch::Now(), 0);
}

TEST_F(DatesAndClocks, ResultCodesHaveTheirNames) {
  EXPECT_STREQ(Feldra::GetResultName(Feldra::kResultOk), "Ok");
  EXPECT_STREQ(Feldra::GetResultName(Feldra::kResultParsingFailed), "Parsing failed");
  EXPECT_STREQ(Feldra::GetResultName(Feldra::kResultNotInitialized), "Not initialized");
  EXPECT_STREQ(Feldra::GetResultName(16), "Undefined");
  EXPECT_STREQ(Feldra::GetResultName(22), "Undefined");
  EXPECT_STREQ(Feldra::GetResultName(25), "Undefined");
  EXPECT_STREQ(Feldra::GetResultName(-1), "Undefined");

  // A finished request's error codes.
  const int32_t expected[] = {0, 11, 12, 5, 11, 12, 9, 10, 9, 22, 5, 21, 22, 4, 12, 9, 8, 1};
  for (int32_t error = 0; error < static_cast<int32_t>(std::size(expected)); ++error)
    EXPECT_EQ(Feldra::ResultFromRequestStatus(error), expected[error]) << error;
  EXPECT_EQ(Feldra::ResultFromRequestStatus(18), 1);
  EXPECT_EQ(Feldra::ResultFromRequestStatus(-3), 1);
}

}  // namespace
