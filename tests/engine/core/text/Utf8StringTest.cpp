/*
 * Exercises a UTF-8 string that tracks its byte length and its character count separately. Length
 * includes the terminator, whereas CharCount does not, so most edits are checked against both.
 * Positions and counts passed to the editing calls are in characters, and text taken from the
 * string's own buffer must be accepted as a source.
 */
#include "engine/core/text/Utf8String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zyn::Utf8String;

std::string Bytes(const Utf8String& text) { return std::string(text.CStr()); }

TEST(Utf8StringTest, EmptyStringHoldsOnlyItsTerminator) {
  // The cast picks the narrow-text constructor, as a bare null pointer could also match another
  // one.
  const Utf8String cases[] = {Utf8String(), Utf8String(""), Utf8String(static_cast<const char*>(nullptr))};
  for (const Utf8String& text : cases) {
    EXPECT_EQ(text.Length(), 1);
    EXPECT_EQ(text.CharCount(), 0);
    EXPECT_STREQ(text.CStr(), "");
  }
}

TEST(Utf8StringTest, AppendCharEncodesAndCountsOneCharacter) {
  struct Case {
    uint32_t codePoint;
    std::string bytes;
    int count;
  };
  const Case cases[] = {{'A', "A", 1},
                        {0xE9, "\xC3\xA9", 1},
                        {0x20AC, "\xE2\x82\xAC", 1},
                        {0x1F600, "\xF0\x9F\x98\x80", 1},
                        {0x110000, "", 0}};  // beyond Unicode: ignored
  for (const Case& c : cases) {
    Utf8String text;
    text.AppendChar(c.codePoint);
    EXPECT_EQ(Bytes(text), c.bytes) << std::hex << c.codePoint;
    EXPECT_EQ(text.CharCount(), c.count);
    EXPECT_EQ(text.Length(), static_cast<int>(c.bytes.size()) + 1);
  }
}

TEST(Utf8StringTest, EraseRemovesCharactersNotBytes) {
  struct Case {
    const char* text;
    int first;
    int count;
    std::string expected;
    int expectedCount;
  };
  // In the second row, erasing 2 characters from position 1 removes the euro sign and b, 4 bytes,
  // and leaves a and e-acute. A start at or past the end changes nothing.
  const Case cases[] = {
      {"\xC3\xA9!", 0, 1, "!", 1},
      {"a\xE2\x82\xAC" "b\xC3\xA9", 1, 2, "a\xC3\xA9", 2},
      {"abc", 1, 10, "a", 1},  // clamped to the end
      {"abc", 3, 1, "abc", 3},
      {"abc", 7, 1, "abc", 3},
  };
  for (const Case& c : cases) {
    Utf8String text(c.text);
    text.Erase(c.first, c.count);
    EXPECT_EQ(Bytes(text), c.expected) << c.text;
    EXPECT_EQ(text.CharCount(), c.expectedCount);
    EXPECT_EQ(text.Length(), static_cast<int>(c.expected.size()) + 1);
  }
}

TEST(Utf8StringTest, CharAtRecountAndAppendsWalkCharacters) {
  Utf8String text("a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(text.CharCount(), 3);
  EXPECT_EQ(text.CharAt(0), 'a');
  EXPECT_EQ(text.CharAt(1), 0xE9u);
  EXPECT_EQ(text.CharAt(2), 0x20ACu);
  // Past the last character the result is 0.
  EXPECT_EQ(text.CharAt(3), 0u);

  Utf8String other("\xC3\xA9xyz");
  // Two characters are e-acute and x, 3 bytes, which raises the count from 3 to 5.
  text.AppendChars(other, 2);
  EXPECT_EQ(Bytes(text), "a\xC3\xA9\xE2\x82\xAC\xC3\xA9x");
  EXPECT_EQ(text.CharCount(), 5);
  // The count of 100 must stop at the 5 characters present at the start; following the growing
  // text would not end there.
  text.AppendChars(text, 100);  // appending itself
  EXPECT_EQ(text.CharCount(), 10);
  // The source skips the one-byte a and lies in the buffer that may move as it grows: 9 of the 10
  // characters are added, giving 19.
  text.AppendText(text.CStr() + 1);
  EXPECT_EQ(text.CharCount(), 19);
  EXPECT_TRUE(text.Recount());
  EXPECT_EQ(text.CharCount(), 19);

  Utf8String invalid("ab\x80" "cd");
  EXPECT_FALSE(invalid.Recount());
  // Counting stops at the stray 0x80, after a and b, while Length still covers 5 bytes and the
  // terminator.
  EXPECT_EQ(invalid.CharCount(), 2);
  EXPECT_EQ(invalid.Length(), 6);  // bytes kept

  const Utf8String joined = Utf8String("x\xC3\xA9") + Utf8String("\xE2\x82\xAC");
  EXPECT_EQ(Bytes(joined), "x\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(joined.CharCount(), 3);

  Utf8String assigned;
  assigned = "\xC3\xA9t\xC3\xA9";
  EXPECT_EQ(assigned.CharCount(), 3);
  // Offset 2 steps over the two bytes of e-acute, so the copy starts at t.
  assigned = assigned.CStr() + 2;  // text from inside itself
  EXPECT_EQ(Bytes(assigned), "t\xC3\xA9");
  Utf8String moved(std::move(assigned));
  // The moved-from string must remain readable as empty text, not hold a null pointer.
  EXPECT_STREQ(assigned.CStr(), "");
  EXPECT_EQ(moved.CharCount(), 2);
}

TEST(Utf8StringTest, AppendFormatAppendsWhatFitsAndNothingWhenCut) {
  struct Case {
    int size;
    int expectedResult;
    std::string expected;
  };
  // Formatting "n=1234" (6 bytes) after "ab".
  const Case cases[] = {{0, 0, "ab"}, {-3, 0, "ab"}, {5, -1, "ab"}, {6, 6, "abn=1234"}, {64, 6, "abn=1234"}};
  // The size limits the appended bytes only, without the terminator: 6 is enough for "n=1234",
  // while 5 returns -1 and leaves "ab" intact.
  for (const Case& c : cases) {
    Utf8String text("ab");
    EXPECT_EQ(text.AppendFormat(c.size, "n=%d", 1234), c.expectedResult) << c.size;
    EXPECT_EQ(Bytes(text), c.expected);
    EXPECT_EQ(text.Length(), static_cast<int>(c.expected.size()) + 1);
    EXPECT_EQ(text.CharCount(), static_cast<int>(c.expected.size()));
  }
  Utf8String text("\xC3\xA9");
  text.AppendFormat(8, "%s", "\xE2\x82\xAC");
  // The appended euro sign is 3 bytes but raises the count by one.
  EXPECT_EQ(text.CharCount(), 2);
}

TEST(Utf8StringTest, ConvertsFromAndToUtf16) {
  const Utf8String text(u"caf\u00E9 \U0001F600");
  EXPECT_EQ(Bytes(text), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(text.CharCount(), 6);

  char16_t wide[16];
  // Five units for the text up to the space, two for the pair and one for the terminator make 8,
  // so a size of 7 fails below.
  EXPECT_EQ(text.ToWide(wide, 16), 8);  // a surrogate pair and the terminator
  EXPECT_EQ(std::u16string(wide), u"caf\u00E9 \U0001F600");
  EXPECT_EQ(text.ToWide(wide, 7), 0);
  EXPECT_EQ(wide[0], 0);
}

}  // namespace
