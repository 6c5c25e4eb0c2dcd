/*
 * Checks FormatWide, a printf-style formatter for UTF-16 text, by comparing whole results with
 * expected strings. The Format helper supplies a roomy buffer and also checks that the returned
 * count equals the length of the text without its terminator; only the last test sets its own
 * capacities.
 */
#include "engine/core/log/WideFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

template <typename... Args>
std::u16string Format(const char16_t* format, Args... args) {
  char16_t text[256];
  const size_t written = FormatWide(text, 256, format, args...);
  EXPECT_EQ(written, std::char_traits<char16_t>::length(text));
  return text;
}

TEST(WideFormatTest, NumbersFollowTheCLibrary) {
  EXPECT_EQ(Format(u"%d|%5d|%-5d|%05d|%+d", 42, 42, 42, 42, 42), u"42|   42|42   |00042|+42");
  EXPECT_EQ(Format(u"%u %x %X %#o", 4000000000u, 255u, 255u, 8u), u"4000000000 ff FF 010");
  EXPECT_EQ(Format(u"%lld %I64d %zu %Iu %I32d %ld", -5ll, 1ll << 40, size_t{7}, size_t{8}, 9, -10l),
            u"-5 1099511627776 7 8 9 -10");
  EXPECT_EQ(Format(u"%.2f %8.3f %e %g", 3.14159, 2.5, 1000.0, 0.5), u"3.14    2.500 1.000000e+03 0.5");
  // 2.25 is exact in binary and lies halfway, so one decimal rounds to the even digit, 2.2.
  EXPECT_EQ(Format(u"%*d|%-*d|%.*f", 4, 7, 3, 7, 1, 2.25), u"   7|7  |2.2");
  // h and hh narrow the value first: 70000 - 65536 = 4464 and 300 - 256 = 44.
  EXPECT_EQ(Format(u"100%% %hd %hhu", 70000, 300), u"100% 4464 44");
}

TEST(WideFormatTest, StringsAndCharactersTakeTheWideForms) {
  EXPECT_EQ(Format(u"[%s] [%ls] [%ws]", u"wide", u"long", u"w"), u"[wide] [long] [w]");
  EXPECT_EQ(Format(u"[%S] [%hs]", "narrow", "short"), u"[narrow] [short]");
  EXPECT_EQ(Format(u"[%6s] [%-6s] [%.2s] [%.3S]", u"ab", u"ab", u"abcd", "abcd"), u"[    ab] [ab    ] [ab] [abc]");
  EXPECT_EQ(Format(u"%S", "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80"), u"Gr\u00FC\u00DFe \U0001F600");
  EXPECT_EQ(Format(u"%S", "bad \xFF byte"), u"bad \uFFFD byte");
  EXPECT_EQ(Format(u"%c%C%hc%3c", u'\u00E9', 'x', 'y', u'z'), u"\u00E9xy  z");
  EXPECT_EQ(Format(u"%s %S", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)),
            u"(null) (null)");
}

TEST(WideFormatTest, PercentNWritesNothingAndUnknownConversionsStayInTheText) {
  int target = 5;
  EXPECT_EQ(Format(u"ab%ncd", &target), u"abcd");
  EXPECT_EQ(target, 5);
  // %k is unknown and stays; the lone % at the end is dropped.
  EXPECT_EQ(Format(u"%k %"), u"%k ");
}

TEST(WideFormatTest, AResultThatDoesNotFitIsCutTerminatedAndCounted) {
  // The capacity includes the terminator, so 7 leaves six units, "abc 12". The count is of units
  // written, not of the full length as with snprintf. The array of 32 exceeds the largest
  // capacity, 20, so text[c.capacity] can be read.
  struct Case {
    size_t capacity;
    std::u16string expected;
  } cases[] = {{1, u""}, {4, u"abc"}, {7, u"abc 12"}, {8, u"abc 123"}, {20, u"abc 12345 xyz"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    char16_t text[32];
    std::fill(std::begin(text), std::end(text), u'#');
    const size_t written = FormatWide(text, c.capacity, u"%s %d %S", u"abc", 12345, "xyz");
    EXPECT_EQ(written, c.expected.size());
    EXPECT_EQ(std::u16string(text), c.expected);
    EXPECT_EQ(text[c.capacity], u'#');  // nothing written past the capacity
  }
  char16_t untouched = u'#';
  EXPECT_EQ(FormatWide(&untouched, 0, u"abc"), 0u);
  EXPECT_EQ(untouched, u'#');
}

}  // namespace
}  // namespace zyn
