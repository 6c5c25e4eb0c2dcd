/*
 * Checks the file and the memory services given to the Flash library: a read-only file over bytes
 * in memory, an allocator with Realloc, and a paged allocator that can place a header in front of
 * aligned data. The file is tested as one running sequence, where each step starts from the
 * position the last one left. The allocators take the old size and alignment back from the caller
 * on Realloc and Free, so the tests pass them along with each block.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "game/ui/flash/GMemoryFile.h"
#include "game/ui/flash/ScaleformAllocator.h"

namespace zyn {
namespace {

TEST(GMemoryFile, SeeksAndReadsStayInsideTheBytes) {
  std::vector<uint8_t> bytes(100);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  // The bytes stay the vector's, which must outlive the file. The file itself is given up through
  // Release, not delete.
  GMemoryFile* file = new GMemoryFile("file://m", bytes.data(), 100);
  EXPECT_TRUE(file->IsValid());
  EXPECT_FALSE(file->IsWritable());
  // The rows depend on their order. Origin 0 counts from the start, 1 from the current position
  // (30 + 5 = 35) and 2 backwards from the end (100 - 10 = 90). An unknown origin, 9, leaves the
  // position alone, and results outside 0 to 100 are clamped: -10 from the end would be 110 and
  // gives 100.
  const struct {
    int32_t offset, origin, position;
  } seeks[] = {{10, 2, 90}, {30, 0, 30}, {5, 1, 35}, {7, 9, 35}, {-50, 0, 0}, {150, 0, 100}, {-10, 2, 100}, {200, 2, 0}};
  for (const auto& s : seeks) {
    EXPECT_EQ(file->Seek(s.offset, s.origin), s.position) << s.offset << " " << s.origin;
    EXPECT_EQ(file->Tell(), s.position);
  }
  uint8_t buffer[64];
  file->Seek(80, 0);
  // Only 20 bytes remain after position 80, so the read is cut short and returns what it got.
  EXPECT_EQ(file->Read(buffer, 50), 20);
  EXPECT_EQ(buffer[0], 80);
  EXPECT_EQ(buffer[19], 99);
  EXPECT_EQ(file->Read(buffer, 10), 0);
  EXPECT_EQ(file->BytesAvailable(), 0);
  file->Seek(0, 0);
  EXPECT_EQ(file->SkipBytes(-5), 0);
  EXPECT_EQ(file->SkipBytes(120), 100);
  EXPECT_FALSE(file->ChangeSize(200));  // cannot reach past the bytes it was given
  // Shrinking below the current position, 100, pulls the position back to the new end.
  EXPECT_TRUE(file->ChangeSize(40));
  EXPECT_EQ(file->Tell(), 40);
  EXPECT_EQ(file->Write(buffer, 4), 0);
  EXPECT_FALSE(file->Close());
  EXPECT_FALSE(file->IsValid());
  file->Release();

  // A file needs a path and at least one byte to be valid. An invalid one is still an object that
  // must be released.
  GMemoryFile* empty = new GMemoryFile("file://e", bytes.data(), 0);
  EXPECT_FALSE(empty->IsValid());
  empty->Release();
  GMemoryFile* noPath = new GMemoryFile(nullptr, bytes.data(), 10);
  EXPECT_FALSE(noPath->IsValid());
  noPath->Release();
}

TEST(ScaleformAllocator, ReallocatesInPlaceWhenShrinkingAndMovesWhenGrowing) {
  ScaleformAllocator allocator;
  auto* block = static_cast<uint8_t*>(allocator.Alloc(64, 16));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
  for (int i = 0; i < 64; ++i) block[i] = static_cast<uint8_t>(i);
  auto* shrunk = static_cast<uint8_t*>(allocator.Realloc(block, 64, 32, 16));
  EXPECT_EQ(shrunk, block);
  // The old size passed is 32, the size after shrinking. Byte 31 is the last that the move has to
  // carry over.
  auto* grown = static_cast<uint8_t*>(allocator.Realloc(shrunk, 32, 128, 16));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown[31], 31);
  // A new size of 0 answers null, and grown is not touched or freed again after it.
  EXPECT_EQ(allocator.Realloc(grown, 128, 0, 16), nullptr);
  void* fresh = allocator.Realloc(nullptr, 0, 24, 16);
  ASSERT_NE(fresh, nullptr);
  allocator.Free(fresh, 24, 16);
}

TEST(ScaleformAllocatorPaged, HeaderBlocksStoreTheirDistanceAndFreeBack) {
  ScaleformAllocatorPaged paged;
  flashkit::PagedInfo info;
  paged.GetInfo(&info);
  EXPECT_EQ(info.granularity, 0x10000u);
  EXPECT_TRUE(info.hasRealloc);
  const int32_t before = GameHeap().GetLiveBlocks();
  for (size_t align : {size_t{0}, size_t{4}, size_t{16}, size_t{64}}) {
    auto* r = static_cast<uint8_t*>(paged.AllocHeader(100, align, 8));
    ASSERT_NE(r, nullptr);
    const size_t a = align == 0 ? 4 : align;
    // It is the address after the 8-byte header that is aligned, not r itself. An alignment of 0
    // counts as 4.
    EXPECT_EQ((reinterpret_cast<uintptr_t>(r) + 8) % a, 0u) << align;
    uint16_t distance;
    std::memcpy(&distance, r - 2, sizeof(distance));
    // The two bytes just before r hold the distance, so it is at least 2. With an alignment of 16
    // it stays below 2 + 8 + 16 = 26.
    EXPECT_GE(distance, 2u);
    EXPECT_LT(distance, 2 + 8 + a);
    // FreeHeader gets nothing but r, so the stored distance is what leads it back to the start of
    // the block.
    paged.FreeHeader(r);
  }
  paged.FreeHeader(nullptr);
  // An unchanged count shows that the four header blocks went back to the game heap and that
  // freeing null did nothing.
  EXPECT_EQ(GameHeap().GetLiveBlocks(), before);
  void* block = paged.Alloc(32, 8);
  EXPECT_TRUE(paged.ReallocInPlace(block, 32, 16, 8));
  EXPECT_FALSE(paged.ReallocInPlace(nullptr, 0, 16, 8));  // nothing to keep in place
  EXPECT_TRUE(paged.Free(block, 32, 8));
}

}  // namespace
}  // namespace zyn
