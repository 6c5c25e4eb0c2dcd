#include "online/feldra/core/text/ZString.h"

#include <gtest/gtest.h>

#include <string>

#include "online/feldra/core/containers/Hash.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

using Feldra::ZString;

class ZStringTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(allocator.LiveBlocks(), 0u) << "a buffer outlived its strings"; }
  feldra_test::CountingAllocator allocator;
};

std::string Text(const ZString& s) { return s.IsNull() ? "<null>" : std::string(s.CStr(), s.Length()); }

TEST_F(ZStringTest, NullAndEmptyAreDifferentValues) {
  ZString null;
  ZString empty("");
  EXPECT_EQ(null.Length(), 0);
  EXPECT_EQ(empty.Length(), 0);
  EXPECT_TRUE(null.IsEmpty());
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(null.HasContent());
  EXPECT_FALSE(empty.HasContent());
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(empty.IsNull());
  EXPECT_FALSE(null.Equals(empty));
  EXPECT_FALSE(empty.Equals(null));
  EXPECT_TRUE(null.Equals(ZString()));
  EXPECT_TRUE(null.Less(empty));
  EXPECT_FALSE(empty.Less(null));
  EXPECT_FALSE(null.Less(null));
  EXPECT_EQ(null.CStr(), nullptr);
  EXPECT_STREQ(empty.CStr(), "");
  EXPECT_TRUE(ZString(static_cast<const char*>(nullptr)).IsNull());
  EXPECT_TRUE(ZString(nullptr, 3).IsNull());
  EXPECT_EQ(null.GetHashCode(), 0u);
}

TEST_F(ZStringTest, ABufferIsOneTaggedBlockSharedByCopiesAndFreedWithTheLast) {
  ZString* first = new ZString("abc");
  const auto requests = allocator.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].tag, "ZString::AllocateInternalString");
  EXPECT_GE(requests[0].size, 4u);  // the text, its NUL and the header
  ZString second = *first;
  ZString third;
  third = second;
  third = third;
  EXPECT_EQ(second.CStr(), first->CStr());
  EXPECT_EQ(third.CStr(), first->CStr());
  EXPECT_EQ(allocator.Requests().size(), 1u);
  delete first;
  second.Release();
  EXPECT_TRUE(second.IsNull());
  EXPECT_EQ(allocator.LiveBlocks(), 1u);
  third = ZString();
  EXPECT_EQ(allocator.LiveBlocks(), 0u);
  // Counted bytes keep embedded NULs and add one.
  ZString bytes("a\0b", 3);
  EXPECT_EQ(bytes.Length(), 3);
  EXPECT_EQ(bytes.CStr()[3], '\0');
}

TEST_F(ZStringTest, AFailedAllocationGivesTheNullStringOrTheListedFallback) {
  ZString left("left");
  ZString right("right");
  allocator.RefuseFrom(1);
  EXPECT_TRUE(ZString("x").IsNull());
  EXPECT_EQ(Text(left.Concat(right)), "left");
  EXPECT_EQ(Text(left.Concat("more")), "left");
  EXPECT_TRUE(ZString::Concat("pre", right).IsNull());
  ZString appended = left;
  appended.Append("tail");
  EXPECT_EQ(Text(appended), "left");
  ZString shared = left;
  EXPECT_EQ(shared.Replace('l', 'L', 0, true), -1);  // its own copy could not be made
  EXPECT_EQ(Text(left), "left");
  allocator.RefuseFrom(0);
}

