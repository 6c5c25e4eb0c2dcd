/*
 * Checks the growable arrays that culling keeps its planes, vertices and flags in, along with the
 * tags that label each allocation. An array holds no allocator of its own: storage is passed to
 * each call as an allocator and tag pair, so the tests can swap in an arena that logs what is
 * asked and freed. The arena rounds counts up to 4 while the shared heap grants them as asked, and
 * the expected capacities differ accordingly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/scene/culling/CullingArray.h"
#include "tests/engine/scene/culling/CullingTestSupport.h"

namespace {

using culling_test::ArenaAllocator;
using zyn::CullingArray;

struct alignas(16) Element {
  float v[4];
};

TEST(CullingTagTest, NamesTheElevenKindsOfStorage) {
  const char* expected[] = {"Misc",           "Frustum Planes",  "Frustum Verts",     "Polytope Verts",
                            "Polytope Planes", "Polytope Bounds", "Polytope Edges",    "Occlusion Trees",
                            "View Job Buffers", "Light Job Buffers", "Terrain Job Buffers"};
  // The expected names are indexed by tag value, so their order must follow the tags. The count
  // itself and the temporary tag have no name and give null.
  for (uint32_t tag = 0; tag < zyn::kCullingTagCount; ++tag) EXPECT_STREQ(zyn::CullingTagName(tag), expected[tag]);
  EXPECT_EQ(zyn::CullingTagName(zyn::kCullingTagCount), nullptr);
  EXPECT_EQ(zyn::CullingTagName(zyn::kCullingTagTemporary), nullptr);
}

TEST(CullingArrayTest, ReserveRoundsThroughTheArenaAndKeepsElements) {
  ArenaAllocator arena;
  CullingArray array;
  const zyn::CullingAllocatorRef storage{&arena, zyn::kCullingTagPolytopeVerts};
  const Element first{{1, 2, 3, 4}};
  array.PushBack16(storage, &first);
  EXPECT_EQ(array.capacity, 4u);  // 1 asked, rounded by the arena
  const void* firstBlock = array.data;
  // Six elements are rounded to (6 + 3) & ~3 = 8, which exceeds the current 4, so the block moves
  // and its one element is copied along.
  array.Reserve16(storage, 6);
  EXPECT_EQ(array.capacity, 8u);
  EXPECT_EQ(array.count, 1u);
  EXPECT_EQ(std::memcmp(array.data, &first, sizeof first), 0);
  EXPECT_EQ(arena.freed.back(), firstBlock);  // the first block went back when it moved
  array.Reserve16(storage, 5);        // enough already: nothing happens
  EXPECT_EQ(arena.tags.size(), 2u);
  for (uint32_t tag : arena.tags) EXPECT_EQ(tag, zyn::kCullingTagPolytopeVerts);
}

TEST(CullingArrayTest, PushBackDoublesAndReturnsTheNewElement) {
  zyn::DefaultCullingAllocator& heap = zyn::DefaultCullingAllocator::Shared();
  CullingArray array;
  const zyn::CullingAllocatorRef storage{&heap, zyn::kCullingTagMisc};
  // The heap does not round, so the doubling itself shows: the fourth push still fits in 4 and the
  // fifth grows the array to 8.
  const uint32_t expectedCapacity[] = {1, 2, 4, 4, 8};
  for (uint32_t i = 0; i < 5; ++i) {
    const Element e{{float(i), 0, 0, 0}};
    const auto* slot = static_cast<const Element*>(array.PushBack16(storage, &e));
    EXPECT_EQ(slot, array.Elements<Element>() + i);
    EXPECT_EQ(array.capacity, expectedCapacity[i]);
  }
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(array.Elements<Element>()[i].v[0], float(i));
  // The heap block is given back by hand, with the capacity as its size, since the array is not
  // told which allocator it came from.
  heap.Free({array.data, array.capacity}, 16, zyn::kCullingTagMisc);
}

TEST(CullingArrayTest, ShrinkingByteArraysFitsOrReleases) {
  ArenaAllocator arena;
  const zyn::CullingAllocatorRef flags{&arena, zyn::kCullingTagTemporary};
  CullingArray kept;
  kept.Reserve1(flags, 32);
  kept.count = 3;
  std::memcpy(kept.data, "abc", 3);
  // Shrinking is given an allocator but no tag, so the new block is logged as Misc although the
  // old one was reserved as temporary. Three bytes become a capacity of 4 through the arena's
  // rounding.
  kept.ShrinkToFit1(&arena);
  EXPECT_EQ(kept.capacity, 4u);
  EXPECT_EQ(std::memcmp(kept.data, "abc", 3), 0);
  EXPECT_EQ(arena.tags.back(), zyn::kCullingTagMisc);

  // With a count of zero there is nothing to keep, so shrinking frees the block and resets the
  // array.
  CullingArray released;
  released.Reserve1(flags, 8);
  const void* block = released.data;
  released.ShrinkToFit1(&arena);
  EXPECT_EQ(released.data, nullptr);
  EXPECT_EQ(released.capacity, 0u);
  EXPECT_EQ(arena.freed.back(), block);
  EXPECT_EQ(arena.freedTags.back(), zyn::kCullingTagMisc);
}

TEST(CullingArrayTest, CopyRangeAndFreshPlanes) {
  ArenaAllocator arena;
  const zyn::CullingAllocatorRef storage{&arena, zyn::kCullingTagMisc};
  CullingArray planes;
  planes.Reserve16(storage, 4);
  planes.ConstructPlanes(0, 4);
  planes.count = 4;
  for (uint32_t i = 0; i < 4; ++i) {
    const Element& e = planes.Elements<Element>()[i];
    EXPECT_EQ(e.v[0], 0.0f);
    EXPECT_EQ(e.v[1], 0.0f);
    EXPECT_EQ(e.v[2], -1.0f);
    EXPECT_EQ(e.v[3], 0.0f);
  }
  planes.Elements<Element>()[2].v[3] = 7.0f;
  CullingArray copy = planes;  // shares the storage until it copies
  // The end index is exclusive: [2, 4) keeps two elements, and the old element 2 with its 7
  // becomes element 0.
  copy.CopyRange16(storage, 2, 4);
  EXPECT_NE(copy.data, planes.data);
  EXPECT_EQ(copy.count, 2u);
  EXPECT_EQ(copy.Elements<Element>()[0].v[3], 7.0f);

  CullingArray pairs;
  pairs.Reserve8(storage, 3);
  pairs.count = 3;
  float values[6] = {1, 2, 3, 4, 5, 6};
  std::memcpy(pairs.data, values, sizeof values);
  // Each element is a pair of floats, so the range from index 1 starts at the third float.
  pairs.CopyRange8(storage, 1, 3);
  EXPECT_EQ(pairs.count, 2u);
  EXPECT_EQ(pairs.Elements<float>()[0], 3.0f);
}

}  // namespace
