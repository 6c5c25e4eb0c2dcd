/*
 * Lets two threads compress and decompress through one shared zlib adapter, with buffers of their
 * own, and checks both the round trips and the adapter's input total.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "net/kit/threads/ThreadedMode.h"
#include "net/transport/compression/ZLibCompression.h"

namespace {

TEST(KitCompressionThreads, TwoThreadsShareOneAdapterThroughItsLock) {
  Corvane::SetThreadedMode(true);
  Corvane::ZLibCompression zlib;
  constexpr int kRounds = 200;
  auto work = [&zlib](char fill, bool* allEqual) {
    const std::string text(900, fill);
    for (int i = 0; i < kRounds; ++i) {
      Corvane::Buffer in(16), packed(16);
      in.Write(text.data(), static_cast<uint32_t>(text.size()));
      zlib.CompressWithStats(in, packed);
      if (zlib.DecompressInPlace(packed) != Corvane::kDecompressSuccess ||
          std::string(packed.GetData(), packed.GetData() + packed.GetLength()) != text) {
        *allEqual = false;
      }
    }
  };
  // Each thread writes its own flag, and both are read after the joins, so plain bools are enough.
  bool firstEqual = true, secondEqual = true;
  std::thread first(work, 'a', &firstEqual);
  std::thread second(work, 'b', &secondEqual);
  first.join();
  second.join();
  EXPECT_TRUE(firstEqual);
  EXPECT_TRUE(secondEqual);
  // Each thread adds 200 * 900 = 180000 bytes, and the sum is exact only if no update is lost.
  EXPECT_EQ(zlib.GetTotalIn(), 2u * kRounds * 900u);
}

}  // namespace
