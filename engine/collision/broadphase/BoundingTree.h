#pragma once
// Binary trees of boxes over item records, as the broad phase and the bounding-box jobs keep
// them, and the walks every user of such a tree shares: the box query, overlap pairs within
// one tree and between two, and the cast of a segment or a swept box.
//
//   zyn::BroadPhaseItem* found[64];
//   zyn::TreeWalk walk = zyn::TreeQueryBox(root, found, 64, box, {});
//   if (walk.truncated) Log("box query stopped at its stack's limit\n");
//
// Walks keep their state on their own stack and write only into the caller's output: several
// may run at once while nobody changes the tree. Their stacks hold kTreeStackDepth entries; a
// walk that would need more stops with what it found and says so.

#include <cstdint>

#include "engine/collision/geometry/Aabb.h"
#include "engine/collision/geometry/SegmentSlabs.h"

namespace zyn {

/// Entries of a walk's stack.
inline constexpr uint32_t kTreeStackDepth = 1024;

struct BroadPhaseNode;

/// One box of a tree's leaves; the items of one leaf lie in one array.
struct BroadPhaseItem {
  /// The item's box; its maximum's w lane holds the user word.
  Aabb box;
  /// The entry or static item it stands for; null for a freed item.
  void* owner;
  /// Items from this one to the next of the same leaf; 0 ends the chain.
  /// The leaf that holds it; null while in no tree.
  BroadPhaseNode* node;
  int16_t chainOffset;
  uint16_t flags;

  /// Takes part in pair searches.
  static constexpr uint16_t kPairs = 0x1;
  /// Its owner is active or takes no part in dynamic pairs.
  static constexpr uint16_t kActive = 0x2;
  /// Moved or added since the last search.
  static constexpr uint16_t kFresh = 0x4;

  BroadPhaseItem* Next() { return chainOffset != 0 ? this + chainOffset : nullptr; }
  /// A fresh item of a box tree: the box with user word 0, the owner, no node, the chain
  /// word, bit kPairs from `query`, kFresh set and the other bits kept.
  void Init(const Aabb& newBox, void* newOwner, bool query, int16_t chain) {
    box = newBox;
    box.SetUserWord(0);
    owner = newOwner;
    node = nullptr;
    chainOffset = chain;
    flags = static_cast<uint16_t>((flags & ~kPairs) | (query ? kPairs : 0) | kFresh);
  }
};

struct BroadPhaseNode {
  Aabb box;
  BroadPhaseNode* nextFree;
  BroadPhaseNode* childA;
  BroadPhaseNode* childB;
  BroadPhaseNode* parent;
  /// A leaf's first item; a leaf has no children.
  BroadPhaseItem* item;

  bool IsLeaf() const { return childA == nullptr && childB == nullptr; }
};

/// Called with (context, item, null) by box queries and (context, item, item) by pair
/// searches.
struct TreeVisitor {
  void (*callback)(void* context, BroadPhaseItem* first, BroadPhaseItem* second) = nullptr;
  void* context = nullptr;

  explicit operator bool() const { return callback != nullptr; }
  void operator()(BroadPhaseItem* first, BroadPhaseItem* second) const { callback(context, first, second); }
};

/// What a walk wrote, and whether it stopped at its stack's limit before the end.
struct TreeWalk {
  uint32_t count = 0;
  bool truncated = false;
};

/// Items whose boxes overlap `box`: written while `out` (optional) has room, and each
/// given to the visitor (optional) even when the output is full.
TreeWalk TreeQueryBox(BroadPhaseNode* root, BroadPhaseItem** out, uint32_t capacity, const Aabb& box,
                      const TreeVisitor& visitor);
/// Overlapping pairs between two trees, as consecutive pointers (capacity and count in
/// pointers; a pair is written only when both fit). The first tree's item must be fresh.
TreeWalk TreeTreePairs(BroadPhaseNode* rootA, BroadPhaseItem** out, uint32_t capacity, BroadPhaseNode* rootB,
                       const TreeVisitor& visitor);
/// Overlapping pairs within one tree, counted as TreeTreePairs counts them.
TreeWalk TreeSelfPairs(BroadPhaseNode* root, BroadPhaseItem** out, uint32_t capacity, const TreeVisitor& visitor);

/// The in-out record of a cast through a tree.
struct TreeCastQuery {
  /// (limit in-out, result out, start, segment vector, sweep word, swept box, owner, user
  /// word) -> accept. It may lower the limit to the exact fraction of its own test.
  using Callback = bool (*)(float* limit, Vector3* result, const Vector3& start, const Vector3& segment,
                            const void* sweepWord, const Aabb& sweptBox, void* owner, void* userWord);

