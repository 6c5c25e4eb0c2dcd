#pragma once
// The level's AI markers reached by {stream unit id, index}: waypoint sets, use records and
// their spots, usable objects, squad markers and cover points of the loaded units' AI blocks,
// and the small operations NPC code runs on them (spot choice, timers, occupants).
//
//   zyn::UseRecord* record = zyn::ResolveUseRecord(npc.useRecordRef);
//   const int32_t spot = record != nullptr ? zyn::PickSpot(*record) : -1;

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/units/UnitAiData.h"

namespace zyn {

/// A marker of a loaded unit; a negative unit id or index names none.
struct UnitMarkerRef {
  int16_t unitId = -1;
  int16_t index = -1;
};

/// The AI block of the loaded unit, or null.
UnitAiData* GetLoadedUnitAiData(int32_t unitId);
/// The AI block of the unit's data, or null.
UnitAiData* GetUnitAiData(const StreamUnit& unit);

WaypointSet* GetUnitWaypointSet(int32_t index, int32_t unitId);
UseRecord* GetUnitUseRecord(int32_t index, int32_t unitId);
UsableObject* GetUnitUsableObject(int32_t index, int32_t unitId);
SquadMarker* GetUnitSquadMarker(int32_t index, int32_t unitId);
CoverPoint* GetUnitCoverPoint(int32_t index, int32_t unitId);

UseRecord* ResolveUseRecord(UnitMarkerRef ref);
bool IsUseRecordRefValid(UnitMarkerRef ref);
CoverPoint* ResolveCoverPoint(UnitMarkerRef ref);
UsableObject* ResolveUsableObject(UnitMarkerRef ref);
WaypointSet* ResolveWaypointSet(UnitMarkerRef ref);
/// With a dynamic id, the point registered under it (MarkerRegistry); else the unit's marker.
SquadMarker* ResolveSquadMarker(UnitMarkerRef ref, int32_t dynamicId = 0);

/// Whether the mode of point i (its override when i is a point and the override is set, else
/// the set's) is below 2 (walk once or less); false without a set.
bool WaypointModeBelow2(const WaypointSet* set, int32_t i);

/// The record's position plus its owning unit's origin; zero without a record or unit.
Vector3 UseRecordWorldPosition(const UseRecord* record);
/// Next use after the re-use delay; the spot, when given, free after the spot delay.
void ArmUseRecord(UseRecord& record, UseSpot* spot);
/// From a random start onwards, the first spot whose free-from time lies before now; -1 when
/// none is free or the record has no spots.
int32_t PickSpot(const UseRecord& record);
/// Binds every use record of the block to the unit and every spot to its record.
void BindUseRecords(UnitAiData& ai, StreamUnit& unit);

/// The tracked instance while it still carries the stored serial, else null.
Instance* UsableObjectInstance(const UsableObject& object);
void SetUsableObjectEnabled(UsableObject& object, bool enabled);

/// What a usable object's definition says (0, null or false without one).
float UsableAngleLimit(const UsableObject& object);
uint32_t UsableValue44(const UsableObject& object);
const uint32_t* UsableAllowedKinds(const UsableObject& object);
uint32_t UsableWeaponClassCount(const UsableObject& object);
/// One of the definition's flag bits 2, 3 or 5; both bits 6 and 2.
bool UsableDefinitionFlag(const UsableObject& object, uint32_t bit);
bool UsableDefinitionFlags6And2(const UsableObject& object);

/// A weighted list as squads' data stores it: a count, then 12-byte entries whose third byte
/// is a weight.
inline constexpr uint32_t kWeightedEntrySize = 12;
inline constexpr uint32_t kWeightedEntryWeightAt = 2;
uint32_t WeightedTotal(const uint8_t* list);
/// The first index whose running sum of weights exceeds r; -1 when none does.
int32_t WeightedPick(const uint8_t* list, uint32_t r);

/// Removes every occupant that is `instance` (null: those gone or reused); the last occupant
/// moves into each freed place.
void RemoveCoverOccupant(CoverPoint& cover, const Instance* instance);

}  // namespace zyn
