/*
 * Hangs one instance on another through the hierarchy links, either birthing it at a marker or
 * linking one that exists. A marker resolves to a matrix on its owner, which gives the placement
 * now, while the link records the segments of both sides. Plain numbers are turned into markers by
 * their sign first. Placing and linking are separate steps: the link is made even when no matrix
 * was found, and the position then stays that of the child, or of the parent for a birth.
 */
#include "game/ui/utilities/InstanceAttachment.h"

#include <limits>

#include "engine/core/math/Euler.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceTransforms.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {
namespace {

static_assert(kMarkerSegmentIndex == kSegmentBone && kMarkerModelEntry == kSegmentModel && kMarkerSegmentKey == kSegmentKey,
              "markers are read as the links' segment kinds");

/// Levels of children FillInstanceTreeSegmentMatrices reaches below the instance.
constexpr int kFilledChildLevels = 2;

void KeepState(Instance& instance) {
  if (ObjectComponent* object = GetObjectComponent(&instance)) object->stateFlags |= ObjectComponent::kKeepsState;
}

HierarchyComponent* LinksOf(Instance& instance) {
  HierarchyComponent* links = HierarchyComponent::Of(&instance);
  return links != nullptr ? links : HierarchyComponent::Create(instance);
}

/// A numbered marker: -n is segment index n, 0 or more a model matrix table entry.
MarkerReference NumberedMarker(int32_t number) {
  // So -3 is segment index 3 and 0 is model entry 0; segment index 0 cannot be written as a
  // number.
  return number < 0 ? MarkerReference{kMarkerSegmentIndex, static_cast<int16_t>(-number)}
                    : MarkerReference{kMarkerModelEntry, static_cast<int16_t>(number)};
}

// Sets the position alone; callers that want the rotation too convert it themselves.
void MoveTo(Instance& instance, const Matrix& at) {
  instance.position = Vector3{at.m[3][0], at.m[3][1], at.m[3][2], 0.0f};
}

void FillSegments(Instance& instance, const Matrix& matrix, int levels) {
  if (TransformComponent* transform = TransformComponent::Of(&instance))
    for (uint32_t i = 0; i < transform->matrixCount && transform->current != nullptr; ++i)
      transform->current[i] = matrix;
  // Tested after the instance's own matrices are filled, so a start of 2 covers the instance, its
  // children and their children.
  if (levels == 0) return;
  const HierarchyComponent* links = HierarchyComponent::Of(&instance);
  for (Instance* child = links != nullptr ? links->firstChild : nullptr; child != nullptr;) {
    FillSegments(*child, matrix, levels - 1);
    const HierarchyComponent* childLinks = HierarchyComponent::Of(child);
    child = childLinks != nullptr ? childLinks->nextSibling : nullptr;
  }
}

}  // namespace

bool FindMarkerMatrix(Instance& instance, const MarkerReference& marker, Matrix* out) {
  return FindInstanceSegmentMatrix(&instance, marker.kind, marker.index, *out);
}

Instance* BirthInstanceAtMarker(Instance& parent, const MarkerReference& parentMarker, uint32_t objectId,
                                const void* birthData, const MarkerReference* childMarker, uint32_t, uintptr_t) {
  // Nothing is loaded here: an object that is not resident gives null, so the caller has to have
  // it loaded beforehand.
  const ObjectRecord* record = IsObjectResident(objectId);
  if (record == nullptr || record->state != kObjectResident) return nullptr;
  Matrix at;
  const bool found = FindMarkerMatrix(parent, parentMarker, &at);
  Vector3 position = parent.position;
  Euler rotation = parent.rotation;
  if (found) {
    position = Vector3{at.m[3][0], at.m[3][1], at.m[3][2], 0.0f};
    MatrixToEuler(&rotation, at, parent.rotation.order);
  }
  const StreamComponent* stream = GetStreamComponent(&parent);
  Instance* born = BirthObjectInstanceAt(stream != nullptr ? stream->currentUnitId : 0, position, rotation, birthData,
                                         &record->facts, 0, true, true, nullptr);
  if (born == nullptr) return nullptr;
  KeepState(*born);
  Matrix ownAt;
  TransformComponent* transform = TransformComponent::Of(born);
  // The parent's marker must have been found, since the new placement is computed from its matrix;
  // otherwise the instance stays where it was born.
  if (childMarker != nullptr && found && transform != nullptr && transform->RootMatrix() != nullptr &&
      FindMarkerMatrix(*born, *childMarker, &ownAt)) {
    // root x inverse(own marker) x parent marker: the own marker lands on the parent's.
    Matrix inverse, local, placed;
    // With translations alone: the parent marker is at (5, 5, 5), the root is born there and the
    // own marker is at (5, 5, 7). Then local is (0, 0, -2) and placed (5, 5, 3), which brings the
    // own marker to (5, 5, 5).
    MatrixOrthoInverse(&inverse, ownAt);
    MatrixMultiply(&local, inverse, *transform->RootMatrix());
    MatrixMultiply(&placed, at, local);
    MoveTo(*born, placed);
    MatrixToEuler(&born->rotation, placed, born->rotation.order);
    // The matrices were built for the place of birth and have to follow the new position and
    // rotation.
    RebuildMatrices(*born);
  }
  // Marker kinds are the segment kinds of the links.
  const MarkerReference own = childMarker != nullptr ? *childMarker : MarkerReference{kSegmentBone, kNoSegment};
  if (HierarchyComponent* links = LinksOf(*born))
    links->AttachTo(&parent, parentMarker.kind, parentMarker.index, own.kind, own.index);
  return born;
}

