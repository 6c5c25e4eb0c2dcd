/*
 * Checks that DateTime packs a calendar date and time into the low 40 bits of one integer and that
 * the getters unpack the same fields. With the year highest and the second lowest, later dates
 * give larger values.
 */
#include "net/kit/time/DateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(KitDateTime, FieldsSitInTheirBits) {
  const Corvane::DateTime t = Corvane::DateTime::FromFields(2011, 3, 7, 9, 5, 30);
  const uint64_t v = t.GetValue();
  EXPECT_EQ(v & 0x3F, 30u);
  EXPECT_EQ((v >> 6) & 0x3F, 5u);
  EXPECT_EQ((v >> 12) & 0x1F, 9u);
  EXPECT_EQ((v >> 17) & 0x1F, 7u);
  EXPECT_EQ((v >> 22) & 0xF, 3u);
  EXPECT_EQ((v >> 26) & 0x3FFF, 2011u);
  // The widths add up to 6 + 6 + 5 + 5 + 4 + 14 = 40 bits, so nothing may appear above them.
  EXPECT_EQ(v >> 40, 0u);
  EXPECT_EQ(t.GetYear(), 2011u);
  EXPECT_EQ(t.GetMonth(), 3u);
  EXPECT_EQ(t.GetDay(), 7u);
  EXPECT_EQ(t.GetHour(), 9u);
  EXPECT_EQ(t.GetMinute(), 5u);
  EXPECT_EQ(t.GetSecond(), 30u);
  // A field too wide for its bits touches none of its neighbours.
  EXPECT_EQ(Corvane::DateTime::FromFields(0, 0, 0, 0, 64 + 5, 0).GetValue(), uint64_t{5} << 6);
}

TEST(KitDateTime, LocalTimeHasAPlausibleDate) {
  const Corvane::DateTime now = Corvane::DateTime::GetLocalDateTime();
  EXPECT_GE(now.GetYear(), 2020u);
  EXPECT_GE(now.GetMonth(), 1u);
  EXPECT_LE(now.GetMonth(), 12u);
  EXPECT_GE(now.GetDay(), 1u);
  EXPECT_LE(now.GetHour(), 23u);
}

}  // namespace
