/*
 * Checks the broad phase's tree walks: box queries, pairs within one tree, pairs between two
 * trees, and segment casts. Random trees are compared with scans over all their items, and casts
 * also with a simple stack walk that fixes the order in which items are offered. Trees linked by
 * hand cover what random ones would rarely reach: ties between children, user words within one
 * leaf, and chains deep enough to exhaust a walk's stack. Items, nodes and trees refer to each
 * other by plain pointers, so their storage must not move once linked.
 */
#include "engine/collision/broadphase/BoundingTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/collision/rays/RayTests.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

using vec::Make;

/// A tree over random boxes, built by median splits with up to three items a leaf; each
/// leaf's items lie together in `items`, chained by offsets.
struct RandomTree {
  std::vector<BroadPhaseItem> items;
  // Nodes are allocated one by one because parents and children keep raw pointers to them, which
  // must survive the growth of this vector.
  std::vector<std::unique_ptr<BroadPhaseNode>> nodes;
  BroadPhaseNode* root = nullptr;

  // The count must be at least 1, since Build reads the first item without checking. The source
  // items are only a draft: Build copies them into `items` leaf by leaf, and the draft ends with
  // the constructor.
  RandomTree(uint32_t seed, int count, float spread, uint16_t flags = BroadPhaseItem::kPairs | BroadPhaseItem::kFresh) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> place(-spread, spread), size(0.2f, 2.0f);
    std::uniform_int_distribution<uint32_t> word(0, 3);
    std::vector<BroadPhaseItem> source(count);
    for (BroadPhaseItem& item : source) {
      const Vector3 low = Make(place(rng), place(rng), place(rng));
      item.box = {low, vec::Add(low, Make(size(rng), size(rng), size(rng)))};
      // The word is stored in the box, so it is set after the box has been assigned. Values 0 to 3
      // make about 3 pairs in 16 share a non-zero word, which bars them from pairing.
      item.box.SetUserWord(word(rng));
      item.owner = &item;  // replaced below by the final address
      item.flags = flags;
      item.chainOffset = 0;
    }
    std::vector<BroadPhaseItem*> order;
    for (BroadPhaseItem& item : source) order.push_back(&item);
    // Without the reserve, a growing vector would move the items and leave the owners and the
    // leaves' item pointers dangling.
    items.reserve(count);
    root = Build(order.data(), static_cast<uint32_t>(order.size()), nullptr);
  }

  // Bounds the list's boxes, then either copies up to three items into a leaf or splits the list
  // and recurses on both parts. The node is stored before its children are built, so the root is
  // the first in `nodes`, and `raw` stays usable after the move.
  BroadPhaseNode* Build(BroadPhaseItem** list, uint32_t count, BroadPhaseNode* parent) {
    auto node = std::make_unique<BroadPhaseNode>();
    node->parent = parent;
    node->childA = node->childB = nullptr;
    node->item = nullptr;
    Aabb bounds = list[0]->box;
    for (uint32_t i = 1; i < count; ++i) {
      bounds.minimum = vec::Min(bounds.minimum, list[i]->box.minimum);
      bounds.maximum = vec::Max(bounds.maximum, list[i]->box.maximum);
    }
    node->box = bounds;
    BroadPhaseNode* raw = node.get();
    nodes.push_back(std::move(node));
    if (count <= 3) {
      const size_t first = items.size();
      for (uint32_t i = 0; i < count; ++i) {
        items.push_back(*list[i]);
        // The offset counts items to the next in the chain and 0 ends it, so a leaf of three holds
        // 1, 1, 0. This works because a leaf's items are pushed without a recursive call between
        // them.
        items.back().chainOffset = i + 1 < count ? 1 : 0;
        items.back().owner = &items.back();
      }
      raw->item = &items[first];
      return raw;
    }
    // The split reorders the pointer list in place, so the two children get the ranges before and
    // from `half`. With more than three items both parts are non-empty and the recursion ends.
    const uint32_t half = SplitItemsAtMedian(list, count, bounds);
    raw->childA = Build(list, half, raw);
    raw->childB = Build(list + half, count - half, raw);
    return raw;
  }
};