Instance* BirthInstanceAtMarkerIndex(Instance& parent, int32_t parentMarker, uint32_t objectId, const void* birthData,
                                     int32_t childMarker, uint32_t flags, uintptr_t user) {
  // For the child 0 means no own marker, so its model entry 0 cannot be asked for here; for the
  // parent 0 is model entry 0.
  const MarkerReference child = NumberedMarker(childMarker);
  return BirthInstanceAtMarker(parent, NumberedMarker(parentMarker), objectId, birthData,
                               childMarker != 0 ? &child : nullptr, flags, user);
}

// The link takes both segments, but the immediate move puts the child's position on the parent's
// segment without regard to ownSegment, and leaves the rotation alone.
void AttachInstanceToSegment(Instance& child, Instance& parent, int32_t segment, int32_t ownSegment) {
  KeepState(child);
  const MarkerReference at = NumberedMarker(segment);
  const MarkerReference own = NumberedMarker(ownSegment);
  if (HierarchyComponent* links = LinksOf(child)) links->AttachTo(&parent, at.kind, at.index, own.kind, own.index);
  Matrix matrix;
  if (FindMarkerMatrix(parent, at, &matrix)) MoveTo(child, matrix);
}

bool AttachInstanceToMarker(Instance& child, Instance& parent, const MarkerReference& marker, int32_t ownSegment) {
  MarkerReference at = marker;
  MarkerReference own = NumberedMarker(ownSegment);
  // A segment index is accepted for index 0 alone and becomes model entry 0. ownSegment is then a
  // plain segment index: 3 means segment 3 here, but model entry 3 for the other kinds.
  if (marker.kind == kMarkerSegmentIndex) {
    if (marker.index != 0) return false;
    at = MarkerReference{kMarkerModelEntry, 0};
    own = MarkerReference{kMarkerSegmentIndex, static_cast<int16_t>(ownSegment)};
  } else if (marker.kind != kMarkerModelEntry && marker.kind != kMarkerSegmentKey) {
    // Refused before anything on the child has changed.
    return false;
  }
  KeepState(child);
  if (HierarchyComponent* links = LinksOf(child)) links->AttachTo(&parent, at.kind, at.index, own.kind, own.index);
  Matrix matrix;
  if (FindMarkerMatrix(parent, at, &matrix)) MoveTo(child, matrix);
  // True says that the marker's kind was accepted, not that a matrix was found for it.
  return true;
}

bool AttachInstanceKeepingOffset(Instance& child, Instance& parent, const Vector3& point) {
  // Stays 0 when the parent has no matrices, and the link then goes to bone 0.
  int16_t nearest = 0;
  float best = std::numeric_limits<float>::max();
  if (const TransformComponent* transform = TransformComponent::Of(&parent); transform != nullptr && transform->current != nullptr)
    for (uint32_t i = 0; i < transform->matrixCount; ++i) {
      const Matrix& m = transform->current[i];
      const float dx = m.m[3][0] - point.x, dy = m.m[3][1] - point.y, dz = m.m[3][2] - point.z;
      const float distance = dx * dx + dy * dy + dz * dz;
      // Squared distances order as the distances do; on a tie the lower index is kept.
      if (distance < best) {
        best = distance;
        nearest = static_cast<int16_t>(i);
      }
    }
  if (HierarchyComponent* links = LinksOf(child))
    links->AttachKeepingOffset(&parent, kSegmentBone, nearest, kSegmentBone, kNoSegment);
  return true;
}

void FillInstanceTreeSegmentMatrices(Instance& instance, const Matrix& matrix) {
  FillSegments(instance, matrix, kFilledChildLevels);
}

}  // namespace zyn
