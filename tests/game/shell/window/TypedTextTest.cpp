#include "game/shell/window/TypedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TypedTextTest, RingKeepsRepeatsUpToItsSize) {
  zyn::ClearTypedCharacters();
  zyn::PushTypedCharacter(u'a', 20);  // 20 & 0xF: four characters
  zyn::PushTypedCharacter(u'b', 1);
  std::u16string popped;
  while (char16_t c = zyn::PopTypedCharacter()) popped += c;
  EXPECT_EQ(popped, u"aaaab");

  for (int i = 0; i < 20; ++i) zyn::PushTypedCharacter(u'x', 15);
  int count = 0;
  while (zyn::PopTypedCharacter() != 0) ++count;
  EXPECT_EQ(count, 128);
}

TEST(TypedTextTest, EditsTheTextWithinItsLimitAndBuffer) {
  struct Case {
    const char* before;
    char16_t character;
    size_t capacity;
    size_t limit;
    bool result;
    const char* after;
  };
  const Case cases[] = {
      {"ab", u'c', 16, 3, true, "abc"},
      {"abc", u'd', 16, 3, false, "abc"},     // the edited text would pass the limit
      {"abc", u'd', 16, 0, true, "abcd"},     // no limit
      {"abc", u'd', 4, 0, false, "abc"},      // no room for the terminator
      {"ab\xc3\xa9", 8, 16, 3, true, "ab"},   // backspace removes a whole character
      {"", 8, 16, 3, true, ""},
      {"ab", 13, 16, 3, true, "ab"},          // return ends the entry
      {"ab", 10, 16, 3, true, "ab"},
      {"ab", 7, 16, 3, false, "ab"},          // other controls are refused
      {"a", u'\u00e9', 16, 2, true, "a\xc3\xa9"},
      {"\xc3\xa9\xc3\xa9", u'x', 16, 3, true, "\xc3\xa9\xc3\xa9x"},  // the limit counts characters
  };
  for (const Case& c : cases) {
    char text[16] = {};
    snprintf(text, sizeof(text), "%s", c.before);
    EXPECT_EQ(zyn::ApplyTypedCharacter(c.character, text, c.capacity, c.limit), c.result) << c.before << " " << int(c.character);
    EXPECT_STREQ(text, c.after);
  }
}

}  // namespace
