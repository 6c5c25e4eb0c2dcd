#include "game/player/activities/OtherActivities.h"

#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace other_activities {

using namespace activity;

constexpr int16_t kEntryTimerLimit = 390;
constexpr int16_t kEntryStateEventTime = 631;
constexpr float kDefaultStateEventTime = 30.0f;
/// Frames to seconds: 33.333332 ms a frame.
constexpr float kSecondsPerFrame = 33.333332f * 0.001f;

}  // namespace other_activities

bool PlayerStateEvent::ResetTimer(StateControl* ctx) {
  using namespace other_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  float time = kDefaultStateEventTime;
  const bool held = player->GetStateControlFloat(kEntryStateEventTime, &time, Player::kMergedController);
  player->stateEventTimer = held ? time : kDefaultStateEventTime;
  return held;
}

void JumpToTarget_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  Euler& rotation = ctx->owner->rotation;
  rotation.x = 0.0f;
  rotation.y = 0.0f;
  rotation.z = player->locomotion.grabLink.heading;
}

void StateTimer_Enter(StateControl* ctx) {
  using namespace other_activities;
  ctx->work.activity.stateTimer = ReadFloat(ctx, kEntryTimerLimit, 0.0f);
}

void StateTimer_Update(StateControl* ctx) {
  using namespace other_activities;
  float& timer = ctx->work.activity.stateTimer;
  if (timer >= 0.0f && timer < ReadFloat(ctx, kEntryTimerLimit, 0.0f)) timer += FrameStep() * kSecondsPerFrame;
}

void StateTimer_Reset(StateControl* ctx) { ctx->work.activity.stateTimer = 0.0f; }

void ExitStamp_Exit(StateControl* ctx) { ctx->work.activity.exitStamp349 = activity::NowMs(); }

void AuxStamp_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player != nullptr) player->auxStamp = static_cast<float>(GetShellNeighbour().GameClockMs());
}

}  // namespace zyn
