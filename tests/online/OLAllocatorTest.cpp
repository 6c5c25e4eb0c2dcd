#include "online/OLAllocator.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "online/feldra/core/Allocation.h"
#include "online/feldra/core/text/ZString.h"

namespace {

TEST(OLAllocator, TheLibrarysBlocksComeFromTheGameHeapAndGoBackToIt) {
  zyn::OLAllocator allocator;
  Feldra::IAllocator* previous = Feldra::GetAllocator();
  Feldra::SetAllocator(&allocator);

  void* block = Feldra::AllocTagged(40, "a tag the heap never sees");
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(zyn::GameHeap().IsBlockStart(block));
  std::memcpy(block, "kept across the resize", 23);
  block = Feldra::Realloc(block, 4000);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(zyn::GameHeap().IsBlockStart(block));
  EXPECT_STREQ(static_cast<const char*>(block), "kept across the resize");
  Feldra::FreeMemory(block);
  EXPECT_FALSE(zyn::GameHeap().IsBlockStart(block));

  {
    Feldra::ZString text("a library string");
    EXPECT_TRUE(zyn::GameHeap().ContainsAddress(text.CStr()));
  }
  Feldra::SetAllocator(previous);
}

TEST(OLAllocator, WithoutAnInstalledAllocatorTheLibraryAllocatesNothing) {
  Feldra::IAllocator* previous = Feldra::GetAllocator();
  Feldra::SetAllocator(nullptr);
  EXPECT_EQ(Feldra::Alloc(16), nullptr);
  EXPECT_TRUE(Feldra::ZString("no allocator").IsNull());
  Feldra::FreeMemory(nullptr);
  Feldra::SetAllocator(previous);
}

}  // namespace
