// The scalar wire forms of the generated classes: strings in both encodings, the 16-bit
// count's limit, bools, and fields the message ends before.

#include "game/net/wire/FieldWire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/net/WireTestBytes.h"

namespace {

using Corvane::ByteStream;
using Corvane::String;
using Corvane::WireEncoding;
namespace FieldWire = Corvane::FieldWire;

TEST(FieldWireTest, StringsTravelInEitherEncodingAndTheEmptyOneIsACountOfZero) {
  struct Case {
    const char16_t* text;
    WireEncoding encoding;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {u"abc", WireEncoding::kUTF16, {0x04, 0x00, 0x61, 0x00, 0x62, 0x00, 0x63, 0x00, 0x00, 0x00}},
      {u"abc", WireEncoding::kUTF8, {0x04, 0x00, 0x61, 0x62, 0x63, 0x00}},
      {u"", WireEncoding::kUTF16, {0x00, 0x00}},
      {u"", WireEncoding::kUTF8, {0x00, 0x00}},
      {nullptr, WireEncoding::kUTF8, {0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.encoding));
    const String text = c.text != nullptr ? String(c.text) : String();
    ByteStream out;
    ASSERT_TRUE(FieldWire::Write(out, text, c.encoding));
    EXPECT_EQ(test::StreamBytes(out), c.bytes);
    ByteStream in(out.GetBuffer());
    String read(u"old");
    FieldWire::Read(in, read, c.encoding);
    EXPECT_EQ(read, text);
    EXPECT_EQ(FieldWire::BytesLeft(in), 0u);
  }
}

TEST(FieldWireTest, StringWhoseCountHasNo16BitFormFailsAndWritesNothing) {
  for (WireEncoding encoding : {WireEncoding::kUTF8, WireEncoding::kUTF16}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    ByteStream out;
    EXPECT_FALSE(FieldWire::Write(out, String(std::u16string(65535, u'x').c_str()), encoding));
    EXPECT_EQ(out.GetBuffer()->GetLength(), 0u);
    ASSERT_TRUE(FieldWire::Write(out, String(std::u16string(65534, u'x').c_str()), encoding));
    ByteStream in(out.GetBuffer());
    String read;
    FieldWire::Read(in, read, encoding);
    EXPECT_EQ(read.Length(), 65534u);
  }
}

TEST(FieldWireTest, AnyNonZeroByteReadsTrueAndTrueIsWrittenAsOne) {
  ByteStream in;
  test::FillStream(in, {0x02, 0x00, 0xFF});
  bool values[3] = {false, true, false};
  for (bool& value : values) FieldWire::Read(in, value);
  EXPECT_TRUE(values[0]);
  EXPECT_FALSE(values[1]);
  EXPECT_TRUE(values[2]);
  ByteStream out;
  for (bool value : values) FieldWire::Write(out, value);
  EXPECT_EQ(test::StreamBytes(out), (std::vector<uint8_t>{0x01, 0x00, 0x01}));
}

// A run of fixed-size fields laid out in a block goes out as the fields written one by one
// would: each at its own width, a bool as 0 or 1, a handle as its 32-bit value.
TEST(FieldWireTest, ABlockOfFieldsCarriesTheBytesOfTheFieldsWrittenOneByOne) {
  const bool flag = true;
  const int16_t small = -2;
  const Corvane::DOHandle handle(0x12345678u);
  const float ratio = 0.5f;
  const uint64_t word = 0x0102030405060708ull;
  ByteStream fields;
  FieldWire::Write(fields, flag);
  FieldWire::Write(fields, small);
  FieldWire::Write(fields, handle);
  FieldWire::Write(fields, ratio);
  FieldWire::Write(fields, word);
  uint8_t block[19];
  FieldWire::Put(block, flag);
  FieldWire::Put(block + 1, small);
  FieldWire::Put(block + 3, handle);
  FieldWire::Put(block + 7, ratio);
  FieldWire::Put(block + 11, word);
  ByteStream out;
  ASSERT_TRUE(FieldWire::WriteBlock(out, block, sizeof(block)));
  EXPECT_EQ(test::StreamBytes(out), test::StreamBytes(fields));
  EXPECT_EQ(test::StreamBytes(out).front(), 1u);
}

// A cut field and every field after it read as zero, whatever they held.
TEST(FieldWireTest, FieldsTheMessageEndsBeforeBecomeZero) {
  ByteStream in;
  test::FillStream(in, {0x07, 0x00, 0x01, 0x02, 0x03});
  uint16_t whole = 0;
  uint32_t cut = 0xAAAAAAAA;
  uint8_t after = 0xAA;
  String text(u"old");
  Corvane::DOHandle handle(0x1234);
  FieldWire::Read(in, whole);
  FieldWire::Read(in, cut);
  FieldWire::Read(in, after);
  FieldWire::Read(in, text);
  FieldWire::Read(in, handle);
  EXPECT_EQ(whole, 7u);
  EXPECT_EQ(cut, 0u);
  EXPECT_EQ(after, 0u);
  EXPECT_TRUE(text.IsNull());
  EXPECT_TRUE(handle.IsEmpty());
}

// A string whose count runs past the message uses up the rest, so nothing after it reads
// the string's bytes as its own.
TEST(FieldWireTest, StringCountBeyondTheMessageReadsEmptyAndEndsTheMessage) {
  ByteStream in;
  test::FillStream(in, {0x09, 0x00, 0x61, 0x62, 0x63, 0x64});
  String text(u"old");
  FieldWire::Read(in, text, WireEncoding::kUTF8);
  uint8_t after = 0xAA;
  FieldWire::Read(in, after);
  EXPECT_TRUE(text.IsNull());
  EXPECT_EQ(after, 0u);
}

TEST(FieldWireTest, TracePrintsEachScalarForm) {
  String text;
  FieldWire::Trace(int8_t{-5}, text);
  EXPECT_EQ(text, String("-5"));
  FieldWire::Trace(uint64_t{18446744073709551615ull}, text);
  EXPECT_EQ(text, String("18446744073709551615"));
  FieldWire::Trace(1.5f, text);
  EXPECT_EQ(text, String("1.500000"));
  FieldWire::Trace(true, text);
  EXPECT_EQ(text, String("1"));
  FieldWire::Trace(Corvane::DOHandle(0x3FF00001), text);
  EXPECT_EQ(text, String("Invalid DOClass 3ff00001"));
  FieldWire::Trace(String(), text);
  EXPECT_FALSE(text.IsNull());
  EXPECT_EQ(text.Length(), 0u);
}

}  // namespace
