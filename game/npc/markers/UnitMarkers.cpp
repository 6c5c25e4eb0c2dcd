/*
 * Turns {unit, index} references into pointers to markers in the loaded units' AI data, and reads
 * or updates those markers. The unit lookups go through one template that finds the block and
 * checks the index, so an absent unit or a bad index gives null. Callers keep the reference and
 * resolve it on use rather than storing the pointer. Reuse times are written by ArmUseRecord and
 * compared by PickSpot on a wrapping clock, and occupants count only while their birth serial
 * still matches.
 */
#include "game/npc/markers/UnitMarkers.h"

#include <cstring>

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/markers/MarkerRegistry.h"

namespace zyn {

namespace {

template <typename T>
T* Element(const UnitAiArray<T>& markers, int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= markers.count) return nullptr;
  return markers.elements.Get() + index;
}

// The pointer to member chooses which array of the block to search, so one body serves all the
// marker kinds.
template <typename T>
T* Marker(UnitAiArray<T> UnitAiData::*array, int32_t index, int32_t unitId) {
  const UnitAiData* ai = GetLoadedUnitAiData(unitId);
  return ai != nullptr ? Element(ai->*array, index) : nullptr;
}

uint32_t ArmFor(float seconds) { return NpcArmFor(seconds); }

// A time "lies before now" on the wrapping millisecond clock.
bool IsBefore(uint32_t time, uint32_t now) { return static_cast<int32_t>(time - now) < 0; }

}  // namespace

// Looks the unit up anew on each call, so the result follows units as they come and go.
UnitAiData* GetLoadedUnitAiData(int32_t unitId) {
  if (unitId < 0) return nullptr;
  const StreamUnit* unit = FindStreamUnit(unitId);
  return unit != nullptr ? GetUnitAiData(*unit) : nullptr;
}

UnitAiData* GetUnitAiData(const StreamUnit& unit) {
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  return contents != nullptr ? contents->aiData.Get() : nullptr;
}

WaypointSet* GetUnitWaypointSet(int32_t index, int32_t unitId) { return Marker(&UnitAiData::waypointSets, index, unitId); }
UseRecord* GetUnitUseRecord(int32_t index, int32_t unitId) { return Marker(&UnitAiData::useRecords, index, unitId); }
UsableObject* GetUnitUsableObject(int32_t index, int32_t unitId) {
  return Marker(&UnitAiData::usableObjects, index, unitId);
}
SquadMarker* GetUnitSquadMarker(int32_t index, int32_t unitId) { return Marker(&UnitAiData::squadMarkers, index, unitId); }
CoverPoint* GetUnitCoverPoint(int32_t index, int32_t unitId) { return Marker(&UnitAiData::coverPoints, index, unitId); }

UseRecord* ResolveUseRecord(UnitMarkerRef ref) { return GetUnitUseRecord(ref.index, ref.unitId); }
bool IsUseRecordRefValid(UnitMarkerRef ref) { return ResolveUseRecord(ref) != nullptr; }
CoverPoint* ResolveCoverPoint(UnitMarkerRef ref) { return GetUnitCoverPoint(ref.index, ref.unitId); }
UsableObject* ResolveUsableObject(UnitMarkerRef ref) { return GetUnitUsableObject(ref.index, ref.unitId); }
WaypointSet* ResolveWaypointSet(UnitMarkerRef ref) { return GetUnitWaypointSet(ref.index, ref.unitId); }

SquadMarker* ResolveSquadMarker(UnitMarkerRef ref, int32_t dynamicId) {
  // A nonzero dynamic id goes to the marker registry and `ref` is ignored.
  if (dynamicId != 0) return GetMarkerRegistry().Find(dynamicId);
  return GetUnitSquadMarker(ref.index, ref.unitId);
}

// A point's override of 0 or more replaces the set's mode: set mode 2 with override 1 gives true.
// A negative override, or an index outside the points, leaves the set's mode in force.
bool WaypointModeBelow2(const WaypointSet* set, int32_t i) {
  if (set == nullptr) return false;
  int8_t mode = set->mode;
  if (i >= 0 && static_cast<uint32_t>(i) < set->pointCount && set->points.Get()[i].modeOverride >= 0)
    mode = set->points.Get()[i].modeOverride;
  return mode < 2;
}

// The stored position is relative to the unit, so the origin is added on every call: 10 with an
// origin of 100 gives 110. This is why MoveMarkers leaves use records alone. A null record or one
// bound to no unit gives the zero vector.
Vector3 UseRecordWorldPosition(const UseRecord* record) {
  const StreamUnit* unit = record != nullptr ? record->unit.Get() : nullptr;
  if (unit == nullptr) return {};
  const StoredVector* origin = GetUnitOrigin(*unit);
  const StoredVector zero = {};
  const StoredVector& o = origin != nullptr ? *origin : zero;
  return {record->position[0] + o.x, record->position[1] + o.y, record->position[2] + o.z, 0.0f};
}

// Record and spot have separate delays; a null spot arms the record alone.
void ArmUseRecord(UseRecord& record, UseSpot* spot) {
  record.nextUse = ArmFor(record.reuseDelay);
  if (spot != nullptr) spot->freeFrom = ArmFor(record.spotDelay);
}

