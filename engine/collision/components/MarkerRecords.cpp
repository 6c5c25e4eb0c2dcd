/*
 * Keeps the run-time markers as a heap array on the instance's current collision set, and shifts
 * skeleton matrices by an offset. Adding goes through AllocMarkers, which picks the ids and has
 * GrowMarkers replace the array; the callers then fill in the zeroed records. Moving and removing
 * find records by a linear scan for the id. Adding records, or removing the sole one, frees the
 * old array, so no reference to a record may be held across them.
 */
#include "engine/collision/components/MarkerRecords.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

/// The current variant's table when the instance has tables and the matrices asked for.
CollisionSet* MarkerSet(Instance* instance, bool previousMatrices) {
  CollideComponent* collide = FindCollideComponent(instance);
  if (collide == nullptr || collide->primTables == nullptr) return nullptr;
  if (GetCollideInstanceParts().GetSegmentMatrices(*instance, previousMatrices).matrices == nullptr) return nullptr;
  return collide->GetCurrentCollisionSet();
}

// The number new ids count up from. Records are appended with ids counting up and removal keeps
// their order, so the last one speaks for the array: after 5, 6, 7 the next id is 8, and once 7 is
// removed it is 7 again. With neither records nor marker primitives the base is 0 and the first id
// 1.
uint32_t BaseId(const CollisionSet& set) {
  if (set.markerCount != 0) return set.markers[set.markerCount - 1].id;
  uint32_t highest = 0;
  for (uint32_t i = 0; i < set.count; ++i) {
    const CollisionPrimRef& ref = set.entries[i];
    if (ref.Kind() == kPrimMarker && ref.data.Get() != nullptr) highest = std::max<uint32_t>(highest, MarkerPrimId(ref));
  }
  return highest;
}

/// Grows the records by n (new ones zeroed with their ids); false, records kept, when the
/// memory cannot be had.
bool GrowMarkers(CollisionSet& set, uint32_t n, uint32_t base) {
  // The array has no spare room, so each growth allocates and copies. The old array is released
  // only after the copy, which leaves the set whole when the allocation fails.
  auto* grown = new (std::nothrow) MarkerRecord[set.markerCount + n];
  if (grown == nullptr) return false;
  if (set.markerCount != 0) std::memcpy(grown, set.markers, set.markerCount * sizeof(MarkerRecord));
  for (uint32_t i = 0; i < n; ++i) grown[set.markerCount + i] = {0, static_cast<uint16_t>(base + 1 + i), 0, {}, {}};
  delete[] set.markers;
  set.markers = grown;
  set.markerCount += n;
  return true;
}

void SetPosition(MarkerRecord& record, const Vector3& position) {
  record.position[0] = position.x;
  record.position[1] = position.y;
  record.position[2] = position.z;
}

void OffsetMatrices(const SegmentMatrices& matrices, const Vector3& offset) {
  for (uint32_t i = 0; i < matrices.matrixCount; ++i) {
    float* t = matrices.matrices[i].m[3];
    t[0] += offset.x;
    t[1] += offset.y;
    t[2] += offset.z;
  }
}

}  // namespace

uint32_t AllocMarkers(uint32_t* firstIndex, uint32_t* ids, uint32_t n, Instance* instance) {
  CollideComponent* collide = FindCollideComponent(instance);
  if (collide == nullptr || n == 0 || !collide->EnsureCollisionSets()) return 0;
  if (GetCollideInstanceParts().GetSegmentMatrices(*instance, false).matrices == nullptr) return 0;
  CollisionSet* set = collide->GetCurrentCollisionSet();
  if (set == nullptr) return 0;
  const uint32_t base = BaseId(*set);
  // Read before GrowMarkers raises markerCount: the old count is the index of the first new
  // record.
  const uint32_t first = set->markerCount;
  if (!GrowMarkers(*set, n, base)) return 0;
  if (firstIndex != nullptr) *firstIndex = first;
  for (uint32_t i = 0; ids != nullptr && i < n; ++i) ids[i] = base + 1 + i;
  return n;
}

uint32_t AllocMarker(uint32_t* index, Instance* instance) {
  uint32_t id = 0;
  return AllocMarkers(index, &id, 1, instance) == 1 ? id : 0;
}

uint32_t AddMarker(Instance* instance, const MarkerRecord& marker) {
  uint32_t index = 0;
  const uint32_t id = AllocMarker(&index, instance);
  if (id == 0) return 0;
  // Looked up after the allocation, which has replaced the array. The template's own id is not
  // used; the record keeps the one just allotted.
  MarkerRecord& record = FindCollideComponent(instance)->GetCurrentCollisionSet()->markers[index];
  record.segment = marker.segment;
  std::memcpy(record.position, marker.position, sizeof record.position);
  std::memcpy(record.rotation, marker.rotation, sizeof record.rotation);
  return id;
}

