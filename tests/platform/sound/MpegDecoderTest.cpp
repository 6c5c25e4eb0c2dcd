// MPEG frames through the library: silent frames decode to 1152 silent samples each, fed
// in pieces of any size; the library's own memory is counted beside the kit pool.
#include "platform/sound/MpegDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sound/KitPool.h"

namespace zyn::test {
namespace {

// A mono MPEG-1 layer III frame at 48 kHz and 128 kbit/s with empty side information: 384
// bytes that decode to silence.
std::vector<uint8_t> SilentFrames(uint32_t count) {
  std::vector<uint8_t> bytes(384 * static_cast<size_t>(count), 0);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* frame = &bytes[384 * static_cast<size_t>(i)];
    frame[0] = 0xFF;
    frame[1] = 0xFB;
    frame[2] = 0x94;
    frame[3] = 0xC0;
  }
  return bytes;
}

TEST(MpegDecoderTest, SilentFramesDecodeToSilenceInAnyPieces) {
  for (uint32_t piece : {384u * 4, 100u, 7u}) {
    MpegDecoder decoder;
    ASSERT_TRUE(decoder.Open(1));
    const std::vector<uint8_t> frames = SilentFrames(4);
    std::vector<int16_t> pcm;
    std::vector<uint8_t> out(8192);
    for (size_t at = 0; at < frames.size(); at += piece) {
      const size_t step = std::min<size_t>(piece, frames.size() - at);
      ASSERT_TRUE(decoder.Feed(frames.data() + at, static_cast<uint32_t>(step)));
      while (uint32_t got = decoder.Decode(out.data(), static_cast<uint32_t>(out.size()))) {
        const auto* samples = reinterpret_cast<const int16_t*>(out.data());
        pcm.insert(pcm.end(), samples, samples + got / 2);
      }
    }
    // The library holds back the last frame until it sees the next header.
    EXPECT_GE(pcm.size(), 3u * kMpegFrameSamples) << piece;
    EXPECT_EQ(pcm.size() % kMpegFrameSamples, 0u) << piece;
    for (int16_t sample : pcm) ASSERT_EQ(sample, 0) << piece;
  }
}

// The library takes its memory from the C heap: each open decoder counts it in the pool's
// statistics, beside what the pool hands out, until it closes.
TEST(MpegDecoderTest, EachOpenDecoderCountsItsLibraryMemoryBesideThePool) {
  const uint64_t each = MpegDecoder::HeapBytesPerDecoder();
  EXPECT_GT(each, 0u);
  EXPECT_LT(each, 1u << 20) << "no frame index, one feed buffer";
  std::vector<uint8_t> block(1 << 16);
  KitPool pool;
  pool.Initialize(block.data(), block.size());
  void* held = pool.Alloc(1000);
  const uint64_t inPool = pool.CurrentBytes();
  {
    MpegDecoder first(&pool);
    MpegDecoder second(&pool);
    ASSERT_TRUE(first.Open(1));
    ASSERT_TRUE(second.Open(2));
    EXPECT_EQ(pool.OutsideBytes(), 2 * each);
    EXPECT_EQ(pool.CurrentBytes(), inPool + 2 * each);
    first.Reset();  // opens again: still one decoder's worth
    EXPECT_EQ(pool.OutsideBytes(), 2 * each);
  }
  EXPECT_EQ(pool.OutsideBytes(), 0u);
  EXPECT_EQ(pool.CurrentBytes(), inPool);
  EXPECT_GE(pool.MaxBytes(), inPool + 2 * each);
  pool.Free(held);
}

}  // namespace
}  // namespace zyn::test