TEST_F(ZStringTest, Queries) {
  ZString s("hello world");
  EXPECT_EQ(s.CharAt(0), 'h');
  EXPECT_EQ(s.CharAt(s.Length()), -1);
  EXPECT_EQ(s.CharAt(-1), -1);
  EXPECT_EQ(ZString("\xE9").CharAt(0), -23);
  EXPECT_EQ(ZString().CharAt(0), -1);
  EXPECT_EQ(s.IndexOf('o', 0), 4);
  EXPECT_EQ(s.IndexOf('o', 5), 7);
  EXPECT_EQ(s.IndexOf('o', 8), -1);
  EXPECT_EQ(s.LastIndexOf('o'), 7);
  EXPECT_EQ(s.LastIndexOf('z'), -1);
  EXPECT_EQ(s.LastIndexOf('\0'), s.Length());  // the search starts at the NUL
  EXPECT_EQ(ZString().LastIndexOf('a'), -1);
  EXPECT_EQ(s.Find("world", 0), 6);
  EXPECT_EQ(s.Find("o", 5), 7);
  EXPECT_EQ(s.Find("world", 7), -1);  // 7 + 5 passes the end
  EXPECT_EQ(s.Find("", 0), -1);
  EXPECT_EQ(s.Find(nullptr, 0), -1);
  EXPECT_EQ(ZString().Find("a", 0), -1);
  EXPECT_TRUE(s.StartsWith("hello"));
  EXPECT_FALSE(s.StartsWith("world"));
  EXPECT_TRUE(s.StartsWith(ZString("hell")));
  EXPECT_TRUE(s.EndsWith("world"));
  EXPECT_FALSE(s.EndsWith("a longer text than the string"));
  EXPECT_TRUE(s.StartsWith(nullptr));
  EXPECT_TRUE(s.EndsWith(nullptr));
  EXPECT_TRUE(ZString().StartsWith(nullptr));
  EXPECT_TRUE(ZString().EndsWith(nullptr));
  EXPECT_FALSE(ZString().StartsWith(""));
  EXPECT_FALSE(ZString().EndsWith(""));
}

