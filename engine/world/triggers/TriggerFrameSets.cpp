/*
 * Keeps two lists keyed by an instance's unique id, filled during a frame and emptied together by
 * ClearTriggerFrameSets. Both adders look the id up first, so an id appears at most once per list.
 * Lookups are linear walks.
 */
#include "engine/world/triggers/TriggerFrameSets.h"

#include "engine/core/containers/Array.h"
#include "engine/instance/Instance.h"

namespace zyn {
namespace {

struct TeleportRecord {
  uint32_t uniqueId;
  Vector3 previousPosition;
};

// Main thread only; a frame's teleports and forced instances are few.
Array<TeleportRecord>& Teleports() {
  static Array<TeleportRecord> teleports;
  return teleports;
}

Array<uint32_t>& Forced() {
  static Array<uint32_t> forced;
  return forced;
}

}  // namespace

void RecordTeleport(const Instance& instance, const Vector3& previousPosition) {
  // Two moves in one frame, A to B and then B to C, keep A as the previous position.
  if (FindTeleport(instance.uniqueId) == nullptr) Teleports().PushBack({instance.uniqueId, previousPosition});
}

const Vector3* FindTeleport(uint32_t uniqueId) {
  for (const TeleportRecord& record : Teleports()) {
    // Points into the array itself, so use it before the next RecordTeleport or clear.
    if (record.uniqueId == uniqueId) return &record.previousPosition;
  }
  return nullptr;
}

void MarkTriggerReevaluation(const Instance& instance) {
  if (!IsTriggerReevaluationForced(instance.uniqueId)) Forced().PushBack(instance.uniqueId);
}

bool IsTriggerReevaluationForced(uint32_t uniqueId) {
  for (uint32_t id : Forced()) {
    if (id == uniqueId) return true;
  }
  return false;
}

void ClearTriggerFrameSets() {
  Teleports().Clear();
  Forced().Clear();
}

}  // namespace zyn
