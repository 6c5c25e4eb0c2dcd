#include "net/kit/text/String.h"

#include <gtest/gtest.h>

#include <string>

#include "net/kit/text/StringStream.h"

namespace {

using Corvane::String;

std::u16string Text(const String& s) { return s.IsNull() ? u"<null>" : std::u16string(s.GetText()); }

TEST(KitString, NullAndEmptyAreOneValueInComparisonsAndLengths) {
  String null;
  String empty(u"");
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(empty.IsNull());
  EXPECT_EQ(null.Length(), 0u);
  EXPECT_TRUE(null == empty);
  EXPECT_TRUE(empty == null);
  EXPECT_FALSE(null < empty);
  EXPECT_FALSE(empty < null);
  EXPECT_TRUE(null < String("a"));
  EXPECT_FALSE(String("a") < null);
}

TEST(KitString, OrderIsOrdinalOverUnsigned16BitUnits) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    bool less;
  };
  const Case cases[] = {
      {u"abc", u"abd", true},    {u"abd", u"abc", false},  {u"ab", u"abc", true},
      {u"abc", u"ab", false},    {u"B", u"a", true},       // no case folding
      {u"z", u"\u00e9", true},   {u"\uffff", u"\u0001", false},
      {u"same", u"same", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(String(c.a) < String(c.b), c.less) << std::string(String(c.a).Length(), '?');
  }
}

TEST(KitString, NarrowTextIsUtf8AndCopiesAreDeep) {
  String name("caf\xc3\xa9");
  EXPECT_EQ(Text(name), u"caf\u00e9");
  EXPECT_EQ(name.Length(), 4u);
  String copy = name;
  EXPECT_NE(copy.GetText(), name.GetText());
  EXPECT_TRUE(copy == name);
  copy = copy;  // self-assignment keeps the text
  EXPECT_EQ(Text(copy), u"caf\u00e9");
  copy = copy.GetText();  // assigning its own characters
  EXPECT_EQ(Text(copy), u"caf\u00e9");
  copy = static_cast<const char*>(nullptr);
  EXPECT_TRUE(copy.IsNull());
  // The capacity word of the string header counts the terminator.
  EXPECT_EQ(String::GetBufferCapacity(name.GetText()), 5u);
}

TEST(KitString, SumsCopyTheOtherSideWhenOneIsEmpty) {
  String null;
  String a("ab");
  EXPECT_EQ(Text(null + a), u"ab");
  EXPECT_EQ(Text(a + null), u"ab");
  EXPECT_EQ(Text(a + u""), u"ab");
  EXPECT_EQ(Text(String(u"") + u"cd"), u"cd");
  String sum = a + String("cd");
  EXPECT_EQ(Text(sum), u"abcd");
  EXPECT_EQ(String::GetBufferCapacity(sum.GetText()), 5u);
  EXPECT_TRUE((null + null).IsNull());
}

TEST(KitString, ReserveHoldsAnEmptyTextOfThatCapacity) {
  String s("old");
  s.Reserve(40);
  EXPECT_EQ(s.Length(), 0u);
  EXPECT_EQ(String::GetBufferCapacity(s.GetText()), 40u);
}

TEST(KitString, FormatKeepsAtMost4095CharactersAndReadsI64AsSixtyFourBits) {
  String s;
  s.Format("%s=%d", "port", 9103);
  EXPECT_EQ(Text(s), u"port=9103");
  s.Format("%I64u|%I64x|%5I64u|%%I64u", uint64_t{18446744073709551615u}, uint64_t{0xABCDEF0123ull}, uint64_t{7});
  EXPECT_EQ(Text(s), u"18446744073709551615|abcdef0123|    7|%I64u");

  const std::string longText(5000, 'x');
  s.Format("%s", longText.c_str());
  EXPECT_EQ(s.Length(), String::kFormatLimit);
  // A cut through a multi-byte character drops the broken character, never more room.
  std::string accents;
  for (int i = 0; i < 3000; ++i) accents += "\xc3\xa9";
  s.Format("%s", accents.c_str());
  EXPECT_LE(s.Length(), String::kFormatLimit);
  EXPECT_EQ(s.GetText()[s.Length() - 1], u'\u00e9');
}

TEST(KitStringStream, NumbersFollowTheModesAndFlags) {
  Corvane::StringStream line;
  line.Append(255u).Append(" ").Append(-3).Append(" ").Append(true).Append(" ").Append(uint64_t{1} << 40);
  EXPECT_EQ(std::u16string(line.GetText()), u"255 -3 true 1099511627776");

  Corvane::StringStream hex;
  hex.SetHex();
  hex.Append(255u).Append(" ").Append(-1).Append(" ").Append(uint64_t{0x1234567890ull});
  EXPECT_EQ(std::u16string(hex.GetText()), u"0xff 0xffffffff 0x1234567890");
  hex.SetHexPrefix(false);
  hex.Append(" ").Append(255u);
  hex.ClearHex();
  hex.Append(" ").Append(255u);
  EXPECT_EQ(std::u16string(hex.GetText()), u"0xff 0xffffffff 0x1234567890 ff 255");

  Corvane::StringStream words;
  words.SetBoolAsWords(false);
  words.Append(true).Append(false).Append(" ").Append(0.5).Append(" ").Append(static_cast<const char*>(nullptr));
  EXPECT_EQ(std::u16string(words.GetText()), u"10 0.500000 (null)");

  Corvane::StringStream pointer;
  pointer.AppendPointer(reinterpret_cast<const void*>(uintptr_t{0xBEEF}));
  EXPECT_EQ(std::u16string(pointer.GetText()), u"0xbeef");
}

TEST(KitStringStream, ANumberNeverWritesMoreThan32Characters) {
  Corvane::StringStream line;
  line.Append(1e300);
  EXPECT_EQ(line.GetLength(), Corvane::StringStream::kNumberWidth);
}

TEST(KitStringStream, GrowsByHalfItsCapacityIntoAKitBlock) {
  Corvane::StringStream line;
  const std::u16string chunk(100, u'a');
  line.Append(chunk.c_str()).Append(chunk.c_str());
  EXPECT_EQ(line.GetCapacity(), 256u);  // 201 characters fit inline
  line.Append(chunk.c_str());           // 301 needed: 256 + 128
  EXPECT_EQ(line.GetCapacity(), 384u);
  line.Append(std::u16string(500, u'b').c_str());  // 801 needed: 384, 576, 864
  EXPECT_EQ(line.GetCapacity(), 864u);
  EXPECT_EQ(line.GetLength(), 800u);
  EXPECT_EQ(line.GetText()[299], u'a');
  EXPECT_EQ(line.GetText()[300], u'b');
  // Numbers reserve 32 characters: 800 + 33 fits in 864.
  line.Append(1u);
  EXPECT_EQ(line.GetCapacity(), 864u);

  Corvane::StringStream copy;
  copy.Append(line).Append(String("!"));
  EXPECT_EQ(copy.GetLength(), 802u);
}

}  // namespace
