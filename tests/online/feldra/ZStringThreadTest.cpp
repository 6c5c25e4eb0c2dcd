#include "online/feldra/core/text/ZString.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/online/feldra/CountingAllocator.h"

namespace {

// Copies of one string made, hashed and dropped on several threads: the count and the
// cached hash are the only shared words, and the buffer goes with the last copy.
TEST(ZStringThreads, CopiesAndHashesOnSeveralThreadsFreeTheBufferOnce) {
  feldra_test::CountingAllocator allocator;
  constexpr int kThreads = 4;
  constexpr int kCopies = 20000;
  uint32_t hashes[kThreads] = {};
  {
    Feldra::ZString shared("shared between threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&shared, &hashes, t] {
        for (int i = 0; i < kCopies; ++i) {
          Feldra::ZString copy = shared;
          hashes[t] = copy.GetHashCode();
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (uint32_t hash : hashes) EXPECT_EQ(hash, shared.GetHashCode());
    EXPECT_EQ(allocator.LiveBlocks(), 1u);
  }
  EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

}  // namespace
