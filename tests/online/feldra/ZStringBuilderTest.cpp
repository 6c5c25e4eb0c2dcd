#include "online/feldra/core/text/ZStringBuilder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/online/feldra/CountingAllocator.h"

namespace {

using Feldra::ZString;
using Feldra::ZStringBuilder;

class TextBuilding : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(allocator.LiveBlocks(), 0u); }
  feldra_test::CountingAllocator allocator;
};

template <typename... Args>
std::string Format(const char* format, Args... args) {
  ZStringBuilder text(16);
  text.AppendFormat(format, args...);
  return std::string(text.Data() ? text.Data() : "", text.Length());
}

TEST_F(TextBuilding, IntegersPadOnTheLeftWithZerosBeforeTheSign) {
  EXPECT_EQ(Format("%5d", 42), "   42");
  EXPECT_EQ(Format("%-5d", 42), "   42");
  EXPECT_EQ(Format("%05d", -42), "00-42");
  EXPECT_EQ(Format("%08x", 255), "000000ff");
  EXPECT_EQ(Format("%+d", 0), "+0");
  EXPECT_EQ(Format("% d", 5), " 5");
  EXPECT_EQ(Format("%+u", 7u), "+7");
  EXPECT_EQ(Format("%#x", 0), "0");
  EXPECT_EQ(Format("%#X", 255), "0XFF");
  EXPECT_EQ(Format("%#06x", 255), "000xff");  // the padding goes before the prefix too
  EXPECT_EQ(Format("%.3d", 7), "007");
  EXPECT_EQ(Format("%6.3d", -7), "  -007");
  EXPECT_EQ(Format("%*d|%.*d", 4, 1, 2, 3), "   1|03");
  EXPECT_EQ(Format("%Ld", int64_t{-9000000000}), "-9000000000");
  EXPECT_EQ(Format("%d", int64_t{-9000000000}), "-410065408");  // no length: 32 bits
  EXPECT_EQ(Format("%hd", 65535), "-1");
  EXPECT_EQ(Format("%hu", 65535), "65535");
  EXPECT_EQ(Format("%Hd|%Hu", 255, 511), "-1|255");
  EXPECT_EQ(Format("%ld", 12), "12");
  EXPECT_EQ(Format("%Lu", std::numeric_limits<uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(Format("%Ld", std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST_F(TextBuilding, OtherConversions) {
  EXPECT_EQ(Format("%c%c", 'o', 0x16B), "ok");
  EXPECT_EQ(Format("100%%"), "100%");
  EXPECT_EQ(Format("%q"), "q");  // unknown: the byte, nothing else
  EXPECT_EQ(Format("end %"), "end ");
  EXPECT_EQ(Format("%p", reinterpret_cast<const void*>(0xBEEF)), "BEEF");
  EXPECT_EQ(Format("%p", static_cast<const void*>(nullptr)), "0");
  int32_t written = -1;
  EXPECT_EQ(Format("abc%n%d", &written, 5), "abc5");
  EXPECT_EQ(written, 3);
  EXPECT_EQ(Format("%d %s"), "0 (null)");  // missing arguments read as 0 and a null text
  EXPECT_EQ(Format("%d", "text"), "0");      // so does an argument of another kind
}

TEST_F(TextBuilding, Texts) {
  const char* none = nullptr;
  EXPECT_EQ(Format("[%s]", none), "[(null)]");
  EXPECT_EQ(Format("[%.0s]", none), "[]");
  EXPECT_EQ(Format("[%6s]", "abc"), "[   abc]");
  EXPECT_EQ(Format("[%.2s]", "abc"), "[ab]");
  // 'h' and 'H' read UTF-8: widths and precisions count characters, each kept as one byte.
  EXPECT_EQ(Format("[%4hs]", "\xC3\xA9t\xC3\xA9"), "[ \xE9t\xE9]");
  EXPECT_EQ(Format("[%.2Hs]", "\xC3\xA9t\xC3\xA9"), "[\xE9t]");
  EXPECT_EQ(Format("[%ls]", "\xC3\xA9"), "[\xC3\xA9]");
}

TEST_F(TextBuilding, DoublesPrintTheirExactBinaryForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1.0, "1.b"},           {2.0, "1.b*2"},
      {10.0, "1.01b*2^3"},    {-0.5, "-1.b*2^-1"},
      {0.0, "0.b*2^-1022"},   {3.0, "1.1b*2"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::denorm_min(), "0.0000000000000000000000000000000000000000000000000001b*2^-1022"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format("%f", c.value), c.text);
    EXPECT_EQ(Format("%12.3e", c.value), c.text);  // width and precision are ignored
  }
  EXPECT_EQ(Format("%f", std::numeric_limits<double>::quiet_NaN()), "nan#1b");
  EXPECT_EQ(Format("%g", 3), "1.1b*2");  // an integer argument reads as its double
}

TEST_F(TextBuilding, BuildersAndTheStringsMadeThroughThem) {
  ZStringBuilder empty(8);
  EXPECT_EQ(empty.Data(), nullptr);
  const ZString none = empty.ToString();
  EXPECT_FALSE(none.IsNull());
  EXPECT_EQ(none.Length(), 0);

  ZStringBuilder text(4);
  text.AppendText("ab");
  text.AppendText(static_cast<const char*>(nullptr));
  text.AppendByte(0x163);
  text.AppendString(ZString("de"));
  text.AppendBytes("f\0g", 3);
  text.AppendInt(-12);
  text.AppendUInt(4000000000u);
  text.AppendInt64(-1);
  text.AppendUInt64(7);
  EXPECT_EQ(std::string(text.Data(), text.Length()), std::string("abcdef\0g-124000000000-17", 24));

  EXPECT_STREQ(ZString::FromInt(-2147483647 - 1).CStr(), "-2147483648");
  EXPECT_STREQ(ZString::FromUInt(4294967295u).CStr(), "4294967295");
  EXPECT_STREQ(ZString::FromInt64(-1).CStr(), "-1");
  EXPECT_STREQ(ZString::FromUInt64(18446744073709551615ull).CStr(), "18446744073709551615");
  EXPECT_STREQ(ZString::FromUtf8("caf\xC3\xA9 \xE2\x82\xAC").CStr(), "caf\xE9 \xAC");  // U+20AC keeps 0xAC
  EXPECT_EQ(ZString::FromUtf8("\xC3\xA9xyz", 3).Length(), 2);
  EXPECT_TRUE(ZString::FromUtf8(nullptr).IsNull());
}

}  // namespace
