/*
 * Checks which allocator serves the Flash kit's heap before, during and after installation, using
 * an allocator that counts its calls. The installed allocator is state shared by the whole
 * process, so the test shuts the system down both first and last.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/flash/KitMemory.h"

namespace {

class CountingAlloc final : public flashkit::SysAlloc {
 public:
  void HeapEngineStart() override { ++starts; }
  void HeapEngineStop() override { ++stops; }
  void* Alloc(size_t size, size_t align) override {
    ++allocs;
    lastAlign = align;
    // aligned_alloc wants a size that is a multiple of the alignment: 100 at 16 becomes 112.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
  }
  void Free(void* block, size_t, size_t) override {
    ++frees;
    std::free(block);
  }
  void* Realloc(void*, size_t, size_t, size_t) override { return nullptr; }
  int starts = 0, stops = 0, allocs = 0, frees = 0;
  size_t lastAlign = 0;
};

TEST(KitMemory, TheFirstInstalledAllocatorServesTheHeapUntilShutdown) {
  flashkit::ShutdownMemorySystem();
  void* before = flashkit::HeapAlloc(10);  // the C heap while none is installed
  CountingAlloc first, second;
  EXPECT_TRUE(flashkit::InitMemorySystem(&first, flashkit::HeapDesc{}));
  EXPECT_FALSE(flashkit::InitMemorySystem(&second, flashkit::HeapDesc{}));
  EXPECT_EQ(flashkit::InstalledAllocator(), &first);
  void* block = flashkit::HeapAlloc(100);
  EXPECT_EQ(first.allocs, 1);
  EXPECT_EQ(first.lastAlign, 16u);
  flashkit::HeapFree(block);
  // This block predates the installation. Freeing it must not reach the first allocator, whose
  // count of frees stays at 1.
  flashkit::HeapFree(before);  // goes back where it came from
  EXPECT_EQ(first.frees, 1);
  flashkit::ShutdownMemorySystem();
  // A second shutdown does nothing, so stops remains 1.
  flashkit::ShutdownMemorySystem();
  EXPECT_EQ(first.starts, 1);
  EXPECT_EQ(first.stops, 1);
  EXPECT_EQ(second.starts, 0);
  EXPECT_EQ(flashkit::InstalledAllocator(), nullptr);
}

}  // namespace
