#pragma once
// The climb-out code of the ledge top the player hangs from, which controller 0's ledge
// top-out evaluation takes: a top to pull up onto (with the elevation of the ground beyond it
// and the ledge ground distance), a corner top, a blocking corner, or no floor below.
//
//   zyn::Ledge::ClassifyClimbOut(ctx, *markup, player->attachParameter, cornerFlag);
//   if (player->ledgeClimbOutCode == zyn::Ledge::kClimbOutToGround) ...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;
struct Markup;

/// What the classification keeps (controller 0's activity record; zeroed with it).
struct LedgeClimbOutRecord {
  float groundDistance;  ///< the ledge ground distance: the ground below the top, above the ledge
};

namespace Ledge {

/// Climb-out codes: a top to pull up onto (plain, over a drop, over a step), a corner top to
/// climb onto, a corner that blocks, and no floor below to let go onto.
inline constexpr int32_t kClimbOutPlain = 1, kClimbOutToGround = 2, kClimbOutToStep = 5, kClimbOutCorner = 8,
                         kClimbOutCornerBlocked = 11, kClimbOutNoFloor = 12;

/// The climb-out code of the ledge top at parameter x of the markup (k: the markup is one whose
/// corners are classified); sets her facing-into-surface flag and, on a clear top, the
/// elevation variable and the ledge ground distance.
void ClassifyClimbOut(StateControl* ctx, const Markup& markup, float x, bool cornerFlag);
/// The classification's obstacle step: true when a corner top decided the code (8); a blocking
/// corner gives 11, anything else code 1 with the ledge ground distance 20 short of the probe's
/// end.
bool ClassifyClimbOutAtObstacle(const Markup& markup, StateControl* ctx, float x, bool cornerFlag,
                                const Vector3& probeEnd);
}  // namespace Ledge

/// Controller 0's climb-out record; null without a player.
LedgeClimbOutRecord* GetLedgeClimbOut(const StateControl* ctx);

}  // namespace zyn
