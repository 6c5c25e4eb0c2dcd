#pragma once
// The two walks of a box tree, as iterators over its leaves. The sphere query yields, depth
// first, every leaf whose ancestors' split planes leave it within reach of a sphere (the
// leaves' own boxes are not tested: they are candidates the caller checks). The nearest query
// yields leaves best first, in order of non-decreasing distance from a point to their boxes,
// within a limit the caller may lower between steps.
//
//   for (bfx::BoxTreeSphereQuery q(tree, point, radius); !q.IsDone(); q.Next()) Test(q.GetItem());
//
//   bfx::BoxTreeNearestQuery q(tree, point, bfx::kMaxFloat);
//   for (; !q.IsDone(); q.Next()) q.LowerLimit(DistanceTo(q.GetItem()));

#include <cstdint>

#include "bfx/runtime/boxtree/BoxTree.h"
#include "bfx/runtime/containers/MinHeap.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class BoxTreeSphereQuery {
 public:
  /// Nodes the walk's stack holds: a median-split tree of any count of items is far shallower.
  static constexpr int32_t kStackEntries = 256;

  /// Starts the walk and steps to the first leaf (done at once for an empty tree).
  BoxTreeSphereQuery(const BoxTree& tree, const Vec3& point, float radius);

  bool IsDone() const { return done_; }
  /// The current leaf and its item.
  const BoxTreeNode* GetLeaf() const { return current_; }
  void* GetItem() const { return current_->user; }
  /// Steps to the next leaf, or ends the walk.
  void Next();

 private:
  void Push(const BoxTreeNode* node);

  Vec3 point_;
  float radius_;
  const BoxTreeNode* stack_[kStackEntries];
  int32_t top_ = 0;
  const BoxTreeNode* current_ = nullptr;
  bool done_ = false;
};

class BoxTreeNearestQuery {
 public:
  /// Entries the heap is made for at the start.
  static constexpr int32_t kReservedEntries = 100;

  /// Starts the walk and steps to the nearest leaf within `limit` (done when there is none).
  BoxTreeNearestQuery(const BoxTree& tree, const Vec3& point, float limit);

  bool IsDone() const { return done_; }
  const BoxTreeNode* GetLeaf() const { return current_; }
  void* GetItem() const { return current_->user; }
  /// Lowers the distance beyond which no further leaf is yielded.
  void LowerLimit(float limit) { limit_ = limit < limit_ ? limit : limit_; }
  float GetLimit() const { return limit_; }
  /// Steps to the next leaf by box distance, or ends the walk.
  void Next();

 private:
  Vec3 point_;
  MinHeap heap_;
  float limit_;
  const BoxTreeNode* current_ = nullptr;
  bool done_ = false;
};

}  // namespace bfx
