/*
 * Provides the fallback volume index and the slot through which the markup code reaches whichever
 * index is installed. The fallback answers each add with null, so callers must accept a markup
 * that has no volumes. Its other calls ignore their arguments, which makes null volumes harmless
 * here.
 */
#include "engine/world/markup/MarkupVolumeIndex.h"

namespace zyn {
namespace {

/// No index: every volume is refused, so nothing is ever chained, listed or moved.
class LeastMarkupVolumeIndex final : public MarkupVolumeIndex {
 public:
  MarkupVolume* AddVolume(uint32_t, const MarkupBox&, bool) override { return nullptr; }
  void RemoveVolume(MarkupVolume*) override {}
  void QueueMoved(MarkupVolume*, const MarkupBox&) override {}
  MarkupVolume* NextVolume(const MarkupVolume*) override { return nullptr; }
  void LinkVolumes(MarkupVolume*, MarkupVolume*) override {}
  uint32_t VolumeKey(const MarkupVolume*) override { return 0; }
  MarkupBox VolumeBox(const MarkupVolume*) override { return {}; }
  // Reports no pairs and leaves the caller's key buffer unwritten.
  uint32_t PairKeys(const MarkupVolume*, uint32_t*, uint32_t) override { return 0; }
  uint32_t VolumeCount() override { return 0; }
  void UpdateIfUsed() override {}
  void VisitSegment(const Vector3&, const Vector3&, SegmentVisitor, void*) override {}
  void ShiftOrigin(const Vector3&) override {}
};

}  // namespace

ServiceSlot<MarkupVolumeIndex>& MarkupVolumeIndexSlot() {
  static LeastMarkupVolumeIndex least;
  static ServiceSlot<MarkupVolumeIndex> slot(least);
  return slot;
}

}  // namespace zyn
