/*
 * Checks the broad phase against brute force: tests fill it with boxes, call Update, and compare
 * its queries, casts and partner lists with answers found by looping over the boxes one by one.
 * Added, moved and removed items wait for Update to reach the tree, yet queries must already
 * answer for them, so several tests look both before and after it. The helpers build boxes from
 * fixed seeds and hold entries and static items in vectors whose elements stay in place, because
 * the broad phase's items point back to them as owners. The static tests come first, then those
 * for dynamic and flat entries, and the last shifts all kinds together.
 */
#include "engine/collision/broadphase/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionModel.h"
#include "engine/collision/geometry/VectorOps.h"
#include "tests/engine/collision/broadphase/TreeChecks.h"

namespace zyn {
namespace {

using vec::Make;
using EntryPair = std::pair<const CollisionGeomEntry*, const CollisionGeomEntry*>;

// Makes a cube from its lowest corner, not its centre: BoxAt(Make(2, 0, 0), 1) spans 2 to 3 along
// x.
Aabb BoxAt(const Vector3& low, float size) { return {low, vec::Add(low, Make(size, size, size))}; }

/// Static items at the given boxes; the items must not move once added.
std::vector<StaticCollisionItem> StaticItems(const std::vector<Aabb>& boxes) {
  // The vector gets its full size at once, so filling it never reallocates and returning it keeps
  // the elements where they are.
  std::vector<StaticCollisionItem> items(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    items[i] = {};
    // Bounds are stored relative to an offset. A box from x = 3 to 4 becomes bounds 2 to 3 with an
    // offset of 1, so queries at the original place succeed only if the offset is added back.
    items[i].offset = Make(1, 0, 0);
    items[i].boundsMinimum = vec::Sub(boxes[i].minimum, Make(1, 0, 0));
    items[i].boundsMaximum = vec::Sub(boxes[i].maximum, Make(1, 0, 0));
  }
  return items;
}

std::vector<Aabb> RandomBoxes(uint32_t seed, uint32_t count, float spread, float size) {
  std::mt19937 rng(seed);
  // The extents start at 0.2 so that no box is flat along an axis; size must therefore not be
  // below 0.2. The spread limits only the low corners, so a box may reach up to size beyond it.
  std::uniform_real_distribution<float> place(-spread, spread), extent(0.2f, size);
  std::vector<Aabb> boxes;
  for (uint32_t i = 0; i < count; ++i) {
    const Vector3 low = Make(place(rng), place(rng), place(rng));
    boxes.push_back({low, vec::Add(low, Make(extent(rng), extent(rng), extent(rng)))});
  }
  return boxes;
}

/// A broad phase with dynamic entries of its own.
struct EntryScene {
  explicit EntryScene(uint32_t count, BroadPhaseSettings settings = {600, 64, 64})
      : broadPhase(settings), entries(count) {
    for (CollisionGeomEntry& entry : entries) {
      entry = {};
      entry.flags = CollisionGeomEntry::kNewFlags;
    }
  }

  /// Partner lists as ordered pairs; duplicates fail the test.
  std::set<EntryPair> Partners() {
    // An overlap is recorded in the lists of both entries, so two partners A and B give the two
    // pairs (A, B) and (B, A). Entries without a handle, not added or already removed, have no
    // list to walk.
    std::set<EntryPair> pairs;
    for (const CollisionGeomEntry& entry : entries) {
      if (entry.handle == nullptr) continue;
      for (BroadPhasePartner* p = entry.handle->partners; p != nullptr; p = p->next) {
        const auto* other = static_cast<const CollisionGeomEntry*>(p->other->item->owner);
        EXPECT_TRUE(pairs.insert({&entry, other}).second) << "partner recorded twice";
      }
    }
    return pairs;
  }

