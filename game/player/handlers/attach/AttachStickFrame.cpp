/*
 * Tilts the stick frame of a player who has a target and is not remote-controlled, starting from
 * her attach direction; each early return leaves the frame as it was.
 */
#include "game/player/handlers/attach/AttachStickFrame.h"

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace attach_stick_frame {

/// How much of her movement goal along the attach direction tilts the frame up.
constexpr float kGoalTilt = 0.6f;
constexpr Vector3 kStickFrameUp = {0.0f, 0.0f, 1.0f, 0.0f};

}  // namespace attach_stick_frame

void Attach_SetStickFrame(StateControl* ctx) {
  using namespace attach_stick_frame;
  using activity::AddScaled;
  using activity::NormalOrZero;
  using activity::Scale;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr || player->controlKind == Player::kControlRemote) return;
  if (player->GetTarget() == nullptr) return;
  const Vector3& attach = player->attachDirection;
  // A purely vertical direction has no level part, so its cross product with up would leave no
  // side axis.
  if (attach.x == 0.0f && attach.y == 0.0f) return;
  const Vector3 n = NormalOrZero(attach.IsNearZero() ? activity::ForwardOf(*ctx->owner) : attach);
  const Vector3 s = NormalOrZero(Cross(kStickFrameUp, n));
  const float m = kGoalTilt * Dot3(player->moveGoalDirection, n);
  // Cross(n, s) points straight up for a level n. A unit goal along n gives m = 0.6 and an axis
  // about 56 degrees above level; a goal square to n gives n itself.
  const Vector3 l = NormalOrZero(AddScaled(Scale(Cross(n, s), m), n, 1.0f - m));
  PlayerControlState& controls = GetPlayerControlState();
  if (controls.InputDevice(*ctx->owner) >= 0) controls.SetStickFrame(*ctx->owner, l, s, Vector3{});
}

}  // namespace zyn
