/*
 * Checks how a ByteStream writes to and reads from a reference-counted Buffer. Most tests append
 * values or strings, compare the raw bytes through Bytes, then open a second stream on the same
 * buffer to read them back; tests of short or malformed input start from hand-written bytes in
 * Incoming instead. The buffer holds the bytes and their length, while position and error flag
 * belong to the stream. A failed read or append sets that flag, and it stays set until Reset.
 */
#include "net/kit/streams/ByteStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/net/kit/RecordingLogDevice.h"

namespace {

using Corvane::Buffer;
using Corvane::ByteStream;

// Copies up to the buffer's length, not its capacity, so a refused append shows up as an empty
// vector.
std::vector<unsigned char> Bytes(const ByteStream& s) {
  Buffer* b = s.GetBuffer();
  return {b->GetData(), b->GetData() + b->GetLength()};
}

// A stream over the given bytes, read from the start.
struct Incoming {
  // The members are initialised in declaration order, so buffer must stay declared before stream.
  // The bytes go straight into the buffer, which leaves the stream's own position at 0. The
  // capacity of 16 also matters to the SetLength test.
  explicit Incoming(const std::vector<unsigned char>& bytes) : buffer(new Buffer(16)), stream(buffer) {
    buffer->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    buffer->Release();  // the stream's reference remains
  }
  Buffer* buffer;
  ByteStream stream;
};

TEST(KitByteStream, ValuesAreLittleEndianAtTheirOwnWidth) {
  ByteStream out;
  out.AppendValue<uint8_t>(0x11);
  // As 16 bits, -2 is 0xFFFE and is stored as FE FF. In the same way 1.0f, with the bit pattern
  // 0x3F800000, is stored as 00 00 80 3F.
  out.AppendValue<int16_t>(-2);
  out.AppendValue<uint32_t>(0x44332211u);
  out.AppendValue<uint64_t>(0x0807060504030201ull);
  out.AppendValue<float>(1.0f);
  out.AppendBool(true);
  out.AppendTime(Corvane::Time{0x1122334455667788ull});
  EXPECT_EQ(Bytes(out), (std::vector<unsigned char>{0x11, 0xFE, 0xFF, 0x11, 0x22, 0x33, 0x44, 1, 2, 3, 4, 5, 6, 7,
                                                    8, 0x00, 0x00, 0x80, 0x3F, 1, 0x88, 0x77, 0x66, 0x55, 0x44,
                                                    0x33, 0x22, 0x11}));
  // A new stream on the same buffer starts reading at position 0, whatever the writing stream has
  // done.
  ByteStream in(out.GetBuffer());
  uint8_t a = 0;
  int16_t b = 0;
  uint32_t c = 0;
  uint64_t d = 0;
  float e = 0;
  bool f = false;
  Corvane::Time t;
  // Values carry no type tag, so the reads must repeat the order and widths of the appends: 1 + 2
  // + 4 + 8 + 4 + 1 + 8 = 28 bytes.
  EXPECT_TRUE(in.ExtractValue(a) && in.ExtractValue(b) && in.ExtractValue(c) && in.ExtractValue(d) &&
              in.ExtractValue(e) && in.ExtractBool(f) && in.ExtractTime(t));
  EXPECT_EQ(a, 0x11);
  EXPECT_EQ(b, -2);
  EXPECT_EQ(c, 0x44332211u);
  EXPECT_EQ(d, 0x0807060504030201ull);
  EXPECT_EQ(e, 1.0f);
  EXPECT_TRUE(f);
  EXPECT_EQ(t.value, 0x1122334455667788ull);
  EXPECT_FALSE(in.HasError());
}

TEST(KitByteStream, AShortReadCopiesWhatIsLeftTracesAndFlagsTheStream) {
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  Incoming in({0xAA, 0xBB, 0xCC});
  uint32_t value = 0;
  EXPECT_FALSE(in.stream.ExtractValue(value));
  // The three bytes left land in the low-order bytes, and the top byte reads as the 0 that value
  // started with.
  EXPECT_EQ(value, 0x00CCBBAAu);
  EXPECT_TRUE(in.stream.HasError());
  EXPECT_EQ(in.stream.GetPosition(), 3u);
  ASSERT_EQ(recording.Lines().size(), 1u);
  // The message gives the position from before the read, 0, although the failed read has moved the
  // stream on to 3.
  EXPECT_EQ(recording.Lines()[0], u"(Error) ByteStream limit is exceeded by request of 4 bytes. Length:3 Position: 0");
  EXPECT_TRUE(in.stream.Extract(&value, 0, 1));  // nothing more to break, the flag stays
  EXPECT_TRUE(in.stream.HasError());
  in.stream.Reset();
  EXPECT_FALSE(in.stream.HasError());
}

TEST(KitByteStream, ValuesWrittenPastTheCapacityGrowTheBufferAndReadBackToTheLastByteOnly) {
  // Ten bytes go into a buffer made for six, so the appends have to enlarge it without losing what
  // is already there.
  auto* buffer = new Buffer(6);
  ByteStream out(buffer);
  buffer->Release();
  constexpr uint32_t kValues = 5;  // ten bytes: the third value no longer fits in place
  // Both bytes of each value are equal, 0x0303 for the third, so the expected bytes do not depend
  // on byte order.
  for (uint32_t v = 0; v < kValues; ++v) EXPECT_TRUE(out.AppendValue<uint16_t>(static_cast<uint16_t>(0x0101 * (v + 1))));
  EXPECT_EQ(out.GetBuffer()->GetLength(), 2 * kValues);
  EXPECT_EQ(Bytes(out), (std::vector<unsigned char>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
  ByteStream in(out.GetBuffer());
  uint16_t value = 0;
  for (uint32_t v = 0; v < kValues; ++v) {
    EXPECT_TRUE(in.ExtractValue(value));
    EXPECT_EQ(value, 0x0101 * (v + 1));
  }
  EXPECT_FALSE(in.HasError());
  kit_test::ScopedLogRecording quiet(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  uint8_t past = 0;
  EXPECT_FALSE(in.ExtractValue(past));  // at the end: nothing read, the stream flagged
  EXPECT_TRUE(in.HasError());
  EXPECT_EQ(in.GetPosition(), 2 * kValues);
}

// The two readers treat their output differently on failure: ExtractBool sets it to false, while
// ExtractTime leaves the old value in place.
TEST(KitByteStream, BooleansAndTimesOnShortInput) {
  Incoming bools({0x00, 0x07});
  bool value = true;
  EXPECT_TRUE(bools.stream.ExtractBool(value));
  EXPECT_FALSE(value);
  EXPECT_TRUE(bools.stream.ExtractBool(value));
  EXPECT_TRUE(value);  // any non-zero byte
  value = true;
  EXPECT_FALSE(bools.stream.ExtractBool(value));
  EXPECT_FALSE(value);
  // Seven bytes are one short of the eight a time takes.
  Incoming time({1, 2, 3, 4, 5, 6, 7});
  Corvane::Time t{42};
  EXPECT_FALSE(time.stream.ExtractTime(t));
  EXPECT_EQ(t.value, 42u);
}

TEST(KitByteStream, StringsCarryTheirUtf8ByteCountWithTheTerminator) {
  ByteStream out;
  EXPECT_TRUE(out.AppendString(u"abc"));
  EXPECT_TRUE(out.AppendString(static_cast<const char16_t*>(nullptr)));  // writes nothing
  EXPECT_TRUE(out.AppendString(Corvane::String(u"\u00e9")));
  // Each count is 16 bits, low byte first, and includes the terminator: "abc" gives 3 + 1 = 4, and
  // U+00E9 takes the two bytes C3 A9, so 2 + 1 = 3. The null string between them leaves no trace,
  // not even a count of 0.
  EXPECT_EQ(Bytes(out), (std::vector<unsigned char>{4, 0, 'a', 'b', 'c', 0, 3, 0, 0xC3, 0xA9, 0}));
  ByteStream in(out.GetBuffer());
  char16_t text[8];
  EXPECT_TRUE(in.ExtractString(text, 8));
  EXPECT_EQ(std::u16string(text), u"abc");
  EXPECT_TRUE(in.ExtractString(text, 8));
  EXPECT_EQ(std::u16string(text), u"\u00e9");
  EXPECT_FALSE(in.HasError());
}

TEST(KitByteStream, AStringLongerThanItsMaximumWritesNothing) {
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  const std::u16string text(128, u'x');  // 129 bytes with the terminator
  ByteStream out;
  // The maximum is in encoded bytes and includes the terminator, so 128 characters are refused at
  // 128 and accepted at 129. The check comes before any write, so no lone count is left in the
  // buffer.
  EXPECT_FALSE(out.AppendString(text.c_str(), 128));
  EXPECT_TRUE(out.HasError());
  EXPECT_TRUE(Bytes(out).empty());
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_EQ(recording.Lines()[0],
            u"(Error) ByteStream::AppendString: Trying to append an encoded string of size 129 exceeding max of 128");
  out.Reset();
  EXPECT_TRUE(out.AppendString(text.c_str(), 129));
  // The 16-bit count bounds every maximum.
  const std::u16string huge(70000, u'y');
  ByteStream big;
  EXPECT_FALSE(big.AppendString(huge.c_str(), 100000));
  EXPECT_TRUE(Bytes(big).empty());
  // With its terminator this makes 65535 bytes, the highest value a 16-bit count can hold; one
  // more character would be refused whatever maximum the caller passes.
  const std::u16string largest(65534, u'z');
  EXPECT_TRUE(big.AppendString(largest.c_str(), 100000));
  EXPECT_EQ(big.GetBuffer()->GetLength(), 2u + 65535u);
}

TEST(KitByteStream, ExtractStringCutsToItsCapacityAndAlwaysTerminates) {
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  Incoming in({6, 0, 'a', 'b', 'c', 'd', 'e', 0, 0x55});
  char16_t text[4] = {u'#', u'#', u'#', u'#'};
  // A capacity of 4 leaves room for three characters and the terminator. The position still moves
  // over the 2 count bytes and all 6 string bytes, to 8, so a following read would start at 0x55.
  EXPECT_FALSE(in.stream.ExtractString(text, 4));
  EXPECT_EQ(std::u16string(text), u"abc");
  EXPECT_TRUE(in.stream.HasError());
  EXPECT_EQ(in.stream.GetPosition(), 8u);  // the whole string is consumed
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_EQ(recording.Lines()[0],
            u"(Error) ByteStream::ExtractString: Trying to extract an encoded string of size 6 exceeding max of 4");
}

TEST(KitByteStream, ExtractStringEdgeCases) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    uint32_t capacity;
    bool result;
    std::u16string text;  // what the destination holds ("#" untouched)
  };
  // A count larger than the remaining input still delivers what is there: 9 with two bytes left
  // gives "ab" and false. Malformed UTF-8 alone is no failure, since each bad byte becomes U+FFFD.
  // In the last case 4 encoded bytes exceed the capacity of 3, so only 'a' and 0xC3 are kept, and
  // the lone lead byte becomes U+FFFD.
  const Case cases[] = {
      {"capacity 0 writes nothing", {2, 0, 'a', 0}, 0, false, u"#"},
      {"capacity 1 holds the terminator", {2, 0, 'a', 0}, 1, false, u""},
      {"exactly fits", {2, 0, 'a', 0}, 2, true, u"a"},
      {"count 0", {0, 0, 'a'}, 8, false, u"#"},
      {"one count byte", {5}, 8, false, u"#"},
      {"cut by the end", {9, 0, 'a', 'b'}, 16, false, u"ab"},
      {"broken UTF-8", {3, 0, 0xC3, 0xFF, 0}, 8, true, u"\ufffd\ufffd"},
      {"a character cut by the capacity", {4, 0, 'a', 0xC3, 0xA9, 0}, 3, false, u"a\ufffd"},
  };
  for (const Case& c : cases) {
    Incoming in(c.bytes);
    char16_t text[17];
    for (char16_t& ch : text) ch = u'#';
    // Ends the filler after one character, so a destination that was never written compares equal
    // to "#".
    text[1] = u'\0';
    EXPECT_EQ(in.stream.ExtractString(c.capacity == 0 ? text : text, c.capacity), c.result) << c.name;
    EXPECT_EQ(std::u16string(text), c.text) << c.name;
  }
}

TEST(KitByteStream, SeekAndSetLengthStayWithinTheBuffer) {
  Incoming in({1, 2, 3, 4});
  EXPECT_TRUE(in.stream.Seek(4));
  // Seek is bounded by the length, 4, and may stop exactly at the end. SetLength below is bounded
  // by the capacity, 16, so 17 is refused.
  EXPECT_FALSE(in.stream.Seek(5));
  EXPECT_TRUE(in.stream.Seek(2));
  uint8_t byte = 0;
  EXPECT_TRUE(in.stream.ExtractValue(byte));
  EXPECT_EQ(byte, 3);
  EXPECT_FALSE(in.stream.SetLength(17));
  // Shortening does not pull the position back: it stays at 3, beyond the new length of 2, and the
  // next read has to notice that.
  EXPECT_TRUE(in.stream.SetLength(2));
  EXPECT_FALSE(in.stream.ExtractValue(byte));  // the position is past the new length
  EXPECT_TRUE(in.stream.HasError());
}

TEST(KitByteStream, StreamsShareTheirBufferByReference) {
  Buffer* buffer = new Buffer(8);
  {
    ByteStream a(buffer);
    ByteStream b(buffer);
    // One reference comes from new and one from each stream; when the inner scope ends only the
    // first is left.
    EXPECT_EQ(buffer->GetRefCount(), 3);
    a.AppendValue<uint16_t>(0x0102);
    // Source and target are the same storage here. The copy goes after the bytes a wrote, although
    // b was opened while the buffer was still empty, so appends follow the shared length.
    b.AppendBuffer(*buffer);  // its own bytes once more
    EXPECT_EQ(Bytes(a), (std::vector<unsigned char>{2, 1, 2, 1}));
    EXPECT_EQ(a.GetBuffer()->GetLength(), b.GetBuffer()->GetLength());
  }
  EXPECT_EQ(buffer->GetRefCount(), 1);
  buffer->Release();
}

TEST(KitByteStream, AnOversizedAppendIsRefusedAndFlagged) {
  ByteStream out;
  const unsigned char byte = 1;
  // 0x10000 times 0x10000 is 2^32, which wraps to 0 in 32 bits and would pass for an empty append.
  // The refusal must also come before any copying, as only one byte lies behind the pointer.
  EXPECT_FALSE(out.Append(&byte, 0x10000u, 0x10000u));  // 4 GiB
  EXPECT_TRUE(out.HasError());
  EXPECT_EQ(out.GetBuffer()->GetLength(), 0u);
}

}  // namespace
