/*
 * Serves NPC code with waypoint geometry and with the claiming of usable objects. Points are
 * stored in their set's frame and go through WaypointSetPoint before any distance is measured. An
 * object is held by an instance pointer together with its birth serial, and ClaimUsableObject both
 * takes and releases it.
 */
#include "game/npc/markers/WaypointServices.h"

#include <cfloat>
#include <cstring>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/NpcClock.h"
#include "game/npc/markers/UnitAiRegistry.h"

namespace zyn {

Matrix WaypointSetFrame(const WaypointSet& set) {
  Matrix frame;
  // The copy relies on the set beginning with its 4x4 frame; a field placed before it would
  // corrupt every world point.
  std::memcpy(frame.m, &set, sizeof frame.m);
  return frame;
}

Vector3 WaypointSetPoint(const WaypointSet& set, int32_t index) {
  const WaypointPoint* points = set.points.Get();
  const Matrix frame = WaypointSetFrame(set);
  // A bad index yields the set's own position, not an error, so callers that care must check the
  // range themselves.
  if (points == nullptr || index < 0 || static_cast<uint32_t>(index) >= set.pointCount)
    return {set.position[0], set.position[1], set.position[2], 0.0f};
  const float* p = points[index].position;
  return TransformPoint({p[0], p[1], p[2], 0.0f}, frame);
}

int32_t NearestWaypointPoint(const Vector3& position, const WaypointSet& set, float* outDistanceSquared) {
  int32_t nearest = -1;
  float best = FLT_MAX;
  // A missing array counts as empty; otherwise each index would be measured at the set's position.
  // An empty set gives -1 and FLT_MAX.
  const uint32_t count = set.points.Get() != nullptr ? set.pointCount : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const float d = vec::Sub(WaypointSetPoint(set, static_cast<int32_t>(i)), position).LengthSquared();
    if (d < best) {
      best = d;
      nearest = static_cast<int32_t>(i);
    }
  }
  if (outDistanceSquared != nullptr) *outDistanceSquared = best;
  return nearest;
}

UnitMarkerRef NearestWaypointSet(const Instance& instance, float radius, int32_t* outPoint) {
  *outPoint = -1;
  const StreamComponent* stream = GetStreamComponent(&instance);
  if (stream == nullptr) return {};
  const int32_t unitId = stream->currentUnitId;
  const UnitAiData* ai = GetLoadedUnitAiData(unitId);
  if (ai == nullptr) return {};
  UnitMarkerRef best;
  // The radius is inclusive: with 10, a squared distance of 100 is accepted and 101 is skipped.
  // Only sets of the instance's current unit are searched.
  float bestDistance = radius * radius;
  for (uint32_t i = 0; i < ai->waypointSets.count && ai->waypointSets.elements.Get() != nullptr; ++i) {
    float d = 0.0f;
    const int32_t point = NearestWaypointPoint(instance.position, ai->waypointSets.elements.Get()[i], &d);
    if (point < 0 || d > bestDistance) continue;
    // At an equal distance the earlier set stays, while the first find may lie exactly on the
    // radius.
    if (best.index >= 0 && d == bestDistance) continue;
    bestDistance = d;
    best = {static_cast<int16_t>(unitId), static_cast<int16_t>(i)};
    *outPoint = point;
  }
  return best;
}

UnitMarkerRef FindWaypointSetReference(const WaypointSet* set) {
  if (set == nullptr) return {};
  for (uint32_t u = 0; u < LoadedAiDataCount(); ++u) {
    const LoadedUnitAiData* loaded = LoadedAiDataAt(u);
    const UnitAiArray<WaypointSet>& sets = loaded->ai->waypointSets;
    // The set is found by address, so it must point into a loaded unit's array; a copy of a set
    // gives an empty reference.
    if (sets.elements.Get() == nullptr || set < sets.begin() || set >= sets.end()) continue;
    return {static_cast<int16_t>(loaded->unitId), static_cast<int16_t>(set - sets.begin())};
  }
  return {};
}

// The reference lets callers change the delay; release times already stored keep the old one.
uint32_t& UsableSlotDelayMs() {
  static uint32_t delay = 9;  // main thread only
  return delay;
}

// Only occupancy is checked here, not the disabled flag or the release time. Claiming again as the
// holder succeeds, and a release by anyone else changes nothing.
bool ClaimUsableObject(UsableObject& object, Instance& instance, bool claim) {
  const Instance* owner = UsableObjectInstance(object);
  if (claim) {
    if (owner != nullptr && owner != &instance) return false;
    object.occupant = &instance;
    object.occupantSerial = instance.birthSerial;
    return true;
  }
  if (owner != &instance) return false;
  object.occupant = nullptr;
  object.occupantSerial = 0;
  // Released at 1000 with a delay of 9, the object is refused by CanBeUsedBy until 1009.
  object.releaseTime = NpcNow() + UsableSlotDelayMs();
  return true;
}

// No holder is checked on this path; ApplyUsableAssignments adds that test.
void ApplyUsableAssignmentsByIndex(int32_t index, int32_t unitId, const Instance& instance, bool on) {
  const UsableObject* object = GetUnitUsableObject(index, unitId);
  const UsableObjectDef* def = object != nullptr ? object->def.Get() : nullptr;
  if (def == nullptr || def->assignments.Get() == nullptr) return;
  for (uint32_t i = 0; i < def->assignmentCount; ++i) ApplyStoredVariableAssignment(def->assignments.Get()[i], &instance, !on);
}

void ApplyUsableAssignments(UnitMarkerRef object, const Instance& instance, bool on) {
  const UsableObject* resolved = ResolveUsableObject(object);
  // Only the current holder passes, so switching the assignments off has to happen before
  // ClaimUsableObject releases the object.
  if (resolved == nullptr || UsableObjectInstance(*resolved) != &instance) return;
  ApplyUsableAssignmentsByIndex(object.index, object.unitId, instance, on);
}

}  // namespace zyn
