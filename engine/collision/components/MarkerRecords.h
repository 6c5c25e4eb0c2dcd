#pragma once
// The run-time markers of an instance's current model variant: records game code adds (at a
// segment or in the world), moves and removes; and the moves of an instance's skeleton
// matrices by an offset (origin shifts, teleports).
//
//   uint32_t id = zyn::AddWorldMarker(npc, target);   // 0 on failure
//   zyn::MoveWorldMarker(npc, id, newTarget);
//   zyn::RemoveMarker(npc, id);

#include <cstdint>

#include "engine/collision/components/MarkerRecord.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Message the instance gets after its matrices moved (data: the offset).
inline constexpr uint32_t kSegmentMatricesMovedMessage = 0x2FA5F05C;

/// One new record on the current variant (tables made when needed; current matrices needed):
/// its index out, its id (the last record's id, else the highest marker primitive id, plus
/// one) returned. 0 on failure, the existing records kept.
uint32_t AllocMarker(uint32_t* index, Instance* instance);
/// n new records: the first index and the ids out; n, or 0 on failure (records kept).
uint32_t AllocMarkers(uint32_t* firstIndex, uint32_t* ids, uint32_t n, Instance* instance);
/// A new record with the template's segment, position and rotation; its id, 0 on failure.
uint32_t AddMarker(Instance* instance, const MarkerRecord& marker);
/// A record at a segment whose world matrix is `world`; returned with its id (0 on failure).
MarkerRecord AddMarkerAtMatrix(const Matrix& world, Instance* instance, int32_t segment);
/// A world marker at the position; its id.
uint32_t AddWorldMarker(Instance* instance, const Vector3& position);
/// n world markers at the position; n (their ids out), 0 on failure.
uint32_t AddWorldMarkers(uint32_t* ids, uint32_t n, Instance* instance, const Vector3& position);
/// Moves the first world marker with the id; true when found.
bool MoveWorldMarker(Instance* instance, uint32_t id, const Vector3& position);
/// Moves every world marker by the offset.
void OffsetWorldMarkers(Instance* instance, const Vector3& offset);
/// Removes the first record with the id: 1 when removed or when there are no records, 0 when
/// no record has it (or the instance has no matrices or tables).
int32_t RemoveMarker(Instance* instance, uint32_t id);
/// Frees the records; 1 when there were some.
int32_t ClearMarkers(Instance* instance);

/// Moves every current skeleton matrix (root and extras too) by the offset, marks the
/// drawable and tells the instance.
void OffsetInstanceSegmentMatrices(Instance* instance, const Vector3& offset);
/// Moves the previous-frame matrices; nothing without them.
void OffsetPreviousSegmentMatrices(Instance* instance, const Vector3& offset);

}  // namespace zyn
