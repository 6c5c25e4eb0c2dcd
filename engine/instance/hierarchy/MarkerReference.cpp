/*
 * Maps a marker reference to a segment kind and index; the sign of the index matters only once
 * both fixed kinds are ruled out.
 */
#include "engine/instance/hierarchy/MarkerReference.h"

#include "engine/instance/hierarchy/HierarchyComponent.h"

namespace zyn {

namespace {

int16_t Negated(int16_t index) { return static_cast<int16_t>(-index); }

}  // namespace

SegmentReference ResolveMarkerReference(const MarkerReference& reference, bool boneAllowed) {
  if (reference.kind == kMarkerReferenceBone) return {kSegmentBone, reference.index};
  if (reference.kind == kMarkerReferenceKey) return {kSegmentKey, reference.index};
  // With bones allowed, index 5 is bone 5 and -3 is model segment 3.
  if (boneAllowed && reference.index >= 0) return {kSegmentBone, reference.index};
  return {kSegmentModel, reference.index < 0 ? Negated(reference.index) : reference.index};
}

}  // namespace zyn
