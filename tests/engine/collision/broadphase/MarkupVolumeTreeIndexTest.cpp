/*
 * Drives a tree of keyed boxes through adding, moving, shifting and removing, and reads it back as
 * the keys paired with a sensor or met along a segment. Added and moved volumes are taken in by
 * UpdateIfUsed, so the tests call it before they read pairs or visit a segment. The first test
 * places its own tree in the service slot, and the last relies on what the slot holds otherwise.
 */
#include "engine/collision/broadphase/MarkupVolumeTreeIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace markup_tree_index_test {

zyn::MarkupBox Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  return {{x0, y0, z0, 0.0f}, {x1, y1, z1, 0.0f}};
}

// The tree's update stops at a time budget; a clock that stands still lets every queued
// volume in however busy the machine is.
uint64_t StillClock() { return 0; }

TEST(MarkupVolumeTreeIndexTest, ChainsKeysSensorPairsAndRefusalThroughTheInterface) {
  // Room for three volumes, so the fourth one below is refused with null.
  zyn::MarkupVolumeTreeIndex tree(3, 8);
  tree.Tree().SetClock(&StillClock);
  zyn::ScopedService<zyn::MarkupVolumeIndex> use(zyn::MarkupVolumeIndexSlot(), tree);
  zyn::MarkupVolumeIndex& index = zyn::MarkupVolumeIndexSlot().Get();

  zyn::MarkupVolume* sensor = index.AddVolume(0xFFFF0002u, Box(0, 0, 0, 4, 4, 4), true);
  zyn::MarkupVolume* first = index.AddVolume(0x00000001u, Box(1, 1, 1, 2, 2, 2), false);
  zyn::MarkupVolume* second = index.AddVolume(0x00010001u, Box(3, 3, 3, 5, 5, 5), false);
  ASSERT_NE(sensor, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(index.AddVolume(9, Box(0, 0, 0, 1, 1, 1), false), nullptr);
  index.LinkVolumes(first, second);
  EXPECT_EQ(index.NextVolume(first), second);
  EXPECT_EQ(index.NextVolume(second), nullptr);
  EXPECT_EQ(index.VolumeKey(second), 0x00010001u);
  index.UpdateIfUsed();

  uint32_t keys[1];
  // The sensor spans 0 to 4 and meets both others, at 1 to 2 and at 3 to 5. Only one key fits, and
  // which one is left open.
  ASSERT_EQ(index.PairKeys(sensor, keys, 1), 2u);  // counted beyond the room given
  EXPECT_TRUE(keys[0] == 0x00000001u || keys[0] == 0x00010001u);
  // A pair is listed on the sensor's side only.
  EXPECT_EQ(index.PairKeys(first, keys, 1), 0u);

  // Moved apart, the pairs go; shifted, the tree follows.
  index.QueueMoved(second, Box(30, 30, 30, 31, 31, 31));
  index.UpdateIfUsed();
  EXPECT_EQ(index.PairKeys(sensor, keys, 1), 1u);
  EXPECT_EQ(keys[0], 0x00000001u);
  index.ShiftOrigin({10, 0, 0, 0});
  // The low corner goes from 0 to 10 without an update in between.
  EXPECT_FLOAT_EQ(sensor->box.minimum.x, 10.0f);
  index.RemoveVolume(first);
  // Removal drops the pair at once.
  EXPECT_EQ(index.PairKeys(sensor, keys, 1), 0u);
}

bool CollectKey(uint32_t key, const zyn::Vector3&, const zyn::Vector3&, void* data) {
  static_cast<std::vector<uint32_t>*>(data)->push_back(key);
  return true;  // taken: the walk still offers the volumes further on
}

TEST(MarkupVolumeTreeIndexTest, ASegmentVisitOffersEveryVolumeItPassesThrough) {
  zyn::MarkupVolumeTreeIndex tree(8, 8);
  tree.Tree().SetClock(&StillClock);
  // These volumes start at x = 0, 10, 20 and 30 and are 2 long.
  for (uint32_t i = 0; i < 4; ++i) {
    const float x = 10.0f * static_cast<float>(i);
    ASSERT_NE(tree.AddVolume(i, Box(x, -1, -1, x + 2, 1, 1), false), nullptr);
  }
  ASSERT_NE(tree.AddVolume(9, Box(5, 5, 5, 6, 6, 6), false), nullptr);  // off the segment
  tree.UpdateIfUsed();
  EXPECT_EQ(tree.VolumeCount(), 5u);
  std::vector<uint32_t> keys;
  tree.VisitSegment({-5, 0, 0, 0}, {35, 0, 0, 0}, &CollectKey, &keys);
  // The order of the visit is not tested, so the keys are sorted first.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<uint32_t>{0, 1, 2, 3}));
  keys.clear();
  tree.VisitSegment({-5, 0, 0, 0}, {15, 0, 0, 0}, &CollectKey, &keys);  // ends before the third
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<uint32_t>{0, 1}));
}

TEST(MarkupVolumeTreeIndexTest, TheLeastIndexRefusesEveryVolume) {
  zyn::MarkupVolumeIndex& least = zyn::MarkupVolumeIndexSlot().Get();
  EXPECT_EQ(least.AddVolume(1, Box(0, 0, 0, 1, 1, 1), true), nullptr);
}

}  // namespace markup_tree_index_test