using PairSet = std::set<std::pair<const BroadPhaseItem*, const BroadPhaseItem*>>;

// Puts the lower address first, so that (a, b) and (b, a) count as one pair where the order of a
// walk is not under test.
PairSet Unordered(const PairSet& pairs) {
  PairSet out;
  for (auto [a, b] : pairs) out.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
  return out;
}

// Equal words bar a pair only when they are not zero; two items with word 0 still pair.
bool Pairable(const BroadPhaseItem& q, const BroadPhaseItem& r) {
  const bool sameWord = q.box.UserWord() != 0 && q.box.UserWord() == r.box.UserWord();
  return !sameWord && q.box.Overlaps(r.box);
}

// Has the visitor's signature; the context must point to a PairSet.
void CollectPair(void* context, BroadPhaseItem* a, BroadPhaseItem* b) {
  static_cast<PairSet*>(context)->insert({a, b});
}

TEST(BoundingTreeTest, BoxQueriesFindWhatBruteForceFinds) {
  RandomTree tree(1, 500, 20.0f);
  std::mt19937 rng(2);
  std::uniform_real_distribution<float> place(-20, 20);
  for (int round = 0; round < 50; ++round) {
    const Vector3 low = Make(place(rng), place(rng), place(rng));
    const Aabb box{low, vec::Add(low, Make(6, 6, 6))};
    std::set<const BroadPhaseItem*> expected;
    for (const BroadPhaseItem& item : tree.items) {
      if (item.box.Overlaps(box)) expected.insert(&item);
    }
    // There is room for every item, so the capacity cannot cut the result short.
    std::vector<BroadPhaseItem*> found(tree.items.size());
    const TreeWalk walk = TreeQueryBox(tree.root, found.data(), static_cast<uint32_t>(found.size()), box, {});
    EXPECT_FALSE(walk.truncated);
    EXPECT_EQ(std::set<const BroadPhaseItem*>(found.begin(), found.begin() + walk.count), expected);

    // No output and a visitor: every item visited, nothing counted.
    PairSet visited;
    EXPECT_EQ(TreeQueryBox(tree.root, nullptr, 0, box, {CollectPair, &visited}).count, 0u);
    EXPECT_EQ(visited.size(), expected.size());
  }
  // A box only touching the root's box finds nothing.
  const Aabb touching{Make(tree.root->box.maximum.x, -100, -100), Make(200, 100, 100)};
  PairSet visited;
  // The other axes reach from -100 to 100 while no item passes 22, so only the shared x plane
  // decides: a box query needs real overlap, not contact.
  EXPECT_EQ(TreeQueryBox(tree.root, nullptr, 0, touching, {CollectPair, &visited}).count, 0u);
  EXPECT_TRUE(visited.empty());
}

TEST(BoundingTreeTest, SelfPairsMatchBruteForceAndCountPointers) {
  RandomTree tree(3, 400, 12.0f);
  PairSet expected;
  for (size_t i = 0; i < tree.items.size(); ++i) {
    for (size_t j = i + 1; j < tree.items.size(); ++j) {
      if (Pairable(tree.items[i], tree.items[j])) expected.insert({&tree.items[i], &tree.items[j]});
    }
  }
  // Guards against a comparison of two nearly empty sets.
  ASSERT_GT(expected.size(), 50u);
  // Each pair takes two slots. Twice the needed room is given so that surplus pairs would show in
  // the count instead of being cut off.
  std::vector<BroadPhaseItem*> out(4 * expected.size());
  PairSet visited;
  const TreeWalk walk =
      TreeSelfPairs(tree.root, out.data(), static_cast<uint32_t>(out.size()), {CollectPair, &visited});
  ASSERT_EQ(walk.count, 2 * expected.size());
  PairSet written;
  for (uint32_t i = 0; i < walk.count; i += 2) written.insert({out[i], out[i + 1]});
  EXPECT_EQ(Unordered(written), Unordered(expected));
  EXPECT_EQ(Unordered(visited), Unordered(expected));

  // Capacity 5: two pairs written, every pair still visited.
  PairSet all;
  EXPECT_EQ(TreeSelfPairs(tree.root, out.data(), 5, {CollectPair, &all}).count, 4u);
  EXPECT_EQ(Unordered(all), Unordered(expected));
}

