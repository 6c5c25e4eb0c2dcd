#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/feldra/net/ZHttpStreamReader.h"
#include "online/feldra/net/ZHttpStreamWriter.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

using Feldra::ZHttpStreamReader;
using Feldra::ZHttpStreamWriter;

TEST(ZHttpStreamWriterTest, ARatedBodyGoesInPiecesOf256AtTheirPaceOnTheClockAskedWith) {
  ZHttpStreamWriter writer;
  writer.Set(600, false, 1000);
  ASSERT_TRUE(writer.Accept(600));
  struct Step {
    int64_t now;
    uint32_t sent;
  };
  const Step steps[] = {{0, 256}, {100, 0}, {255, 0}, {256, 256}, {400, 0}, {512, 88}, {2000, 0}};
  for (const Step& step : steps) EXPECT_EQ(writer.Take(step.now, 600), step.sent) << "at " << step.now;
  EXPECT_TRUE(writer.Drained());
  EXPECT_EQ(writer.Sent(), 600u);
}

TEST(ZHttpStreamWriterTest, ASlowRateSendsAtMostOneSecondsWorthAtATime) {
  ZHttpStreamWriter writer;
  writer.Set(10, false, 4);
  ASSERT_TRUE(writer.Accept(10));
  EXPECT_EQ(writer.Take(0, 10), 4u);
  EXPECT_EQ(writer.NextSendTime(), 1000);
  EXPECT_EQ(writer.Take(999, 10), 0u);
  EXPECT_EQ(writer.Take(1000, 10), 4u);
}

TEST(ZHttpStreamWriterTest, APlainBodyTakesNoMoreThanItsLengthAndEndsThere) {
  ZHttpStreamWriter writer;
  writer.Set(5, false, 0);
  EXPECT_TRUE(writer.Accept(3));
  EXPECT_FALSE(writer.Accept(3));
  EXPECT_EQ(writer.Remaining(), 2);
  EXPECT_FALSE(writer.Ended());
  EXPECT_TRUE(writer.Accept(2));
  EXPECT_TRUE(writer.Ended());
  EXPECT_FALSE(writer.Accept(1));
  EXPECT_FALSE(writer.Drained());
  EXPECT_EQ(writer.Take(0, 100), 5u) << "only what was handed over";
  EXPECT_TRUE(writer.Drained());
  EXPECT_FALSE(writer.Finish()) << "a plain body has no closing chunk";
}

TEST(ZHttpStreamWriterTest, AChunkedBodyWithoutLengthIsUnlimitedUntilFinished) {
  ZHttpStreamWriter writer;
  writer.Set(0, true, 0);
  EXPECT_EQ(writer.Remaining(), ZHttpStreamWriter::kUnlimited);
  EXPECT_TRUE(writer.Accept(1u << 30));
  EXPECT_FALSE(writer.Ended());
  EXPECT_TRUE(writer.Finish());
  EXPECT_TRUE(writer.Ended());
  EXPECT_FALSE(writer.Accept(1));

  writer.Set(4, true, 0);  // a chunked body with a length ends with it
  EXPECT_FALSE(writer.Finish());
  EXPECT_TRUE(writer.Accept(4));
  EXPECT_TRUE(writer.Ended());
  EXPECT_TRUE(writer.Finish());
}

class ZHttpStreamReaderTest : public testing::Test {
 protected:
  std::string ReadAll() {
    std::string text;
    char piece[3];
    while (uint32_t got = reader_.Read(piece, sizeof piece)) text.append(piece, got);
    return text;
  }
  feldra_test::CountingAllocator allocator_;
  ZHttpStreamReader reader_;
};

TEST_F(ZHttpStreamReaderTest, AChunkedBodyEndsWithItsTransferAndTakesItsLengthFromWhatWasRead) {
  reader_.Init(ZHttpStreamReader::kNoLength, true);
  ASSERT_TRUE(reader_.Deliver("hello", 5));
  EXPECT_EQ(reader_.Remaining(), ZHttpStreamReader::kNoLength);
  EXPECT_EQ(ReadAll(), "hello");
  EXPECT_FALSE(reader_.AtEnd()) << "more may come until the transfer ends";
  reader_.EndTransfer();
  EXPECT_TRUE(reader_.AtEnd());
  EXPECT_EQ(reader_.Remaining(), 0);
  EXPECT_EQ(reader_.ReadByte(), -1);
  reader_.Init(ZHttpStreamReader::kNoLength, true);
  ASSERT_TRUE(reader_.Deliver("hello", 5));
  reader_.EndTransfer();
  EXPECT_EQ(ReadAll(), "hello");
  EXPECT_EQ(reader_.GetContentLength(), 5);
  EXPECT_EQ(reader_.BytesRead(), 5u);
}

TEST_F(ZHttpStreamReaderTest, ABodyRefusesBytesPastItsLengthOrTheBound) {
  reader_.Init(4, false);
  EXPECT_TRUE(reader_.Deliver("abc", 3));
  EXPECT_FALSE(reader_.Deliver("de", 2));
  EXPECT_TRUE(reader_.Deliver("d", 1));
  EXPECT_EQ(ReadAll(), "abcd");
  EXPECT_TRUE(reader_.AtEnd()) << "the declared length was read";

  reader_.Init(ZHttpStreamReader::kNoLength, true);
  const std::vector<char> mebibyte(1 << 20, 'x');
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(reader_.Deliver(mebibyte.data(), 1 << 20));
  EXPECT_FALSE(reader_.Deliver("x", 1)) << "no body above 16 MiB";
}

TEST_F(ZHttpStreamReaderTest, SkippingStaysInsideTheBody) {
  reader_.Init(10, false);
  ASSERT_TRUE(reader_.Deliver("0123456789", 10));
  EXPECT_FALSE(reader_.Skip(-1));
  EXPECT_TRUE(reader_.Skip(2));
  EXPECT_FALSE(reader_.SkipTo(1)) << "never backwards";
  EXPECT_FALSE(reader_.SkipTo(11)) << "never past the length";
  EXPECT_TRUE(reader_.SkipTo(7));
  EXPECT_EQ(reader_.ReadByte(), '7');
  EXPECT_EQ(reader_.Position(), 8u);
  EXPECT_FALSE(reader_.Skip(3)) << "only two bytes are left";
  EXPECT_TRUE(reader_.AtEnd());
  EXPECT_FALSE(reader_.Rewind());
}

TEST_F(ZHttpStreamReaderTest, ABodyWithoutLengthEndsOnlyWithItsTransferAndSkipAllTakesWhatArrived) {
  reader_.Init(ZHttpStreamReader::kNoLength, false);
  ASSERT_TRUE(reader_.Deliver(std::string(1000, 'y').data(), 1000));
  reader_.SkipAll();
  EXPECT_EQ(reader_.BytesRead(), 1000u);
  EXPECT_FALSE(reader_.AtEnd());
  reader_.EndTransfer();
  EXPECT_TRUE(reader_.AtEnd());
  EXPECT_EQ(std::string(reader_.ClassName()), "ZHttpStreamReader");
}

}  // namespace
