/*
 * Fades the local screen to black after a delay and clears it again when the state ends. Enter
 * arms a countdown in ctx->work.activity and runs the first update itself; later updates count it
 * down and then request black, and Exit sends the same channel back to clear. The channel and the
 * message are shared with the death fade, so the two have to take turns. Remote players run the
 * countdown and send the message, but touch neither screen nor sound.
 */
#include "game/player/activities/fades/CinematicFade.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/fades/DeathFade.h"
#include "game/player/aim/LedgeGrabPrompt.h"
#include "game/player/services/network/PlayerMatchServices.h"
#include "game/player/services/world/PlayerPhysicsWorld.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace cinematic_fade {

constexpr int16_t kEntryFadeDelay = 595;
constexpr int16_t kEntryFadeOutFrames = 596;
constexpr int16_t kEntryFadeInFrames = 597;
constexpr int32_t kDefaultFadeFrames = 1;
constexpr float kBlack = 100.0f;
constexpr float kClear = 0.0f;

bool IsLocal(const Player& player) { return player.controlKind == Player::kControlLocal; }

}  // namespace cinematic_fade

void CinematicFade_Update(StateControl* ctx) {
  using namespace cinematic_fade;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  float& delay = ctx->work.activity.cinematicFadeDelay;
  delay -= activity::FrameStep();
  if (delay > 0.0f) return;
  // Held at zero so that later updates pass the test above again and can retry the fade.
  delay = 0.0f;
  if (!IsLocal(*player)) return;
  // A fade still under way (her death fade's, or the last cinematic's way back) finishes first.
  PlayerMatchServices& match = GetPlayerMatchServices();
  // Nothing is recorded on this return, so the request is simply tried again on the next update.
  if (!match.IsFadeChannelAtTarget(kDeathFadeChannel)) return;
  match.SetFadeChannelTarget(kDeathFadeChannel, kBlack,
                             activity::ReadInt(ctx, kEntryFadeOutFrames, kDefaultFadeFrames));
}

void CinematicFade_Enter(StateControl* ctx) {
  using namespace cinematic_fade;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  const bool local = IsLocal(*player);
  if (local) GetPlayerPhysicsWorld().MarkListedSoundGroups(true);
  if (EventManager* events = GetEventManager())
    events->Send(kDeathMessage, ctx->owner, sizeof kDeathMessageData, &kDeathMessageData, 0);
  if (local) LedgeGrabPrompt::EndAll();
  // The extra step cancels the one that the direct update below takes off. With a step of 1 and a
  // delay of 2 the count starts at 3, is 2 when Enter returns and reaches 0 on the second update
  // after that. A delay of 0 lets the fade start on entry.
  ctx->work.activity.cinematicFadeDelay = activity::FrameStep() + activity::ReadFloat(ctx, kEntryFadeDelay, 0.0f);
  CinematicFade_Update(ctx);
}

void CinematicFade_Exit(StateControl* ctx) {
  using namespace cinematic_fade;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !IsLocal(*player)) return;
  GetPlayerPhysicsWorld().MarkListedSoundGroups(false);
  // Does not wait for the channel to settle, so leaving halfway through the fade turns it back at
  // once.
  GetPlayerMatchServices().SetFadeChannelTarget(kDeathFadeChannel, kClear,
                                                activity::ReadInt(ctx, kEntryFadeInFrames, kDefaultFadeFrames));
}

}  // namespace zyn