TEST(BoundingTreeTest, PairsBetweenTreesNeedFreshItemsInTheFirst) {
  RandomTree fresh(4, 200, 10.0f);
  RandomTree settled(5, 200, 10.0f, BroadPhaseItem::kPairs);
  RandomTree other(6, 200, 10.0f);
  PairSet expected;
  for (const BroadPhaseItem& q : fresh.items)
    for (const BroadPhaseItem& r : other.items)
      if (Pairable(q, r)) expected.insert({&q, &r});
  std::vector<BroadPhaseItem*> out(2 * expected.size() + 2);
  const TreeWalk walk = TreeTreePairs(fresh.root, out.data(), static_cast<uint32_t>(out.size()), other.root, {});
  ASSERT_EQ(walk.count, 2 * expected.size());
  PairSet written;
  for (uint32_t i = 0; i < walk.count; i += 2) written.insert({out[i], out[i + 1]});
  // Compared without Unordered: the first tree's item must come first in each written pair.
  EXPECT_EQ(written, expected);
  // The second tree's items are fresh here, yet nothing pairs, so freshness there does not make up
  // for its absence in the first tree.
  EXPECT_EQ(TreeTreePairs(settled.root, out.data(), static_cast<uint32_t>(out.size()), other.root, {}).count, 0u);
}

TEST(BoundingTreeTest, UserWordsAndFlagsWithinALeaf) {
  BroadPhaseItem items[3];
  for (int i = 0; i < 3; ++i) {
    items[i].box = {Make(0, 0, 0), Make(1, 1, 1)};
    items[i].owner = &items[i];
    items[i].flags = BroadPhaseItem::kPairs;  // not fresh: a leaf pairs without it
    items[i].chainOffset = i < 2 ? 1 : 0;
  }
  items[0].box.SetUserWord(7);
  items[1].box.SetUserWord(7);
  items[2].box.SetUserWord(0);
  BroadPhaseNode leaf{items[0].box, nullptr, nullptr, nullptr, nullptr, items};
  BroadPhaseItem* out[6];
  // Six slots would hold all three possible pairs, so the count of 4 comes from the shared word
  // and not from lack of room.
  const TreeWalk walk = TreeSelfPairs(&leaf, out, 6, {});
  ASSERT_EQ(walk.count, 4u);  // (0, 2) and (1, 2); (0, 1) share the word 7
  EXPECT_EQ(out[0], &items[0]);
  EXPECT_EQ(out[1], &items[2]);
  EXPECT_EQ(out[2], &items[1]);
}

struct CastLog {
  std::vector<void*> offered;
};

// Logs every owner offered, hit or not, then tests the item's box. The limit is both input and
// output: it is lowered on a hit and left alone on a miss, which lets the cast skip what lies
// farther. The owner must be the item itself, as these trees set it, because it is cast back to
// one.
bool ExactSlabCallback(float* limit, Vector3* result, const Vector3& start, const Vector3& segment, const void*,
                       const Aabb&, void* owner, void* user) {
  static_cast<CastLog*>(user)->offered.push_back(owner);
  const BroadPhaseItem& item = *static_cast<BroadPhaseItem*>(owner);
  float t = *limit;
  if (!RayHitsAABB(&t, start, segment, item.box)) return false;
  *limit = t;
  *result = Make(1, 2, 3);
  return true;
}

