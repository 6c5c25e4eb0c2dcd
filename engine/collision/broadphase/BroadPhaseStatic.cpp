// The static half of the broad phase: the static items, the tree the build jobs make of
// them, and the queries over it.
#include "engine/collision/broadphase/BroadPhase.h"

#include "engine/collision/CollisionModel.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/log/Log.h"

namespace zyn {
namespace {

/// A box that overlaps nothing.
constexpr Aabb kEmptyBox{{kMaxFloat, kMaxFloat, kMaxFloat, 0.0f}, {-kMaxFloat, -kMaxFloat, -kMaxFloat, 0.0f}};

/// Node ranges of the static subtrees over n items: 1, 2 or 4 index ranges.
struct StaticSplit {
  uint32_t count = 0;
  uint32_t begin[4] = {};
  uint32_t size[4] = {};
};

// Halves the range, then halves each half for a four-way split, so the ranges are contiguous,
// cover every item and differ in size by at most one. For n = 33, b is 16 and upper is 24: begins
// 0, 8, 16, 24 and sizes 8, 8, 8, 9. A count of 0 tells the build to make one chained leaf
// instead.
StaticSplit SplitStaticItems(uint32_t n) {
  StaticSplit split;
  const uint32_t b = n / 2;
  if (n < BroadPhase::kTwoSubtreeItems) {
    split.count = 0;
  } else if (n < BroadPhase::kFourSubtreeItems) {
    split.count = 2;
    split.begin[1] = b;
    split.size[0] = b;
    split.size[1] = n - b;
  } else {
    split.count = 4;
    const uint32_t upper = b + (n - b) / 2;
    split.begin[1] = b / 2;
    split.begin[2] = b;
    split.begin[3] = upper;
    split.size[0] = b / 2;
    split.size[1] = b - b / 2;
    split.size[2] = upper - b;
    split.size[3] = n - upper;
  }
  return split;
}

/// Top nodes (root and the two inner nodes of a four-way split) ahead of the subtrees.
constexpr uint32_t kTopNodes = 3;

}  // namespace

uint32_t BroadPhase::StaticNodeCapacity(uint32_t staticItems) {
  const StaticSplit split = SplitStaticItems(staticItems);
  uint32_t nodes = kTopNodes;
  for (uint32_t i = 0; i < split.count; ++i) nodes += TreeNodeCount(split.size[i]);
  return nodes;
}

bool BroadPhase::AddStaticItem(StaticCollisionItem& item) {
  // A removed item keeps its slot until the next tree build compacts the array, so holes count
  // towards the limit here.
  if (staticCount_ == settings_.staticItems) {
    Log("Static collision item not indexed: the broad phase holds its %u static items\n", settings_.staticItems);
    return false;
  }
  BroadPhaseItem& slot = staticItems_[staticCount_++];
  Aabb box;
  box.minimum = vec::Add(item.offset, item.boundsMinimum);
  box.maximum = vec::Add(item.offset, item.boundsMaximum);
  slot.Init(box, &item, true, 0);
  item.broadPhaseItem = &slot;
  // Counts the slots at the array's end that the tree has not seen; the queries scan those one by
  // one until BuildStaticTree resets it.
  ++staticAdded_;
  staticDirty_ = true;
  return true;
}

void BroadPhase::RemoveStaticItem(StaticCollisionItem& item) {
  BroadPhaseItem* slot = item.broadPhaseItem;
  if (slot == nullptr) return;
  // The slot stays in place because the tree may still point at it: the empty box keeps overlap
  // tests from matching and the null owner marks the hole for CompactStatic. staticAdded_ stays as
  // it is, since it counts slots, not live items.
  slot->box.Assign(kEmptyBox.minimum, kEmptyBox.maximum);
  slot->owner = nullptr;
  item.broadPhaseItem = nullptr;
  staticDirty_ = true;
}

void BroadPhase::CompactStatic() {
  uint32_t i = 0;
  while (i < staticCount_) {
    if (staticItems_[i].owner != nullptr) {
      ++i;
      continue;
    }
    // Fills the hole with the last slot, so item order is not kept. With A, hole, C, hole, the
    // first pass copies the hole at 3 into 1, the second moves C there, and two items remain.
    BroadPhaseItem& last = staticItems_[--staticCount_];
    if (&last != &staticItems_[i]) {
      staticItems_[i] = last;
      // The end may be a hole too: it is closed on the loop's next look at i.
      if (auto* moved = static_cast<StaticCollisionItem*>(staticItems_[i].owner)) moved->broadPhaseItem = &staticItems_[i];
    }
    last = {};
  }
}

void BroadPhase::BuildStaticTree() {
  CompactStatic();
  staticDirty_ = false;
  staticAdded_ = 0;
  const uint32_t n = staticCount_;
  // The old nodes can stay: StaticRoot gives null while the count is 0.
  if (n == 0) return;
  BroadPhaseNode& root = staticNodes_[0];
  root = {};
  const StaticSplit split = SplitStaticItems(n);
  if (split.count == 0) {
    Aabb bounds = staticItems_[0].box;
    for (uint32_t i = 0; i < n; ++i) {
      // Each offset leads to the next item of the leaf's chain and 0 ends it: three items get 1,
      // 1, 0.
      staticItems_[i].chainOffset = i + 1 < n ? 1 : 0;
      bounds = UnionBox(bounds, staticItems_[i].box);
    }
    root.box = bounds;
    root.item = &staticItems_[0];
    return;
  }
  JobChain chain;
  // Subtree nodes follow the top nodes in use: from index 1 behind a lone root, or from 3 behind
  // the root and two inner nodes.
  BroadPhaseNode* next = &staticNodes_[split.count == 4 ? kTopNodes : 1];
  BroadPhaseNode* subtrees[4];
  for (uint32_t i = 0; i < split.count; ++i) {
    // Each job gets its own run of items and nodes, so the jobs share no output. Sizes fit 16 bits
    // because kMaxStaticItems is 10000.
    builds_[i] = {StaticTreeBuild::kMedianSplit, next, static_cast<uint16_t>(split.size[i]),
                  &staticItems_[split.begin[i]], 0};
    subtrees[i] = next;
    next += TreeNodeCount(split.size[i]);
    chain.AddJob(MakeStaticTreeJob(&builds_[i]));
  }
  chain.Kick();
  // The joins below read the subtree roots' boxes, so every job must have finished.
  chain.WaitAll();
  auto join = [](BroadPhaseNode* node, BroadPhaseNode* a, BroadPhaseNode* b, BroadPhaseNode* parent) {
    node->box = UnionBox(a->box, b->box);
    node->childA = a;
    node->childB = b;
    node->parent = parent;
    // Nodes 1 and 2 are not cleared beforehand and may still hold subtree nodes of an earlier
    // two-way build.
    node->item = nullptr;
  };
  if (split.count == 2) {
    join(&root, subtrees[0], subtrees[1], nullptr);
  } else {
    // The inner nodes come first, as the root's box is the union of theirs.
    join(&staticNodes_[1], subtrees[0], subtrees[1], &root);
    join(&staticNodes_[2], subtrees[2], subtrees[3], &root);
    join(&root, &staticNodes_[1], &staticNodes_[2], nullptr);
  }
}

uint32_t BroadPhase::QueryStatic(const Aabb& box, StaticCollisionItem** out, uint32_t capacity) const {
  if (capacity > kStaticQueryLimit) capacity = kStaticQueryLimit;
  struct Collect {
    StaticCollisionItem** out;
    uint32_t capacity;
    uint32_t count;
  } collect{out, capacity, 0};
  const TreeVisitor visitor{[](void* context, BroadPhaseItem* item, BroadPhaseItem*) {
                              auto* c = static_cast<Collect*>(context);
                              // The visitor cannot stop the walk, so hits beyond the capacity are
                              // dropped here.
                              if (item->owner != nullptr && c->count < c->capacity) {
                                c->out[c->count++] = static_cast<StaticCollisionItem*>(item->owner);
                              }
                            },
                            &collect};
  // While dirty, the tree still holds what the last rebuild saw; the items added since wait
  // at the array's end.
  const uint32_t inTree = staticCount_ - staticAdded_;
  // Before the first build, items may exist while the tree is still empty, so a non-null root is
  // not enough to go by.
  if (inTree > 0) TreeQueryBox(StaticRoot(), nullptr, 0, box, visitor);
  for (uint32_t i = inTree; i < staticCount_ && collect.count < capacity; ++i) {
    if (staticItems_[i].owner != nullptr && staticItems_[i].box.Overlaps(box)) visitor(&staticItems_[i], nullptr);
  }
  return collect.count;
}

bool BroadPhase::CastSegmentStatic(TreeCastQuery* query) const {
  const uint32_t inTree = staticCount_ - staticAdded_;
  TreeCastQuery waiting = *query;
  waiting.bestFraction = kMaxFloat;
  waiting.bestOwner = nullptr;
  if (inTree < staticCount_) {
    // Most casts find every item in the tree: the probe is made only when some wait for it.
    const CastProbe probe(waiting);
    // The limit returned for one candidate is passed on to the next.
    float limit = waiting.maxFraction;
    for (uint32_t i = inTree; i < staticCount_; ++i) {
      limit = OfferCastCandidate(&waiting, probe, staticItems_[i].box, staticItems_[i].owner, limit);
    }
  }
  query->bestFraction = kMaxFloat;
  query->bestOwner = nullptr;
  if (inTree > 0) {
    // A waiting item's hit caps the tree cast: after a hit at 0.4, the tree is searched only up to
    // 0.4. The caller's maxFraction is put back afterwards.
    if (waiting.bestOwner != nullptr) query->maxFraction = waiting.bestFraction;
    TreeCast(StaticRoot(), query);
    query->maxFraction = waiting.maxFraction;
  }
  // On a tie the waiting item wins over the tree's.
  if (waiting.bestOwner != nullptr && (query->bestOwner == nullptr || waiting.bestFraction <= query->bestFraction)) {
    query->bestFraction = waiting.bestFraction;
    query->bestOwner = waiting.bestOwner;
    query->hitPoint = waiting.hitPoint;
    query->result = waiting.result;
  }
  return query->bestOwner != nullptr;
}

}  // namespace zyn
