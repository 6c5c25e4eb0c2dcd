#pragma once
// The broad phase: every geometry entry and static collision item of the collision world,
// indexed by box. Three structures: a static tree over the static items, rebuilt whole by up
// to four jobs whenever the static set changed; a dynamic tree over the moving entries,
// updated through a list of moved handles with fattened boxes (or rebuilt when much moved);
// and a flat array of entries tested one by one. For each dynamic entry it keeps the list of
// partners whose boxes overlap, from which the step builds its candidate pairs.
//
//   zyn::BroadPhase broadPhase({.dynamicEntries = 1900, .flatEntries = 500, .staticItems = 10000});
//   broadPhase.AddStaticItem(level);               // false (logged) when the array is full
//   BroadPhaseHandle* h = broadPhase.AddEntry(entry, bounds, 0);
//   broadPhase.UpdateEntry(h, moved);              // queued when it left its fattened box
//   broadPhase.Update();                           // once per step, before pair finding
//   for (BroadPhasePartner* p = h->partners; p; p = p->next) ...
//
// Everything but the queries runs on the stepping thread; box queries may run from collision
// jobs while no update is in progress (they keep nothing but the caller's output).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/collision/broadphase/BroadPhaseHandle.h"
#include "engine/collision/broadphase/DynamicTree.h"
#include "engine/collision/broadphase/EntryBroadPhase.h"
#include "engine/collision/broadphase/StaticTreeBuild.h"

namespace zyn {

struct StaticCollisionItem;

/// Capacities: dynamic entries D, flat entries F, static items S.
struct BroadPhaseSettings {
  uint32_t dynamicEntries;
  uint32_t flatEntries;
  uint32_t staticItems;
};

class BroadPhase final : public EntryBroadPhase {
 public:
  /// Most results of a static box query.
  static constexpr uint32_t kStaticQueryLimit = 1024;
  /// More moved handles than this (and at least half the tree) rebuild the dynamic tree.
  static constexpr uint32_t kIncrementalMoves = 100;
  /// Static items that still make a single chained leaf; from this many on, two subtrees.
  static constexpr uint32_t kTwoSubtreeItems = 5;
  /// From this many static items on, four subtrees.
  static constexpr uint32_t kFourSubtreeItems = 33;
  /// The most static items: a build job's pointer scratch must fit the job stack scratch.
  static constexpr uint32_t kMaxStaticItems = 10000;

  /// Settings beyond what the broad phase can take are fatal.
  explicit BroadPhase(const BroadPhaseSettings& settings);
  ~BroadPhase() override;
  BroadPhase(const BroadPhase&) = delete;
  BroadPhase& operator=(const BroadPhase&) = delete;

  /// Forgets everything: every array empty, every free list whole.
  void Reset();

  // Static items.
  /// Indexes the item (box = offset + local bounds); false, logged, when S are indexed.
  bool AddStaticItem(StaticCollisionItem& item);
  void RemoveStaticItem(StaticCollisionItem& item);
  /// Static items whose boxes overlap, at most min(capacity, kStaticQueryLimit).
  uint32_t QueryStatic(const Aabb& box, StaticCollisionItem** out, uint32_t capacity) const override;
  bool CastSegmentStatic(TreeCastQuery* query) const;

  // Geometry entries.
  /// Null when no item or handle is left.
  BroadPhaseHandle* AddEntry(CollisionGeomEntry& entry, const Aabb& box, uint32_t flags);
  void RemoveEntry(CollisionGeomEntry& entry);
  /// Stores the box; queues the handle when the box left its item's box or shrank a lot.
  void UpdateEntry(BroadPhaseHandle* handle, const Aabb& box);
  /// Pair-search bits of an item from its entry's flags (and, when asked, its owner's state).
  void RefreshItemFlags(BroadPhaseItem* item, bool checkOwner);
  /// Entries (dynamic tree, then moved, then flat) whose boxes overlap strictly.
  uint32_t QueryBox(const Aabb& box, CollisionGeomEntry** out, uint32_t capacity) const;
  /// Offers each candidate of flat, moved and tree entries to the callback; nearest wins.
  bool CastSegment(TreeCastQuery* query) const;

