#pragma once
// Markers of an instance: named points of its collision models (marker primitives attached
// to skeleton segments) and the run-time marker records game code adds, resolved to world
// matrices by id, by key or by a compact reference; and the other primitives of an instance
// found by group or kind. The current model variant is searched first, then the others.
//
//   zyn::Matrix hand;
//   if (zyn::GetInstanceMarkerMatrix(npc, 12, &hand, false)) ...   // else hand is at npc's position
//   int32_t id = zyn::FindMarkerId(npc, key);                        // -1 when none
//
// Lookups never fail hard: a missing marker gives the translation matrix at the instance's
// position and 0.

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct CollisionPrimRef;

/// Object flag (the object data's flag word): the carrier the object is attached to resolves
/// its markers.
inline constexpr uint32_t kObjectCarrierMarkers = 0x200000;
/// Ids that name the world markers of a variant by their order (id 100 the first).
inline constexpr uint32_t kFirstWorldMarkerId = 100;
inline constexpr uint32_t kLastWorldMarkerId = 199;

/// A stored reference to a marker or segment.
struct MarkerRef {
  static constexpr uint8_t kSegment = 1;
  static constexpr uint8_t kKey = 2;
  uint8_t kind;
  uint8_t reserved;
  /// kSegment: segment index; kKey: marker key; otherwise, read signed, -n for marker id n or
  /// a segment index.
  uint16_t index;
};
static_assert(sizeof(MarkerRef) == 4 && offsetof(MarkerRef, index) == 2);

/// A marker primitive's id and key.
uint16_t MarkerPrimId(const CollisionPrimRef& marker);
uint16_t MarkerPrimKey(const CollisionPrimRef& marker);
/// A marker primitive's position in its segment's space.
Vector3 MarkerPrimPosition(const CollisionPrimRef& marker);
/// Rotation from Euler angles (z, then y, then x) with a translation.
void LocalMarkerMatrix(Matrix* out, const float (&position)[3], const float (&rotation)[3]);

/// The world matrix of the marker with the id; 1 found, 0 not (out at the instance's
/// position). `status` is set to the result.
int32_t FindInstanceMarkerMatrix(int32_t* status, Instance* instance, uint32_t id, Matrix* out, bool previous);
int32_t GetInstanceMarkerMatrix(Instance* instance, uint32_t id, Matrix* out, bool previous);
/// The same over the marker primitives' keys.
int32_t FindInstanceMarkerMatrixByKey(int32_t* status, Instance* instance, uint32_t key, Matrix* out,
                                      bool previous);
int32_t GetInstanceMarkerMatrixByKey(Instance* instance, uint32_t key, Matrix* out, bool previous);
/// 1 when the reference's marker was found or its segment is in range, else 0.
int32_t ResolveMarkerMatrix(Instance* instance, const MarkerRef& ref, Matrix* out, bool previous);
inline int32_t GetMarkerMatrix(Instance* instance, const MarkerRef& ref, Matrix* out, bool previous) {
  return ResolveMarkerMatrix(instance, ref, out, previous);
}

/// The n-th marker primitive of the instance's collision model (variant) as a matrix in the
/// instance's frame: rotation from its Euler angles, translation from its position; false
/// when the model or the marker is not below its count.
bool ModelMarkerMatrix(Instance* instance, uint32_t model, uint32_t marker, Matrix* local);

/// The model-space position of the first marker primitive with the id, searching the
/// instance's collision sets in their order (not the current variant first); false when none.
bool FindMarkerPositionInSets(Instance* instance, uint16_t id, Vector3* position);
/// The first marker primitive, in search order, with the key; null when none.
const CollisionPrimRef* FindMarkerPrimByKey(Instance* instance, uint32_t key);
/// The id of that primitive; -1 when none (also without tables).
int32_t FindMarkerId(Instance* instance, uint32_t key);
inline int32_t GetMarkerIdForKey(Instance* instance, uint32_t key) { return FindMarkerId(instance, key); }
/// The first primitive of the current variant that is not a marker and has the group.
const CollisionPrimRef* FindPrimByGroup(Instance* instance, int32_t group);
/// The first primitive of the current variant that is not a marker and has the group and the
/// sub-group.
const CollisionPrimRef* FindPrimByGroupAndSubGroup(Instance* instance, int32_t group, int32_t subGroup);
/// The first primitive of the current variant of the kind with the sub-group.
const CollisionPrimRef* FindPrimByKindAndSubGroup(Instance* instance, int32_t kind, int32_t subGroup);
/// 0 for a null instance or reference or a kind without a long dimension; else 2 when the
/// primitive is tall and its segment's z axis runs along the direction (or short and across
/// it), 1 otherwise; spheres 1.
int32_t ClassifyPrimAlongDirection(Instance* instance, const CollisionPrimRef* ref, const Vector3& direction);

}  // namespace zyn
