/*
 * Keeps the list of loaded AI blocks and edits their markers in place. Registration binds the use
 * records, sets the start flags and moves the markers into world space; later shifts add to those
 * same positions, so registering a block twice would move it twice. The list copies each record
 * but only points to its block, which must stay alive while listed. Passage point searches walk
 * this list through LoadedAiDataCount and LoadedAiDataAt.
 */
#include "game/npc/markers/UnitAiRegistry.h"

#include <vector>

#include "game/npc/BattleConductor.h"
#include "game/npc/markers/UnitMarkers.h"

namespace zyn {

namespace {

std::vector<LoadedUnitAiData>& Loaded() {
  static std::vector<LoadedUnitAiData> loaded;  // main thread only
  return loaded;
}

void Move(float* position, const Vector3& d) {
  position[0] += d.x;
  position[1] += d.y;
  position[2] += d.z;
}

// Elements 12, 13 and 14 of the flat frame array are x, y and z.
constexpr uint32_t kFramePositionRow = 12;  // row 3 of a row-vector matrix

// The markers whose positions follow the world: all but the use records, which stay relative
// to their unit.
void MoveMarkers(UnitAiData& ai, const Vector3& d) {
  for (UsableObject& object : ai.usableObjects) Move(object.frame + kFramePositionRow, d);
  for (WaypointSet& set : ai.waypointSets) Move(set.position, d);
  for (SquadMarker& marker : ai.squadMarkers) Move(marker.frame + kFramePositionRow, d);
  for (CoverPoint& cover : ai.coverPoints) Move(cover.position, d);
  for (PassagePoint& passage : ai.passagePoints) Move(passage.position, d);
  for (ExitPoint& exit : ai.exitPoints) {
    Move(exit.position, d);
    // Sub-points hold positions of their own and do not follow the exit unless moved with it.
    for (uint32_t s = 0; s < exit.subPointCount; ++s) Move(exit.subPoints.Get()[s].position, d);
  }
}

// The disabled bit is the inverse of the object's start bit.
uint8_t StartFlags(const UsableObject& object) {
  return (object.startFlags & UsableObject::kStartsEnabled) == 0 ? UsableObject::kDisabled : 0;
}

// Clears only what play has changed. Positions and use record bindings stay, so the blocks need no
// new registration afterwards.
void ResetRuntimeWords(UnitAiData& ai) {
  for (UsableObject& object : ai.usableObjects) {
    object.occupantSerial = 0;
    object.occupant = nullptr;
    object.releaseTime = 0;
    // Assigned whole, so flag bits set during play go too.
    object.flags = StartFlags(object);
  }
  for (SquadMarker& marker : ai.squadMarkers) {
    marker.nextUse = 0;
    marker.inUse = 0;
    marker.occupant = nullptr;
  }
  for (UseRecord& record : ai.useRecords) {
    record.nextUse = 0;
    record.userCount = 0;
    for (uint16_t s = 0; s < record.spotCount; ++s) record.spots.Get()[s].freeFrom = 0;
  }
  // A zero count is enough, as readers of occupantIds stop at occupantCount.
  for (PassagePoint& passage : ai.passagePoints) passage.occupantCount = 0;
  for (ExitPoint& exit : ai.exitPoints)
    for (uint32_t s = 0; s < exit.subPointCount; ++s) exit.subPoints.Get()[s].busyUntil = 0;
}

}  // namespace

void RegisterUnitAiData(const LoadedUnitAiData& record) {
  if (record.ai == nullptr) return;
  UnitAiData& ai = *record.ai;
  if (record.unit != nullptr) BindUseRecords(ai, *record.unit);
  for (UsableObject& object : ai.usableObjects) object.flags = StartFlags(object);
  // With an origin of x = 100, a marker stored at x = 150 ends up at 50.
  MoveMarkers(ai, {-record.origin.x, -record.origin.y, -record.origin.z, 0.0f});
  Loaded().push_back(record);
}

// Only the list entry goes; the markers keep their moved positions.
void UnregisterUnitAiData(int32_t unitId) {
  std::vector<LoadedUnitAiData>& loaded = Loaded();
  for (auto it = loaded.begin(); it != loaded.end(); ++it) {
    if (it->unitId == unitId) {
      // Erasing invalidates the iterator, so the loop must end here.
      loaded.erase(it);
      return;
    }
  }
}

void ShiftUnitAiData(int32_t unitId, const Vector3& offset) {
  for (LoadedUnitAiData& record : Loaded()) {
    if (record.unitId == unitId && record.ai != nullptr) MoveMarkers(*record.ai, offset);
  }
}

void ResetAiRuntimeState() {
  BattleConductor::Get().Reset();
  for (LoadedUnitAiData& record : Loaded()) {
    if (record.ai != nullptr) ResetRuntimeWords(*record.ai);
  }
}

void ClearLoadedAiData() { Loaded().clear(); }

uint32_t LoadedAiDataCount() { return static_cast<uint32_t>(Loaded().size()); }

// The pointer leads into the vector, so registering, unregistering or clearing can invalidate it;
// don't keep it across those calls.
const LoadedUnitAiData* LoadedAiDataAt(uint32_t i) { return i < Loaded().size() ? &Loaded()[i] : nullptr; }

}  // namespace zyn
