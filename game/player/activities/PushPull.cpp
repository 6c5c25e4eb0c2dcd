/*
 * Appends a microsecond timestamp to the player's press record on each update that finds her
 * recording control down, so a held control adds one stamp per update rather than one per press.
 */
#include "game/player/activities/PushPull.h"

#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

void PressRecord_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  if (ReadControl(*ctx->owner, player->pressRecordControl).IsDown()) player->pressTimes.PushBack(GetTimeMicroseconds());
}

void PressRecord_Clear(StateControl* ctx) {
  if (Player* player = activity::PlayerOf(ctx)) player->pressTimes.Clear();
}

}  // namespace zyn
