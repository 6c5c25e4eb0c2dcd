#pragma once
// How far the player may shimmy along the markup she holds before it ends, a corner leads
// onto another segment, a wall blocks her or another player is in the way: the clearances
// ahead and behind and the ledge direction that entry 50 keeps in her activity record.
//
//   const uint32_t flags = zyn::Ledge::ComputeShimmyClearance(ctx);   // entry 50 Update
//   if (flags & zyn::Ledge::kClearanceBlocked) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/world/surfaces/LedgeQuery.h"

namespace zyn {

class StateControl;

namespace Ledge {

/// Flags of the clearance: blocked ahead, the markup ends within reach ahead, a corner within
/// reach ahead leads onto another segment.
inline constexpr uint32_t kClearanceBlocked = 1, kClearanceEnd = 4, kClearanceCorner = 0x18;

/// Fills the clearances ahead and behind her and the ledge direction from the segment under
/// her, the walk along the markup both ways within entry 239's reach (200), the rays along
/// her ledge tangent and, online on a zipline, the other players on it; the flags of the way
/// ahead. 0 without a target.
uint32_t ComputeShimmyClearance(StateControl* ctx);
/// Walks the cursor by the signed distance: the distance to the first end or corner within
/// the markup's far-end reach (|distance| when none), flag 4 for an end, 0x18 for a corner
/// onto another segment than `expected`, whose segment direction goes to `direction`.
uint32_t ProbeAlongMarkup(float* outDistance, StateControl* ctx, LedgeContext& cursor, float distance,
                          int32_t expected, Vector3* direction);
/// The room the other players on the same markup leave ahead and behind her (-1 where there
/// are none): 45 short of one ahead, 95 short of one behind, never below 0.
void OtherPlayersClearance(StateControl* ctx, const LedgeContext& cursor, float sign, float* ahead, float* behind);

}  // namespace Ledge
}  // namespace zyn