TEST(BoundingTreeTest, CastsFindTheNearestItem) {
  RandomTree tree(7, 300, 15.0f);
  std::mt19937 rng(8);
  std::uniform_real_distribution<float> place(-20, 20);
  int hits = 0;
  for (int round = 0; round < 100; ++round) {
    const Vector3 start = Make(place(rng), place(rng), place(rng));
    const Vector3 end = Make(place(rng), place(rng), place(rng));
    float best = kMaxFloat;
    const BroadPhaseItem* nearest = nullptr;
    for (const BroadPhaseItem& item : tree.items) {
      // Each item starts from the full segment, not from the best so far, so its own entry is
      // measured before the comparison.
      float t = 1.0f;
      if (RayHitsAABB(&t, start, vec::Sub(end, start), item.box) && t < best) best = t, nearest = &item;
    }
    CastLog log;
    TreeCastQuery query{};
    query.start = start;
    query.end = end;
    query.maxFraction = 1.0f;
    query.callback = ExactSlabCallback;
    query.userWord = &log;
    const bool hit = TreeCast(tree.root, &query);
    ASSERT_EQ(hit, nearest != nullptr) << round;
    if (!hit) continue;
    ++hits;
    EXPECT_EQ(query.bestOwner, nearest);
    EXPECT_FLOAT_EQ(query.bestFraction, best);
    // The 2 comes from the callback's marker result (1, 2, 3), which shows that the vector reaches
    // the query.
    EXPECT_EQ(query.result.y, 2.0f);
    EXPECT_FALSE(query.truncated);
  }
  // Without enough hits, the checks after the `continue` would prove little.
  EXPECT_GT(hits, 20);

  // A cast missing the root: false, no callback, the outputs untouched.
  CastLog log;
  TreeCastQuery miss{};
  miss.start = Make(100, 100, 100);
  miss.end = Make(101, 100, 100);
  miss.maxFraction = 1.0f;
  miss.callback = ExactSlabCallback;
  miss.userWord = &log;
  miss.bestFraction = 5.0f;
  EXPECT_FALSE(TreeCast(tree.root, &miss));
  EXPECT_TRUE(log.offered.empty());
  EXPECT_EQ(miss.bestFraction, 5.0f);
}

/// The cast as a plain stack walk: both children hit are pushed, the farther first, and every
/// pop beyond the limit is passed over. Returns the owners offered, in order.
std::vector<void*> PlainStackCastOffers(BroadPhaseNode* root, TreeCastQuery query) {
  // The query is this function's own copy, so setting its callback and log does not touch the
  // caller's.
  CastLog log;
  query.callback = ExactSlabCallback;
  query.userWord = &log;
  const Vector3 segment = vec::Sub(query.end, query.start);
  const auto entry = [&](const Aabb& box, float limit) { return CastEntryFraction(query, box, limit); };
  float limit = query.maxFraction;
  std::vector<std::pair<BroadPhaseNode*, float>> stack{{root, entry(root->box, limit)}};
  // A negative entry fraction means the box is missed.
  if (stack.back().second < 0.0f) return {};
  while (!stack.empty()) {
    const auto [node, fraction] = stack.back();
    stack.pop_back();
    // The limit may have dropped since the push. With a limit of 0.4, a node pushed at 0.7 is
    // dropped here, while one at exactly 0.4 is still opened.
    if (fraction > limit) continue;
    if (node->IsLeaf()) {
      for (BroadPhaseItem* item = node->item; item != nullptr; item = item->Next()) {
        // Items are tested against the current limit, so a hit on one item can keep the next in
        // the same leaf from being offered.
        if (entry(item->box, limit) < 0.0f) continue;
        Vector3 result;
        ExactSlabCallback(&limit, &result, query.start, segment, nullptr, {}, item, &log);
      }
      continue;
    }
    // Children are tested against the whole segment, not the limit; those too far are dropped when
    // popped.
    const float a = entry(node->childA->box, 1.0f), b = entry(node->childB->box, 1.0f);
    if (a >= 0.0f && b >= 0.0f) {
      // The stack returns the last push first, so child B goes in first when A is nearer or level
      // with it.
      if (b >= a) {
        stack.push_back({node->childB, b});
        stack.push_back({node->childA, a});
      } else {
        stack.push_back({node->childA, a});
        stack.push_back({node->childB, b});
      }
    } else if (a >= 0.0f) {
      stack.push_back({node->childA, a});
    } else if (b >= 0.0f) {
      stack.push_back({node->childB, b});
    }
  }
  return log.offered;
}

