#pragma once
// What the cover actions read of a cover point: its entry and exit requests, where it stands
// now (a point on a moving object follows it), its outward direction and arc, and whether the
// NPC holds it and can still use it.
//
//   if (CoverEnterRequest(*spot) == 0) npc.CoverEntered();       // entered at once
//   const zyn::Vector3 at = SpotMarkerPosition(ref);

#include <cstdint>

#include "engine/core/math/Vector.h"

class NpcComponent;
struct NpcCoverRef;
namespace zyn {
struct CoverPoint;
}

/// The cover data's entry and exit requests; 0 without cover data.
int32_t CoverEnterRequest(const zyn::CoverPoint& point);
int32_t CoverExitRequest(const zyn::CoverPoint& point);
/// The cover data's arc half-angle in degrees; 0 without cover data.
float CoverArcDegrees(const zyn::CoverPoint& point);
/// The band maximum of the walk to the point; 0 without cover data.
float CoverApproachMaximum(const zyn::CoverPoint& point);
/// Where the point stands now: its placement, resolved for a point that follows an object.
zyn::Vector3 SpotMarkerPosition(const NpcCoverRef& ref);
/// Whether the point is the one the NPC holds.
bool IsCurrentSpot(const NpcComponent& npc, const NpcCoverRef& ref);
/// Not disabled, its owner object whole and its place not in fire.
bool IsSpotUsable(const NpcCoverRef& ref);
