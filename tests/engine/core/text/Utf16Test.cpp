/*
 * Checks conversion between UTF-16 and UTF-8 in both directions. A length of -1 means the input
 * ends at its zero, which is then converted and counted as well. Malformed input becomes U+FFFD
 * instead of failing, and a result of 0 reports a buffer that is too short.
 */
#include "engine/core/text/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf16Test, ConvertsBothWaysIncludingTheTerminator) {
  struct Case {
    std::u16string wide;
    std::string utf8;
  };
  const Case cases[] = {{u"", ""},
                        {u"Vallorn", "Vallorn"},
                        {u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
                        {u"\U0001F600x", "\xF0\x9F\x98\x80x"}};
  for (const Case& c : cases) {
    char utf8[32];
    const int bytes = zyn::Utf16ToUtf8(c.wide.c_str(), -1, utf8, sizeof(utf8));
    EXPECT_EQ(bytes, static_cast<int>(c.utf8.size()) + 1);
    EXPECT_EQ(std::string(utf8), c.utf8);
    // A null buffer of size 0 only measures, and must agree with the real conversion.
    EXPECT_EQ(zyn::Utf16ToUtf8(c.wide.c_str(), -1, nullptr, 0), bytes);

    char16_t wide[32];
    const int units = zyn::Utf8ToUtf16(c.utf8.c_str(), -1, wide, 32);
    EXPECT_EQ(units, static_cast<int>(c.wide.size()) + 1);
    EXPECT_EQ(std::u16string(wide), c.wide);
  }
}

TEST(Utf16Test, ReplacesWhatCannotBeConverted) {
  char utf8[16];
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
  // Two letters take 1 byte each, two replacements 3 bytes each, and the terminator 1: 9 in all.
  EXPECT_EQ(zyn::Utf16ToUtf8(lone, -1, utf8, sizeof(utf8)), 9);
  EXPECT_EQ(std::string(utf8), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");

  struct Case {
    const char* utf8;
    std::u16string expected;
  };
  // Bad input is replaced byte by byte, so the three bytes of the encoded surrogate give three
  // U+FFFD.
  const Case cases[] = {{"\xC0\x80", u"\uFFFD\uFFFD"},            // overlong
                        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
                        {"\xF5\x80", u"\uFFFD\uFFFD"},
                        {"a\xE2\x82", u"a\uFFFD\uFFFD"}};         // cut by the terminator
  for (const Case& c : cases) {
    char16_t wide[16];
    ASSERT_GT(zyn::Utf8ToUtf16(c.utf8, -1, wide, 16), 0);
    EXPECT_EQ(std::u16string(wide), c.expected) << c.utf8;
  }
}

TEST(Utf16Test, ReportsZeroAndLeavesAnEmptyTextWhenTheBufferIsShort) {
  char utf8[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(zyn::Utf16ToUtf8(u"\u20AC", -1, utf8, 3), 0);  // needs 4 bytes
  EXPECT_EQ(utf8[0], '\0');
  // The byte beyond the stated size of 3 must stay untouched.
  EXPECT_EQ(utf8[3], 'x');
  char16_t wide[2] = {u'x', u'x'};
  // Two letters and the zero need 3 units, one more than the buffer has.
  EXPECT_EQ(zyn::Utf8ToUtf16("ab", -1, wide, 2), 0);
  EXPECT_EQ(wide[0], 0);
  EXPECT_EQ(zyn::Utf8ToUtf16("ab", 2, wide, 2), 2);  // an explicit length without the zero
}

}  // namespace
