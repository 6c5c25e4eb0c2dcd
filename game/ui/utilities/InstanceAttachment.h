#pragma once
// Births and attachments at markers: an instance born at a parent's marker with its own
// marker laid on it, children attached to a segment, a marker or the nearest segment, and a
// whole attachment tree given one matrix.
//
//   const zyn::MarkerReference hand{zyn::kMarkerSegmentIndex, 12};
//   zyn::Instance* torch = zyn::BirthInstanceAtMarker(hero, hand, torchObject, nullptr, nullptr, 0, 0);
//   zyn::AttachInstanceToSegment(*lantern, *cart, -3, -1);   // cart segment 3, lantern segment 1
//
// Marker kinds: 0 a segment index, 1 a model matrix table entry, 2 a segment by key. An
// instance these functions birth or attach is kept in its state (object state 0x400).
// Main thread only.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/hierarchy/MarkerReference.h"

namespace zyn {

class Instance;

inline constexpr uint8_t kMarkerSegmentIndex = 0;
inline constexpr uint8_t kMarkerModelEntry = 1;
inline constexpr uint8_t kMarkerSegmentKey = 2;

/// The world matrix of a marker (kinds as above); false when the instance has none there.
bool FindMarkerMatrix(Instance& instance, const MarkerReference& marker, Matrix* out);

/// Births the resident object at the parent's marker (at the parent's position and rotation
/// when the marker is not found) in the parent's unit; with a child marker the new instance is
/// moved so that its marker lies on the parent's. It is attached to the parent by the two
/// markers. Null when the object is not loaded or the birth fails.
Instance* BirthInstanceAtMarker(Instance& parent, const MarkerReference& parentMarker, uint32_t objectId,
                                const void* birthData, const MarkerReference* childMarker, uint32_t flags, uintptr_t user);
/// The same with numbered markers: -n is segment index n, 0 or more a model matrix table
/// entry; a child marker of 0 is none.
Instance* BirthInstanceAtMarkerIndex(Instance& parent, int32_t parentMarker, uint32_t objectId, const void* birthData,
                                     int32_t childMarker, uint32_t flags, uintptr_t user);

/// Attaches the child to the parent's segment (-n segment index n, else a model matrix table
/// entry; its own segment likewise) and moves it to the segment's translation when found.
void AttachInstanceToSegment(Instance& child, Instance& parent, int32_t segment, int32_t ownSegment);
/// Attaches the child at a marker: kind 2 by key, kind 1 at the model entry, kind 0 only for
/// index 0 (model entry 0, the own segment then a segment index); it moves to the marker's
/// translation when found. False when the marker is refused.
bool AttachInstanceToMarker(Instance& child, Instance& parent, const MarkerReference& marker, int32_t ownSegment);
/// Attaches the child to the parent's segment nearest the point (segment 0 when the parent has
/// none), keeping where the child is.
bool AttachInstanceKeepingOffset(Instance& child, Instance& parent, const Vector3& point);
/// Writes the matrix into every segment matrix of the instance, of its children and of their
/// children.
void FillInstanceTreeSegmentMatrices(Instance& instance, const Matrix& matrix);

}  // namespace zyn
