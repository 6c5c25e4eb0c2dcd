#pragma once
// The spatial index of markup volumes: one box per markup segment, kept in a hierarchy of
// "fat" boxes (the exact box grown by a tenth of its extent on each side) so that small
// moves cost nothing. Moved volumes are re-inserted lazily within a time budget each frame;
// a mass move rebuilds the whole hierarchy top-down instead. Volumes that ask for it keep a
// list of the volumes overlapping them (sensor pairs).
//
//   zyn::MarkupVolumeTree tree;
//   tree.Create(9000, 1000);
//   zyn::MarkupVolume* v = tree.AddVolume(key, box, 0);   // null when full
//   tree.SetRecordPairs(v, false);                          // a plain volume, not a sensor
//   tree.QueueMoved(v, newBox);
//   tree.Update();                                          // once a frame
//   tree.RemoveVolume(v);
//
// It lives in the collision folder because its nodes and walks are the bounding-tree ones;
// nothing here runs on more than one thread. No allocation happens after Create.

#include <cstdint>
#include <memory>

#include "engine/collision/broadphase/BoundingTree.h"
#include "engine/core/containers/Array.h"

namespace zyn {

struct MarkupElement;
struct MarkupVolume;

/// A pair link: one overlapping volume in another volume's list.
struct MarkupPairLink {
  MarkupVolume* other;
  MarkupPairLink* next;
};

/// One indexed box, owned by the markup that created it.
struct MarkupVolume {
  /// Queued on the tree's moved list.
  static constexpr uint32_t kQueued = 0x4;
  /// Taken from the pool.
  static constexpr uint32_t kInUse = 0x8;
  /// The creator's own bits lie below kQueued; the tree passes them through.
  static constexpr uint32_t kCreatorMask = kQueued - 1;

  uint32_t flags;
  MarkupElement* element;
  /// The next volume of the same markup (kept by the creator), or the next free volume.
  MarkupVolume* next;
  /// The volumes overlapping this one, when its element records pairs.
  MarkupPairLink* pairs;
  /// The exact box.
  Aabb box;
  /// (segment << 16) | markup pool index; segment kWholeMarkup stands for the whole markup.
  uint32_t key;
};

/// The key segment of a volume that covers a markup without points.
inline constexpr uint32_t kWholeMarkupSegment = 0xFFFF;

/// A volume's place in the hierarchy.
struct MarkupElement {
  /// Query overlaps when (re-)inserted.
  static constexpr uint16_t kQueryOnInsert = 0x1;
  /// Set at creation.
  static constexpr uint16_t kCreated = 0x2;
  /// Record overlap pairs on this element's volume.
  static constexpr uint16_t kRecordPairs = 0x4;

  /// The tree item: the fat box, owner = this element, node = the leaf (null while pending).
  BroadPhaseItem item;
  uint16_t nextUsed;
  uint16_t prevUsed;
  MarkupVolume* volume;
  int16_t value;
  uint16_t elementFlags;

  BroadPhaseNode* Leaf() const { return item.node; }
};

/// A segment clip through the tree. Each candidate's fraction starts where the segment
/// enters its exact box; the callback (optional) may refuse the candidate, or lower the
/// fraction and fill the four data words with its own finer test.
struct MarkupClipQuery {
  /// (element, start, segment vector, fraction in-out, data words out, callback data) -> accept.
  using Callback = bool (*)(MarkupElement* element, const Vector3& start, const Vector3& segment, float* fraction,
                            Vector3* data, void* callbackData);

  Vector3 start;
  Vector3 end;
  Callback callback = nullptr;
  void* callbackData = nullptr;
  Vector3 hitPoint{};      ///< out: start + (end - start) x fraction, all four lanes
  Vector3 hitData{};       ///< out: the callback's four words for the hit
  float fraction = 1.0f;   ///< out: 1 without a hit
  MarkupElement* hitElement = nullptr;  ///< out
};

class MarkupVolumeTree {
 public:
  static constexpr uint32_t kDefaultVolumeCapacity = 9000;
  static constexpr int32_t kDefaultLinkCapacity = 1000;
  /// Microseconds of re-insertion work per Update.
  static constexpr uint64_t kUpdateBudgetMicroseconds = 4000;
  /// A rebuild needs more queued volumes than this, and at least half the tree queued.
  static constexpr uint32_t kRebuildQueueThreshold = 8000;
  /// Element indices are 16-bit; this one ends a list.
  static constexpr uint16_t kNoElement = 0xFFFF;

  using Clock = uint64_t (*)();

  MarkupVolumeTree();
  ~MarkupVolumeTree();
  MarkupVolumeTree(const MarkupVolumeTree&) = delete;
  MarkupVolumeTree& operator=(const MarkupVolumeTree&) = delete;

