/*
 * Answers four marker and point queries for a part object and refreshes its parts' markup. The
 * position and part queries walk the part list in slot order, while the point and flag queries put
 * their question to the section parts for the object instance itself. The return value tells
 * whether the id was handled and `answer` holds the result, so a marker that is not found still
 * returns true, with answer 0.
 */
#include "game/components/families/partobject/PartObjectMarkers.h"

#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/uber/UberSectionParts.h"
#include "game/components/families/partobject/PartObjectState.h"

namespace zyn {

namespace part_object_markers {

// Keeps the bit number within 0 to 31: a byte of 37 asks for bit 5, since 37 & 31 is 5.
constexpr uint32_t kFlagBitMask = 0x1F;

/// The first part whose segment carries the marker, with its world position.
Instance* PartWithMarker(const PartList& parts, uint32_t markerId, Vector3* world) {
  UberSectionParts& sections = UberSectionPartsSlot().Get();
  for (uint32_t i = 0; i < parts.Size(); ++i) {
    Instance* part = parts.pieces[i];
    // Empty slots are passed over. With several carriers the lowest slot wins, and `world` counts
    // only when a part is returned.
    if (part != nullptr && sections.MarkerWorldPosition(*part, markerId, *world)) return part;
  }
  return nullptr;
}

}  // namespace part_object_markers

bool PartObjectMarkerQuery(Instance& instance, const PartObjectState& state, uint32_t queryId, uintptr_t* answer) {
  UberSectionParts& sections = UberSectionPartsSlot().Get();
  const void* data = Instance::QueryData();
  switch (queryId) {
    case kPartQueryPointOffset: {
      Vector3 world = {};
      Vector3 offset = {};
      // Without a point primitive the zero offset is still pushed and the query counts as
      // answered. A point at (12, 0, 5) on an object at (10, 0, 1) gives (2, 0, 4).
      if (sections.LastPointPrimitive(instance, world)) {
        offset = world;
        offset.SubAssign(instance.position);
        offset.w = 0.0f;
      }
      *answer = reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushVector(offset));
      return true;
    }
    case kPartQueryMarkerPosition: {
      // The asker's record is question and answer in one, hence the cast: the marker id is read
      // from it and the position written back. On a miss the position stays as the asker left it.
      auto* record = static_cast<MarkerQueryRecord*>(const_cast<void*>(data));
      Vector3 world = {};
      *answer = 0;
      if (record != nullptr && part_object_markers::PartWithMarker(state.parts, record->markerId, &world) != nullptr) {
        record->position = world;
        *answer = 1;
      }
      return true;
    }
    case kPartQueryMarkerFlag: {
      const auto* bit = static_cast<const uint8_t*>(data);
      *answer = bit != nullptr && sections.HasMarkerFlag(instance, *bit & part_object_markers::kFlagBitMask) ? 1 : 0;
      return true;
    }
    case kPartQueryMarkerPart: {
      const auto* id = static_cast<const uint32_t*>(data);
      // The search needs somewhere to put the position; this query drops it and answers with the
      // part.
      Vector3 world = {};
      *answer = id != nullptr ? reinterpret_cast<uintptr_t>(part_object_markers::PartWithMarker(state.parts, *id, &world)) : 0;
      return true;
    }
    default:
      return false;
  }
}

void RefreshPartMarkup(const PartList& parts) {
  UberSectionParts& sections = UberSectionPartsSlot().Get();
  for (uint32_t i = 0; i < parts.Size(); ++i) {
    if (Instance* part = parts.pieces[i]) sections.RefreshMarkup(*part);
  }
}

}  // namespace zyn