TEST(BoundingTreeTest, CastsOfferTheItemsAPlainStackWalkOffersInItsOrder) {
  for (const uint32_t seed : {11u, 12u, 13u}) {
    RandomTree tree(seed, 400, 12.0f);
    std::mt19937 rng(seed + 100);
    std::uniform_real_distribution<float> place(-16, 16);
    for (int round = 0; round < 60; ++round) {
      TreeCastQuery query{};
      query.start = Make(place(rng), place(rng), place(rng));
      query.end = Make(place(rng), place(rng), place(rng));
      // Every third cast starts with half the segment as its limit, so items entered only beyond
      // the midpoint must not be offered.
      query.maxFraction = round % 3 == 0 ? 0.5f : 1.0f;
      const std::vector<void*> expected = PlainStackCastOffers(tree.root, query);
      CastLog log;
      query.callback = ExactSlabCallback;
      query.userWord = &log;
      TreeCast(tree.root, &query);
      // The vectors are compared in order, so a changed visiting sequence fails even if the same
      // items are offered.
      EXPECT_EQ(log.offered, expected) << "seed " << seed << " round " << round;
    }
  }
}

TEST(BoundingTreeTest, ACastStopsWhereItsStackWouldOverflow) {
  // Each level's inner child is nearer on a tie (child A) and walked first while its leaf
  // sibling waits, so a chain of L levels holds L leaves at its deepest.
  struct Case {
    int levels;
    bool truncated;
    size_t offered;
  };
  // At 1024 levels the stack runs out on the way down, before any waiting leaf is opened, so
  // nothing is offered. At 1023 levels the first hit lowers the limit to about 1/3, and the other
  // leaves, entered at that same fraction, are still offered.
  for (const Case& c : {Case{1023, false, 1024}, Case{1024, true, 0}}) {
    std::vector<BroadPhaseItem> items(c.levels + 1);
    std::vector<BroadPhaseNode> nodes(2 * c.levels + 1);
    const Aabb box{Make(0, 0, 0), Make(1, 1, 1)};
    for (int i = 0; i <= c.levels; ++i) items[i] = {box, &items[i], nullptr, 0, 0};
    for (int level = 0; level < c.levels; ++level) {
      BroadPhaseNode& leaf = nodes[2 * level + 1];
      leaf = {box, nullptr, nullptr, nullptr, nullptr, &items[level]};
      // Inner nodes take the even places and their leaves the odd ones; the last even place is the
      // leaf that ends the chain.
      nodes[2 * level] = {box, nullptr, &nodes[2 * level + 2], &leaf, nullptr, nullptr};
    }
    nodes[2 * c.levels] = {box, nullptr, nullptr, nullptr, nullptr, &items[c.levels]};
    CastLog log;
    TreeCastQuery query{};
    query.start = Make(-1, 0.5f, 0.5f);
    query.end = Make(2, 0.5f, 0.5f);
    query.maxFraction = 1.0f;
    query.callback = ExactSlabCallback;
    query.userWord = &log;
    TreeCast(&nodes[0], &query);
    EXPECT_EQ(query.truncated, c.truncated) << c.levels;
    EXPECT_EQ(log.offered.size(), c.offered) << c.levels;
  }
}

