#pragma once
// The state-control handlers of the NPC's body in the air and on navigation links: the fall
// preparation (entry 218), the flight elevation (entry 224), the launch (property 280), the
// jump and link traversal entries (211 to 214, 217, 232) and their conditions (265, 480 to
// 484, 492). Each resolves the owner's NpcComponent first and does nothing without one.

namespace zyn {
class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;
struct StateControlValue;
}  // namespace zyn

namespace npc_body_handlers {

/// Entry 218: Enter and Exit clear the state's action-sent byte; Update prepares the fall.
void ClearActionSent(zyn::StateControl* ctx);
void PrepareForFalling(zyn::StateControl* ctx);
/// Entry 224: Update keeps the flight elevation; Exit ends two-dimensional flight.
void UpdateFlightElevation(zyn::StateControl* ctx);
void StopFlightElevation(zyn::StateControl* ctx);
/// Property 280: true while the NPC is not yet to be removed when inactive marks it so and
/// launches it; any other value clears the mark.
void LaunchBallistic_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value);

/// Entry 217, Enter: the jump variables toward the point 200 ahead of the NPC and 200 below.
void SetForwardJumpVariables(zyn::StateControl* ctx);
/// Entries 211 and 212, Exit: the markup traversal, or the ledge jump, ends.
void EndMarkupTraversal(zyn::StateControl* ctx);
void EndLedgeJump(zyn::StateControl* ctx);
/// Entry 213, Enter and Exit: the markup traversal becomes the ledge jump when property 288
/// reads 0 (Enter) or 1 (Exit).
void HandOverTraversal_Enter(zyn::StateControl* ctx);
void HandOverTraversal_Exit(zyn::StateControl* ctx);
/// Entry 214, Exit: the custom helper's next segment.
void NextNavHelperSegment(zyn::StateControl* ctx);
/// Entry 232, Update: the custom helper walked procedurally.
void UpdateProceduralNavHelper(zyn::StateControl* ctx);

/// Condition 480: a markup traversal is active; 481: a ledge jump is pending; 483: the custom
/// helper's segment is done; 484: the ledge jump is within 0.05 of its end; 492: the jump was
/// launched; 265: a markup traversal whose air time is at most half a frame; 482: the NPC is
/// within the operand's distance of the point it follows on the ledge jump, else on the
/// markup traversal (false with neither).
bool MarkupTraversalActive(zyn::StateControl* ctx, zyn::StateControlConditionCache* cache,
                           const zyn::StateControlCondition* cond);
bool LedgeJumpPending(zyn::StateControl* ctx, zyn::StateControlConditionCache* cache,
                      const zyn::StateControlCondition* cond);
bool NavHelperSegmentDone(zyn::StateControl* ctx, zyn::StateControlConditionCache* cache,
                          const zyn::StateControlCondition* cond);
bool LedgeJumpAtEnd(zyn::StateControl* ctx, zyn::StateControlConditionCache* cache,
                    const zyn::StateControlCondition* cond);
bool NearTraversalPoint(zyn::StateControl* ctx, zyn::StateControlConditionCache* cache,
                        const zyn::StateControlCondition* cond);
bool JumpLaunched(zyn::StateControl* ctx, zyn::StateControlConditionCache* cache,
                  const zyn::StateControlCondition* cond);
bool MarkupTraversalLanding(zyn::StateControl* ctx, zyn::StateControlConditionCache* cache,
                            const zyn::StateControlCondition* cond);

}  // namespace npc_body_handlers
