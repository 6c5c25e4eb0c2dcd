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

/// The ends of the segment in walking order.
struct NpcSteeringRecord {
  zyn::Vector3 from = {};
  zyn::Vector3 to = {};
};

/// Walking the segment from its first point (`forward`) or its second: the target is the
/// segment's point nearest to `position`, drawn back towards `from` by |tan(acos(up . u))| x d
/// (u, d the unit direction and length from `position` to it) while that direction runs
/// forward along the segment, never past `from`. The frame's rows are right, -forward and up,
/// forward the unit segment direction (`facing` for a segment of no length), the target its
/// position. False, nothing written, when the markup has no such segment.
bool SteeringFrame(zyn::Matrix* out, const zyn::Markup& markup, int32_t segment, bool forward,
                   const zyn::Vector3& position, const zyn::Vector3& facing, NpcSteeringRecord* record);
