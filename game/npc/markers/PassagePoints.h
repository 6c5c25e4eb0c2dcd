#pragma once
// The passage points of the loaded units: NPCs walking somewhere reserve one that lies on their
// way and still has room, walk through it, and let it go once within the passage radius.
//
//   NpcPassageRef held = ReservePassagePoint(*npc.instance, destination);
//   if (const zyn::PassagePoint* p = ResolvePassagePoint(held)) steerTo(PassagePointPosition(*p));
//   ReleasePassagePoint(held, *npc.instance);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/units/UnitAiData.h"

namespace zyn {
class Instance;
}

/// A passage point by {stream unit id, index}; -1, -1 names none.
struct NpcPassageRef {
  int16_t unitId = -1;
  int16_t index = -1;

  bool IsSet() const { return unitId >= 0 && index >= 0; }
};

/// How near (200 by default) a passage point counts as passed through; settable.
float& PassageRadius();
/// The passage point of a loaded unit, or null.
zyn::PassagePoint* ResolvePassagePoint(NpcPassageRef ref);
zyn::Vector3 PassagePointPosition(const zyn::PassagePoint& passage);
/// Whether the point lies on the way from `from` to `to`: beyond the passage radius of `from`,
/// between the two along the way, and within the passage radius of the straight line on the
/// ground plane.
bool IsPassageOnTheWay(const zyn::Vector3& from, const zyn::Vector3& to, const zyn::PassagePoint& passage);
/// Reserves for the NPC the nearest of the (at most 6) nearest passage points on its way to
/// `to` that still has room; none when no candidate has.
NpcPassageRef ReservePassagePoint(const zyn::Instance& npc, const zyn::Vector3& to);
/// The NPC leaves the point's occupants; nothing for a point that is gone or not held by it.
void ReleasePassagePoint(NpcPassageRef ref, const zyn::Instance& npc);
