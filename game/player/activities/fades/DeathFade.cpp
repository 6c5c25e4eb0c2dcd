/*
 * Handles a player's death from the first notification to the respawn request. Enter marks her
 * dead, tells the match services and, for the local player, records the start time and may begin
 * the fade; Update starts a delayed fade and decides when to respawn; Exit lifts screen and sound
 * again. The timing comes from ctx->work.deathFade, whose instant, fadeStartS and fadeEndS are
 * read here but not set, so they must be in place before Enter runs.
 */
#include "game/player/activities/fades/DeathFade.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/aim/LedgeGrabPrompt.h"
#include "game/player/progression/PlayerActionListener.h"
#include "game/player/services/network/PlayerMatchServices.h"
#include "game/player/services/network/PlayerSessionService.h"
#include "game/player/services/world/PlayerPhysicsWorld.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace death_fade {
constexpr float kBlack = 100.0f;
constexpr float kClear = 0.0f;
constexpr float kFramesPerSecond = 30.0f;
constexpr float kMsPerSecond = 1000.0f;
// Three seconds at 30 frames per second, used when no end time is given.
constexpr int32_t kDefaultFadeFrames = 90;
constexpr int32_t kLiftFrames = 30;
constexpr uint32_t kInstantRespawnMs = 3000;
constexpr uint32_t kLatestRespawnMs = 10000;

bool IsLocal(const Player& player) { return player.controlKind == Player::kControlLocal; }

// Turns a span in seconds into whole frames, dropping any fraction: from 1.5 to 4.0 gives 2.5 * 30
// = 75.
int32_t FadeFrames(float from, float to) { return static_cast<int32_t>((to - from) * kFramesPerSecond); }
}  // namespace death_fade

void DeathFade_Enter(StateControl* ctx) {
  using namespace death_fade;
  Player* player = activity::PlayerOf(ctx);
  // The death flag makes the announcements below happen once per death. Exit does not lower it, so
  // entering again does nothing until other code has reset it.
  if (player == nullptr || ctx->owner == nullptr || player->deathFlag != 0) return;
  Instance& owner = *ctx->owner;
  PlayerMatchServices& match = GetPlayerMatchServices();
  player->moveKind |= kDeathMotionBits;
  player->deathFlag = 1;
  match.NotifyPlayerDeath(owner);
  if (GetPlayerSessionService().IsHost()) BroadcastPlayerDied(*player);
  const bool local = IsLocal(*player);
  if (local) GetPlayerPhysicsWorld().MarkListedSoundGroups(true);
  DeathFadeState& fade = ctx->work.deathFade;
  fade.active = 1;
  if (EventManager* events = GetEventManager()) events->Send(kDeathMessage, &owner, sizeof kDeathMessageData, &kDeathMessageData, 0);
  if (local) {
    fade.startMs = activity::NowMs();
    // Only a fade that starts at once is requested here; one with a start time is left to Update,
    // and an instant death gets none. With fadeStartS 0 and fadeEndS 2 the fade takes 60 frames.
    if (fade.instant == 0 && fade.fadeStartS == 0.0f) {
      const int32_t frames = fade.fadeEndS > 0.0f ? FadeFrames(fade.fadeStartS, fade.fadeEndS) : kDefaultFadeFrames;
      // A channel already on its way up keeps its own timing instead of being restarted.
      if (!match.IsFadeChannelRising(kDeathFadeChannel)) match.SetFadeChannelTarget(kDeathFadeChannel, kBlack, frames);
    }
    LedgeGrabPrompt::EndAll();
  }
  match.StopAttachedItems(owner);
}

void DeathFade_Update(StateControl* ctx) {
  using namespace death_fade;
  Player* player = activity::PlayerOf(ctx);
  // The respawn request reloads this machine's game, and a remote copy keeps no start time:
  // only the local player's fade may raise it.
  if (player == nullptr || !IsLocal(*player)) return;
  PlayerMatchServices& match = GetPlayerMatchServices();
  const DeathFadeState& fade = ctx->work.deathFade;
  const uint32_t elapsed = activity::NowMs() - fade.startMs;
  const auto elapsedF = static_cast<float>(elapsed);
  if (fade.instant == 0 && fade.fadeStartS != 0.0f && fade.fadeStartS * kMsPerSecond < elapsedF &&
      !match.IsFadeChannelRising(kDeathFadeChannel)) {
    match.SetFadeChannelTarget(kDeathFadeChannel, kBlack, FadeFrames(fade.fadeStartS, fade.fadeEndS));
  }
  // The ten-second limit applies in every case, so a fadeEndS of 12 still leads to a respawn just
  // after 10 seconds.
  bool respawn = elapsed > kLatestRespawnMs;
  // An end time takes precedence over the instant flag. Without one, a normal death waits for the
  // fade channel to settle and an instant death for three seconds.
  if (fade.fadeEndS > 0.0f) {
    respawn = respawn || fade.fadeEndS * kMsPerSecond < elapsedF;
  } else if (fade.instant == 0) {
    respawn = respawn || match.IsFadeChannelAtTarget(kDeathFadeChannel);
  } else {
    respawn = respawn || elapsed > kInstantRespawnMs;
  }
  // Nothing here remembers that the request was made, so it is repeated on each update until the
  // state ends.
  if (respawn) match.RequestRespawn();
}

void DeathFade_Exit(StateControl* ctx) {
  using namespace death_fade;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  if (IsLocal(*player)) {
    GetPlayerPhysicsWorld().MarkListedSoundGroups(false);
    GetPlayerMatchServices().SetFadeChannelTarget(kDeathFadeChannel, kClear, kLiftFrames);
  }
  // These two are cleared for remote copies as well; only the screen and sound work above is
  // limited to the local player.
  player->deathPending = 0;
  ctx->work.deathFade.active = 0;
}

}  // namespace zyn
