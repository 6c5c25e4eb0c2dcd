/*
 * Drives a markup volume tree through adds, moves, removals, updates and queries, and checks what
 * a caller can see of it. Adds and moves put a volume in a queue; Update brings the queue into the
 * hierarchy, either by rebuilding it whole or by inserting volumes one at a time under a time
 * budget. Tests that read leaves, pairs or query results therefore call Update first, while a
 * removal or an origin shift shows at once. The fixture swaps the tree's clock for a counter held
 * in globals, which turns the budget into a matter of counted reads instead of real time.
 */
#include "engine/collision/broadphase/MarkupVolumeTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace markup_tree_test {

using zyn::Aabb;
using zyn::MarkupElement;
using zyn::MarkupVolume;
using zyn::MarkupVolumeTree;

Aabb Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  Aabb box{};
  box.minimum = {x0, y0, z0, 0.0f};
  box.maximum = {x1, y1, z1, 0.0f};
  return box;
}

Aabb UnitBoxAt(float x, float y, float z) { return Box(x, y, z, x + 1.0f, y + 1.0f, z + 1.0f); }

/// The clock the tree's budget reads: each read advances it by `step`.
uint64_t gClockNow = 0;
// Zero holds time still, so an update cannot run out of budget; a test that wants the budget spent
// raises it.
uint64_t gClockStep = 0;
// Returns the time from before the advance, so with a step of 1000 successive reads give 0, 1000,
// 2000 and so on.
uint64_t SteppingClock() {
  const uint64_t now = gClockNow;
  gClockNow += gClockStep;
  return now;
}

// Gives each test a new tree on the stepping clock. Create is left to the test, because the
// capacities for volumes and pair links are part of what is tested; calling it again starts over
// with an empty tree.
class MarkupVolumeTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gClockNow = 0;
    gClockStep = 0;
    // Set before Create and expected to outlast it: the mass-move test calls Create twice and
    // counts on this clock both times.
    tree.SetClock(&SteppingClock);
  }
  void TearDown() override {
    gClockNow = 0;
    gClockStep = 0;
  }

  /// A volume made a sensor (records pairs) or a plain one, as the markup manager does.
  MarkupVolume* Add(uint32_t key, const Aabb& box, bool sensor) {
    MarkupVolume* volume = tree.AddVolume(key, box, 0);
    // Marked before the next Update, so the volume is already a sensor when it enters the
    // hierarchy. A full tree returns null and leaves nothing to mark.
    if (volume != nullptr) tree.SetRecordPairs(volume, sensor);
    return volume;
  }

  // Follows the volume's own link list, where each link names the other volume of a pair. Tests do
  // not count on the order of the list: they sort it, count it or expect a single entry.
  static std::vector<const MarkupVolume*> PairsOf(const MarkupVolume* volume) {
    std::vector<const MarkupVolume*> out;
    for (const zyn::MarkupPairLink* link = volume->pairs; link != nullptr; link = link->next) {
      out.push_back(link->other);
    }
    return out;
  }

  MarkupVolumeTree tree;
};