  /// Every overlapping pair of dynamic items, both ways.
  std::set<EntryPair> OverlappingItems() {
    // Uses the item boxes, which may be fattened, and not the reported ones, since partners are
    // formed on the former. Flat entries are left out because they are expected to have no
    // partners.
    std::set<EntryPair> pairs;
    for (const CollisionGeomEntry& a : entries) {
      for (const CollisionGeomEntry& b : entries) {
        if (&a == &b || a.handle == nullptr || b.handle == nullptr || a.flat || b.flat) continue;
        if (a.handle->item->box.Overlaps(b.handle->item->box)) pairs.insert({&a, &b});
      }
    }
    return pairs;
  }

  BroadPhase broadPhase;
  // Items hold addresses of these elements as their owners, so the vector must not grow or shrink
  // once an entry has been added.
  std::vector<CollisionGeomEntry> entries;
};

std::vector<const CollisionGeomEntry*> QueryAll(BroadPhase& broadPhase, const Aabb& box) {
  std::vector<CollisionGeomEntry*> out(2000);
  const uint32_t n = broadPhase.QueryBox(box, out.data(), 2000);
  std::vector<const CollisionGeomEntry*> found(out.begin(), out.begin() + n);
  // The order in which a query reports its hits is not part of what is tested. Sorting by address
  // here and in BruteQuery lets the two lists be compared directly, and a duplicate would still
  // show.
  std::sort(found.begin(), found.end());
  return found;
}

/// What the box query must find: entries in the tree by their (fattened) item box, moved and
/// flat ones by the box they reported.
std::vector<const CollisionGeomEntry*> BruteQuery(const EntryScene& scene, const Aabb& box) {
  std::vector<const CollisionGeomEntry*> found;
  for (const CollisionGeomEntry& entry : scene.entries) {
    if (entry.handle == nullptr) continue;
    // While a handle is queued, its item still has the box from before the move, so only the
    // handle's own box tells where the entry is now. Update brings the two together again.
    const bool reported = entry.flat || (entry.handle->flags & BroadPhaseHandle::kQueued) != 0;
    if ((reported ? entry.handle->box : entry.handle->item->box).Overlaps(box)) found.push_back(&entry);
  }
  std::sort(found.begin(), found.end());
  return found;
}

/// Lowers the limit to where the segment enters the candidate's box: a static item's, or the
/// box an entry reported.
bool ExactBoxHit(float* limit, Vector3*, const Vector3& start, const Vector3& segment, const void*, const Aabb&,
                 void* owner, void* userWord) {
  // The user word serves only as a switch for the type behind owner: static casts leave it null,
  // entry casts set it to something non-null. A wrong setting would cast owner to the wrong type.
  const bool entries = userWord != nullptr;
  const Aabb& box = entries ? static_cast<CollisionGeomEntry*>(owner)->handle->box
                            : static_cast<StaticCollisionItem*>(owner)->broadPhaseItem->box;
  TreeCastQuery probe{};
  probe.start = start;
  // The callback receives the segment as a vector from its start, while the probe wants an end
  // point.
  probe.end = vec::Add(start, segment);
  // A negative fraction means a miss and leaves the limit alone. A hit returns the share of the
  // segment covered before the box: for a segment of 10 along x and a box starting at x = 4, that
  // is 0.4.
  const float entry = CastEntryFraction(probe, box, *limit);
  if (entry < 0.0f) return false;
  *limit = entry;
  return true;
}

// ---- Static tree ----

TEST(BroadPhaseTest, TheStaticTreeTakesItsShapeFromTheItemCount) {
  struct Case {
    uint32_t count;
    bool rootIsLeaf;
    bool fourSubtrees;
  };
  // The counts 4 and 5 lie on either side of the step from a single leaf to an inner root; 33 and
  // 400 are large enough for the form with four subtrees.
  for (const Case c : {Case{4, true, false}, Case{5, false, false}, Case{33, false, true}, Case{400, false, true}}) {
    BroadPhase broadPhase({0, 0, 500});
    std::vector<StaticCollisionItem> items = StaticItems(RandomBoxes(c.count, c.count, 30.0f, 3.0f));
    for (StaticCollisionItem& item : items) ASSERT_TRUE(broadPhase.AddStaticItem(item));
    broadPhase.Update();
    const BroadPhaseNode* root = broadPhase.StaticRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->IsLeaf(), c.rootIsLeaf) << c.count;
    if (c.rootIsLeaf) {
      // A leaf holds its items as a linked chain, so the whole set must hang from the root here.
      EXPECT_EQ(test::ChainLength(root->item), c.count);
    } else {
      // Four subtrees hang under two inner nodes that name the root as parent.
      EXPECT_EQ(root->childA->parent == root, c.fourSubtrees);
    }
    const test::TreeSummary summary = test::CheckTree(root);
    EXPECT_TRUE(summary.valid);
    // The right size, together with one occurrence of each item below, shows that the tree holds
    // exactly these items.
    EXPECT_EQ(summary.items.size(), c.count);
    for (StaticCollisionItem& item : items) EXPECT_EQ(summary.items.count(item.broadPhaseItem), 1u);
    // Queries against brute force.
    for (const Aabb& box : RandomBoxes(c.count + 1000, 20, 30.0f, 15.0f)) {
      std::vector<StaticCollisionItem*> out(1024);
      const uint32_t n = broadPhase.QueryStatic(box, out.data(), 1024);
      std::set<StaticCollisionItem*> found(out.begin(), out.begin() + n), expected;
      for (StaticCollisionItem& item : items) {
        if (item.broadPhaseItem->box.Overlaps(box)) expected.insert(&item);
      }
      EXPECT_EQ(found, expected);
      // The set above would hide an item reported twice, so the raw count is compared as well.
      EXPECT_EQ(n, expected.size());
    }
  }
}

TEST(BroadPhaseTest, StaticChangesShowBeforeAndAfterTheRebuild) {
  BroadPhase broadPhase({0, 0, 8});
  std::vector<StaticCollisionItem> items = StaticItems({BoxAt(Make(0, 0, 0), 1), BoxAt(Make(2, 0, 0), 1),
                                                        BoxAt(Make(4, 0, 0), 1), BoxAt(Make(6, 0, 0), 1),
                                                        BoxAt(Make(8, 0, 0), 1), BoxAt(Make(10, 0, 0), 1)});
  // The sixth item is held back, so that it can be added after the tree has been built.
  for (int i = 0; i < 5; ++i) broadPhase.AddStaticItem(items[i]);
  broadPhase.Update();
  StaticCollisionItem* out[8];
  // Spans -1 to 19 on each axis, which takes in all six items, the last of which ends at x = 11.
  const Aabb everything = BoxAt(Make(-1, -1, -1), 20);
  // Added after the rebuild: found while waiting; removed: gone at once.
  broadPhase.AddStaticItem(items[5]);
  broadPhase.RemoveStaticItem(items[1]);
  EXPECT_EQ(items[1].broadPhaseItem, nullptr);
  // Both arguments are evaluated before the set reads the array, so the query has filled it by
  // then.
  std::set<StaticCollisionItem*> found(out, out + broadPhase.QueryStatic(everything, out, 8));
  EXPECT_EQ(found, (std::set<StaticCollisionItem*>{&items[0], &items[2], &items[3], &items[4], &items[5]}));
  broadPhase.Update();
  // Five at first, one added and one removed leave five.
  EXPECT_EQ(broadPhase.StaticItemCount(), 5u);
  found = std::set<StaticCollisionItem*>(out, out + broadPhase.QueryStatic(everything, out, 8));
  EXPECT_EQ(found, (std::set<StaticCollisionItem*>{&items[0], &items[2], &items[3], &items[4], &items[5]}));
  // The item moved into the hole knows its new place.
  for (StaticCollisionItem* item : found) EXPECT_EQ(item->broadPhaseItem->owner, item);
}

// A hole filled from the array's end that is itself a hole: the rebuild closes both.
TEST(BroadPhaseTest, RemovingAnItemAndTheLastBeforeTheRebuildClosesBothHoles) {
  BroadPhase broadPhase({0, 0, 8});
  std::vector<StaticCollisionItem> items =
      StaticItems({BoxAt(Make(0, 0, 0), 1), BoxAt(Make(2, 0, 0), 1), BoxAt(Make(4, 0, 0), 1), BoxAt(Make(6, 0, 0), 1)});
  for (StaticCollisionItem& item : items) broadPhase.AddStaticItem(item);
  broadPhase.Update();
  // Item 0 leaves a hole at the front, and item 3, which would be taken to fill it, is gone too.
  // The rebuild must pass over it, so that items 1 and 2 remain.
  broadPhase.RemoveStaticItem(items[0]);
  broadPhase.RemoveStaticItem(items[3]);
  broadPhase.Update();
  EXPECT_EQ(broadPhase.StaticItemCount(), 2u);
  StaticCollisionItem* out[8];
  const std::set<StaticCollisionItem*> found(out, out + broadPhase.QueryStatic(BoxAt(Make(-1, -1, -1), 20), out, 8));
  EXPECT_EQ(found, (std::set<StaticCollisionItem*>{&items[1], &items[2]}));
  for (StaticCollisionItem* item : found) EXPECT_EQ(item->broadPhaseItem->owner, item);
}

TEST(BroadPhaseTest, AFullStaticArrayRefusesAndBigQueriesStopAt1024) {
  BroadPhase broadPhase({0, 0, 1100});
  // One item more than the 1100 places in the settings. All boxes are identical, so a split by
  // position cannot tell them apart.
  std::vector<StaticCollisionItem> items = StaticItems(std::vector<Aabb>(1101, BoxAt(Make(0, 0, 0), 1)));
  for (uint32_t i = 0; i < 1100; ++i) ASSERT_TRUE(broadPhase.AddStaticItem(items[i]));
  EXPECT_FALSE(broadPhase.AddStaticItem(items[1100]));
  // A refused item must stay unattached, with no pointer to a broad phase item.
  EXPECT_EQ(items[1100].broadPhaseItem, nullptr);
  broadPhase.Update();
  std::vector<StaticCollisionItem*> out(2000);
  // All 1100 boxes contain the small query box and the array has room for 2000, so the result of
  // 1024 comes from the query's own cap.
  EXPECT_EQ(broadPhase.QueryStatic(BoxAt(Make(0.5f, 0.5f, 0.5f), 0.1f), out.data(), 2000), 1024u);
}

TEST(BroadPhaseTest, StaticCastsFindTheNearestItem) {
  BroadPhase broadPhase({0, 0, 64});
  std::vector<Aabb> boxes = RandomBoxes(5, 40, 20.0f, 3.0f);
  std::vector<StaticCollisionItem> items = StaticItems(boxes);
  for (StaticCollisionItem& item : items) broadPhase.AddStaticItem(item);
  broadPhase.Update();
  std::mt19937 rng(9);
  // The range is wider than the ±20 of the boxes' low corners, so segments may start or end
  // outside the crowd, and some may miss everything.
  std::uniform_real_distribution<float> place(-25.0f, 25.0f);
  for (int ray = 0; ray < 200; ++ray) {
    TreeCastQuery query{};
    query.start = Make(place(rng), place(rng), place(rng));
    query.end = Make(place(rng), place(rng), place(rng));
    query.maxFraction = 1.0f;
    query.callback = &ExactBoxHit;
    const bool hit = broadPhase.CastSegmentStatic(&query);
    float nearest = kMaxFloat;
    for (const StaticCollisionItem& item : items) {
      // Each box is measured against the whole segment with a limit of 1, independent of the
      // others. The tree's search, in contrast, narrows its limit with each hit and must still
      // arrive at the same minimum.
      const float entry = CastEntryFraction(query, item.broadPhaseItem->box, 1.0f);
      if (entry >= 0.0f) nearest = std::min(nearest, entry);
    }
    ASSERT_EQ(hit, nearest != kMaxFloat) << ray;
    if (hit) {
      EXPECT_FLOAT_EQ(query.bestFraction, nearest);
    }
  }
}

// ---- Entries ----

TEST(BroadPhaseTest, PartnersMatchOverlappingItemsThroughManySteps) {
  // 100 and 101 lie on either side of half of the 200 entries, where an update switches from
  // incremental work to a full rebuild.
  for (const uint32_t moving : {20u, 100u, 101u, 200u}) {
    EntryScene scene(200);
    std::vector<Aabb> boxes = RandomBoxes(moving, 200, 15.0f, 2.5f);
    for (uint32_t i = 0; i < 200; ++i) ASSERT_NE(scene.broadPhase.AddEntry(scene.entries[i], boxes[i], 0), nullptr);
    scene.broadPhase.Update();
    // The first Update builds the tree from nothing and counts as a full rebuild.
    EXPECT_EQ(scene.broadPhase.FullRebuilds(), 1u);
    EXPECT_EQ(scene.Partners(), scene.OverlappingItems());
    std::mt19937 rng(moving);
    std::uniform_real_distribution<float> step(-1.5f, 1.5f);
    for (int frame = 0; frame < 5; ++frame) {
      // Each moved box leaves its fattened box, so `moving` handles are queued.
      for (uint32_t i = 0; i < moving; ++i) {
        // Both corners move by 1.5 to 4.5 along x, but with separate draws, so the box also
        // changes its size.
        boxes[i].minimum = vec::Add(boxes[i].minimum, Make(3 + step(rng), step(rng), step(rng)));
        boxes[i].maximum = vec::Add(boxes[i].maximum, Make(3 + step(rng), step(rng), step(rng)));
        // Separate draws can turn a box inside out: a width of 2 with the low corner moved by 4.5
        // and the high one by 1.5 becomes -1. This restores at least 0.1 on each axis.
        boxes[i].maximum = vec::Max(boxes[i].maximum, vec::Add(boxes[i].minimum, Make(0.1f, 0.1f, 0.1f)));
        scene.broadPhase.UpdateEntry(scene.entries[i].handle, boxes[i]);
      }
      EXPECT_EQ(scene.broadPhase.MovedCount(), moving);
      // These queries run before Update, so they must combine the tree with the moved boxes still
      // waiting.
      for (const Aabb& box : RandomBoxes(frame, 5, 20.0f, 8.0f)) {
        EXPECT_EQ(QueryAll(scene.broadPhase, box), BruteQuery(scene, box));
      }
      scene.broadPhase.Update();
      const test::TreeSummary summary = test::CheckTree(scene.broadPhase.DynamicRoot(), true);
      EXPECT_TRUE(summary.valid);
      EXPECT_EQ(summary.items.size(), 200u);
      EXPECT_EQ(scene.Partners(), scene.OverlappingItems()) << moving << " moved, frame " << frame;
      for (const Aabb& box : RandomBoxes(frame + 50, 5, 20.0f, 8.0f)) {
        EXPECT_EQ(QueryAll(scene.broadPhase, box), BruteQuery(scene, box));
      }
    }
    // 100 moved handles among 200 stay incremental; 101 rebuild whole.
    const uint32_t expectedRebuilds = moving > 100 ? 6u : 1u;
    // Six is the first build plus one for each of the five frames; one is the first build alone.
    EXPECT_EQ(scene.broadPhase.FullRebuilds(), expectedRebuilds) << moving;
    // At four partner nodes an entry, the settings' 600 entries give 2400 in the first block, and
    // the pairs are expected to fit there.
    EXPECT_EQ(scene.broadPhase.PartnerBlockCount(), 1u);
  }
}

TEST(BroadPhaseTest, SmallMovesInsideTheFattenedBoxAreNotQueued) {
  EntryScene scene(2);
  scene.broadPhase.AddEntry(scene.entries[0], BoxAt(Make(0, 0, 0), 2), 0);
  scene.broadPhase.AddEntry(scene.entries[1], BoxAt(Make(10, 0, 0), 2), 0);
  scene.broadPhase.Update();
  // Fattened incrementally: move one so that both go through the incremental path.
  scene.broadPhase.UpdateEntry(scene.entries[0].handle, BoxAt(Make(0, 5, 0), 2));
  scene.broadPhase.Update();
  BroadPhaseHandle* handle = scene.entries[0].handle;
  // A copy, because later updates change the item's box. With an edge of 2 the margin is 0.4, so y
  // from 5 to 7 becomes 4.6 to 7.4.
  const Aabb fattened = handle->item->box;
  EXPECT_NEAR(fattened.minimum.y, 5 - 0.4f, 1e-5f);
  EXPECT_NEAR(fattened.maximum.y, 7 + 0.4f, 1e-5f);
  struct Case {
    Aabb box;
    bool queued;
  };
  // The first box ends at x = 2.3 and y = 7.2, inside 2.4 and 7.4, and the second is only slightly
  // smaller. The third also lies inside but is so small that the fattened box no longer suits it,
  // so it is queued. The fourth reaches x = 2.5, past even the first fattened box.
  for (const Case& c : {Case{BoxAt(Make(0.3f, 5.2f, 0.1f), 2), false}, Case{BoxAt(Make(0, 5, 0), 1.7f), false},
                        Case{BoxAt(Make(0.5f, 5.5f, 0.5f), 0.9f), true}, Case{BoxAt(Make(0.5f, 5, 0), 2), true}}) {
    scene.broadPhase.UpdateEntry(handle, c.box);
    EXPECT_EQ(scene.broadPhase.MovedCount(), c.queued ? 1u : 0u) << c.box.minimum.x << " " << c.box.maximum.x;
    EXPECT_EQ((handle->flags & BroadPhaseHandle::kQueued) != 0, c.queued);
    // Empties the queue, so that the next case counts from zero.
    scene.broadPhase.Update();
  }
}

TEST(BroadPhaseTest, FlatEntriesStayReachableWhenOneInTheMiddleLeaves) {
  EntryScene scene(4, {4, 4, 0});
  for (uint32_t i = 0; i < 4; ++i) {
    scene.entries[i].flat = 1;
    ASSERT_NE(scene.broadPhase.AddEntry(scene.entries[i], BoxAt(Make(3.0f * i, 0, 0), 1), 0), nullptr);
  }
  CollisionGeomEntry extra{};
  extra.flat = 1;
  // All four places are taken, so the fifth flat entry is refused with a null handle.
  EXPECT_EQ(scene.broadPhase.AddEntry(extra, BoxAt(Make(0, 0, 0), 1), 0), nullptr);
  scene.broadPhase.Update();
  scene.broadPhase.RemoveEntry(scene.entries[1]);
  EXPECT_EQ(scene.entries[1].handle, nullptr);
  scene.broadPhase.Update();
  const Aabb everything = BoxAt(Make(-1, -1, -1), 20);
  EXPECT_EQ(QueryAll(scene.broadPhase, everything), BruteQuery(scene, everything));
  // Guards against both lists above being equally short: entries 0, 2 and 3 must remain.
  EXPECT_EQ(QueryAll(scene.broadPhase, everything).size(), 3u);
  // The last entry moved into the hole and still follows its moves.
  scene.broadPhase.UpdateEntry(scene.entries[3].handle, BoxAt(Make(30, 0, 0), 1));
  scene.broadPhase.Update();
  EXPECT_EQ(QueryAll(scene.broadPhase, BoxAt(Make(29.5f, 0, 0), 1)),
            std::vector<const CollisionGeomEntry*>{&scene.entries[3]});
  EXPECT_EQ(scene.entries[3].handle->item->owner, &scene.entries[3]);
}

TEST(BroadPhaseTest, RemovedEntriesLeaveNoPartnersBehind) {
  EntryScene scene(60);
  std::vector<Aabb> boxes = RandomBoxes(3, 60, 6.0f, 3.0f);
  for (uint32_t i = 0; i < 60; ++i) scene.broadPhase.AddEntry(scene.entries[i], boxes[i], 0);
  scene.broadPhase.Update();
  for (uint32_t i = 0; i < 60; i += 3) scene.broadPhase.RemoveEntry(scene.entries[i]);
  EXPECT_EQ(scene.broadPhase.HandleCount(), 40u);
  // Checked before Update: removing an entry must itself take it out of its neighbours' lists, or
  // they would point to a handle given back.
  EXPECT_EQ(scene.Partners(), scene.OverlappingItems());
  scene.broadPhase.Update();
  EXPECT_EQ(test::CheckTree(scene.broadPhase.DynamicRoot(), true).items.size(), 40u);
  // Handles and items go back to their pools.
  for (uint32_t i = 0; i < 60; i += 3) EXPECT_NE(scene.broadPhase.AddEntry(scene.entries[i], boxes[i], 0), nullptr);
  scene.broadPhase.Update();
  EXPECT_EQ(scene.Partners(), scene.OverlappingItems());
}

TEST(BroadPhaseTest, ACrowdBeyondThePartnerNodesKeepsEveryPair) {
  // Ten entries' worth of partner nodes (40) for ten boxes that all overlap: 90 records.
  EntryScene crowd(10, {10, 0, 0});
  // The boxes start at x = 0 to 0.9 and are 2 wide, so the last starts well before the first ends
  // and all ten overlap.
  for (uint32_t i = 0; i < 10; ++i) crowd.broadPhase.AddEntry(crowd.entries[i], BoxAt(Make(0.1f * i, 0, 0), 2), 0);
  crowd.broadPhase.Update();
  EXPECT_EQ(crowd.Partners().size(), 90u);
  EXPECT_EQ(crowd.Partners(), crowd.OverlappingItems());
  // Ten entries with nine partners each need 90 records. Two blocks of 40 hold only 80, so a third
  // is needed.
  EXPECT_EQ(crowd.broadPhase.PartnerBlockCount(), 3u);
  // Moving apart and back together reuses the blocks it has.
  for (uint32_t i = 0; i < 10; ++i) crowd.broadPhase.UpdateEntry(crowd.entries[i].handle, BoxAt(Make(10.0f * i, 0, 0), 2));
  crowd.broadPhase.Update();
  EXPECT_TRUE(crowd.Partners().empty());
  for (uint32_t i = 0; i < 10; ++i) crowd.broadPhase.UpdateEntry(crowd.entries[i].handle, BoxAt(Make(0.1f * i, 0, 0), 2));
  crowd.broadPhase.Update();
  EXPECT_EQ(crowd.Partners(), crowd.OverlappingItems());
  EXPECT_EQ(crowd.broadPhase.PartnerBlockCount(), 3u);
}

TEST(BroadPhaseTest, EntriesWithoutDynamicPairsOrOfOneOwnerDoNotPair) {
  EntryScene scene(3);
  scene.broadPhase.velocityMargins = true;
  // Cleared before the entry is added. Its box coincides with the other two, so only the flag can
  // keep it from pairing.
  scene.entries[2].flags &= ~CollisionGeomEntry::kDynamicPairs;
  for (uint32_t i = 0; i < 3; ++i) scene.broadPhase.AddEntry(scene.entries[i], BoxAt(Make(0, 0, 0), 1), 0);
  scene.broadPhase.Update();
  EXPECT_EQ(scene.Partners(), (std::set<EntryPair>{{&scene.entries[0], &scene.entries[1]},
                                                   {&scene.entries[1], &scene.entries[0]}}));
  // Items of one owner (equal, non-zero user words) never pair.
  scene.entries[0].handle->item->box.SetUserWord(7);
  scene.entries[1].handle->item->box.SetUserWord(7);
  // No box has moved, so the rebuild is requested to have the pairs worked out again under the new
  // user words.
  scene.broadPhase.RequestRebuild();
  scene.broadPhase.Update();
  EXPECT_TRUE(scene.Partners().empty());
  // Flags follow the entry: no dynamic pairs clears bit 0 and sets bit 1.
  BroadPhaseItem* item = scene.entries[2].handle->item;
  scene.broadPhase.RefreshItemFlags(item, true);
  EXPECT_EQ(item->flags & (BroadPhaseItem::kPairs | BroadPhaseItem::kActive), BroadPhaseItem::kActive);
  BroadPhaseItem* other = scene.entries[0].handle->item;
  // This entry still has the flags of a new one, so it gets both bits: being active does not
  // exclude pairing.
  scene.broadPhase.RefreshItemFlags(other, true);
  EXPECT_EQ(other->flags & (BroadPhaseItem::kPairs | BroadPhaseItem::kActive),
            BroadPhaseItem::kPairs | BroadPhaseItem::kActive);
}

TEST(BroadPhaseTest, CastsTakeTheNearestOfFlatMovedAndTreeEntries) {
  EntryScene scene(4);
  scene.entries[0].flat = 1;
  scene.broadPhase.AddEntry(scene.entries[0], BoxAt(Make(6, -1, -1), 2), 0);  // flat, entry 0.6
  scene.broadPhase.AddEntry(scene.entries[1], BoxAt(Make(4, -1, -1), 2), 0);  // tree, entry 0.4
  scene.broadPhase.AddEntry(scene.entries[2], BoxAt(Make(8, -1, -1), 2), 0);
  scene.broadPhase.Update();
  TreeCastQuery query{};
  query.start = Make(0, 0, 0);
  // A segment of 10 along x makes each entry fraction a tenth of the box's low x: 0.6 for the flat
  // one, 0.4 and 0.8 for those in the tree.
  query.end = Make(10, 0, 0);
  query.maxFraction = 1.0f;
  query.callback = &ExactBoxHit;
  // Any non-null value would do; it makes ExactBoxHit read owner as an entry.
  query.userWord = &scene;
  ASSERT_TRUE(scene.broadPhase.CastSegment(&query));
  EXPECT_EQ(query.bestOwner, &scene.entries[1]);
  EXPECT_FLOAT_EQ(query.bestFraction, 0.4f);
  // Moved nearer but not yet updated: the waiting box is cast.
  scene.broadPhase.UpdateEntry(scene.entries[2].handle, BoxAt(Make(2, -1, -1), 2));
  ASSERT_TRUE(scene.broadPhase.CastSegment(&query));
  EXPECT_EQ(query.bestOwner, &scene.entries[2]);
  // The entry's item is still at x = 8, which would give 0.8; 0.2 shows that the waiting box was
  // used.
  EXPECT_FLOAT_EQ(query.bestFraction, 0.2f);
  EXPECT_FLOAT_EQ(query.hitPoint.x, 2.0f);
}

TEST(BroadPhaseTest, ShiftingTheOriginMovesEveryBox) {
  EntryScene scene(3);
  // With one flat entry, two in the tree and one static item, the shift has to reach each kind of
  // storage.
  scene.entries[2].flat = 1;
  for (uint32_t i = 0; i < 3; ++i) scene.broadPhase.AddEntry(scene.entries[i], BoxAt(Make(3.0f * i, 0, 0), 1), 0);
  std::vector<StaticCollisionItem> items = StaticItems({BoxAt(Make(0, 5, 0), 1)});
  scene.broadPhase.AddStaticItem(items[0]);
  scene.broadPhase.Update();
  const Vector3 delta = Make(100, 0, 0);
  scene.broadPhase.ShiftOrigin(delta);
  for (uint32_t i = 0; i < 3; ++i) {
    // No Update follows the shift, so the boxes must already be in place. Each query cube fits
    // within one box, such as 100.2 to 100.7 in 100 to 101.
    EXPECT_EQ(QueryAll(scene.broadPhase, BoxAt(Make(100.2f + 3.0f * i, 0.2f, 0.2f), 0.5f)),
              std::vector<const CollisionGeomEntry*>{&scene.entries[i]});
  }
  StaticCollisionItem* out[2];
  EXPECT_EQ(scene.broadPhase.QueryStatic(BoxAt(Make(100.2f, 5.2f, 0.2f), 0.5f), out, 2), 1u);
  // The same query at the old place must find nothing.
  EXPECT_EQ(scene.broadPhase.QueryStatic(BoxAt(Make(0.2f, 5.2f, 0.2f), 0.5f), out, 2), 0u);
}

}  // namespace
}  // namespace zyn
