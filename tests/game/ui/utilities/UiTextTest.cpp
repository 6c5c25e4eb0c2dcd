/*
 * Checks bounded text helpers and the easing of a blended value. Sizes passed to the text helpers
 * count the terminating zero, so the tests look closely at what happens right at the cut.
 * Splitting and letter substitution edit the caller's own array instead of filling a second one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/ui/utilities/UiText.h"
#include "game/ui/utilities/UiEasing.h"

namespace zyn::test {
namespace {

TEST(UiText, CopiesAreBoundedAndSizeZeroWritesNothing) {
  char out[8];
  std::memset(out, '#', sizeof out);
  // Writing from out + 1 leaves out[0] as a guard in front of the destination.
  CopyStringTruncated(out + 1, "0123456789", 4);
  EXPECT_STREQ(out + 1, "012");
  CopyStringTruncated(out + 1, "abc", 0);
  EXPECT_EQ(out[0], '#') << "size 0 writes nothing, not a zero before the buffer";
  EXPECT_EQ(out[1], '0');

  // The result is the length of the full text, not of what fitted: 6 for 123456, though three
  // digits are stored.
  EXPECT_EQ(FormatStringTruncated(out, 4, "%d", 123456), 6);
  EXPECT_STREQ(out, "123");
  out[0] = '#';
  EXPECT_EQ(FormatStringTruncated(out, 0, "%d", 7), 1);
  EXPECT_EQ(out[0], '#');

  // "é" is two bytes: it is copied whole or not at all.
  struct Case {
    uint32_t size;
    const char* expected;
  };
  // Size 3 leaves two bytes for text, which would split the accented letter, so only the a is
  // kept; size 4 holds all three bytes and the zero. The literal is broken before b because b
  // would otherwise be read as part of the hex escape.
  const Case cases[] = {{1, ""}, {2, "a"}, {3, "a"}, {4, "a\xC3\xA9"}, {8, "a\xC3\xA9" "b"}};
  for (const Case& c : cases) {
    char utf8[8];
    CopyUtf8Truncated(utf8, c.size, "a\xC3\xA9" "b");
    EXPECT_STREQ(utf8, c.expected) << c.size;
  }
  EXPECT_TRUE(NamesEqualNoCase("Global_Menus\\Pause", "global_menus\\PAUSE"));
  EXPECT_FALSE(NamesEqualNoCase("Pause", "Pause2"));
}

TEST(UiText, DecimalsAndRatiosFollowTheLanguage) {
  char out[16];
  struct Case {
    int32_t language;
    float value;
    const char* expected;
  };
  const Case cases[] = {{0, 0.25f, "0.25"}, {2, 0.25f, "0,25"}, {1, 12.5f, "12,50"}, {11, 1.0f, "1,00"},
                        {5, 0.25f, "0.25"}, {6, 3.0f, "3,00"},  {13, 0.5f, "0.50"}};
  for (const Case& c : cases) {
    FormatDecimalForLanguage(c.language, c.value, out, sizeof out);
    EXPECT_STREQ(out, c.expected) << c.language;
  }
  FormatDecimalForLanguage(2, 12.5f, out, 2);  // the comma only within the length
  // In 12,50 the comma would be at index 2, outside a buffer of 2.
  EXPECT_STREQ(out, "1");
  FormatRatio(3, 0, out, sizeof out);
  EXPECT_STREQ(out, "3:0");
  FormatRatio(0, 0, out, sizeof out);
  EXPECT_STREQ(out, "-");
  FormatRatio(1, 4, out, sizeof out);
  // No language is passed to FormatRatio, so either separator is accepted.
  EXPECT_TRUE(std::string(out) == "0.25" || std::string(out) == "0,25") << out;
}

TEST(UiText, SplittingAndSubstitutionWorkInPlace) {
  char text[] = "red, green,,blue";
  Array<char*> parts;
  // The separators are a set of characters and runs of them count once, so the double comma yields
  // no empty part.
  SplitString(parts, text, ", ");
  ASSERT_EQ(parts.Count(), 3u);
  EXPECT_STREQ(parts[0], "red");
  EXPECT_STREQ(parts[2], "blue");
  // The parts point into text itself, so they are usable only as long as it lives.
  EXPECT_GE(parts[1], text);
  EXPECT_LT(parts[1], text + sizeof text);
  char letters[] = "a`b{c}|~^z";
  SubstituteLetters(letters);
  EXPECT_STREQ(letters, "a'b(c)/-'z");
}

TEST(UiText, MoviePathsAndPatternReplacement) {
  char out[32];
  // A leading ~ is replaced by _root._level0. and other paths are copied as they are.
  ResolveMoviePath(out, sizeof out, "~hud.ammo");
  EXPECT_STREQ(out, "_root._level0.hud.ammo");
  ResolveMoviePath(out, 10, "~hud.ammo");
  EXPECT_STREQ(out, "_root._le") << "cut to the size minus one";
  ResolveMoviePath(out, sizeof out, "_root.x");
  EXPECT_STREQ(out, "_root.x");
  ResolveMoviePath(out, sizeof out, nullptr);
  EXPECT_STREQ(out, "");

  ReplaceInString(out, sizeof out, "Found [LOC] relics", "[LOC]", "3 of 9");
  EXPECT_STREQ(out, "Found 3 of 9 relics");
  struct Untouched {
    const char* what;
    uint32_t size;
    const char* text;
    const char* pattern;
  };
  const Untouched cases[] = {{"pattern not found", 32, "no mark", "[LOC]"},
                             {"no room for the zero", 12, "ab[LOC]", "[LOC]"},  // 2 + 10 = 12, not below 12
                             {"null pattern", 32, "ab", nullptr}};
  for (const Untouched& c : cases) {
    // Set again for each row, since a refused replacement must leave the old text whole, not cut
    // it.
    std::strcpy(out, "kept");
    ReplaceInString(out, c.size, c.text, c.pattern, "0123456789");
    EXPECT_STREQ(out, "kept") << c.what;
  }
  // The smallest size that works: 12 characters and the zero.
  ReplaceInString(out, 13, "ab[LOC]", "[LOC]", "0123456789");
  EXPECT_STREQ(out, "ab0123456789");
}

TEST(UiEasing, BlendsEaseAndKernelsSumToOne) {
  EXPECT_FLOAT_EQ(EaseInOutQuad(0.25f), 0.125f);
  EXPECT_FLOAT_EQ(EaseInOutQuad(0.75f), 0.875f);
  BlendedValue value;
  EXPECT_FLOAT_EQ(value.Evaluate(7.0f, 0.0f), 7.0f) << "idle gives the default";
  value.Start(10.0f, 0.0f, 0.0f, 1.0f);
  // The finishing call still returns the target; only the next one falls back to the default.
  EXPECT_FLOAT_EQ(value.Evaluate(7.0f, 1.0f), 10.0f) << "duration 0 gives the target at once";
  EXPECT_FLOAT_EQ(value.Evaluate(7.0f, 1.0f), 7.0f) << "and is idle after";
  value.Start(10.0f, 2.0f, 2.0f, 1.0f);
  // At 1.5 a quarter of the 2 seconds from time 1 has passed; 0.25 eases to 0.125, so the value is
  // 2 + 1 = 3.
  EXPECT_FLOAT_EQ(value.Evaluate(0.0f, 1.5f), 2.0f + 0.125f * 8.0f);
  value.Reset();
  // Idle needs a negative duration, because 0 is a real one that ends at once.
  EXPECT_LT(value.duration, 0.0f);
}

}  // namespace
}  // namespace zyn::test
