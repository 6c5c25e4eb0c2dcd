/*
 * Walks binary box trees to find the items over a box, overlapping pairs and the nearest hit of a
 * cast, and supplies the median split and node count for building such trees. The overlap walks go
 * down through a fixed stack, skip subtrees whose boxes miss, and give results to an array, a
 * visitor or both. The self-pair walk hands sibling subtrees to the two-tree walk, which ends in
 * tests of leaf against leaf. A cast carries a limit that its callback may lower, and drops
 * subtrees entered beyond it.
 */
#include "engine/collision/broadphase/BoundingTree.h"

#include <utility>

#include "engine/collision/rays/RayTests.h"
#include "engine/collision/geometry/SegmentSlabs.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

/// A fixed stack that refuses a push beyond its depth and remembers that it did.
template <typename T, uint32_t kDepth>
struct WalkStack {
  T entries[kDepth];
  uint32_t size = 0;
  bool overflowed = false;

  bool Push(const T& value) {
    // The refused value is lost, so the walk that pushed it has to stop and report itself
    // truncated.
    if (size == kDepth) {
      overflowed = true;
      return false;
    }
    entries[size++] = value;
    return true;
  }
  // Needs a non-empty stack, since the unsigned size would wrap below zero; the walks test Empty()
  // first.
  T Pop() { return entries[--size]; }
  bool Empty() const { return size == 0; }
};

/// Two items never pair when their user words are equal and not zero.
bool UserWordsAllowPair(const BroadPhaseItem& q, const BroadPhaseItem& r) {
  const uint32_t word = q.box.UserWord();
  return word == 0 || word != r.box.UserWord();
}

/// Writes the pair when both pointers fit, counting 2; tells the visitor either way.
void EmitPair(BroadPhaseItem* q, BroadPhaseItem* r, BroadPhaseItem** out, uint32_t capacity, TreeWalk* walk,
              const TreeVisitor& visitor) {
  // With capacity 5, two pairs fill four places; a third would need 4 + 2 = 6 and goes to the
  // visitor alone.
  if (out != nullptr && walk->count + 2 <= capacity) {
    out[walk->count] = q;
    out[walk->count + 1] = r;
    walk->count += 2;
  }
  if (visitor) visitor(q, r);
}

// Tests each item of one leaf against each of the other. Only q must be fresh while r just needs
// kPairs, so swapping the two leaves can change the result.
void PairLeaves(const BroadPhaseNode& a, const BroadPhaseNode& b, BroadPhaseItem** out, uint32_t capacity,
                TreeWalk* walk, const TreeVisitor& visitor) {
  constexpr uint16_t kFreshPairs = BroadPhaseItem::kPairs | BroadPhaseItem::kFresh;
  for (BroadPhaseItem* q = a.item; q != nullptr; q = q->Next()) {
    if ((q->flags & kFreshPairs) != kFreshPairs) continue;
    for (BroadPhaseItem* r = b.item; r != nullptr; r = r->Next()) {
      if (r == q || (r->flags & BroadPhaseItem::kPairs) == 0) continue;
      if (!UserWordsAllowPair(*q, *r) || !q->box.Overlaps(r->box)) continue;
      EmitPair(q, r, out, capacity, walk, visitor);
    }
  }
}

// r starts after q in the chain, so each unordered pair comes up once: a chain of three gives 1-2,
// 1-3 and 2-3. The outer loop stops at the last item, which has no successor. Freshness is not
// asked for here.
void PairWithinLeaf(const BroadPhaseNode& leaf, BroadPhaseItem** out, uint32_t capacity, TreeWalk* walk,
                    const TreeVisitor& visitor) {
  for (BroadPhaseItem* q = leaf.item; q != nullptr && q->chainOffset != 0; q = q->Next()) {
    if ((q->flags & BroadPhaseItem::kPairs) == 0) continue;
    for (BroadPhaseItem* r = q->Next(); r != nullptr; r = r->Next()) {
      if ((r->flags & BroadPhaseItem::kPairs) == 0) continue;
      if (!UserWordsAllowPair(*q, *r) || !q->box.Overlaps(r->box)) continue;
      EmitPair(q, r, out, capacity, walk, visitor);
    }
  }
}

