#pragma once
// The markup volume index backed by the markup volume tree: what the game installs for the
// world's markup manager at start-up.
//
//   static zyn::MarkupVolumeTreeIndex index;          // creates the tree (9000 volumes, 1000 links)
//   zyn::MarkupVolumeIndexSlot().Install(index);

#include "engine/collision/broadphase/MarkupVolumeTree.h"
#include "engine/world/markup/MarkupVolumeIndex.h"

namespace zyn {

class MarkupVolumeTreeIndex final : public MarkupVolumeIndex {
 public:
  explicit MarkupVolumeTreeIndex(uint32_t volumeCapacity = MarkupVolumeTree::kDefaultVolumeCapacity,
                                 int32_t linkCapacity = MarkupVolumeTree::kDefaultLinkCapacity);

  MarkupVolume* AddVolume(uint32_t key, const MarkupBox& box, bool sensor) override;
  void RemoveVolume(MarkupVolume* volume) override;
  void QueueMoved(MarkupVolume* volume, const MarkupBox& box) override;
  MarkupVolume* NextVolume(const MarkupVolume* volume) override { return volume->next; }
  void LinkVolumes(MarkupVolume* volume, MarkupVolume* next) override { volume->next = next; }
  uint32_t VolumeKey(const MarkupVolume* volume) override { return volume->key; }
  MarkupBox VolumeBox(const MarkupVolume* volume) override;
  uint32_t PairKeys(const MarkupVolume* sensor, uint32_t* out, uint32_t capacity) override;
  uint32_t VolumeCount() override { return tree_.TreeCount() + tree_.PendingCount(); }
  void UpdateIfUsed() override { tree_.UpdateIfUsed(); }
  void VisitSegment(const Vector3& start, const Vector3& end, SegmentVisitor visitor, void* data) override;
  void ShiftOrigin(const Vector3& offset) override { tree_.ShiftOrigin(offset); }

  /// The tree, for the segment clips of the ledge search and for tests.
  MarkupVolumeTree& Tree() { return tree_; }

 private:
  MarkupVolumeTree tree_;
};

}  // namespace zyn