TEST_F(MarkupVolumeTreeTest, AFullTreeRefusesTheNextVolumeUntilOneIsRemoved) {
  tree.Create(MarkupVolumeTree::kDefaultVolumeCapacity, MarkupVolumeTree::kDefaultLinkCapacity);
  std::vector<MarkupVolume*> volumes;
  for (uint32_t i = 0; i < MarkupVolumeTree::kDefaultVolumeCapacity; ++i) {
    // A grid of 100 boxes a row at a pitch of 2, so unit boxes keep a gap of 1: i = 205 lands at x
    // = 10, y = 4.
    volumes.push_back(Add(i + 1, UnitBoxAt(static_cast<float>(i % 100) * 2.0f, static_cast<float>(i / 100) * 2.0f, 0),
                          false));
    ASSERT_NE(volumes.back(), nullptr) << i;
  }
  // Queued volumes count against the capacity too: this one is refused before any of the others
  // has entered the hierarchy.
  EXPECT_EQ(Add(99999, UnitBoxAt(0, 0, 0), false), nullptr);
  tree.Update();
  EXPECT_EQ(tree.TreeCount(), MarkupVolumeTree::kDefaultVolumeCapacity);
  EXPECT_EQ(Add(99999, UnitBoxAt(0, 0, 0), false), nullptr);
  for (uint32_t i = 0; i < volumes.size(); ++i) {
    // The pointers handed out by the earlier adds must still lead to their own volumes after the
    // tree has been built.
    ASSERT_EQ(volumes[i]->key, i + 1);
    ASSERT_NE(volumes[i]->element->Leaf(), nullptr);
  }

  tree.RemoveVolume(volumes[17]);
  // No Update in between: the removal leaves the tree and frees the place at once.
  EXPECT_EQ(tree.TreeCount(), MarkupVolumeTree::kDefaultVolumeCapacity - 1);
  MarkupVolume* again = Add(77, UnitBoxAt(500, 500, 0), false);
  ASSERT_NE(again, nullptr);
  // A new volume is in use but still waiting; it can be found by queries after the update below.
  EXPECT_EQ(again->flags, MarkupVolume::kQueued | MarkupVolume::kInUse);
  tree.Update();
  zyn::BroadPhaseItem* found[4];
  const zyn::TreeWalk walk = tree.QueryBox(UnitBoxAt(500.5f, 500.5f, 0.5f), found, 4, {});
  ASSERT_EQ(walk.count, 1u);
  EXPECT_EQ(MarkupVolumeTree::ElementOf(found[0])->volume, again);
}

// A queued move that stays inside the enlarged box costs no tree work: the leaf, the enlarged box
// and the recorded pairs all stay as they were.
TEST_F(MarkupVolumeTreeTest, AMoveWithinTheFatBoxLeavesTheLeafAndPairs) {
  tree.Create(16, 16);
  MarkupVolume* sensor = Add(1, Box(0, 0, 0, 10, 10, 10), true);
  MarkupVolume* plain = Add(2, Box(5, 5, 5, 6, 6, 6), false);
  tree.Update();
  // Added after the first update, so this volume goes in by the incremental path rather than by
  // the first build.
  MarkupVolume* moving = Add(3, Box(20, 0, 0, 30, 10, 10), false);
  tree.Update();
  ASSERT_NE(moving->element->Leaf(), nullptr);
  const Aabb fat = moving->element->item.box;
  // The leaf holds an enlarged box: 20 to 30 along x becomes 19 to 31, a margin of 1 on each side.
  EXPECT_FLOAT_EQ(fat.minimum.x, 19.0f);
  EXPECT_FLOAT_EQ(fat.maximum.x, 31.0f);

  zyn::BroadPhaseNode* leaf = moving->element->Leaf();
  // 20.5 to 30.5 still lies within 19 to 31, and the half-unit steps in y and z fit the margin as
  // well.
  tree.QueueMoved(moving, Box(20.5f, 0.5f, 0.5f, 30.5f, 10.5f, 10.5f));
  EXPECT_EQ(tree.QueuedCount(), 1u);
  tree.Update();
  EXPECT_EQ(tree.QueuedCount(), 0u);
  EXPECT_EQ(moving->flags & MarkupVolume::kQueued, 0u);
  // The same node, not merely an equal one, which shows that the volume was not taken out and put
  // back.
  EXPECT_EQ(moving->element->Leaf(), leaf);
  EXPECT_EQ(moving->element->item.box.minimum.x, fat.minimum.x);
  EXPECT_EQ(PairsOf(sensor), std::vector<const MarkupVolume*>{plain});

  // Out of the fat box: a new leaf and a new fat box around the new place.
  tree.QueueMoved(moving, Box(40, 0, 0, 50, 10, 10));
  tree.Update();
  EXPECT_FLOAT_EQ(moving->element->item.box.minimum.x, 39.0f);
  // The reinsertion replaces the old leaf; a leaf left behind would raise the count to 4.
  EXPECT_EQ(tree.TreeCount(), 3u);
}