  Vector3 start;
  Vector3 end;
  float maxFraction;
  /// Null for a segment cast; otherwise the swept box moves along the segment (the word,
  /// such as the swept geometry, is handed to the callback unchanged).
  const void* sweepWord;
  Aabb sweptBox;
  /// Null accepts every candidate.
  Callback callback;
  void* userWord;
  Vector3 hitPoint;       ///< out: start + segment x best fraction
  Vector3 result;         ///< out: the callback's vector for the best hit
  float bestFraction;     ///< out: kMaxFloat until a hit is accepted
  void* bestOwner;        ///< out: null when nothing was accepted
  bool truncated;         ///< out: the walk stopped at its stack's limit
};

/// A query's segment (or swept box) made ready once for the boxes it is tested against. It
/// reads the query's start, end, sweep word and swept box, which a copy of the query shares.
class CastProbe {
 public:
  explicit CastProbe(const TreeCastQuery& query);
  /// Where the segment (or swept box) enters the box, as a fraction up to `limit`; negative
  /// when it misses.
  float Entry(const Aabb& box, float limit) const {
    return query_.sweepWord == nullptr ? slabs_.Entry(box.minimum, box.maximum, limit) : SweptEntry(box, limit);
  }
  const Vector3& Segment() const { return segment_; }

 private:
  float SweptEntry(const Aabb& box, float limit) const;

  const TreeCastQuery& query_;
  Vector3 segment_;
  SegmentSlabs slabs_;
};

/// Where the query's segment (or swept box) enters the box, as a fraction up to `limit`;
/// negative when it misses.
float CastEntryFraction(const TreeCastQuery& query, const Aabb& box, float limit);
/// The callback's verdict on a candidate that the cast enters within `limit`: an accepted hit
/// nearer than the query's best becomes its best. Returns the (possibly lowered) limit.
float OfferCastHit(TreeCastQuery* query, const Vector3& segment, void* owner, float limit);
/// Offers one candidate to the query's callback as a tree leaf would. `probe` is made from
/// this query or a copy of it. Returns the (possibly lowered) limit. In line: casts test
/// every item waiting for the tree, and most are missed.
inline float OfferCastCandidate(TreeCastQuery* query, const CastProbe& probe, const Aabb& box, void* owner,
                                float limit) {
  if (owner == nullptr || probe.Entry(box, limit) < 0.0f) return limit;
  return OfferCastHit(query, probe.Segment(), owner, limit);
}

/// Casts the query's segment or swept box through the tree, nearest children first; true when
/// a hit was accepted.
bool TreeCast(BroadPhaseNode* root, TreeCastQuery* query);

/// Orders the item pointers so that the one at count / 2 is the median of the bounds' longest
/// axis (by the items' box maximum); returns count / 2.
uint32_t SplitItemsAtMedian(BroadPhaseItem** items, uint32_t count, const Aabb& bounds);
/// Partial sort of item pointers by the x, y or z (axis 0-2) of their box maximum, so that
/// the item at count / 2 is the median.
void SelectByMedian(BroadPhaseItem** items, uint32_t count, int axis);
/// Nodes of a tree over n items: 2P - 1, P the smallest power of two not below ceil((n &
/// 0xffff) / 2).
uint32_t TreeNodeCount(uint32_t n);

}  // namespace zyn
