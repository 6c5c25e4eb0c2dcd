/*
 * Enter does the one-time respawn work and then either arms the fade record or marks the fade as
 * done. Update runs on that record and the play clock without changing the record. The two share
 * one variable on her instance: it is false while her opacity rises and true once nothing is left
 * to wait for.
 */
#include "game/player/activities/fades/RespawnFade.h"

#include "engine/core/math/Scalar.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/network/PlayerMatchServices.h"
#include "game/player/services/network/PlayerRespawnNetwork.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/views/PlayerFading.h"

namespace zyn {

namespace respawn_fade {
constexpr const char* kDone = "mp_respawn_fadein_done";
constexpr int16_t kEntryDurationMs = 682;
constexpr int16_t kEntryOpacityPercent = 683;
}  // namespace respawn_fade

using namespace respawn_fade;

void RespawnFadeIn_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerMatchServices& match = GetPlayerMatchServices();
  if (player->controlKind == Player::kControlLocal) match.ResetScreenEffects();
  GetPlayerRespawnNetwork().ApplyNetSpawnTransform(owner);
  match.OnPlayerRespawn(owner);
  player->deathPending = 0;
  match.AddToWorldUpdate(owner);

  RespawnFadeIn& fade = player->respawnFade;
  if (GetPlayerRespawnNetwork().IsFadeInEnabled(owner)) {
    const int32_t duration = activity::ReadInt(ctx, kEntryDurationMs, 0);
    const int32_t percent = activity::ReadInt(ctx, kEntryOpacityPercent, 0);
    if (duration > 0 && percent > 0) {
      const uint32_t now = activity::NowMs();
      fade.active = 1;
      fade.endMs = now + static_cast<uint32_t>(duration);
      fade.startMs = now;
      // The percentage becomes a fraction spread over the duration: 80 percent in 2000 ms gives
      // 0.0004 a millisecond, so 0.2 after 500 ms. The test above keeps the divisor above zero.
      fade.rate = static_cast<float>(percent) / kPercent / static_cast<float>(duration);
      activity::SetOwnerBool(owner, kDone, false);
      return;
    }
  }
  // Clears a fade armed by an earlier respawn, so that Update does not run on its old times.
  fade.active = 0;
  activity::SetOwnerBool(owner, kDone, true);
}

void RespawnFadeIn_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  const RespawnFadeIn& fade = player->respawnFade;
  const uint32_t now = activity::NowMs();
  if (fade.active != 0 && now < fade.endMs) {
    SetPlayerOpacity(*player, fade.rate * static_cast<float>(now - fade.startMs));
    return;
  }
  activity::SetOwnerBool(*ctx->owner, kDone, true);
}

}  // namespace zyn