TEST_F(MarkupVolumeTreeTest, SensorsListEachOtherOnceAndPlainVolumesOnlyInSensors) {
  // Both ways into the hierarchy: the first update's full rebuild and the incremental path.
  for (const bool incremental : {false, true}) {
    SCOPED_TRACE(incremental ? "incremental" : "rebuild");
    // Creating again discards the first pass, so the second can use the same keys.
    tree.Create(16, 16);
    if (incremental) {
      // A far-off volume uses up the first update, so the four below are inserted into an existing
      // tree.
      Add(9, UnitBoxAt(100, 100, 100), false);
      tree.Update();
    }
    MarkupVolume* a = Add(1, Box(0, 0, 0, 4, 4, 4), true);
    MarkupVolume* b = Add(2, Box(2, 2, 2, 6, 6, 6), true);
    MarkupVolume* plain = Add(3, Box(3, 3, 3, 5, 5, 5), false);
    // Touching is not overlapping.
    MarkupVolume* touching = Add(4, Box(4, 0, 0, 5, 1, 1), false);
    tree.Update();
    // With nothing queued, a second update must not record the same pairs again.
    tree.Update();

    // Sorts by address so that lists can be compared as sets; a duplicate entry would still make
    // them differ.
    auto sorted = [](std::vector<const MarkupVolume*> v) {
      std::sort(v.begin(), v.end());
      return v;
    };
    // The touching volume starts at x = 4, where the first sensor ends, and must be missing here.
    EXPECT_EQ(sorted(PairsOf(a)), sorted({b, plain}));
    EXPECT_EQ(sorted(PairsOf(b)), sorted({a, plain}));
    EXPECT_TRUE(PairsOf(plain).empty());
    EXPECT_TRUE(PairsOf(touching).empty());

    // Removing the plain volume takes it out of both sensors' lists.
    tree.RemoveVolume(plain);
    // Read without an update: removal itself takes the links out of the other volumes' lists.
    EXPECT_EQ(PairsOf(a), std::vector<const MarkupVolume*>{b});
    EXPECT_EQ(PairsOf(b), std::vector<const MarkupVolume*>{a});
    // A sensor leaving its fat box drops its pairs on both sides and finds them again.
    tree.QueueMoved(a, Box(20, 20, 20, 24, 24, 24));
    tree.Update();
    EXPECT_TRUE(PairsOf(a).empty());
    EXPECT_TRUE(PairsOf(b).empty());
    // 1 to 3 overlaps the other sensor's 2 to 6 again, so the pair returns to both lists.
    tree.QueueMoved(a, Box(1, 1, 1, 3, 3, 3));
    tree.Update();
    EXPECT_EQ(PairsOf(a), std::vector<const MarkupVolume*>{b});
    EXPECT_EQ(PairsOf(b), std::vector<const MarkupVolume*>{a});
  }
}

TEST_F(MarkupVolumeTreeTest, PairLinksRunningOutLeaveFurtherPairsUnrecorded) {
  // Three overlapping sensors would need six links, one in each list for each of three pairs; the
  // pool holds three.
  tree.Create(16, 3);
  Add(9, UnitBoxAt(100, 100, 100), false);
  tree.Update();
  MarkupVolume* sensors[3];
  for (int i = 0; i < 3; ++i) {
    sensors[i] = Add(static_cast<uint32_t>(i + 1), Box(0, 0, 0, 4, 4, 4), true);
    // One update for each sensor fixes the order in which the links are taken.
    tree.Update();
  }
  // The second sensor takes two links, the third the last one.
  size_t links = 0;
  for (MarkupVolume* s : sensors) links += PairsOf(s).size();
  EXPECT_EQ(links, 3u);
  // The last link goes to the newcomer's own list; neither older sensor gets one back for it.
  EXPECT_EQ(PairsOf(sensors[2]).size(), 1u);
  for (MarkupVolume* s : sensors) tree.RemoveVolume(s);
  // What remains is the far-off volume with key 9.
  EXPECT_EQ(tree.TreeCount(), 1u);
  // Every link came back: a fresh pair of sensors pairs both ways.
  MarkupVolume* a = Add(1, Box(0, 0, 0, 4, 4, 4), true);
  tree.Update();
  MarkupVolume* b = Add(2, Box(0, 0, 0, 4, 4, 4), true);
  tree.Update();
  EXPECT_EQ(PairsOf(a).size() + PairsOf(b).size(), 2u);
}