MarkerRecord AddMarkerAtMatrix(const Matrix& world, Instance* instance, int32_t segment) {
  MarkerRecord record{segment, 0, 0, {}, {}};
  const SegmentMatrices matrices =
      instance != nullptr ? GetCollideInstanceParts().GetSegmentMatrices(*instance, false) : SegmentMatrices{};
  // World segment -1 is turned away here too. The record then comes back with id 0 and zero
  // position and rotation, and nothing is added.
  if (matrices.matrices == nullptr || segment < 0 || static_cast<uint32_t>(segment) >= matrices.segmentCount) {
    return record;
  }
  const Matrix& at = matrices.Segment(static_cast<uint32_t>(segment));
  // Into the segment's frame: the offset from its origin against its axes, and the world
  // rotation with the segment's undone.
  const float d[3] = {world.m[3][0] - at.m[3][0], world.m[3][1] - at.m[3][1], world.m[3][2] - at.m[3][2]};
  // The rows of the segment matrix are its axes, so this multiplies by the transpose, which undoes
  // the matrix only when the axes are perpendicular and of unit length. With d = (0, 2, 0) and a
  // segment x axis of (0, 1, 0), position[0] becomes 2.
  for (int i = 0; i < 3; ++i) record.position[i] = d[0] * at.m[i][0] + d[1] * at.m[i][1] + d[2] * at.m[i][2];
  Matrix undo;
  MatrixTranspose(&undo, at);
  // The transpose carries the translation into the last column; clearing that leaves the rotation
  // alone.
  undo.m[0][3] = undo.m[1][3] = undo.m[2][3] = 0;
  undo.m[3][0] = undo.m[3][1] = undo.m[3][2] = 0;
  undo.m[3][3] = 1;
  Matrix local;
  MatrixMultiply3x3(&local, undo, world);
  Euler angles;
  MatrixToEuler(&angles, local, kEulerOrderXYZr);
  record.rotation[0] = angles.x;
  record.rotation[1] = angles.y;
  record.rotation[2] = angles.z;
  record.id = static_cast<uint16_t>(AddMarker(instance, record));
  return record;
}

uint32_t AddWorldMarker(Instance* instance, const Vector3& position) {
  MarkerRecord record{MarkerRecord::kWorldSegment, 0, 0, {}, {}};
  SetPosition(record, position);
  return AddMarker(instance, record);
}

uint32_t AddWorldMarkers(uint32_t* ids, uint32_t n, Instance* instance, const Vector3& position) {
  uint32_t first = 0;
  if (AllocMarkers(&first, ids, n, instance) != n) return 0;
  CollisionSet& set = *FindCollideComponent(instance)->GetCurrentCollisionSet();
  for (uint32_t i = 0; i < n; ++i) {
    set.markers[first + i].segment = MarkerRecord::kWorldSegment;
    SetPosition(set.markers[first + i], position);
  }
  return n;
}

bool MoveWorldMarker(Instance* instance, uint32_t id, const Vector3& position) {
  // Ids start at 1, so 0 is refused without a lookup. The previous-frame matrices must be present
  // here, while RemoveMarker asks for the current ones.
  CollisionSet* set = id > 0 ? MarkerSet(instance, true) : nullptr;
  for (uint32_t i = 0; set != nullptr && i < set->markerCount; ++i) {
    MarkerRecord& record = set->markers[i];
    if (record.id != id || record.segment != MarkerRecord::kWorldSegment) continue;
    SetPosition(record, position);
    return true;
  }
  return false;
}

void OffsetWorldMarkers(Instance* instance, const Vector3& offset) {
  CollisionSet* set = MarkerSet(instance, true);
  for (uint32_t i = 0; set != nullptr && i < set->markerCount; ++i) {
    MarkerRecord& record = set->markers[i];
    if (record.segment != MarkerRecord::kWorldSegment) continue;
    record.position[0] += offset.x;
    record.position[1] += offset.y;
    record.position[2] += offset.z;
  }
}

int32_t RemoveMarker(Instance* instance, uint32_t id) {
  CollisionSet* set = MarkerSet(instance, false);
  if (set == nullptr) return 0;
  if (set->markerCount == 0) return 1;
  for (uint32_t i = 0; i < set->markerCount; ++i) {
    if (set->markers[i].id != id) continue;
    // Closing the gap keeps the records in order, which BaseId relies on. Removing index 1 of 4
    // moves the 2 records behind it; source and target overlap, hence memmove.
    std::memmove(set->markers + i, set->markers + i + 1, (set->markerCount - i - 1) * sizeof(MarkerRecord));
    // The allocation is not shrunk on removal, but the last record to go takes it along, so a
    // count of 0 goes with a null pointer.
    if (--set->markerCount == 0) {
      delete[] set->markers;
      set->markers = nullptr;
    }
    return 1;
  }
  return 0;
}

int32_t ClearMarkers(Instance* instance) {
  CollideComponent* collide = FindCollideComponent(instance);
  // No matrices are needed here, unlike in RemoveMarker. With the records gone, later ids count
  // from the marker primitives again.
  CollisionSet* set = collide != nullptr ? collide->GetCurrentCollisionSet() : nullptr;
  if (set == nullptr || set->markerCount == 0) return 0;
  delete[] set->markers;
  set->markers = nullptr;
  set->markerCount = 0;
  return 1;
}

void OffsetInstanceSegmentMatrices(Instance* instance, const Vector3& offset) {
  if (instance == nullptr) return;
  CollideInstanceParts& parts = GetCollideInstanceParts();
  parts.MarkDrawableDirty(*instance);
  OffsetMatrices(parts.GetSegmentMatrices(*instance, false), offset);
  // Sent last, when the matrices are already moved. The data points at the caller's own offset,
  // not at a copy.
  Instance::SendMessage(instance, kSegmentMatricesMovedMessage, &offset);
}

void OffsetPreviousSegmentMatrices(Instance* instance, const Vector3& offset) {
  // The drawable is not marked and no message is sent for these.
  if (instance != nullptr) OffsetMatrices(GetCollideInstanceParts().GetSegmentMatrices(*instance, true), offset);
}

}  // namespace zyn
