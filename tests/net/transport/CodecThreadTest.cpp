/*
 * Drives one shared codec, first zlib and then RC4, from two threads and expects each thread's
 * round trips to come back intact. Threaded mode is switched on before the codec is built and
 * before a thread starts. The buffers and result flags belong to one thread each, so the codec is
 * what the threads contend for.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "net/kit/threads/ThreadedMode.h"
#include "net/transport/ciphers/RC4Encryption.h"
#include "net/transport/compression/ZLibCompression.h"

namespace {

// Runs `work(fill, &allEqual)` on two threads at once, with fills 'a' and 'b', and expects
// each to find every round trip equal.
template <typename Work>
void RunOnTwoThreads(Work& work) {
  bool firstEqual = true, secondEqual = true;
  // std::thread copies `work`, but the copied lambda still refers to the same codec.
  std::thread first(work, 'a', &firstEqual);
  std::thread second(work, 'b', &secondEqual);
  first.join();
  second.join();
  EXPECT_TRUE(firstEqual);
  EXPECT_TRUE(secondEqual);
}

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
  RunOnTwoThreads(work);
  // 2 * 200 * 900 = 360000 bytes. An addition lost between the threads would leave the total
  // short.
  EXPECT_EQ(zlib.GetTotalIn(), 2u * kRounds * 900u);
}

TEST(KitCipherThreads, TwoThreadsShareOneRC4ThroughItsLock) {
  Corvane::SetThreadedMode(true);
  Corvane::RC4Encryption rc4;
  constexpr int kRounds = 500;
  auto work = [&rc4](char fill, bool* allEqual) {
    const std::string text(300, fill);
    for (int i = 0; i < kRounds; ++i) {
      Corvane::Buffer buffer(16);
      buffer.Write(text.data(), static_cast<uint32_t>(text.size()));
      // The other thread may get in between these two calls. The round trip still holds because
      // each call starts the key stream from its beginning.
      rc4.Encrypt(buffer);
      rc4.Decrypt(buffer);
      if (std::string(buffer.GetData(), buffer.GetData() + buffer.GetLength()) != text) *allEqual = false;
    }
  };
  RunOnTwoThreads(work);
}

}  // namespace
