#pragma once
// The markup volume tree as the markup manager sees it. The tree itself lives with the
// collision code (its nodes and walks are the bounding-tree ones), above this folder, so the
// world reaches it through this interface; the game installs the tree-backed index at
// start-up. The least index keeps no volumes: every add is refused.
//
//   zyn::MarkupVolumeIndex& index = zyn::MarkupVolumeIndexSlot().Get();
//   zyn::MarkupVolume* first = index.AddVolume((segment << 16) | poolIndex, box, false);
//   index.LinkVolumes(first, index.AddVolume(nextKey, nextBox, false));
//   index.UpdateIfUsed();                                   // once a frame

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/world/markup/MarkupShapes.h"

namespace zyn {

struct MarkupVolume;

class MarkupVolumeIndex {
 public:
  /// Offered every volume a segment passes through: (key, segment start, segment vector,
  /// data); its answer does not stop the walk.
  using SegmentVisitor = bool (*)(uint32_t key, const Vector3& start, const Vector3& vector, void* data);

  virtual ~MarkupVolumeIndex() = default;
  /// A new volume with the key (segment << 16 | markup pool index); a sensor lists the
  /// volumes that overlap it. Null when the index is full.
  virtual MarkupVolume* AddVolume(uint32_t key, const MarkupBox& box, bool sensor) = 0;
  /// Gives the volume back; its pairs go with it.
  virtual void RemoveVolume(MarkupVolume* volume) = 0;
  /// The volume's new box, taken in at the next update.
  virtual void QueueMoved(MarkupVolume* volume, const MarkupBox& box) = 0;
  /// The next volume of the same markup, or null.
  virtual MarkupVolume* NextVolume(const MarkupVolume* volume) = 0;
  /// Makes `next` (may be null) follow `volume` in its markup's chain.
  virtual void LinkVolumes(MarkupVolume* volume, MarkupVolume* next) = 0;
  /// The volume's key.
  virtual uint32_t VolumeKey(const MarkupVolume* volume) = 0;
  /// The volume's latest box (a queued move included).
  virtual MarkupBox VolumeBox(const MarkupVolume* volume) = 0;
  /// The keys of the volumes a sensor lists, written while `capacity` allows; returns how
  /// many it lists.
  virtual uint32_t PairKeys(const MarkupVolume* sensor, uint32_t* out, uint32_t capacity) = 0;
  /// Volumes kept (in the hierarchy or waiting to enter it).
  virtual uint32_t VolumeCount() = 0;
  /// Takes in the queued moves, when any volume is kept.
  virtual void UpdateIfUsed() = 0;
  /// Offers the visitor every volume the segment start-end passes through.
  virtual void VisitSegment(const Vector3& start, const Vector3& end, SegmentVisitor visitor, void* data) = 0;
  /// Moves every volume by the offset.
  virtual void ShiftOrigin(const Vector3& offset) = 0;
};

ServiceSlot<MarkupVolumeIndex>& MarkupVolumeIndexSlot();

}  // namespace zyn
