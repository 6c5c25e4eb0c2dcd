/*
 * Adapts the volume index interface to one MarkupVolumeTree. Boxes are converted on the way in and
 * out, changes are forwarded to the tree, and the volumes the tree hands out serve as the caller's
 * handles. Segment visits go through the tree's clip query, with a small callback that passes each
 * candidate's key on to the visitor.
 */
#include "engine/collision/broadphase/MarkupVolumeTreeIndex.h"

namespace zyn {
namespace {

Aabb ToAabb(const MarkupBox& box) {
  Aabb out{};
  out.Assign(box.minimum, box.maximum);
  out.minimum.w = 0.0f;
  return out;
}

struct SegmentVisit {
  MarkupVolumeIndex::SegmentVisitor visitor;
  void* data;
};

// Hands each candidate to the visitor and keeps the clip's limit at the segment's end, so
// that every volume the segment passes through is offered.
bool OfferToVisitor(MarkupElement* element, const Vector3& start, const Vector3& segment, float* fraction,
                    Vector3* /*data*/, void* callbackData) {
  const auto* visit = static_cast<const SegmentVisit*>(callbackData);
  visit->visitor(element->volume->key, start, segment, visit->data);
  *fraction = 1.0f;
  return true;
}

}  // namespace

MarkupVolumeTreeIndex::MarkupVolumeTreeIndex(uint32_t volumeCapacity, int32_t linkCapacity) {
  tree_.Create(volumeCapacity, linkCapacity);
}

MarkupVolume* MarkupVolumeTreeIndex::AddVolume(uint32_t key, const MarkupBox& box, bool sensor) {
  MarkupVolume* volume = tree_.AddVolume(key, ToAabb(box), 0);
  // A null volume skips the pair setting and goes back to the caller as it is.
  if (volume != nullptr) tree_.SetRecordPairs(volume, sensor);
  return volume;
}

void MarkupVolumeTreeIndex::RemoveVolume(MarkupVolume* volume) { tree_.RemoveVolume(volume); }

void MarkupVolumeTreeIndex::QueueMoved(MarkupVolume* volume, const MarkupBox& box) {
  tree_.QueueMoved(volume, ToAabb(box));
}

void MarkupVolumeTreeIndex::VisitSegment(const Vector3& start, const Vector3& end, SegmentVisitor visitor,
                                         void* data) {
  // This record lives on the stack and the query keeps a pointer to it, so the callbacks must be
  // over by the time ClipSegment returns.
  SegmentVisit visit{visitor, data};
  MarkupClipQuery query;
  query.start = start;
  query.end = end;
  query.callback = &OfferToVisitor;
  query.callbackData = &visit;
  tree_.ClipSegment(&query);
}

MarkupBox MarkupVolumeTreeIndex::VolumeBox(const MarkupVolume* volume) {
  MarkupBox box{volume->box.minimum, volume->box.maximum};
  box.minimum.w = box.maximum.w = 0.0f;
  return box;
}

uint32_t MarkupVolumeTreeIndex::PairKeys(const MarkupVolume* sensor, uint32_t* out, uint32_t capacity) {
  uint32_t count = 0;
  for (const MarkupPairLink* link = sensor->pairs; link != nullptr; link = link->next) {
    // Counting goes on past the capacity: with five links and room for three, three keys are
    // written and 5 is returned, so the caller can tell that the list was cut.
    if (count < capacity) out[count] = link->other->key;
    ++count;
  }
  return count;
}

}  // namespace zyn