struct NodePair {
  BroadPhaseNode* a;
  BroadPhaseNode* b;
};

// The entry fraction is kept with the pending node so that a limit lowered later can discard it
// without another box test.
struct CastEntry {
  BroadPhaseNode* node;
  float fraction;
};

}  // namespace

// The slabs are built from segment_, which must therefore stay declared before slabs_. The probe
// keeps a reference to the query, so the query has to outlive it.
CastProbe::CastProbe(const TreeCastQuery& query)
    : query_(query),
      segment_(vec::Sub(query.end, query.start)),
      slabs_(query.start, Vector3{1.0f / segment_.x, 1.0f / segment_.y, 1.0f / segment_.z, 0.0f}) {}

float CastProbe::SweptEntry(const Aabb& box, float limit) const {
  // t carries the limit in and the entry fraction out; a miss becomes -1 because callers look only
  // at the sign.
  float t = limit;
  return SweepAABBAABB(&t, query_.sweptBox, segment_, box, Vector3{}) != kRayMiss ? t : -1.0f;
}

float OfferCastHit(TreeCastQuery* query, const Vector3& segment, void* owner, float limit) {
  Vector3 result{};
  const bool accepted = query->callback == nullptr ||
                        query->callback(&limit, &result, query->start, segment, query->sweepWord, query->sweptBox,
                                        owner, query->userWord);
  // The test is strict, so of two hits at the same fraction the one offered first stays.
  if (accepted && query->bestFraction > limit) {
    query->bestFraction = limit;
    query->hitPoint = vec::Add(query->start, vec::Scale(segment, limit));
    query->result = result;
    query->bestOwner = owner;
  }
  return limit;
}

float CastEntryFraction(const TreeCastQuery& query, const Aabb& box, float limit) {
  // Prepares a probe for a single box; a loop over many boxes does better with one CastProbe, as
  // in TreeCast.
  return CastProbe(query).Entry(box, limit);
}

TreeWalk TreeQueryBox(BroadPhaseNode* root, BroadPhaseItem** out, uint32_t capacity, const Aabb& box,
                      const TreeVisitor& visitor) {
  TreeWalk walk;
  if (root == nullptr || !box.Overlaps(root->box)) return walk;
  WalkStack<BroadPhaseNode*, kTreeStackDepth> stack;
  stack.Push(root);
  // A refused push ends the walk here, even with nodes still pending.
  while (!stack.Empty() && !stack.overflowed) {
    BroadPhaseNode* node = stack.Pop();
    if (!node->IsLeaf()) {
      if (node->childA && node->childA->box.Overlaps(box)) stack.Push(node->childA);
      // Child B is pushed last and so visited first; results come in stack order, not from A to B.
      if (node->childB && node->childB->box.Overlaps(box)) stack.Push(node->childB);
      continue;
    }
    for (BroadPhaseItem* item = node->item; item != nullptr; item = item->Next()) {
      if (!item->box.Overlaps(box)) continue;
      if (out != nullptr && walk.count < capacity) out[walk.count++] = item;
      if (visitor) visitor(item, nullptr);
    }
  }
  walk.truncated = stack.overflowed;
  return walk;
}

