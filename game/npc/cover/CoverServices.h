#pragma once
// The cover services NPC code shares: reserving a cover point of a loaded unit for one NPC at
// a time (as one of its occupants), whether a point may be taken, and where a point stands
// (its linked point's place when it says so).
//
//   if (ReserveCoverPoint(ref, *npc.instance, true)) ...       // take it
//   ReserveCoverPoint(ref, *npc.instance, false, 2000);         // let go, closed for 2 s

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/units/UnitAiData.h"

struct NpcCoverRef;

namespace zyn {
class Instance;
}

/// The cover point the reference names; null when its unit or point is gone.
zyn::CoverPoint* ResolveNpcCover(const NpcCoverRef& ref);
/// Reserve: true when the point exists, is not closed and has room, or the instance holds it
/// already (stale occupants are dropped first). Release: frees the instance's place and keeps
/// the point closed for `closeMs`; false. A missing point gives false.
bool ReserveCoverPoint(const NpcCoverRef& ref, zyn::Instance& instance, bool reserve, uint32_t closeMs = 0);
/// Whether the instance holds a place at the point.
bool HoldsCoverPoint(const zyn::CoverPoint& point, const zyn::Instance& instance);
/// On the session host, tells the NPC's replicated object that it occupies (`occupied`) or
/// has left the cover point; nothing offline or on a client.
void ShareCoverOccupancy(zyn::Instance& npc, const NpcCoverRef& ref, bool occupied);
/// Enabled, open at the game time `now` and with room, or held by `by` (when given).
bool IsCoverPointAvailable(const zyn::CoverPoint* point, const zyn::Instance* by, uint32_t now);
/// The point's own position, or its first linked point's when it stands there.
zyn::Vector3 CoverPointPosition(const zyn::CoverPoint& point);
/// The cover direction (row 1 of its placement).
zyn::Vector3 CoverPointDirection(const zyn::CoverPoint& point);
/// Whether a threat at `threat` lies within the point's cover angle about its cover direction,
/// seen from `at` on the ground plane (any direction from 179 degrees; 180 without a
/// descriptor).
bool CoverFacesThreat(const zyn::CoverPoint& point, const zyn::Vector3& at, const zyn::Vector3& threat);
/// The same seen from the point's own position.
inline bool CoverFacesThreat(const zyn::CoverPoint& point, const zyn::Vector3& threat) {
  return CoverFacesThreat(point, CoverPointPosition(point), threat);
}
/// The descriptor's flags (0 without one).
uint32_t CoverPointFlags(const zyn::CoverPoint& point);
/// Marked: the descriptor has bits 6 and 2.
bool IsCoverPointMarked(const zyn::CoverPoint& point);
