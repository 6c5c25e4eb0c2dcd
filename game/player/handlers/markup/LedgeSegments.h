#pragma once
// The player's position along a ledge is one float, the ledge parameter: its integer part is
// the segment of her target markup, its fraction the place inside it. These are the ledge
// operations on it: a parameter kept a margin from a segment's ends, the corner tests that
// let her pass onto the next segment, the reattach of entry 130 that moves her along (or
// round the end of) a markup, the ledge speed of entry 81 and the floor probe under a ledge.
//
//   int32_t next = -1;
//   if (zyn::Ledge::CanPassCorner(*player, &next, *ledge, player->attachParameter)) ...
//   float p = player->attachParameter;
//   if (zyn::Ledge::TestCornerTransfer(*player, *ledge, &p, 672, &end)) ...   // p = -1: off the end

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class Player;
class StateControl;
struct Markup;
struct StateControlValue;

namespace Ledge {

/// Corner and end tests of the conditions of entries 239 and 240.
inline constexpr int32_t kTestCornerB = 670, kTestCornerA = 671, kTestEnd = 672, kTestEitherCorner = 676;

/// A parameter in the same segment, the player's end margin (first or second mode; 0.1 units
/// without the data margin) away from the nearer end; the fraction 0.1 when the margin would
/// reach past the segment.
float PlaceAtSegmentMargin(const Player& player, const Markup& markup, float parameter, bool firstMode,
                           bool useDataMargin);
/// True, with the adjacent segment, when she is within corner reach B of a corner whose
/// horizontal turn has a sine above 0.5 in magnitude; never at an open end.
bool CanPassCorner(const Player& player, int32_t* segment, const Markup& markup, float parameter);
/// The corner and end tests 670, 671, 672 and 676: true with the parameter moved onto the
/// segment beyond (or -1 past an open end) and the corner or end point; false leaves both.
bool TestCornerTransfer(const Player& player, const Markup& markup, float* parameter, int32_t test, Vector3* point);
/// The unit direction of the segment under her ledge parameter; zero without an active target.
Vector3 GetSegmentDirection(const Player& player);
/// With a live markup in her attach record: her target acquired again and the attach
/// record's point less `point`; false (out untouched) otherwise.
bool VectorFromAttachPoint(Instance& instance, Vector3* out, const Vector3& point);
/// Whether the floor under her ledge lies far enough below to let go: true at once when it
/// does (or nothing is hit), false only after it stayed closer for more than 66 ms.
bool ProbeFloorBelow(Instance& instance);

}  // namespace Ledge

/// Entry 130's on-set handler: moves her along the ledge by a step (+0.1 for 453, 0 for 454,
/// else -0.1), round the end onto the pending markup, and reattaches her with her tangent,
/// normal and ledge heading; the markup manager hears she left the old markup and touches the
/// new one, and her ledge state goes to her network object.
void Ledge_Reattach(StateControl* ctx, const StateControlValue* value);
/// Entry 81 Update: the stick's move along the ledge (entry 182's control, 211 without),
/// kept horizontal.
void AdjustLedgeSpeed_Update(StateControl* ctx);

}  // namespace zyn
