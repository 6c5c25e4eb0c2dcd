// A stream channel as the kit sees it: a file named by the channel's address whose reads are
// answered from the channel's ring, peeked while the kit opens the sound and consumed after.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/sound/KitFileCallbacks.h"
#include "engine/sound/stream/StreamChannel.h"

namespace zyn::test::stream_channel {

constexpr uint32_t kRingBytes = 64;

std::vector<uint8_t> Bytes(uint32_t from, uint32_t count) {
  std::vector<uint8_t> bytes(count);
  for (uint32_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(from + i);
  return bytes;
}

class StreamChannelTest : public ::testing::Test {
 protected:
  StreamChannelTest() : ring_(storage_, kRingBytes, &channel_.ringLock) {
    channel_.ring = &ring_;
    channel_.dataSize = 100;
    RegisterStreamChannel(&channel_);
  }
  ~StreamChannelTest() override { UnregisterStreamChannel(&channel_); }

  // The channel's bytes [from, from + count) arrive from the stream.
  void Arrive(uint32_t from, uint32_t count) {
    const std::vector<uint8_t> bytes = Bytes(from, count);
    ring_.Write(bytes.data(), count);
  }

  void* Open() {
    uint32_t size = 0;
    void* handle = nullptr;
    void* user = nullptr;
    EXPECT_EQ(KitFileOpen(StreamChannelFileName(&channel_).text, &size, &handle, &user), kKitOk);
    EXPECT_EQ(size, channel_.dataSize);
    return handle;
  }

  struct Read {
    KitAsyncRead request;
    std::vector<uint8_t> buffer;
    Read(void* handle, uint32_t offset, uint32_t size) : buffer(size) {
      request.handle = handle;
      request.offset = offset;
      request.sizeBytes = size;
      request.buffer = buffer.data();
    }
    KitResult Result() const { return static_cast<KitResult>(request.result.load()); }
    std::vector<uint8_t> Got() const { return {buffer.begin(), buffer.begin() + request.bytesRead}; }
  };

  StreamChannel channel_;
  uint8_t storage_[kRingBytes] = {};
  RingBuffer ring_;
};

TEST_F(StreamChannelTest, OnlyTheExactNameOfALiveChannelOpensAsOne) {
  const std::string name = StreamChannelFileName(&channel_).text;
  StreamChannel stranger;
  const struct {
    std::string name;
    bool opens;
  } cases[] = {
      {name, true},
      {name + "x", false},                            // more text after the address
      {StreamChannelFileName(&stranger).text, false},  // an address no stream registered
      {"not an address", false},
      {"", false},
  };
  for (const auto& c : cases) {
    uint32_t size = 0;
    void* handle = nullptr;
    EXPECT_EQ(OpenStreamChannelFile(c.name.c_str(), &size, &handle), c.opens) << c.name;
    EXPECT_EQ(handle, c.opens ? static_cast<void*>(&channel_) : nullptr) << c.name;
  }
  uint32_t size = 0;
  void* handle = nullptr;
  EXPECT_FALSE(OpenStreamChannelFile(nullptr, &size, &handle));
  EXPECT_FALSE(IsStreamChannelFile(&stranger));

  UnregisterStreamChannel(&channel_);
  EXPECT_FALSE(OpenStreamChannelFile(name.c_str(), &size, &handle));
  EXPECT_FALSE(IsStreamChannelFile(&channel_));
  RegisterStreamChannel(&channel_);
}

TEST_F(StreamChannelTest, WhileTheSoundOpensReadsPeekAtBufferedBytesAndTheRestWaitsForThem) {
  void* handle = Open();
  Arrive(0, 40);

  Read head(handle, 8, 16);
  ASSERT_EQ(KitFileReadAsync(&head.request, nullptr), kKitOk);
  EXPECT_EQ(head.Result(), kKitOk);
  EXPECT_EQ(head.Got(), Bytes(8, 16));
  EXPECT_EQ(ring_.Stored(), 40u) << "peeking consumes nothing";

  // Past the buffered bytes: not answered with bytes the ring does not hold, but parked.
  Read past(handle, 30, 20);
  ASSERT_EQ(KitFileReadAsync(&past.request, nullptr), kKitOk);
  EXPECT_EQ(past.Result(), kKitErrNotReady);
  EXPECT_EQ(channel_.parked, &past.request);
  RetryParkedKitRead(&channel_);
  EXPECT_EQ(past.Result(), kKitErrNotReady) << "nothing new arrived";

  Arrive(40, 10);
  RetryParkedKitRead(&channel_);
  EXPECT_EQ(past.Result(), kKitOk);
  EXPECT_EQ(past.Got(), Bytes(30, 20));
  EXPECT_EQ(channel_.parked, nullptr);

  // A cancelled read is forgotten and never answered.
  Read cancelled(handle, 60, 8);
  ASSERT_EQ(KitFileReadAsync(&cancelled.request, nullptr), kKitOk);
  ASSERT_EQ(KitFileCancel(&cancelled.request, nullptr), kKitOk);
  EXPECT_EQ(channel_.parked, nullptr);
  Arrive(50, 14);
  RetryParkedKitRead(&channel_);
  EXPECT_EQ(cancelled.Result(), kKitErrNotReady);
}

TEST_F(StreamChannelTest, OnceOpenReadsConsumeTheRingAndGoOnFromTheLoopBackAfterTheEnd) {
  void* handle = Open();
  channel_.ready = true;
  channel_.dataSize = 48;
  channel_.loopBack = 16;
  Arrive(0, 48);

  Read first(handle, 0, 32);
  ASSERT_EQ(KitFileReadAsync(&first.request, nullptr), kKitOk);
  EXPECT_EQ(first.Result(), kKitOk);
  EXPECT_EQ(first.Got(), Bytes(0, 32));

  // The rest of the channel: what is left and the end-of-file result.
  Read last(handle, 32, 32);
  ASSERT_EQ(KitFileReadAsync(&last.request, nullptr), kKitOk);
  EXPECT_EQ(last.Result(), kKitErrFileEof);
  EXPECT_EQ(last.Got(), Bytes(32, 16));
  EXPECT_EQ(ring_.Stored(), 0u);

  // The stream reads on from the loop-back offset; so does the kit.
  Arrive(16, 32);
  Read again(handle, 24, 8);
  ASSERT_EQ(KitFileReadAsync(&again.request, nullptr), kKitOk);
  EXPECT_EQ(again.Result(), kKitOk);
  EXPECT_EQ(again.Got(), Bytes(24, 8));

  // Bytes already let go of are never served.
  Read behind(handle, 0, 8);
  ASSERT_EQ(KitFileReadAsync(&behind.request, nullptr), kKitOk);
  EXPECT_EQ(behind.Result(), kKitErrNotReady);
  ASSERT_EQ(KitFileCancel(&behind.request, nullptr), kKitOk);
}

}  // namespace zyn::test::stream_channel
