#pragma once
// The drawables of a render scene, one bucket per pass of its mask. Buckets are singly
// linked lists of nodes taken from the lists' arena (frame memory) and appended in constant
// time; the compact index turns a pass id into its bucket with one byte read.
//
//   PassDrawableLists* lists = table.CreateLists(0, sceneMask, arena);   // RenderPassTable.h
//   lists->Add(drawable, drawableMask);         // only into the passes of the lists' mask
//   table.ExecutePasses(lists->kind, lists, device, held, lists->mask, false, false, nullptr);
//
// Lists live one frame; nothing is added to a bucket after it is sorted.

#include <cstdint>

#include "engine/render/passes/RenderPassFunctions.h"

namespace zyn {

class IRenderDrawable;
class IRenderPassCallback;
class LinearArena;
class RenderInstancing;
class RenderPassTable;

/// The drawable's sort fields, copied into its node as its bucket is sorted so that the
/// comparisons read the nodes they walk.
struct PassSortKey {
  float sortValue;
  uint16_t type;
  uint16_t order;
  uint16_t maskA;
  uint16_t maskB;
};

/// One drawable in a pass's list, with room for the sort.
struct PassNode {
  PassNode* next;
  IRenderDrawable* drawable;
  PassSortKey key;
};

struct PassBucket {
  /// Nodes are taken from the arena this many at a time, so one pass's nodes lie together
  /// and its sort walks compact memory.
  static constexpr uint32_t kNodesPerChunk = 32;

  LinearArena* arena = nullptr;  ///< where the nodes come from
  PassNode* head = nullptr;
  PassNode* tail = nullptr;
  uint32_t count = 0;
  PassNode* spare = nullptr;  ///< the rest of the current chunk
  uint32_t spareCount = 0;

  /// Appends a drawable; false when the arena is full (the drawable is left out).
  bool Append(IRenderDrawable* drawable);
  /// Draws each drawable in list order through its type's function of `drawRow` (the pass's
  /// function-set row), handing on the previous drawable when it has the same type and class.
  void Draw(const RenderDrawFunction* drawRow, uint32_t functionSet) const;
  /// Draw as an instancing back end does: each drawable's instance count is set before its
  /// draw (InstanceCountFor); function set 2 links its runs first.
  void DrawInstanced(const RenderDrawFunction* drawRow, uint32_t functionSet, RenderInstancing& instancing) const;
  /// Links neighbouring instanced drawables of one class that `instancing` accepts into runs
  /// (InstancedRenderDrawable.h): function set 2 relinks all of them; the others link only
  /// drawables in no run yet, and function set 1 only clears their links.
  void LinkRuns(uint32_t functionSet, const RenderInstancing& instancing) const;

 private:
  void DrawEach(const RenderDrawFunction* drawRow, uint32_t functionSet, RenderInstancing* instancing) const;
};

/// True when two drawables are of one class, the test the draws and sorts use for
/// "previous" and for ordering type-0 drawables.
bool IsSameDrawableClass(const IRenderDrawable* a, const IRenderDrawable* b);

struct PassDrawableLists {
  static constexpr uint32_t kPassCount = 32;

  PassBucket* buckets = nullptr;               ///< one per pass of the mask, ascending pass order
  IRenderPassCallback** callbacks = nullptr;   ///< one per pass of the mask
  RenderPassTable* table = nullptr;
  uint32_t mask = 0;                           ///< the requested mask restricted to the kind's passes
  uint32_t kind = 0;
  PassDrawableLists* next = nullptr;           ///< the next lists of a chain (kind-1 passes run over it)
  uint8_t compactIndex[kPassCount] = {};       ///< pass id -> bucket index

  /// Sets the lists up for the kind's passes of `requestedMask` with buckets and callbacks
  /// from `arena`; false when the arena is full.
  bool Init(RenderPassTable* passTable, uint32_t listKind, uint32_t requestedMask, LinearArena* arena);
  /// Appends the drawable to each pass of `passMask` that the lists hold, highest pass first;
  /// returns `passMask`.
  uint32_t Add(IRenderDrawable* drawable, uint32_t passMask);
  /// Links these lists into the chain right after `other`.
  void InsertAfter(PassDrawableLists* other);
  /// Moves other's drawables of the passes both hold to the tails of these buckets.
  void MergeFrom(PassDrawableLists* other);
  /// True when the lists hold the pass.
  bool HasPass(uint32_t passId) const { return passId < kPassCount && (mask >> passId & 1u) != 0; }
  /// The bucket of a pass the lists hold.
  PassBucket& BucketOf(uint32_t passId) const { return buckets[compactIndex[passId]]; }
};

}  // namespace zyn