int32_t PickSpot(const UseRecord& record) {
  const uint32_t count = record.spotCount;
  // An empty record must leave here, before the count is used as a random range and as a divisor.
  if (count == 0 || record.spots == nullptr) return -1;
  const uint32_t start = RandomBelow(count);
  const uint32_t now = NpcNow();
  // Visits each spot once, wrapping round from the random start: with 4 spots and start 2 the
  // order is 2, 3, 0, 1.
  for (uint32_t step = 0; step < count; ++step) {
    const uint32_t i = (start + step) % count;
    // The comparison is strict, so a spot whose time equals now is still taken.
    if (IsBefore(record.spots.Get()[i].freeFrom, now)) return static_cast<int32_t>(i);
  }
  return -1;
}

// Stores the addresses of the unit and of the records themselves, so neither may move while the
// bindings are in use.
void BindUseRecords(UnitAiData& ai, StreamUnit& unit) {
  for (UseRecord& record : ai.useRecords) {
    record.unit = &unit;
    for (uint16_t s = 0; s < record.spotCount; ++s) record.spots.Get()[s].owner = &record;
  }
}

Instance* UsableObjectInstance(const UsableObject& object) {
  Instance* instance = object.occupant.Get();
  // The serial tells the instance that took the object from a later one found through the same
  // handle.
  return instance != nullptr && instance->birthSerial == object.occupantSerial ? instance : nullptr;
}

void SetUsableObjectEnabled(UsableObject& object, bool enabled) {
  if (enabled) object.flags &= static_cast<uint8_t>(~UsableObject::kDisabled);
  else object.flags |= UsableObject::kDisabled;
}

// An object without a definition has limit 0; the readers below likewise answer 0, null or false.
float UsableAngleLimit(const UsableObject& object) {
  return object.def != nullptr ? object.def.Get()->angleLimit : 0.0f;
}
uint32_t UsableValue44(const UsableObject& object) { return object.def != nullptr ? object.def.Get()->value44 : 0; }
const uint32_t* UsableAllowedKinds(const UsableObject& object) {
  return object.def != nullptr ? object.def.Get()->kinds.Get() : nullptr;
}
uint32_t UsableWeaponClassCount(const UsableObject& object) {
  return object.def != nullptr ? object.def.Get()->weaponClassCount : 0;
}
bool UsableDefinitionFlag(const UsableObject& object, uint32_t bit) {
  // The range test must come before the shift, because shifting a 32-bit value by 32 or more is
  // undefined.
  return object.def != nullptr && bit < 32 && (object.def.Get()->flags & (1u << bit)) != 0;
}
bool UsableDefinitionFlags6And2(const UsableObject& object) {
  return UsableDefinitionFlag(object, 6) && UsableDefinitionFlag(object, 2);
}

uint32_t WeightedTotal(const uint8_t* list) {
  if (list == nullptr) return 0;
  uint32_t count = 0, total = 0;
  // The list starts with a 32-bit count followed by fixed-size entries with a one-byte weight
  // each. It is copied out because a byte pointer need not be aligned for a direct read.
  std::memcpy(&count, list, sizeof count);
  for (uint32_t i = 0; i < count; ++i) total += list[sizeof count + i * kWeightedEntrySize + kWeightedEntryWeightAt];
  return total;
}

// `r` is meant to lie below WeightedTotal. With weights 2, 0, 3, r = 0 or 1 picks entry 0, r = 2
// to 4 picks entry 2, and r = 5 gives -1. An entry of weight 0 is never picked, as it does not
// raise the sum.
int32_t WeightedPick(const uint8_t* list, uint32_t r) {
  if (list == nullptr) return -1;
  uint32_t count = 0, sum = 0;
  std::memcpy(&count, list, sizeof count);
  for (uint32_t i = 0; i < count; ++i) {
    sum += list[sizeof count + i * kWeightedEntrySize + kWeightedEntryWeightAt];
    if (sum > r) return static_cast<int32_t>(i);
  }
  return -1;
}

// With an instance, removes the entries that hold it; with null, sweeps out those whose instance
// is gone or has a different birth serial.
void RemoveCoverOccupant(CoverPoint& cover, const Instance* instance) {
  // The stored count is capped to the array's size before it is used as a bound.
  uint32_t count = cover.occupantCount < CoverPoint::kMostOccupants ? cover.occupantCount : CoverPoint::kMostOccupants;
  for (uint32_t i = 0; i < count;) {
    const CoverOccupant& occupant = cover.occupants[i];
    const Instance* held = occupant.instance.Get();
    const bool gone = held == nullptr || held->birthSerial != occupant.serial;
    if (instance != nullptr ? held == instance : gone) {
      // The last entry fills the gap and `i` stays put, so the entry moved in is examined next.
      cover.occupants[i] = cover.occupants[--count];
      cover.occupants[count] = {};
    } else {
      ++i;
    }
  }
  // Written back once at the end, which also stores the capped count.
  cover.occupantCount = count;
}

}  // namespace zyn
