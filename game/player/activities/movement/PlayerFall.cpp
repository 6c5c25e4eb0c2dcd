/*
 * Restarts the measurement of a fall at the owner's present height: both height marks are
 * overwritten together, and the activity clock can restart with them. Without a player nothing
 * changes.
 */
#include "game/player/activities/movement/PlayerFall.h"

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

void PlayerFall::ResetHeights(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  const float height = ctx->owner->position.z;
  player->heightMarks[0] = height;
  player->heightMarks[1] = height;
  // Clearing the offset without a target keeps an earlier target's value from lingering.
  player->heightMarkOffset = activity::TargetMarkup(*player) != nullptr ? player->candidateTarget.attachOffset.z : 0.0f;
}

void PlayerFall::ResetReference(StateControl* ctx) {
  if (activity::PlayerOf(ctx) == nullptr) return;
  ResetHeights(ctx);
  ctx->work.slowMotionStart = activity::NowMs();
  ctx->work.slowMotionAccumulator = 0;
}

}  // namespace zyn
