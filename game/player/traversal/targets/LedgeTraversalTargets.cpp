/*
 * Forwards the target hooks to the ledge facing and stick frame functions, keeping no state of its
 * own.
 */
#include "game/player/traversal/targets/LedgeTraversalTargets.h"

#include "game/player/handlers/markup/LedgeFacing.h"
#include "game/player/traversal/targets/LedgeStickFrame.h"

namespace zyn {

void LedgeTraversalTargets::StartAnimTarget(StateControl* ctx) { Ledge::BeginSegmentFacing(ctx); }

void LedgeTraversalTargets::UpdateAnimTarget(StateControl* ctx) { Ledge::UpdateSegmentFacing(ctx); }

void LedgeTraversalTargets::StartLedgeControl(StateControl* ctx) {
  Ledge::FaceAlongTangentWithTurnRate(ctx);
  // Goes last because it writes moveTurnRate, so its rate is the one that stands.
  Ledge::BeginStickFrame(ctx);
}

void LedgeTraversalTargets::UpdateLedgeControl(StateControl* ctx) {
  Ledge::FaceAlongTangent(ctx);
  Ledge::UpdateStickFrame(ctx);
}

// Ending is one more update; nothing set at the start is restored.
void LedgeTraversalTargets::EndLedgeControl(StateControl* ctx) { UpdateLedgeControl(ctx); }

}  // namespace zyn