TEST_F(ZStringTest, ToInt64ReadsAnOptionalMinusAndDigitsOnly) {
  struct Case {
    const char* text;
    int64_t value;
  };
  const Case cases[] = {
      {"-12x", -12}, {"+5", 0}, {"", 0}, {" 7", 0}, {"-", 0}, {"123", 123}, {"0042", 42},
      {"9223372036854775807", INT64_MAX},
      {"18446744073709551617", 1},  // wraps past 64 bits
      {"-9223372036854775808", INT64_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(ZString(c.text).ToInt64(), c.value) << c.text;
  EXPECT_EQ(ZString().ToInt64(), 0);
}

TEST_F(ZStringTest, ComparisonAndHashing) {
  ZString a("abc");
  ZString b("abc");
  EXPECT_TRUE(a.Equals(b));
  // Both cached their hash: the one-at-a-time hash with bit 31 set.
  EXPECT_EQ(a.GetHashCode(), Feldra::HashText("abc") | 0x80000000u);
  EXPECT_EQ(b.GetHashCode(), a.GetHashCode());
  EXPECT_FALSE(a.Equals(ZString("abd")));
  EXPECT_FALSE(a.Equals(ZString("ab")));
  EXPECT_TRUE(a.Equals("abc"));
  EXPECT_FALSE(a.Equals(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(ZString().Equals(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(ZString().Equals(""));
  EXPECT_TRUE(ZString("MiXeD").EqualsIgnoreCase("mixed"));
  EXPECT_FALSE(ZString("MiXeD").EqualsIgnoreCase("mixe"));
  EXPECT_TRUE(ZString().EqualsIgnoreCase(nullptr));
  EXPECT_FALSE(ZString("").EqualsIgnoreCase(nullptr));
  // Bytes order as unsigned: 0xE9 after 'z'.
  EXPECT_TRUE(ZString("z").Less(ZString("\xE9")));
  EXPECT_TRUE(ZString("ab").Less(ZString("abc")));
  EXPECT_FALSE(ZString("abc").Less(ZString("abc")));
  EXPECT_TRUE(ZString("").Less(ZString("a")));
}

TEST_F(ZStringTest, NewStringsFromOldShareWhereTheResultEqualsAnOperand) {
  ZString left("left");
  ZString empty("");
  ZString null;
  EXPECT_EQ(left.Concat(empty).CStr(), left.CStr());
  EXPECT_EQ(left.Concat(null).CStr(), left.CStr());
  EXPECT_EQ(empty.Concat(left).CStr(), left.CStr());
  EXPECT_EQ(Text(left.Concat(ZString("right"))), "leftright");
  EXPECT_EQ(left.Concat("").CStr(), left.CStr());
  EXPECT_EQ(Text(null.Concat("text")), "text");
  EXPECT_EQ(Text(left.Concat("!")), "left!");
  EXPECT_EQ(ZString::Concat(nullptr, left).CStr(), left.CStr());
  EXPECT_EQ(Text(ZString::Concat("pre", empty)), "pre");
  EXPECT_EQ(Text(ZString::Concat("pre", null)), "pre");
  EXPECT_EQ(ZString::Concat("", left).CStr(), left.CStr());
  EXPECT_EQ(Text(ZString::Concat("pre-", left)), "pre-left");

  ZString lower("already lower");
  EXPECT_EQ(lower.ToLower().CStr(), lower.CStr());  // no second buffer
  EXPECT_EQ(Text(ZString("MiXeD 1").ToLower()), "mixed 1");
  EXPECT_TRUE(null.ToLower().IsNull());

  ZString tidy("tidy");
  EXPECT_EQ(tidy.Trim().CStr(), tidy.CStr());
  EXPECT_EQ(Text(ZString(" \t padded \n").Trim()), "padded");
  ZString blank = ZString(" \t ").Trim();
  EXPECT_FALSE(blank.IsNull());
  EXPECT_EQ(blank.Length(), 0);
}

TEST_F(ZStringTest, SubstringsGiveTheNullStringOutsideTheText) {
  ZString s("abcdef");
  struct Case {
    int32_t pos, count;
    const char* expected;  // null: the null string
  };
  const Case cases[] = {
      {0, 0, nullptr},  // not an empty string
      {0, 6, "abcdef"}, {1, 3, "bcd"}, {5, 1, "f"}, {6, 0, ""}, {4, 3, nullptr},
      {-1, 2, nullptr}, {2, -1, nullptr}, {INT32_MAX, INT32_MAX, nullptr},
  };
  for (const Case& c : cases) {
    ZString sub = s.Substring(c.pos, c.count);
    if (c.expected)
      EXPECT_EQ(Text(sub), c.expected) << c.pos << "," << c.count;
    else
      EXPECT_TRUE(sub.IsNull()) << c.pos << "," << c.count;
  }
  EXPECT_EQ(s.Substring(0, 6).CStr(), s.CStr());
  EXPECT_EQ(s.Substring(0).CStr(), s.CStr());
  EXPECT_EQ(Text(s.Substring(2)), "cdef");
  EXPECT_TRUE(s.Substring(7).IsNull());
  EXPECT_TRUE(ZString().Substring(0).IsNull());
}

TEST_F(ZStringTest, AppendReplacesTheBufferAndLeavesOtherCopies) {
  ZString s("ab");
  ZString copy = s;
  s.Append("cd");
  EXPECT_EQ(Text(s), "abcd");
  EXPECT_EQ(Text(copy), "ab");
  s.Append(static_cast<const char*>(nullptr));
  s.Append("");
  s.Append(ZString(""));
  EXPECT_EQ(Text(s), "abcd");
  s.Append(s);
  EXPECT_EQ(Text(s), "abcdabcd");
  ZString null;
  null.Append("x");
  EXPECT_EQ(Text(null), "x");
}

TEST_F(ZStringTest, ReplaceCopiesASharedBufferFirstAndResetsTheHash) {
  ZString original("say \"hi\" and \"bye\"");
  const uint32_t before = original.GetHashCode();
  ZString copy = original;
  EXPECT_EQ(copy.Replace('"', '\'', 0, true), 17);  // the last replaced index
  EXPECT_EQ(Text(original), "say \"hi\" and \"bye\"");
  EXPECT_EQ(original.GetHashCode(), before);
  ZString fresh("say 'hi' and 'bye'");
  EXPECT_TRUE(copy.Equals(fresh));
  EXPECT_EQ(copy.GetHashCode(), fresh.GetHashCode());

  ZString first("a.b.c");
  EXPECT_EQ(first.Replace('.', '-', 0, false), 1);
  EXPECT_EQ(Text(first), "a-b.c");
  EXPECT_EQ(first.Replace('.', '\0', 0, true), 3);  // a NUL stops after one
  EXPECT_EQ(first.Replace('x', 'y', 0, true), -1);
  EXPECT_EQ(first.Replace('\0', 'y', 0, true), -1);
  EXPECT_EQ(ZString("a.b").Replace('.', '-', 2, true), -1);  // none from the start on
  ZString null;
  EXPECT_EQ(null.Replace('a', 'b', 0, true), -1);
}

}  // namespace
