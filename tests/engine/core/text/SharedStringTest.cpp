/*
 * Exercises a copy-on-write string whose copies share one counted block until one of them is
 * edited. The tests watch the sharing and the 16-bit use count directly, then check the text that
 * edits and formatting leave behind. Empty strings share a static block, so its count also
 * includes strings from elsewhere.
 */
#include "engine/core/text/SharedString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zyn::SharedString;

TEST(SharedStringTest, CopiesShareOneBlockUntilOneChanges) {
  SharedString a("level");
  SharedString b = a;
  EXPECT_TRUE(a.SharesBlockWith(b));
  EXPECT_EQ(a.UseCount(), 2);

  // Append must first give b its own block, otherwise a would change too.
  b.Append("_01");
  EXPECT_FALSE(a.SharesBlockWith(b));
  EXPECT_STREQ(a.CStr(), "level");
  EXPECT_STREQ(b.CStr(), "level_01");
  EXPECT_EQ(a.UseCount(), 1);
  EXPECT_EQ(b.UseCount(), 1);

  // Detach splits the block without any edit, so the text stays equal while the counts separate.
  SharedString c = b;
  c.Detach();
  EXPECT_FALSE(c.SharesBlockWith(b));
  EXPECT_STREQ(c.CStr(), "level_01");
  EXPECT_EQ(b.UseCount(), 1);

  // Assignment drops b's own block and joins a's.
  b = a;
  EXPECT_TRUE(b.SharesBlockWith(a));
  // Self-assignment must not release the block it is about to keep, and the count stays at 2.
  b = b;
  EXPECT_EQ(a.UseCount(), 2);
}

TEST(SharedStringTest, EmptyStringsShareTheStaticBlock) {
  SharedString a;
  SharedString b("");
  SharedString c(static_cast<const char*>(nullptr));
  EXPECT_TRUE(a.SharesBlockWith(b));
  EXPECT_TRUE(a.SharesBlockWith(c));
  EXPECT_EQ(a.Length(), 0);
  EXPECT_STREQ(a.CStr(), "");
  // Compared relative to a starting value because a, b and c already hold the static block.
  const uint16_t before = a.UseCount();
  { SharedString d; EXPECT_EQ(a.UseCount(), before + 1); }
  EXPECT_EQ(a.UseCount(), before);
}

TEST(SharedStringTest, WrappingTheUseCountDetachesTheWrappingString) {
  SharedString original("x");
  std::vector<std::unique_ptr<SharedString>> copies;
  // With the original, 65534 copies bring the count to 65535, the largest value 16 bits hold.
  for (int i = 0; i < 65534; ++i) copies.push_back(std::make_unique<SharedString>(original));
  EXPECT_EQ(original.UseCount(), 65535);
  SharedString wrapping(original);  // the count wraps to 0: this copy takes its own block
  EXPECT_FALSE(wrapping.SharesBlockWith(original));
  EXPECT_STREQ(wrapping.CStr(), "x");
  EXPECT_EQ(wrapping.UseCount(), 1);
  EXPECT_EQ(original.UseCount(), 65535);
  copies.clear();
  EXPECT_EQ(original.UseCount(), 1);
}

TEST(SharedStringTest, EditsBuildTheExpectedText) {
  struct Case {
    const char* name;
    void (*edit)(SharedString&);
    std::string expected;
  };
  // "abcdef" has length 6: a count of 99 from position 4 is cut to the 2 characters left, and a
  // replace at position 6 changes nothing. Replacing by itself reads "def" from the very block
  // being edited, so the source must survive the edit.
  const Case cases[] = {
      {"append bytes", [](SharedString& s) { s.Append("xyz", 2); }, "abcdefxy"},
      {"append fill", [](SharedString& s) { s.AppendFill(3, '.'); }, "abcdef..."},
      {"replace middle", [](SharedString& s) { s.Replace(1, 2, "XYZW", 4); }, "aXYZWdef"},
      {"replace cut count", [](SharedString& s) { s.Replace(4, 99, "!", 1); }, "abcd!"},
      {"replace at end", [](SharedString& s) { s.Replace(6, 1, "!", 1); }, "abcdef"},
      {"replace by itself", [](SharedString& s) { s.Replace(0, 1, s.CStr() + 3, 3); }, "defbcdef"},
      {"grow", [](SharedString& s) { s.Resize(8, '-'); }, "abcdef--"},
      {"shrink", [](SharedString& s) { s.Resize(2, '-'); }, "ab"},
      {"same size", [](SharedString& s) { s.Resize(6, '-'); }, "abcdef"},
  };
  for (const Case& c : cases) {
    SharedString text("abcdef");
    // A second holder of the block, so an edit made in place would show up here.
    SharedString other = text;
    c.edit(text);
    EXPECT_EQ(std::string(text.CStr()), c.expected) << c.name;
    EXPECT_EQ(text.Length(), static_cast<int>(c.expected.size())) << c.name;
    EXPECT_STREQ(other.CStr(), "abcdef") << c.name;
  }
}

// The size counts text bytes without the terminator: 5 holds "id-42", 4 returns -1 and empties the
// string, and 0 leaves the old text alone.
TEST(SharedStringTest, FormatReplacesTheTextOrEmptiesItWhenCut) {
  struct Case {
    int size;
    int expectedResult;
    std::string expected;
  };
  // "id-42" is 5 bytes.
  const Case cases[] = {{0, 0, "old"}, {4, -1, ""}, {5, 5, "id-42"}, {32, 5, "id-42"}};
  for (const Case& c : cases) {
    SharedString text("old");
    EXPECT_EQ(text.Format(c.size, "id-%d", 42), c.expectedResult) << c.size;
    EXPECT_EQ(std::string(text.CStr()), c.expected);
  }
}

}  // namespace
