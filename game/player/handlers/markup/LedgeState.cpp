/*
 * Leads from a state control to the activity record of the player that owns it, and from there to
 * two records inside it. Null passes down each step, and the results point into the live record,
 * so writes through them persist.
 */
#include "game/player/handlers/markup/LedgeState.h"

#include "game/player/Player.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

PlayerActivityData* GetActivityData(const StateControl* ctx) {
  const Player* player = ctx != nullptr ? Player::Of(ctx->owner) : nullptr;
  return player != nullptr && player->stateControl != nullptr ? player->stateControl->activityData : nullptr;
}

LedgeActivityState* GetLedgeState(const StateControl* ctx) {
  PlayerActivityData* data = GetActivityData(ctx);
  return data != nullptr ? &data->ledge : nullptr;
}

BalanceState* GetBalanceState(const StateControl* ctx) {
  PlayerActivityData* data = GetActivityData(ctx);
  return data != nullptr ? &data->balance : nullptr;
}

}  // namespace zyn