TEST_F(MarkupVolumeTreeTest, AMassMoveRebuildsOnlyBeyondTheThreshold) {
  // 16000 volumes in the tree; with the clock past the budget at every read, the incremental
  // path takes nothing, so an emptied queue shows a rebuild.
  for (const auto& [queued, rebuilds] : {std::pair{8001u, true}, std::pair{8000u, false}}) {
    SCOPED_TRACE(queued);
    tree.Create(16000, 16);
    std::vector<MarkupVolume*> volumes;
    for (uint32_t i = 0; i < 16000; ++i) {
      // A grid of 128 a row at a pitch of 3: i = 300 lands at x = 132, y = 6.
      volumes.push_back(Add(i + 1, UnitBoxAt(static_cast<float>(i % 128) * 3, static_cast<float>(i / 128) * 3, 0), false));
    }
    // On the second pass the clock step is still the large one from the first, yet all 16000 must
    // go in: the first build does not stop for the budget.
    tree.Update();
    ASSERT_EQ(tree.TreeCount(), 16000u);
    // One more than the budget, so the first read after the starting one is already too late.
    gClockStep = MarkupVolumeTree::kUpdateBudgetMicroseconds + 1;
    // Far outside the grid, stacked along z, so no move can be settled by the old enlarged box.
    for (uint32_t i = 0; i < queued; ++i) tree.QueueMoved(volumes[i], UnitBoxAt(-50, -50, static_cast<float>(i)));
    tree.Update();
    EXPECT_EQ(tree.QueuedCount(), rebuilds ? 0u : queued);
    // A volume whose move is still queued keeps its old place in the tree, so the count holds in
    // both cases.
    EXPECT_EQ(tree.TreeCount(), 16000u);
  }
}

TEST_F(MarkupVolumeTreeTest, TheBudgetLeavesTheRestOfTheQueueInOrder) {
  tree.Create(64, 16);
  std::vector<MarkupVolume*> volumes;
  for (uint32_t i = 0; i < 10; ++i) volumes.push_back(Add(i + 1, UnitBoxAt(static_cast<float>(i) * 3, 0, 0), false));
  tree.Update();
  // Only y changes, from 0 to 50, which takes each volume out of its enlarged box. The arguments
  // are read from the current box before the call replaces it.
  for (MarkupVolume* v : volumes) tree.QueueMoved(v, Box(v->box.minimum.x, 50, 0, v->box.maximum.x, 51, 1));
  // Start, then one read before each volume: at 1000 µs a read, four fit within 4000 µs.
  gClockStep = 1000;
  // The starting read gives 0 and the next four 1000 to 4000, so an elapsed time equal to the
  // budget is still accepted; the read of 5000 stops the loop.
  tree.Update();
  EXPECT_EQ(tree.QueuedCount(), 6u);
  for (uint32_t i = 0; i < 10; ++i) {
    // Volumes 0 to 3 have lost the queued bit and 4 to 9 keep it, so the queue is served oldest
    // first.
    EXPECT_EQ((volumes[i]->flags & MarkupVolume::kQueued) != 0, i >= 4) << i;
  }
  gClockStep = 0;
  tree.Update();
  EXPECT_EQ(tree.QueuedCount(), 0u);
}

// Zero is an ordinary key: such a volume must be inserted, moved and found like the rest, not
// taken for an empty entry.
TEST_F(MarkupVolumeTreeTest, KeyZeroIsReinsertedLikeAnyOtherVolume) {
  tree.Create(16, 16);
  Add(5, UnitBoxAt(100, 0, 0), false);
  tree.Update();
  MarkupVolume* zero = Add(0, UnitBoxAt(0, 0, 0), false);
  tree.Update();
  ASSERT_NE(zero->element->Leaf(), nullptr);
  tree.QueueMoved(zero, UnitBoxAt(30, 30, 30));
  tree.Update();
  zyn::BroadPhaseItem* found[2];
  ASSERT_EQ(tree.QueryBox(UnitBoxAt(30.2f, 30.2f, 30.2f), found, 2, {}).count, 1u);
  EXPECT_EQ(MarkupVolumeTree::ElementOf(found[0])->volume, zero);
}

