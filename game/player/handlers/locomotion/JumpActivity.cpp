#include "game/player/handlers/locomotion/JumpActivity.h"

#include <cmath>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/locomotion/FlightRoutines.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/traversal/air/InAirFlight.h"
#include "game/player/traversal/air/InAirFlightRoutines.h"

namespace zyn {

namespace jump_activity {
// A slide contact younger than this many frames still slides her.
constexpr int32_t kWallContactFrames = 3;
/// Markup flags whose targets are refreshed as she takes off and while she flies.
constexpr uint32_t kRefreshOnTakeOff = 0x20808000;
constexpr uint32_t kRefreshInFlight = 0x21838000;
constexpr uint32_t kRefreshInFlightAgain = 0x20800000;
/// Ledge-settings flag: she keeps her heading in flight.
constexpr uint32_t kKeepHeadingInFlight = 0x2;
/// She turns toward the candidate only for turns below 0.9 pi.
constexpr float kLargestFlightTurn = 2.8274333f;
constexpr uint32_t kTurnSource = 1;
/// Her movement-mode word in the jump: rising, or taking off when she no longer rises; the
/// bits the flight sets while she does not rise.
constexpr int32_t kModeRising = 1;
constexpr int32_t kFallingBits = 0x12;

// Her motion record's velocity rises (its z is above 0); false without a motion record.
bool Rising(const StateControl* ctx) {
  const auto* motion = static_cast<const BallisticComponent*>(ctx->owner->ballistic);
  return motion != nullptr && motion->velocity.z > 0.0f;
}

// Refreshes her candidate when its live markup carries one of `flags`; the live markup.
Markup* RefreshForFlags(Player& player, uint32_t flags) {
  Markup* markup = LiveCandidateMarkup(player);
  if (markup != nullptr && (markup->flags & flags) != 0) GetPlayerJumpSearch().RefreshTarget(*player.instance);
  return LiveCandidateMarkup(player);
}

// The layer's jump blends for her body velocity in her frame and its current animation.
void BlendLayer(const StateControl* ctx, Player& player) {
  AnimLayer* layer = ControllerAnimLayer(ctx);
  if (layer == nullptr) return;
  const Vector3 v = player.forceTable.GetBodyVelocity(PlayerForceTable::kFramePlayer);
  SetJumpLayerBlend(*layer, player, v, GetInAirFlightRoutines().TraversalKind(*layer, layer->currentRow));
}

// While flight time is left above the tuning's floor, the flight is solved again from where
// she is, and she turns toward the candidate heading unless the ledge keeps her heading.
void Resolve(StateControl* ctx, Player& player, const Markup& markup) {
  namespace ja = jump_activity;
  TraversalTargetRecord& candidate = player.candidateTarget;
  const int16_t passes = activity::TuningI16(player, kTuningJumpSolvePasses);
  AnimLayer* layer = ControllerAnimLayer(ctx);
  if (layer != nullptr && activity::TuningI16(player, kTuningResolveFlightTime) < candidate.remainingFlightTime &&
      passes > 0) {
    InAirFlight flight;
    flight.start = ctx->owner->position;
    flight.velocity = player.forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
    flight.gravity = kDefaultGravity;
    flight.time = candidate.remainingFlightTime;
    SolveInAirFlight(ctx, flight, passes, false, true, candidate.takeOffRequest, candidate.takeOffTime, *layer,
                     candidate.takeOffKind);
  }
  if ((GetInAirFlightRoutines().LedgeSettingsFlags(player, markup) & ja::kKeepHeadingInFlight) != 0) return;
  const float turn = AngleDifference(ctx->owner->rotation.z, candidate.heading);
  if (turn != 0.0f && std::fabs(turn) < ja::kLargestFlightTurn) {
    player.RotateBy({0.0f, 0.0f, turn, kEulerOrderDefault}, ja::kTurnSource);
  }
}
}  // namespace jump_activity

int32_t FramesSinceWallContact(const StateControl* ctx) {
  if (ctx->slideContactTime == 0) return -1;
  const uint32_t elapsed = GetShellNeighbour().GameClockMs() - ctx->slideContactTime;
  return static_cast<int32_t>(static_cast<float>(elapsed) * 30.0f / 1000.0f);
}

void Jump_Begin(StateControl* ctx) {
  namespace ja = jump_activity;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  if (activity::TargetMarkup(*player) != nullptr) GetPlayerJumpSearch().DropTarget(*player->instance);
  ctx->work.activity.physics.flightTimer = 0.0f;
  player->moveKind = ja::Rising(ctx) ? ja::kModeRising : Player::kMotionTakeOff;
  if (ja::RefreshForFlags(*player, ja::kRefreshOnTakeOff) != nullptr) ja::BlendLayer(ctx, *player);
  const int32_t frames = FramesSinceWallContact(ctx);
  if (frames >= 0 && frames < jump_activity::kWallContactFrames) WallSlideProcess(ctx, true);
}

void Jump_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  namespace ja = jump_activity;
  ctx->work.activity.physics.flightTimer += activity::FrameStep();
  if (ja::Rising(ctx)) {
    player->moveKind &= ~ja::kFallingBits;
  } else {
    player->moveKind |= ja::kFallingBits;
  }
  ja::RefreshForFlags(*player, ja::kRefreshInFlight);
  Markup* markup = ja::RefreshForFlags(*player, ja::kRefreshInFlightAgain);
  ja::BlendLayer(ctx, *player);
  const Vector3 velocity = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  VelFromDynMarkupIfNeeded(ctx, velocity, player->candidateTarget.flightTime);
  if (markup != nullptr) ja::Resolve(ctx, *player, *markup);
  const int32_t frames = FramesSinceWallContact(ctx);
  if (frames >= 1 && frames < jump_activity::kWallContactFrames) WallSlideProcess(ctx, false);
}

}  // namespace zyn
