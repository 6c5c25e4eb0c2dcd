#pragma once
// The frame an NPC steers by along one segment of a markup: placed at the point it makes for
// on the segment, facing along the segment in the direction it walks, +Z up.
//
//   NpcSteeringRecord walked;
//   zyn::Matrix frame;
//   SteeringFrame(&frame, markup, segment, true, npcPosition, npcFacing, &walked);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {
struct Markup;
}

struct NpcMarkupChain;

/// The ends of the segment in walking order, and where it meets the next markup of a chain.
struct NpcSteeringRecord {
  zyn::Vector3 from = {};
  zyn::Vector3 to = {};
  const zyn::Markup* neighbour = nullptr;  ///< the markup walked onto next; null: none
  zyn::Vector3 junction = {};              ///< on the segment, nearest the neighbour
  zyn::Vector3 neighbourPoint = {};        ///< on the neighbour, nearest the segment
};

/// Walking the segment from its first point (`forward`) or its second. With a neighbouring
/// markup in the chain (the next walking forward, else the previous), the target is the
/// junction with it: the segment's point nearest any of its segments. Otherwise it is the
/// segment's point nearest to `position`, drawn back towards `from` by |tan(acos(up . u))| x d
/// (u, d the unit direction and length from `position` to it) while that direction runs
/// forward along the segment, never past `from`. The frame's rows are right, -forward and up,
/// forward the unit segment direction (`facing` for a segment of no length), the target its
/// position. False, nothing written, when the markup has no such segment.
bool SteeringFrame(zyn::Matrix* out, const zyn::Markup& markup, int32_t segment, bool forward,
                   const zyn::Vector3& position, const zyn::Vector3& facing, const NpcMarkupChain* chain,
                   NpcSteeringRecord* record);
/// The closest pair of points between segment `segment` of markup A (into `outA`) and any
/// segment of markup B (into `outB`); false when either has no such segment.
bool ClosestMarkupSegments(zyn::Vector3* outA, zyn::Vector3* outB, const zyn::Markup& a, int32_t segment,
                           const zyn::Markup& b);
