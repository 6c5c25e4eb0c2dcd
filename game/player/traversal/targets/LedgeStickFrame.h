#pragma once
// The frames the player's stick is read in while she holds a ledge (entry 104 for the ledge
// attach kinds 610, 621 and 628) and the facing along the segment under her (entry 103, and
// entry 104 for the animation-target kind 612).
//
//   zyn::Ledge::BeginStickFrame(ctx);     // Enter; UpdateStickFrame each frame and at the exit
//   zyn::Ledge::BeginSegmentFacing(ctx);  // Enter; UpdateSegmentFacing each frame

namespace zyn {

class StateControl;

namespace Ledge {

/// The first player's stick frame on local controller 0: her side axis and an axis chosen from
/// her up (ledge control vertical, or a markup with flag 23), her forward (ledge control
/// horizontal, or a camera looking back at her by more than 105 degrees) or halfway between.
void UpdateStickFrame(StateControl* ctx);
/// UpdateStickFrame, then her movement goal turns at entry 407's rate (45 degrees when unset or
/// not positive).
void BeginStickFrame(StateControl* ctx);
/// With a target: her movement goal turns at entry 407's rate (tuning 2272 when unset or not
/// positive), her stick is framed on the segment against its normal and classified again.
void BeginSegmentFacing(StateControl* ctx);
/// With a target: her stick classified (not forced), her hang side from her heading and the
/// segment frame again.
void UpdateSegmentFacing(StateControl* ctx);

}  // namespace Ledge
}  // namespace zyn