// The two boxes meet in the plane z = 0, where the ray runs, so both are entered at x = 2,
// fraction 0.2. The second pass swaps the children to show that the place in the node decides, not
// the particular leaf.
TEST(BoundingTreeTest, CastsVisitChildAFirstOnEqualEntries) {
  BroadPhaseItem a{{Make(2, -1, -1), Make(3, 1, 0)}, nullptr, nullptr, 0, 0};
  BroadPhaseItem b{{Make(2, -1, 0), Make(3, 1, 1)}, nullptr, nullptr, 0, 0};
  a.owner = &a;
  b.owner = &b;
  BroadPhaseNode leafA{a.box, nullptr, nullptr, nullptr, nullptr, &a};
  BroadPhaseNode leafB{b.box, nullptr, nullptr, nullptr, nullptr, &b};
  BroadPhaseNode root{{Make(2, -1, -1), Make(3, 1, 1)}, nullptr, &leafA, &leafB, nullptr, nullptr};
  for (int swap = 0; swap < 2; ++swap) {
    CastLog log;
    TreeCastQuery query{};
    query.start = Make(0, 0, 0);
    query.end = Make(10, 0, 0);
    query.maxFraction = 1.0f;
    query.callback = ExactSlabCallback;
    query.userWord = &log;
    ASSERT_TRUE(TreeCast(&root, &query));
    ASSERT_FALSE(log.offered.empty());
    EXPECT_EQ(log.offered[0], root.childA->item);
    std::swap(root.childA, root.childB);
  }
}

TEST(BoundingTreeTest, AWalkBeyondItsStackSaysSo) {
  // Each level's leaf waits on the stack while its inner sibling is walked first.
  constexpr int kLevels = 1100;
  std::vector<BroadPhaseItem> items(kLevels + 1);
  std::vector<BroadPhaseNode> nodes(2 * kLevels + 1);
  const Aabb box{Make(0, 0, 0), Make(1, 1, 1)};
  for (int i = 0; i <= kLevels; ++i) items[i] = {box, &items[i], nullptr, 0, BroadPhaseItem::kPairs};
  for (int level = 0; level < kLevels; ++level) {
    BroadPhaseNode& leaf = nodes[2 * level + 1];
    leaf = {box, nullptr, nullptr, nullptr, nullptr, &items[level]};
    // The leaf is child A here, the reverse of the chain for casts, because the box walk goes down
    // child B first.
    nodes[2 * level] = {box, nullptr, &leaf, &nodes[2 * level + 2], nullptr, nullptr};
  }
  nodes[2 * kLevels] = {box, nullptr, nullptr, nullptr, nullptr, &items[kLevels]};
  const TreeWalk walk = TreeQueryBox(&nodes[0], nullptr, 0, box, {});
  EXPECT_TRUE(walk.truncated);
  // Starting 20 places before the last node leaves only 10 levels, and the same tree is walked to
  // its end.
  const TreeWalk small = TreeQueryBox(&nodes[2 * kLevels - 20], nullptr, 0, box, {});
  EXPECT_FALSE(small.truncated);
}

TEST(BoundingTreeTest, MedianSplitsAndNodeCounts) {
  RandomTree tree(9, 101, 10.0f);
  std::vector<BroadPhaseItem*> list;
  for (BroadPhaseItem& item : tree.items) list.push_back(&item);
  // These bounds are made up and do not enclose the items; they only choose the axis to split on.
  const Aabb bounds{Make(0, 0, 0), Make(1, 5, 2)};  // y is longest
  const uint32_t half = SplitItemsAtMedian(list.data(), static_cast<uint32_t>(list.size()), bounds);
  EXPECT_EQ(half, 50u);
  for (uint32_t i = 0; i < list.size(); ++i) {
    const float y = list[i]->box.maximum.y, median = list[half]->box.maximum.y;
    // Items equal to the median may fall on either side, so both comparisons allow equality.
    EXPECT_TRUE(i < half ? y <= median : y >= median) << i;
  }
  // The values fit one leaf for every two items, rounded up to a power of two: 17 items need 9, so
  // 16 leaves and 31 nodes. 0x10004 gives the same as 4, so only the low 16 bits of the count
  // matter.
  struct Case {
    uint32_t n, nodes;
  } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 7}, {16, 15}, {17, 31}, {0x10004, 3}};
  for (const Case& c : cases) EXPECT_EQ(TreeNodeCount(c.n), c.nodes) << c.n;
}

}  // namespace
}  // namespace zyn
