/*
 * Keeps a jump sliding down a steep surface she has just touched. Both handlers turn the age of
 * the last slide contact into whole frames and run the wall slide while that age stays under the
 * limit; the update first corrects her velocity for a moving target.
 */
#include "game/player/handlers/JumpActivity.h"

#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/FlightRoutines.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace jump_activity {
// A slide contact younger than this many frames still slides her.
constexpr int32_t kWallContactFrames = 3;
}  // namespace jump_activity

int32_t FramesSinceWallContact(const StateControl* ctx) {
  if (ctx->slideContactTime == 0) return -1;
  const uint32_t elapsed = GetShellNeighbour().GameClockMs() - ctx->slideContactTime;
  // Truncation sets the window: 33 ms still counts as frame 0, 34 ms as frame 1, 99 ms as frame 2,
  // and 100 ms reaches 3 and ends the slide.
  return static_cast<int32_t>(static_cast<float>(elapsed) * 30.0f / 1000.0f);
}

void Jump_Begin(StateControl* ctx) {
  if (activity::PlayerOf(ctx) == nullptr) return;
  const int32_t frames = FramesSinceWallContact(ctx);
  if (frames >= 0 && frames < jump_activity::kWallContactFrames) WallSlideProcess(ctx, true);
}

void Jump_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  const Vector3 velocity = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  VelFromDynMarkupIfNeeded(ctx, velocity, player->candidateTarget.flightTime);
  const int32_t frames = FramesSinceWallContact(ctx);
  if (frames >= 1 && frames < jump_activity::kWallContactFrames) WallSlideProcess(ctx, false);
}

}  // namespace zyn
