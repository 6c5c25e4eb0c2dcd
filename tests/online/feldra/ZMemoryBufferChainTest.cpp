#include "online/feldra/core/ZMemoryBufferChain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/online/feldra/CountingAllocator.h"

namespace {

using Feldra::ZMemoryBuffer;
using Feldra::ZMemoryBufferChain;

class MemoryBufferChain : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(allocator.LiveBlocks(), 0u); }

  static void Fill(ZMemoryBufferChain& chain, const char* a, const char* b) {
    chain.AppendBuffer(ZMemoryBuffer::Create(8, a, static_cast<uint32_t>(std::strlen(a))));
    chain.AppendBuffer(ZMemoryBuffer::Create(8, b, static_cast<uint32_t>(std::strlen(b))));
  }
  static std::string ReadAll(ZMemoryBufferChain& chain) {
    std::string text;
    for (int32_t byte = chain.ReadByte(); byte >= 0; byte = chain.ReadByte()) text += static_cast<char>(byte);
    return text;
  }

  feldra_test::CountingAllocator allocator;
};

TEST_F(MemoryBufferChain, ReadsAcrossBuffersAndCountsWhatIsLeft) {
  ZMemoryBufferChain chain(false);
  EXPECT_FALSE(chain.Rewind());  // empty
  Fill(chain, "hello ", "world");
  EXPECT_EQ(chain.Size(), 11u);
  char head[8] = {};
  EXPECT_EQ(chain.Read(head, 8), 8u);
  EXPECT_EQ(std::string(head, 8), "hello wo");
  EXPECT_EQ(chain.Position(), 8u);
  EXPECT_EQ(chain.Available(), 3u);
  EXPECT_EQ(ReadAll(chain), "rld");
  EXPECT_TRUE(chain.IsAtEnd());
  EXPECT_EQ(chain.ReadByte(), -1);
  EXPECT_TRUE(chain.Rewind());
  EXPECT_EQ(ReadAll(chain), "hello world");
}

TEST_F(MemoryBufferChain, SkipAndSeek) {
  ZMemoryBufferChain chain(false);
  Fill(chain, "abcdef", "ghij");
  EXPECT_FALSE(chain.Skip(-1));
  EXPECT_TRUE(chain.Skip(3));
  EXPECT_TRUE(chain.Seek(7));
  EXPECT_EQ(chain.ReadByte(), 'h');
  EXPECT_FALSE(chain.Seek(11));  // beyond the size
  EXPECT_TRUE(chain.Seek(0));    // back: rewinds and skips
  EXPECT_EQ(ReadAll(chain), "abcdefghij");
  EXPECT_TRUE(chain.Seek(2));
  EXPECT_FALSE(chain.Skip(100));  // fails after consuming what there was
  EXPECT_TRUE(chain.IsAtEnd());
  EXPECT_TRUE(chain.Seek(4));
  chain.SkipAll();
  EXPECT_TRUE(chain.IsAtEnd());
}

TEST_F(MemoryBufferChain, DiscardingChainsFreeEachBufferOnceReadOut) {
  ZMemoryBufferChain chain(true);
  Fill(chain, "abcdef", "ghij");
  EXPECT_EQ(allocator.LiveBlocks(), 4u);  // two buffers, two blocks
  char bytes[7];
  EXPECT_EQ(chain.Read(bytes, 7), 7u);
  EXPECT_EQ(allocator.LiveBlocks(), 2u);  // the first went
  EXPECT_EQ(chain.Size(), 4u);
  EXPECT_EQ(chain.Position(), 1u);
  EXPECT_TRUE(chain.Seek(0));  // steps back inside the reading buffer
  EXPECT_EQ(ReadAll(chain), "ghij");
  EXPECT_TRUE(chain.Seek(0));
  EXPECT_EQ(chain.ReadByte(), 'g');
}

TEST_F(MemoryBufferChain, AppendFromFillsTheLastBufferFirstAndHandsWholeBlocksOver) {
  ZMemoryBufferChain source(false);
  Fill(source, "12345678", "9ABC");
  ZMemoryBufferChain chain(false);
  chain.AppendBuffer(ZMemoryBuffer::Create(8, "xy", 2));
  EXPECT_EQ(chain.AppendFrom(source, 0), 0u);
  EXPECT_EQ(chain.AppendFrom(source, 10), 10u);  // 6 into the room left, 4 into a new buffer
  EXPECT_EQ(chain.LastBuffer()->Written(), 4u);
  EXPECT_EQ(chain.AppendFrom(source, 100), 2u);  // what the source had left, in a buffer of its own
  EXPECT_EQ(ReadAll(chain), "xy123456789ABC");

  ZMemoryBufferChain full(false);
  full.AppendBuffer(ZMemoryBuffer::Create(2, "ab", 2));
  ZMemoryBufferChain more(false);
  Fill(more, "cde", "");
  EXPECT_EQ(full.AppendFrom(more, 3), 3u);
  EXPECT_EQ(full.LastBuffer()->Capacity(), 3u);  // the read block itself became the buffer
  EXPECT_EQ(ReadAll(full), "abcde");
}

}  // namespace