  /// Allocates the pools (any earlier ones freed), every free list chained in index order.
  /// The volume capacity is clamped to what 16-bit element indices can name.
  void Create(uint32_t volumeCapacity, int32_t linkCapacity);
  /// Frees all pools; the tree is empty and refuses volumes until created again.
  void Destroy();

  /// A new volume queued for its first leaf, flags = creatorFlags | kQueued | kInUse; null
  /// when the tree is full.
  MarkupVolume* AddVolume(uint32_t key, const Aabb& box, uint32_t creatorFlags);
  /// Drops the volume's pairs (both sides), its queue place and its leaf; back to the pool.
  void RemoveVolume(MarkupVolume* volume);
  /// Makes the volume a sensor that lists the volumes overlapping it, or a plain one (new
  /// volumes are sensors); set right after AddVolume, before the volume reaches the tree.
  void SetRecordPairs(MarkupVolume* volume, bool record);
  /// Gives the volume its new exact box and queues it, when not queued already.
  void QueueMoved(MarkupVolume* volume, const Aabb& box);
  /// Re-inserts queued volumes within the budget, or rebuilds when too much has moved.
  void Update();
  /// Update, when any volume is in use.
  void UpdateIfUsed();
  /// Clips the segment against the volumes; true with the nearest accepted hit.
  bool ClipSegment(MarkupClipQuery* query) const;
  /// Volumes whose fat boxes overlap `box`, written while `capacity` allows (optional);
  /// each handed to the visitor (optional).
  TreeWalk QueryBox(const Aabb& box, BroadPhaseItem** out, uint32_t capacity, const TreeVisitor& visitor) const;
  /// Moves every box by the offset.
  void ShiftOrigin(const Vector3& offset);

  /// The clock the incremental budget reads (microseconds); tests inject their own.
  void SetClock(Clock clock) { clock_ = clock; }

  BroadPhaseNode* Root() const { return root_; }
  uint32_t TreeCount() const { return treeCount_; }
  uint32_t PendingCount() const { return pendingCount_; }
  uint32_t QueuedCount() const { return moved_.Count(); }
  uint32_t VolumeCapacity() const { return volumeCapacity_; }
  /// The element behind a walk's item.
  static MarkupElement* ElementOf(const BroadPhaseItem* item) { return static_cast<MarkupElement*>(item->owner); }

 private:
  void FullRebuild();
  void ProcessQueued(MarkupVolume* volume);
  void RecordPairs(MarkupElement* a, MarkupElement* b);
  void AddPair(MarkupVolume* a, MarkupVolume* b);
  void ReleasePairs(MarkupVolume* volume);
  /// Removes the link to `to` from `from`'s list, when there is one.
  void DropLink(MarkupVolume* from, const MarkupVolume* to);
  void ReleaseAllPairs();

  BroadPhaseNode* AllocNode();
  void FreeNode(BroadPhaseNode* node);
  BroadPhaseNode* Build(MarkupElement** elements, uint32_t count);
  BroadPhaseNode* FindSibling(const Aabb& box) const;
  void InsertLeaf(BroadPhaseNode* leaf);
  void RemoveLeaf(BroadPhaseNode* leaf);
  void RefitUpwards(BroadPhaseNode* node);

  void UnlinkUsed(MarkupElement* element);
  uint16_t IndexOf(const MarkupElement* element) const {
    return static_cast<uint16_t>(element - elements_.get());
  }

  BroadPhaseNode* root_ = nullptr;
  uint32_t nodeCapacity_ = 0;
  uint16_t usedElements_ = kNoElement;
  uint16_t freeElements_ = kNoElement;
  uint32_t treeCount_ = 0;
  uint32_t pendingCount_ = 0;
  /// Elements that record pairs.
  uint32_t sensorCount_ = 0;
  std::unique_ptr<MarkupVolume[]> volumes_;
  MarkupVolume* freeVolumes_ = nullptr;
  std::unique_ptr<MarkupPairLink[]> links_;
  MarkupPairLink* freeLinks_ = nullptr;
  std::unique_ptr<BroadPhaseNode[]> nodes_;
  BroadPhaseNode* freeNodes_ = nullptr;
  std::unique_ptr<MarkupElement[]> elements_;
  /// Scratch of the pair walks (item pointers) and of the rebuild (element pointers).
  std::unique_ptr<BroadPhaseItem*[]> pairBuffer_;
  std::unique_ptr<MarkupElement*[]> buildBuffer_;
  Array<MarkupVolume*> moved_;
  uint32_t volumeCapacity_ = 0;
  int32_t linkCapacity_ = 0;
  Clock clock_;
};

}  // namespace zyn
