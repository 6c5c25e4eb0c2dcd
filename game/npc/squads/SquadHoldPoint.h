#pragma once
// A squad's hold point (its squad-marker reservation) named by handle, and the reasons it gives
// one up. A hold point is a squad marker: one of a loaded unit's (by {unit id, index}) or a
// dynamic point of the marker registry (by its non-zero dynamic id, which wins).
//
//   SquadHoldPoint found;
//   if (squad.FindHoldPoint(&found)) squad.TakeHoldPoint(found);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/npc/markers/UnitMarkers.h"

struct SquadHoldPoint {
  zyn::UnitMarkerRef ref;
  int32_t dynamicId = 0;

  bool operator==(const SquadHoldPoint& other) const {
    return dynamicId != 0 || other.dynamicId != 0
               ? dynamicId == other.dynamicId
               : ref.unitId == other.ref.unitId && ref.index == other.ref.index;
  }
};

/// Answers of Squad::TakeHoldPoint.
inline constexpr int32_t kHoldPointTaken = 0;
inline constexpr int32_t kHoldPointCurrent = 1;   ///< it is the point held already
inline constexpr int32_t kHoldPointUnusable = 2;  ///< missing, disabled, closed or claimed

/// The hold timers an arrival restarts, in seconds: the re-evaluation period and the reached
/// timer; the hold duration is raised to the hold time plus the margin.
inline constexpr float kHoldCheckPeriod = 2.0f;
inline constexpr float kHoldReachedSeconds = 5.0f;
inline constexpr float kHoldDurationMargin = 1.0f;

/// The point's claimer while its slot still holds an instance of the claimed id that is not
/// dying; null when unclaimed, or when the claimer is gone or its slot reused by another.
inline zyn::Instance* LiveHoldPointClaimer(const zyn::SquadMarker& point) {
  zyn::Instance* claimer = point.occupant.Get();
  return claimer != nullptr && point.inUse != 0 && claimer->uniqueId == point.inUse && !claimer->IsDying() ? claimer
                                                                                                          : nullptr;
}

/// Whether two points are one (x, y and z; w is not a coordinate).
inline bool SamePlace(const zyn::Vector3& a, const zyn::Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

/// Why a squad gives up its hold point.
enum SquadReleaseReason : uint8_t {
  kSquadReleaseNewTarget = 0,
  kSquadReleaseBetterPoint = 1,
  kSquadReleaseTimeUp = 2,  ///< a dynamic point also goes back to its owner
  kSquadReleaseForced = 255,
};
