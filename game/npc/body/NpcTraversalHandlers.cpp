// The state-control entries around a link traversal: the jump variables of a plain forward
// jump, the ends of the markup traversal and the ledge jump and the hand-over from one to the
// other, and the conditions that read them.
#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/MarkupCursor.h"
#include "game/npc/body/NpcBodyHandlers.h"
#include "game/npc/locomotion/NpcBodyAxes.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

/// The forward jump lands this far ahead of the NPC and this far below it.
constexpr float kForwardJumpReach = 200.0f;
constexpr float kForwardJumpDrop = 200.0f;
/// Property 288 names when entry 213 hands the traversal over: 0 on entering, 1 on leaving.
constexpr int16_t kHandOverProperty = 288;
constexpr int32_t kHandOverOnEnter = 0;
constexpr int32_t kHandOverOnExit = 1;
NpcComponent* TraversingNpc(const zyn::StateControl* ctx) { return GetInstanceNpcComponent(ctx->owner); }

// Both hand-over entries pass their own phase and the property picks the one that acts: with 0 the
// cursor moves on entering and the exit call does nothing. An absent property moves nothing in
// either.
void HandOverWhen(zyn::StateControl* ctx, int32_t wanted) {
  NpcComponent* npc = TraversingNpc(ctx);
  int32_t when = 0;
  if (npc == nullptr || !ctx->GetPropertyInt(kHandOverProperty, &when) || when != wanted) return;
  // Copy first, then clear, or the markup would be lost. The copy is unconditional, so whatever
  // ledge jump was held is replaced, even by an empty cursor.
  npc->locomotion.ledgeJump = npc->locomotion.markupTraversal;
  npc->locomotion.markupTraversal.Clear();
}

}  // namespace

namespace npc_body_handlers {

void SetForwardJumpVariables(zyn::StateControl* ctx) {
  NpcComponent* npc = TraversingNpc(ctx);
  if (npc == nullptr || npc->instance == nullptr) return;
  const zyn::Vector3 at = npc->instance->position;
  const zyn::Vector3 forward = BodyForward(*npc->instance);
  // From (0, 0, 500) facing (1, 0, 0) the reach gives (200, 0, 500), and the drop then lowers it
  // to (200, 0, 300).
  zyn::Vector3 landing = zyn::vec::Add(at, zyn::MulVectorScalar(forward, kForwardJumpReach));
  landing.z -= kForwardJumpDrop;
  npc->locomotion.SetJumpVariables(at, landing);
}

void EndMarkupTraversal(zyn::StateControl* ctx) {
  if (NpcComponent* npc = TraversingNpc(ctx)) npc->locomotion.markupTraversal.Clear();
}

void EndLedgeJump(zyn::StateControl* ctx) {
  if (NpcComponent* npc = TraversingNpc(ctx)) npc->locomotion.ledgeJump.Clear();
}

void HandOverTraversal_Enter(zyn::StateControl* ctx) { HandOverWhen(ctx, kHandOverOnEnter); }
void HandOverTraversal_Exit(zyn::StateControl* ctx) { HandOverWhen(ctx, kHandOverOnExit); }

// With no NPC the result is false before Negate is reached, so the negated form of the condition
// fails as well. The conditions below treat a missing NPC the same way.
bool MarkupTraversalActive(zyn::StateControl* ctx, zyn::StateControlConditionCache*, const zyn::StateControlCondition* cond) {
  const NpcComponent* npc = TraversingNpc(ctx);
  return npc != nullptr && cond->Negate(npc->locomotion.markupTraversal.HasMarkup());
}

bool LedgeJumpPending(zyn::StateControl* ctx, zyn::StateControlConditionCache*, const zyn::StateControlCondition* cond) {
  const NpcComponent* npc = TraversingNpc(ctx);
  return npc != nullptr && cond->Negate(npc->locomotion.ledgeJump.HasMarkup());
}

bool LedgeJumpAtEnd(zyn::StateControl* ctx, zyn::StateControlConditionCache*, const zyn::StateControlCondition* cond) {
  const NpcComponent* npc = TraversingNpc(ctx);
  if (npc == nullptr) return false;
  const MarkupCursor& ledge = npc->locomotion.ledgeJump;
  // HasMarkup comes first so that AtEnd is asked only of a cursor with markup; an empty one counts
  // as not at its end.
  return cond->Negate(ledge.HasMarkup() && ledge.AtEnd(kLedgeEndTolerance));
}

bool NearTraversalPoint(zyn::StateControl* ctx, zyn::StateControlConditionCache* cache,
                        const zyn::StateControlCondition* cond) {
  const NpcComponent* npc = TraversingNpc(ctx);
  if (npc == nullptr || npc->instance == nullptr) return false;
  const NpcLocomotion& loco = npc->locomotion;
  // The ledge jump wins when both cursors hold markup; the markup traversal is measured only while
  // no ledge jump is held.
  const MarkupCursor& followed = loco.ledgeJump.HasMarkup() ? loco.ledgeJump : loco.markupTraversal;
  // Without a point there is no distance to compare, so the answer is a plain false put through
  // Negate.
  if (!followed.HasMarkup()) return cond->Negate(false);
  // Height counts: a point 30 ahead and 40 above the NPC is 50 away.
  const float distance = zyn::vec::Sub(followed.Point(), npc->instance->position).Length();
  return zyn::StateControl::CompareFloat(ctx, cache, cond, distance, zyn::StateControl::kCompareAtMost);
}

bool JumpLaunched(zyn::StateControl* ctx, zyn::StateControlConditionCache*, const zyn::StateControlCondition* cond) {
  const NpcComponent* npc = TraversingNpc(ctx);
  return npc != nullptr && cond->Negate((npc->locomotion.stepFlags2 & NpcLocomotion::kJumpLaunched) != 0);
}

bool MarkupTraversalLanding(zyn::StateControl* ctx, zyn::StateControlConditionCache*,
                            const zyn::StateControlCondition* cond) {
  const NpcComponent* npc = TraversingNpc(ctx);
  if (npc == nullptr) return false;
  const NpcLocomotion& loco = npc->locomotion;
  // With a frame time of 0.04 the limit is 0.02: a time in the air of 0 passes, a whole frame's
  // 0.04 does not.
  const float halfFrame = 0.5f * zyn::GetShellNeighbour().FrameTime();
  return cond->Negate(loco.markupTraversal.HasMarkup() && loco.motion.timeInAir <= halfFrame);
}

}  // namespace npc_body_handlers
