#pragma once
// Waypoint sets as NPCs walk them and usable objects as they claim them: a set's points in the
// world, the nearest point and set, a set's reference, and the owner and release time of a
// usable object with the variable assignments its user switches. The NPC's own current set, index and pending index are NpcComponent's
// (NextWaypointIndex, WaypointAllowsRun, SetWaypointIndex, ClearWaypointSet).
//
//   const int32_t next = npc.NextWaypointIndex(-1, nullptr);
//   if (next >= 0) goTo(zyn::WaypointSetPoint(*set, next));

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "game/npc/markers/UnitMarkers.h"

namespace zyn {

/// Loop modes of a set (its mode byte).
inline constexpr int8_t kWaypointsLoop = 0;
inline constexpr int8_t kWaypointsOnce = WaypointSet::kWalkOnce;

/// The set's frame: its first 64 bytes, its position being row 3.
Matrix WaypointSetFrame(const WaypointSet& set);
/// Point `index` in the world (the set's frame applied to its local position); the set's
/// position for an index outside its points.
Vector3 WaypointSetPoint(const WaypointSet& set, int32_t index);
/// The index of the set's point nearest to the position (the first of equals; -1 for an
/// empty set), its squared distance into `outDistanceSquared` when given.
int32_t NearestWaypointPoint(const Vector3& position, const WaypointSet& set, float* outDistanceSquared);
/// Over the sets of the instance's stream unit, the one whose nearest point lies within
/// `radius` and nearest overall: its reference (none when there is none) and point index.
UnitMarkerRef NearestWaypointSet(const Instance& instance, float radius, int32_t* outPoint);
/// The reference of a set record of a loaded unit; none when no loaded unit holds it.
UnitMarkerRef FindWaypointSetReference(const WaypointSet* set);

/// How long a released usable object stays closed, in game milliseconds.
uint32_t& UsableSlotDelayMs();
/// Claims the object for the instance (free or already its own: true) or releases it (only
/// its owner can; the object then stays closed for the slot delay).
bool ClaimUsableObject(UsableObject& object, Instance& instance, bool claim);
/// Applies the variable assignments of the object's definition for the instance, as they are
/// (`on`) or inverted, when the instance holds the object.
void ApplyUsableAssignments(UnitMarkerRef object, const Instance& instance, bool on);
/// The same for object `index` of the unit, whoever holds it.
void ApplyUsableAssignmentsByIndex(int32_t index, int32_t unitId, const Instance& instance, bool on);

}  // namespace zyn
