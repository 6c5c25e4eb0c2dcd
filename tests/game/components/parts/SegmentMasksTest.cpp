// Hidden-segment masks: single and whole-mask changes, the one-of-each variation with its
// draws from the shared visual-effects generator, and the small key map.

#include "game/components/parts/SegmentMasks.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "game/components/parts/ShortToIntMap.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace segment_masks_test {

// With -1 every bit is set, so the list counts as flagged whichever bit is tested; 0 is the
// unflagged case.
constexpr int32_t kFlaggedList = -1;

class SegmentMasksTest : public testing::Test {
 protected:
  // The generator's seed is shared by the whole program, so it is saved here and put back by the
  // destructor. The mesh is created in the body because its table must be constructed first.
  SegmentMasksTest() : savedSeed_(RandomLcgSeed()) {
    MeshComponentTable().Construct("MeshComponentArray");
    mesh_ = MeshComponent::Create(crate_);
  }
  ~SegmentMasksTest() override {
    MeshComponentTable().Construct("MeshComponentArray");
    RandomLcgSeed() = savedSeed_;
  }

  uint32_t savedSeed_;
  ::test::InstanceWorld world_;
  Instance& crate_ = world_.Add(7);
  MeshComponent* mesh_ = nullptr;
};

// Segment s is bit s % 32 of word s / 32, so 0 and 31 give 0x80000001 in the low word, and 32 and
// 63 the same in the high one. `IsGroupHidden` counts from 1: segment 0 is group 1.
TEST_F(SegmentMasksTest, SingleSegmentsMapToTheirWordAndBit) {
  SetSegmentHidden(*mesh_, 0, true);
  SetSegmentHidden(*mesh_, 31, true);
  SetSegmentHidden(*mesh_, 32, true);
  SetSegmentHidden(*mesh_, 63, true);
  SetSegmentHidden(*mesh_, 64, true);  // beyond the mesh: ignored
  EXPECT_EQ(mesh_->hiddenGroupsLowA, 0x80000001u);
  EXPECT_EQ(mesh_->hiddenGroupsHigh, 0x80000001u);
  EXPECT_TRUE(mesh_->IsGroupHidden(1));
  EXPECT_TRUE(mesh_->IsGroupHidden(64));
  // A group is hidden if either low word has its bit, so showing a segment must clear both.
  mesh_->hiddenGroupsLowB = 0x2;
  SetSegmentHidden(*mesh_, 1, false);  // shown even when the second low word hid it
  EXPECT_FALSE(mesh_->IsGroupHidden(2));
  SetHiddenSegments(*mesh_, 0, 0);
  EXPECT_FALSE(HidesAnySegment(*mesh_));
}

TEST_F(SegmentMasksTest, ChooseSetBitSpreadsTheDrawOverTheSetBits) {
  struct Case {
    uint32_t mask;
    float r;
    uint32_t chosen;
  };
  // The result is a rank among the set bits, not a bit position: r times the number of set bits,
  // rounded down. For 0x7, 0.34 * 3 = 1.02 gives 1; for 0xF0F0, 0.5 * 8 gives 4. An empty mask
  // gives 0.
  const Case cases[] = {{0x0, 0.5f, 0},  {0x10, 0.0f, 0},      {0x10, 0.99997f, 0}, {0x7, 0.33f, 0},
                        {0x7, 0.34f, 1}, {0x7, 0.99997f, 2},   {0xF0F0, 0.5f, 4},   {0xFFFFFFFF, 0.999f, 31}};
  for (const Case& c : cases) EXPECT_EQ(ChooseSetBit(c.mask, c.r), c.chosen) << std::hex << c.mask << " r " << c.r;
}

TEST_F(SegmentMasksTest, ASingleBitMaskAlwaysShowsItsSegment) {
  for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
    SetHiddenSegments(*mesh_, 0, 0);
    RandomLcgSeed() = seed;
    // Mask bits run against segment numbers: bit 5 is segment 31 - 5 = 26.
    const uint32_t masks[] = {1u << 5};
    ShowOneSegmentOfEachMask(crate_, kFlaggedList, masks);
    EXPECT_FALSE(HidesAnySegment(*mesh_)) << seed;  // its one segment (26) shown, nothing hidden
  }
}

TEST_F(SegmentMasksTest, EachMaskShowsTheDrawnSegmentAndHidesItsOthers) {
  RandomLcgSeed() = 0;
  const uint32_t masks[] = {0x0000000F, 0x00000300};
  // The same two draws the variation makes.
  const uint32_t first = ChooseSetBit(masks[0], static_cast<float>(StepRandomLcg()) / 32768.0f);
  const uint32_t second = ChooseSetBit(masks[1], static_cast<float>(StepRandomLcg()) / 32768.0f);
  // Rewinds the generator so the call repeats the draws made above, one for each mask in list
  // order.
  RandomLcgSeed() = 0;
  ShowOneSegmentOfEachMask(crate_, kFlaggedList, masks);

  uint32_t expectedHidden = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    if (k != first) expectedHidden |= 1u << SegmentOfMaskBit(k);
  }
  for (uint32_t k = 0; k < 2; ++k) {
    if (k != second) expectedHidden |= 1u << SegmentOfMaskBit(8 + k);
  }
  EXPECT_EQ(mesh_->hiddenGroupsLowA, expectedHidden);
  EXPECT_EQ(std::popcount(mesh_->hiddenGroupsLowA), 4);  // three of four, one of two
  EXPECT_EQ(mesh_->hiddenGroupsHigh, 0u);
}

TEST_F(SegmentMasksTest, NothingChangesUnlessTheListIsFlaggedAndTheMeshHidesNothing) {
  const uint32_t masks[] = {0xFF};
  RandomLcgSeed() = 3;
  ShowOneSegmentOfEachMask(crate_, 0, masks);  // list not flagged
  EXPECT_FALSE(HidesAnySegment(*mesh_));
  // An unchanged seed shows that no draw was made, so other users of the shared generator see the
  // same sequence.
  EXPECT_EQ(RandomLcgSeed(), 3u);

  SetSegmentHidden(*mesh_, 40, true);  // a look already hides something
  ShowOneSegmentOfEachMask(crate_, kFlaggedList, masks);
  EXPECT_EQ(mesh_->hiddenGroupsLowA, 0u);
  // Segment 40 is bit 40 - 32 = 8 of the high word.
  EXPECT_EQ(mesh_->hiddenGroupsHigh, 1u << 8);
  EXPECT_EQ(RandomLcgSeed(), 3u);
}

TEST(ShortToIntMapTest, KeepsTheFirstValueOfAKeyAndAnswersWhenFull) {
  ShortToIntMap map;
  EXPECT_EQ(map.GetOrAdd(-5, 10), 10);
  EXPECT_EQ(map.GetOrAdd(-5, 99), 10);
  // The loop stops on the count, since -5 already takes one place.
  for (int16_t key = 0; map.Count() < ShortToIntMap::kCapacity; ++key) map.GetOrAdd(key, key * 2);
  EXPECT_EQ(map.GetOrAdd(1000, 7), 7);  // full: answered, not kept
  EXPECT_EQ(map.Find(1000), nullptr);
  // Had the earlier call kept its 7, this would answer 7.
  EXPECT_EQ(map.GetOrAdd(1000, 8), 8);
  EXPECT_EQ(map.Count(), ShortToIntMap::kCapacity);
  ASSERT_NE(map.Find(30), nullptr);
  EXPECT_EQ(*map.Find(30), 60);
}

}  // namespace segment_masks_test
}  // namespace zyn