// Equal boxes give the split nothing to go by, yet each side must receive one element, with
// neither an empty side nor a leaf holding both.
TEST_F(MarkupVolumeTreeTest, TwoElementsWithOneBoxBuildOneAndOne) {
  tree.Create(4, 4);
  MarkupVolume* a = Add(1, UnitBoxAt(0, 0, 0), false);
  MarkupVolume* b = Add(2, UnitBoxAt(0, 0, 0), false);
  tree.Update();
  const zyn::BroadPhaseNode* root = tree.Root();
  ASSERT_NE(root, nullptr);
  ASSERT_FALSE(root->IsLeaf());
  ASSERT_TRUE(root->childA->IsLeaf());
  ASSERT_TRUE(root->childB->IsLeaf());
  EXPECT_NE(root->childA->item, root->childB->item);
  EXPECT_EQ(a->element->Leaf()->parent, root);
  EXPECT_EQ(b->element->Leaf()->parent, root);
}

TEST_F(MarkupVolumeTreeTest, AThousandsDeepTreeOfEqualBoxesStillBuildsAndTakesInserts) {
  // Equal boxes never partition, so each build level splits off one element: a tree far
  // deeper than the walk stacks, which stop short rather than overrun.
  constexpr uint32_t kCount = 3000;
  // One place beyond the equal boxes is kept for the late insert.
  tree.Create(kCount + 1, 16);
  for (uint32_t i = 0; i < kCount; ++i) ASSERT_NE(Add(i + 1, UnitBoxAt(0, 0, 0), false), nullptr);
  tree.Update();
  EXPECT_EQ(tree.TreeCount(), kCount);
  // Goes in by the incremental path, which has to find a place in the very deep tree.
  MarkupVolume* late = Add(1u << 16, UnitBoxAt(0.2f, 0.2f, 0.2f), false);
  tree.Update();
  ASSERT_NE(late->element->Leaf(), nullptr);
  EXPECT_EQ(tree.TreeCount(), kCount + 1);
  std::vector<zyn::BroadPhaseItem*> found(kCount + 1);
  const zyn::TreeWalk walk = tree.QueryBox(UnitBoxAt(0.5f, 0.5f, 0.5f), found.data(), kCount + 1, {});
  // The probe overlaps every box, so a walk that reports fewer than all 3001 must say that it was
  // cut short.
  EXPECT_TRUE(walk.truncated || walk.count == kCount + 1);
}

TEST_F(MarkupVolumeTreeTest, ClipSegmentFindsTheNearestAcceptedVolume) {
  tree.Create(16, 16);
  MarkupVolume* nearBox = Add(1, Box(2, -1, -1, 3, 1, 1), false);
  MarkupVolume* farBox = Add(2, Box(6, -1, -1, 7, 1, 1), false);
  tree.Update();

  zyn::MarkupClipQuery query;
  query.start = {0, 0, 0, 1};
  query.end = {10, 0, 0, 1};
  ASSERT_TRUE(tree.ClipSegment(&query));
  EXPECT_EQ(query.hitElement, nearBox->element);
  // The segment runs from x = 0 to 10 and enters the near box at x = 2, hence 2 / 10.
  EXPECT_FLOAT_EQ(query.fraction, 0.2f);
  EXPECT_FLOAT_EQ(query.hitPoint.x, 2.0f);
  EXPECT_FLOAT_EQ(query.hitPoint.w, 1.0f);

  // A callback that refuses the near volume leaves the far one.
  query.callback = [](MarkupElement* element, const zyn::Vector3&, const zyn::Vector3&, float*, zyn::Vector3* data,
                      void* refused) {
    data->x = 42.0f;
    return element->volume != static_cast<MarkupVolume*>(refused);
  };
  query.callbackData = nearBox;
  // The same query is used again. Its earlier fraction of 0.2 must not limit this call, or the far
  // box at 6 / 10 would be out of reach.
  ASSERT_TRUE(tree.ClipSegment(&query));
  EXPECT_EQ(query.hitElement, farBox->element);
  EXPECT_FLOAT_EQ(query.fraction, 0.6f);
  EXPECT_FLOAT_EQ(query.hitData.x, 42.0f);

  // Runs along y = 5, above boxes that end at y = 1; a miss reports the full fraction and no
  // element.
  zyn::MarkupClipQuery miss;
  miss.start = {0, 5, 0, 0};
  miss.end = {10, 5, 0, 0};
  EXPECT_FALSE(tree.ClipSegment(&miss));
  EXPECT_EQ(miss.hitElement, nullptr);
  EXPECT_EQ(miss.fraction, 1.0f);
}