  /// Once per step: rebuilds the static tree when the static set changed, then brings the
  /// dynamic tree and the partner lists up to date.
  void Update() override;
  /// Moves every box by delta.
  void ShiftOrigin(const Vector3& delta);

  /// The next Update rebuilds the dynamic tree whole.
  void RequestRebuild() { rebuildNow_ = true; }
  /// Boxes of bodies grow with their velocity.
  bool velocityMargins = false;
  /// With velocity margins: the margin is taken per step (else bodies get none).
  bool perStepMargins = false;

  // What tests and the step read.
  BroadPhaseNode* StaticRoot() const { return staticCount_ > 0 ? &staticNodes_[0] : nullptr; }
  BroadPhaseNode* DynamicRoot() const { return tree_.Root(); }
  uint32_t StaticItemCount() const { return staticCount_; }
  uint32_t TreeItemCount() const { return treeCount_; }
  uint32_t HandleCount() const { return handlesInUse_; }
  uint32_t MovedCount() const { return movedCount_; }
  /// Blocks of partner nodes: one from the start, another each time a crowd spends them all.
  uint32_t PartnerBlockCount() const { return static_cast<uint32_t>(partnerBlocks_.size()); }
  /// Full rebuilds of the dynamic tree since creation.
  uint32_t FullRebuilds() const { return fullRebuilds_; }

  // The entry side's view.
  BroadPhaseHandle* Insert(CollisionGeomEntry& entry, const Aabb& bounds, uint32_t handleFlags) override;
  void Remove(BroadPhaseHandle* handle) override;
  void Move(BroadPhaseHandle* handle, const Aabb& bounds) override;
  uint32_t QueryShapes(const Aabb& box, CollisionGeomEntry** out, uint32_t capacity) override;

 private:
  /// Nodes of the static tree for S items: the top nodes and the build jobs' ranges.
  static uint32_t StaticNodeCapacity(uint32_t staticItems);
  void BuildStaticTree();
  void CompactStatic();
  void UpdateDynamic();
  void RebuildDynamic();
  void UpdateIncrementally();
  Aabb FattenedBox(const BroadPhaseHandle& handle) const;
  void RecordPair(BroadPhaseItem* first, BroadPhaseItem* second);
  void AddPartner(BroadPhaseHandle* to, BroadPhaseHandle* other);
  uint32_t PartnersPerBlock() const;
  void AddPartnerBlock();
  void FreePartnerBlock(BroadPhasePartner* block);
  /// Every node of every block back on the free list (the handles' lists are cleared apart).
  void FreeAllPartners();
  void ClearPartners(BroadPhaseHandle* handle);
  void Unqueue(BroadPhaseHandle* handle);
  static void OnTreePair(void* context, BroadPhaseItem* first, BroadPhaseItem* second);

  BroadPhaseSettings settings_;
  // Static items and their tree.
  std::unique_ptr<BroadPhaseItem[]> staticItems_;
  uint32_t staticCount_ = 0;
  uint32_t staticAdded_ = 0;
  bool staticDirty_ = false;
  uint32_t staticNodeCapacity_;
  std::unique_ptr<BroadPhaseNode[]> staticNodes_;
  StaticTreeBuild builds_[4];
  // Dynamic items and their tree.
  std::unique_ptr<BroadPhaseItem[]> dynamicItems_;
  std::unique_ptr<BroadPhaseItem*[]> freeDynamic_;
  uint32_t freeDynamicCount_ = 0;
  std::unique_ptr<BroadPhaseItem*[]> rebuildItems_;
  DynamicTree tree_;
  uint32_t treeCount_ = 0;
  // Flat items.
  std::unique_ptr<BroadPhaseItem[]> flatItems_;
  uint32_t flatCount_ = 0;
  // Handles, partners and the moved list.
  std::unique_ptr<BroadPhaseHandle[]> handles_;
  BroadPhaseHandle* freeHandles_ = nullptr;
  uint32_t handlesInUse_ = 0;
  std::vector<std::unique_ptr<BroadPhasePartner[]>> partnerBlocks_;
  BroadPhasePartner* freePartners_ = nullptr;
  std::unique_ptr<BroadPhaseHandle*[]> moved_;
  uint32_t movedCount_ = 0;
  bool rebuildNow_ = false;
  uint32_t fullRebuilds_ = 0;
};

}  // namespace zyn
