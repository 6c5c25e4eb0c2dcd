#include "online/feldra/core/text/ZTextDecoder.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <string>
#include <vector>

#include "online/feldra/core/text/SingleByteTables.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

using Feldra::ZTextDecoder;

class TextDecoders : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(allocator.LiveBlocks(), 0u); }
  feldra_test::CountingAllocator allocator;
};

// Each character as the library takes it: read after the byte that completes it is fed.
std::vector<int32_t> Decode(const char* encoding, const std::vector<uint8_t>& bytes) {
  ZTextDecoder decoder(encoding);
  std::vector<int32_t> characters;
  for (uint8_t byte : bytes) {
    if (decoder.Current() != -1) characters.push_back(decoder.Current());
    decoder.Feed(byte);
  }
  if (decoder.Current() != -1) characters.push_back(decoder.Current());
  return characters;
}

TEST_F(TextDecoders, NamesChooseTheirDecoderInAnyCase) {
  EXPECT_STREQ(ZTextDecoder("UTF-8").GetName().CStr(), "utf-8");
  EXPECT_TRUE(ZTextDecoder("uTf-8").HasDecoder());
  EXPECT_STREQ(ZTextDecoder("UTF-16").GetName().CStr(), "utf-16be");
  EXPECT_STREQ(ZTextDecoder("Windows-1252").GetName().CStr(), "windows-1252");
  ZTextDecoder unknown("KOI8-R");
  EXPECT_FALSE(unknown.HasDecoder());
  EXPECT_STREQ(unknown.GetName().CStr(), "koi8-r");
  EXPECT_EQ(unknown.Current(), -1);
  EXPECT_EQ(Decode("KOI8-R", {0x41, 0xE9}), (std::vector<int32_t>{0x41, 0xE9}));
}

TEST_F(TextDecoders, EachDecoderGivesItsCharactersAfterTheirLastByte) {
  ZTextDecoder utf8("utf-8");
  utf8.Feed(0xC3);
  EXPECT_EQ(utf8.Current(), -1);
  utf8.Feed(0xA9);
  EXPECT_EQ(utf8.Current(), 0xE9);
  EXPECT_EQ(Decode("utf-8", {0xE2, 0x82, 0xAC, 0x61}), (std::vector<int32_t>{0x20AC, 0x61}));
  // A four-byte lead gives nothing and leaves the decoder at its start.
  EXPECT_EQ(Decode("utf-8", {0xF0, 0x41}), (std::vector<int32_t>{0x41}));
  EXPECT_EQ(Decode("utf-16", {0x00, 0x41, 0x20, 0xAC}), (std::vector<int32_t>{0x41, 0x20AC}));
  EXPECT_EQ(Decode("utf-16le", {0x41, 0x00, 0xAC, 0x20}), (std::vector<int32_t>{0x41, 0x20AC}));
  // Surrogates come out one code unit each.
  EXPECT_EQ(Decode("utf-16be", {0xD8, 0x3D, 0xDE, 0x00}), (std::vector<int32_t>{0xD83D, 0xDE00}));
  EXPECT_EQ(Decode("windows-1252", {0x80, 0x81, 0xE9}), (std::vector<int32_t>{0x20AC, 0x20, 0xE9}));
  EXPECT_EQ(Decode("us-ascii", {0x41, 0x80}), (std::vector<int32_t>{0x41, 0xFFFF}));
}

// Every entry of the 24 tables against the C library's converter: a byte it cannot
// convert reads 0x20 (us-ascii: 0xFFFF).
TEST_F(TextDecoders, TheSingleByteTablesAgreeWithTheCLibrarysConverters) {
  ASSERT_EQ(Feldra::SingleByteTableCount(), 24u);
  for (uint32_t t = 0; t < Feldra::SingleByteTableCount(); ++t) {
    const Feldra::SingleByteTable& table = Feldra::SingleByteTableAt(t);
    std::string name = table.name;
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    iconv_t converter = iconv_open("UTF-32LE", name.c_str());
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << name;
    const bool ascii = name == "US-ASCII";
    for (int byte = 0; byte < 256; ++byte) {
      char in = static_cast<char>(byte);
      uint8_t out[8] = {};
      char* inPointer = &in;
      char* outPointer = reinterpret_cast<char*>(out);
      size_t inLeft = 1;
      size_t outLeft = sizeof out;
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
      const bool converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<size_t>(-1) &&
                             iconv(converter, nullptr, nullptr, &outPointer, &outLeft) != static_cast<size_t>(-1) &&
                             sizeof out - outLeft == 4;
      const uint32_t expected = converted ? (out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24)
                                          : (ascii ? 0xFFFFu : 0x20u);
      EXPECT_EQ(table.CodePoint(static_cast<uint8_t>(byte)), expected) << name << " byte " << byte;
    }
    iconv_close(converter);
    EXPECT_EQ(Feldra::FindSingleByteTable(table.name), &table);
  }
  EXPECT_EQ(Feldra::FindSingleByteTable("iso-8859-12"), nullptr);
  EXPECT_EQ(Feldra::FindSingleByteTable("ISO-8859-1"), nullptr);  // names are matched lower case
}

TEST_F(TextDecoders, Utf8CountsStopAtABrokenCharacter) {
  struct Case {
    const char* text;
    uint32_t characters;
  };
  const Case cases[] = {
      {"a\xC3\xA9" "b", 3}, {"a\xC3" "A", 1}, {"", 0}, {"\xE2\x82\xAC", 1}, {"\xE2\x82", 0},
      {"\x80" "a", 1},      // a stray continuation is skipped
      {"\xF0\x9F\x98\x80" "a", 1},  // so are a four-byte lead and its continuations
  };
  for (const Case& c : cases) EXPECT_EQ(Feldra::CountUtf8Chars(c.text), c.characters) << c.text;
  EXPECT_EQ(Feldra::CountUtf8Chars(nullptr), 0u);
  EXPECT_EQ(Feldra::Utf8ByteLength("a\xC3\xA9" "b", 2), 3u);
  EXPECT_EQ(Feldra::Utf8ByteLength("a\xC3\xA9" "b", 9), 4u);
  EXPECT_EQ(Feldra::Utf8ByteLength("\x80" "ab", 1), 1u);
}

}  // namespace