TEST_F(MarkupVolumeTreeTest, ShiftOriginMovesEveryBox) {
  tree.Create(16, 16);
  MarkupVolume* a = Add(1, UnitBoxAt(0, 0, 0), false);
  Add(2, UnitBoxAt(10, 0, 0), false);
  tree.Update();
  // The offset is added to the volumes and to the hierarchy alike, so the queries below need no
  // update in between.
  tree.ShiftOrigin({100, 200, 300, 0});
  EXPECT_FLOAT_EQ(a->box.minimum.y, 200.0f);
  zyn::BroadPhaseItem* found[2];
  EXPECT_EQ(tree.QueryBox(UnitBoxAt(0, 0, 0), found, 2, {}).count, 0u);
  ASSERT_EQ(tree.QueryBox(UnitBoxAt(100.5f, 200.5f, 300.5f), found, 2, {}).count, 1u);
  EXPECT_EQ(MarkupVolumeTree::ElementOf(found[0])->volume, a);
  // The tree still takes moves after the shift.
  tree.QueueMoved(a, UnitBoxAt(150, 200, 300));
  tree.Update();
  EXPECT_EQ(tree.QueryBox(UnitBoxAt(150.5f, 200.5f, 300.5f), found, 2, {}).count, 1u);
}

// Mixes the operations at random and compares the tree with a plain list of the live volumes. The
// fixed seed makes a failure repeatable.
TEST_F(MarkupVolumeTreeTest, RandomAddsMovesAndRemovesKeepQueriesAndPairsExact) {
  tree.Create(600, 1000);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(0.0f, 100.0f), size(0.5f, 6.0f);
  auto randomBox = [&] {
    const float x = place(random), y = place(random), z = place(random);
    return Box(x, y, z, x + size(random), y + size(random), z + size(random));
  };
  std::vector<MarkupVolume*> live;
  uint32_t nextKey = 1;
  for (int round = 0; round < 40; ++round) {
    // Stopping at 500 stays below the capacity of 600, so no add is refused and the list holds no
    // null. About one volume in eight is a sensor.
    for (int i = 0; i < 20 && live.size() < 500; ++i) live.push_back(Add(nextKey++, randomBox(), random() % 8 == 0));
    // May pick a volume twice, or one just added and still queued; either way it must end up in
    // the tree once.
    for (int i = 0; i < 30; ++i) tree.QueueMoved(live[random() % live.size()], randomBox());
    for (int i = 0; i < 5; ++i) {
      const size_t at = random() % live.size();
      // The volume may still be queued from the lines above, so removal must also take it off the
      // queue.
      tree.RemoveVolume(live[at]);
      live.erase(live.begin() + static_cast<long>(at));
    }
    tree.Update();
    ASSERT_EQ(tree.TreeCount(), live.size());

    const Aabb probe = randomBox();
    zyn::BroadPhaseItem* found[600];
    // Room for 600 with at most 500 live, so the array's size cannot cut the result short.
    const zyn::TreeWalk walk = tree.QueryBox(probe, found, 600, {});
    std::vector<MarkupVolume*> got;
    for (uint32_t i = 0; i < walk.count; ++i) got.push_back(MarkupVolumeTree::ElementOf(found[i])->volume);
    for (MarkupVolume* v : live) {
      // Checked one way: each overlapping volume must be found, while extra results are accepted,
      // as leaves hold enlarged boxes.
      if (v->box.Overlaps(probe)) {
        ASSERT_NE(std::find(got.begin(), got.end(), v), got.end()) << "round " << round;
      }
    }
    // Each sensor lists a volume at most once, and never a removed one.
    for (MarkupVolume* v : live) {
      if ((v->element->elementFlags & MarkupElement::kRecordPairs) == 0) {
        ASSERT_TRUE(PairsOf(v).empty());
        continue;
      }
      std::vector<const MarkupVolume*> pairs = PairsOf(v);
      // Sorting brings duplicates side by side, where adjacent_find can see them.
      std::sort(pairs.begin(), pairs.end());
      ASSERT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end());
      for (const MarkupVolume* other : pairs) {
        ASSERT_NE(std::find(live.begin(), live.end(), other), live.end()) << "a removed volume is still listed";
      }
    }
  }
}

}  // namespace markup_tree_test
