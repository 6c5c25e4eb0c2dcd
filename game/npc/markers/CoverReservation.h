#pragma once
// Cover towards a threat: whether a cover point of a loaded unit shields an NPC from a threat
// (a lone point lying between them, or a cover edge of linked points crossing the line of
// fire), and the reservation of the nearest such point that has room.
//
//   zyn::UnitMarkerRef cover;
//   if (zyn::ReserveCover(*npc.instance, threat->position, &cover)) GoTo(cover);

#include "engine/core/math/Vector.h"
#include "game/npc/markers/UnitMarkers.h"

namespace zyn {

/// The cover distance: a cover point counts only beyond it from both NPC and threat.
inline constexpr float kCoverDistance = 200.0f;
/// How far a cover edge reaches past each of its points.
inline constexpr float kCoverEdgeExtension = 500.0f;
/// Candidates gathered at most for one reservation.
inline constexpr uint32_t kMostCoverCandidates = 6;

bool IsCoverCandidate(const Vector3& npc, const CoverPoint* cover, const Vector3& threat);
/// Gathers the candidates of every loaded unit, nearest first, and makes the NPC an occupant of
/// the first with room; `out` names it. False when none has room.
bool ReserveCover(Instance& npc, const Vector3& threat, UnitMarkerRef* out);

}  // namespace zyn
