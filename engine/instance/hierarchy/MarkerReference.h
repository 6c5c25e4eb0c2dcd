#pragma once
// The marker reference of attach requests, {kind byte, i16 index}, and how it becomes a
// segment kind and index of the hierarchy component.
//
//   zyn::SegmentReference parent = zyn::ResolveMarkerReference(request.parentMarker, request.boneAllowed);

#include <cstdint>

namespace zyn {

/// Marker reference kinds with a fixed meaning; any other kind reads the index's sign.
inline constexpr uint8_t kMarkerReferenceBone = 1;
inline constexpr uint8_t kMarkerReferenceKey = 2;

/// As stored in attach requests.
struct MarkerReference {
  uint8_t kind;
  int16_t index;
};

/// A segment kind (kSegmentBone, kSegmentModel, kSegmentKey) and index.
struct SegmentReference {
  uint8_t kind;
  int16_t index;
  bool operator==(const SegmentReference&) const = default;
};

/// Kind 1 -> bone index; kind 2 -> segment key; otherwise, when bones are allowed, a
/// non-negative index is a bone and a negative one the model segment -index; without
/// bones, the model segment |index|.
SegmentReference ResolveMarkerReference(const MarkerReference& reference, bool boneAllowed);

}  // namespace zyn
