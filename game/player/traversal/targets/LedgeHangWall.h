#pragma once
// Questions about the ledge under her hands: whether a wall lies below it to brace her feet
// against (two grab-surface probes either side of her hands, across the ledge), and whether
// the corner-aware climb-out probe clears a ledge at a point.
//
//   const bool braced = zyn::Ledge::ProbeHangWall(*owner, *ledge, player->attachParameter, false);
//   if (zyn::Ledge::PassesCornerProbeAt(ctx, target, player->attachParameter)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class StateControl;
struct LedgeContext;
struct Markup;

namespace Ledge {

/// The segment whose joint the hang-wall test at parameter x looks toward: the next one when
/// x lies past 0.99 of its segment, the previous one below 0.01 (round the joint of a closed
/// markup), else x's own segment (also at an open end).
int32_t HangWallJointSegment(const Markup& markup, float x);

/// Two grab-surface probes across the ledge at parameter x, tilted by how far she leans, the
/// first (to her positive side) storing the wall-normal z: true when both hit and the stored
/// z reaches the sine of her steepness limit. Toward the segment's end the probe on the side
/// she moves to draws in. With `joint` the probes stay level and shift toward the joint; the
/// result still rests on x's own segment. A markup with the no-wall flag: false, z cleared.
bool ProbeHangWall(Instance& instance, const Markup& markup, float x, bool joint);

/// For a ledge marked for it (flag 0x40000000): the corner-aware climb-out probe in the
/// markup's segment frame at the query's parameter and the point clears (1).
bool PassesCornerProbe(StateControl* ctx, const LedgeContext& query, const Vector3& point);
/// PassesCornerProbe at the markup's point for the parameter.
bool PassesCornerProbeAt(StateControl* ctx, Markup* markup, float parameter);

}  // namespace Ledge
}  // namespace zyn