TreeWalk TreeTreePairs(BroadPhaseNode* rootA, BroadPhaseItem** out, uint32_t capacity, BroadPhaseNode* rootB,
                       const TreeVisitor& visitor) {
  TreeWalk walk;
  if (rootA == nullptr || rootB == nullptr || !rootA->box.Overlaps(rootB->box)) return walk;
  // Half the depth, because each entry holds two node pointers: the stack takes the same bytes as
  // in the one-tree walks.
  WalkStack<NodePair, kTreeStackDepth / 2> stack;
  stack.Push({rootA, rootB});
  auto pushIfOverlapping = [&stack](BroadPhaseNode* a, BroadPhaseNode* b) {
    if (a != nullptr && b != nullptr && a->box.Overlaps(b->box)) stack.Push({a, b});
  };
  while (!stack.Empty() && !stack.overflowed) {
    const NodePair pair = stack.Pop();
    const bool leafA = pair.a->IsLeaf(), leafB = pair.b->IsLeaf();
    if (!leafA && !leafB) {
      pushIfOverlapping(pair.a->childA, pair.b->childA);
      pushIfOverlapping(pair.a->childA, pair.b->childB);
      pushIfOverlapping(pair.a->childB, pair.b->childA);
      pushIfOverlapping(pair.a->childB, pair.b->childB);
    } else if (!leafA) {
      // Only the side that still has children is split, so trees of unequal depth still meet leaf
      // against leaf.
      pushIfOverlapping(pair.a->childA, pair.b);
      pushIfOverlapping(pair.a->childB, pair.b);
    } else if (!leafB) {
      pushIfOverlapping(pair.a, pair.b->childA);
      pushIfOverlapping(pair.a, pair.b->childB);
    } else {
      PairLeaves(*pair.a, *pair.b, out, capacity, &walk, visitor);
    }
  }
  walk.truncated = stack.overflowed;
  return walk;
}

TreeWalk TreeSelfPairs(BroadPhaseNode* root, BroadPhaseItem** out, uint32_t capacity, const TreeVisitor& visitor) {
  TreeWalk walk;
  if (root == nullptr) return walk;
  WalkStack<BroadPhaseNode*, kTreeStackDepth> stack;
  stack.Push(root);
  // Every pair counted was written, so the output's next free place is out + count.
  while (!stack.Empty() && !stack.overflowed) {
    BroadPhaseNode* node = stack.Pop();
    if (node->IsLeaf()) {
      PairWithinLeaf(*node, out, capacity, &walk, visitor);
      continue;
    }
    // Pairs across the two children are found here, pairs inside each child when that child is
    // popped. Two items in different leaves therefore meet only at their lowest common ancestor.
    if (node->childA && node->childB && node->childA->box.Overlaps(node->childB->box)) {
      // No output, or a full one, leaves no room; the search between the children then runs only
      // if a visitor wants its pairs.
      const uint32_t room = out != nullptr && capacity > walk.count ? capacity - walk.count : 0;
      TreeWalk between;
      if (room > 0) {
        between = TreeTreePairs(node->childA, out + walk.count, room, node->childB, visitor);
      } else if (visitor) {
        between = TreeTreePairs(node->childA, nullptr, 0, node->childB, visitor);
      }
      walk.count += between.count;
      // A truncated search between two children does not stop this walk, so the flag is gathered
      // rather than overwritten.
      walk.truncated |= between.truncated;
    }
    if (node->childA) stack.Push(node->childA);
    if (node->childB) stack.Push(node->childB);
  }
  walk.truncated |= stack.overflowed;
  return walk;
}

bool TreeCast(BroadPhaseNode* root, TreeCastQuery* query) {
  query->truncated = false;
  if (root == nullptr) return false;
  const CastProbe probe(*query);
  float limit = query->maxFraction;
  const float rootEntry = probe.Entry(root->box, limit);
  if (rootEntry < 0.0f) return false;
  query->bestFraction = kMaxFloat;
  query->bestOwner = nullptr;
  WalkStack<CastEntry, kTreeStackDepth> stack;
  // The nearer child hit is visited straight away rather than pushed and popped at once; the
  // stack's bound still counts it, so a walk stops where pushing it would have overflowed.
  BroadPhaseNode* node = root;
  for (;;) {
    if (!node->IsLeaf()) {
      // Children are tested up to 1 rather than up to the limit; the comparisons with the limit
      // come below and when pending nodes are popped.
      const float a = node->childA ? probe.Entry(node->childA->box, 1.0f) : -1.0f;
      const float b = node->childB ? probe.Entry(node->childB->box, 1.0f) : -1.0f;
      if (a >= 0.0f || b >= 0.0f) {
        // The nearer child is visited first; on a tie, child A.
        const bool toA = a >= 0.0f && (b < 0.0f || b >= a);
        // With a = 0.3 and b = 0.6 the walk goes to A and B waits at 0.6. If a hit then lowers the
        // limit to 0.5, B is dropped unvisited.
        if (a >= 0.0f && b >= 0.0f && !stack.Push(toA ? CastEntry{node->childB, b} : CastEntry{node->childA, a})) break;
        if (stack.size == kTreeStackDepth) {
          stack.overflowed = true;
          break;
        }
        node = toA ? node->childA : node->childB;
        // A child entered beyond the limit is passed over as its pop would pass it over.
        if ((toA ? a : b) <= limit) continue;
      }
    } else {
      for (BroadPhaseItem* item = node->item; item != nullptr; item = item->Next()) {
        // A freed item has no owner and is skipped. Each hit may lower the limit, which narrows
        // the test for the items after it.
        if (item->owner == nullptr || probe.Entry(item->box, limit) < 0.0f) continue;
        limit = OfferCastHit(query, probe.Segment(), item->owner, limit);
      }
    }
    // Then the nearest pending node the limit has not put out of reach.
    while (!stack.Empty() && stack.entries[stack.size - 1].fraction > limit) stack.Pop();
    if (stack.Empty()) break;
    node = stack.Pop().node;
  }
  query->truncated = stack.overflowed;
  return query->bestOwner != nullptr;
}

// Quickselect: partitions around a pivot, then keeps only the side that holds index k, so neither
// half ends up fully sorted. Keys 5 1 4 2 3 give k = 2 and end with 3 at index 2.
void SelectByMedian(BroadPhaseItem** items, uint32_t count, int axis) {
  if (count < 2) return;
  auto key = [axis](const BroadPhaseItem* item) { return vec::Lane(item->box.maximum, axis); };
  const int32_t k = static_cast<int32_t>(count / 2);
  // Signed, because j can step to -1 when the partition closes at index 0.
  int32_t lo = 0, hi = static_cast<int32_t>(count) - 1;
  while (lo < hi) {
    const float pivot = key(items[(lo + hi) / 2]);
    int32_t i = lo, j = hi;
    do {
      while (key(items[i]) < pivot) ++i;
      while (pivot < key(items[j])) --j;
      if (i <= j) {
        std::swap(items[i], items[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    // If k lies between j and i, its item already equals the pivot; both lines then apply, lo
    // passes hi and the loop ends.
    if (j < k) lo = i;
    if (k < i) hi = j;
  }
}

uint32_t SplitItemsAtMedian(BroadPhaseItem** items, uint32_t count, const Aabb& bounds) {
  const Vector3 extent = vec::Sub(bounds.maximum, bounds.minimum);
  int axis = 2;
  // The tests are strict, so equal extents go to the later axis: (4, 4, 1) splits on y and (4, 1,
  // 4) on z.
  if (extent.x > extent.y && extent.x > extent.z) {
    axis = 0;
  } else if (extent.y > extent.z) {
    axis = 1;
  }
  SelectByMedian(items, count, axis);
  return count / 2;
}

uint32_t TreeNodeCount(uint32_t n) {
  // For n = 10, half is 5, leaves grows to 8 and the result is 15. For n = 0 the loop does not run
  // and one node is returned.
  const uint32_t half = ((n & 0xffffu) + 1) / 2;
  uint32_t leaves = 1;
  while (leaves < half) leaves <<= 1;
  return 2 * leaves - 1;
}

}  // namespace zyn
