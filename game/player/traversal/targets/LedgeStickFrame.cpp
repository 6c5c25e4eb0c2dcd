/*
 * Gives the first player's stick a pair of axes built from her own orientation, and turns her
 * along the ledge segment she holds. Each of the two jobs has a Begin call, which also stores a
 * turn rate in her player record, and an Update call that refreshes the axes or facing without
 * touching that rate. The Begin call therefore has to come first, or the updates run with whatever
 * rate was there before.
 */
#include "game/player/traversal/targets/LedgeStickFrame.h"

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/MarkupFlagBits.h"
#include "game/player/handlers/markup/LedgeFacing.h"
#include "game/player/services/camera/PlayerCameraFrames.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/stick/PlayerStickInput.h"

namespace zyn {

namespace ledge_stick_frame {

using namespace activity;

/// A camera looking back at her by more than 105 degrees: cos(1.3089969) below zero.
constexpr float kAwayCosine = -0.258819f;
/// The halfway axis leans her up by half her forward.
constexpr float kForwardLean = 0.5f;
/// The markup flag that holds the stick frame upright.
constexpr uint32_t kUprightMarkupFlag = 23;
/// The local controller the frame is given to.
constexpr int32_t kFirstLocalController = 0;
constexpr int16_t kEntryTurnRate = 407;
constexpr float kDefaultStickTurnDegrees = 45.0f;
constexpr uint32_t kSegmentTurnDegrees = 2272;

const char kLedgeControlHorizontal[] = "ledgecontrol_horizontal";
const char kLedgeControlVertical[] = "ledgecontrol_vertical";

// The negated comparison sends zero, negative and NaN rates to the fallback alike. The result is
// in radians, so 45 degrees becomes about 0.785.
float TurnRate(const StateControl* ctx, float fallbackDegrees) {
  float degrees = ReadFloat(ctx, kEntryTurnRate, fallbackDegrees);
  if (!(degrees > 0.0f)) degrees = fallbackDegrees;
  return degrees * kRadiansPerDegree;
}

}  // namespace ledge_stick_frame

void Ledge::UpdateStickFrame(StateControl* ctx) {
  using namespace ledge_stick_frame;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || GetPlayerList().GetPlayer(0) != player) return;
  Instance& owner = *ctx->owner;
  const Vector3 x = RightOf(owner), f = ForwardOf(owner), u = UpOf(owner);
  // Up plus half of forward, normalised: up (0,0,1) and forward (0,1,0) give about (0, 0.447,
  // 0.894), some 27 degrees off upright.
  const Vector3 b = NormalOrZero(AddScaled(u, f, kForwardLean));
  Vector3 view;
  // The view vector is read only when ViewAxis succeeds; without one she counts as not facing
  // away.
  const bool away = GetPlayerCameraFrames().ViewAxis(owner, &view) && Dot3(view, f) < kAwayCosine;
  const bool horizontal = OwnerBool(owner, kLedgeControlHorizontal);
  const bool vertical = OwnerBool(owner, kLedgeControlVertical);
  const bool flagged = MarkupBit(player->GetTarget(), kUprightMarkupFlag);
  PlayerControlState& controls = GetPlayerControlState();
  if (controls.InputDevice(owner) != kFirstLocalController) return;
  // Upright wins over forward when both are asked for, and the halfway axis is left for when
  // neither is.
  const Vector3& axis = vertical || flagged ? u : horizontal || away ? f : b;
  controls.SetStickFrame(owner, x, axis, Vector3{});
}

void Ledge::BeginStickFrame(StateControl* ctx) {
  using namespace ledge_stick_frame;
  UpdateStickFrame(ctx);
  // Runs even where UpdateStickFrame returned early, so a player other than the first still gets
  // her turn rate.
  if (Player* player = PlayerOf(ctx)) player->moveTurnRate = TurnRate(ctx, kDefaultStickTurnDegrees);
}

void Ledge::BeginSegmentFacing(StateControl* ctx) {
  using namespace ledge_stick_frame;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->GetTarget() == nullptr) return;
  player->moveTurnRate = TurnRate(ctx, TuningFloat(*player, kSegmentTurnDegrees));
  FaceSegmentAgainstNormal(*ctx->owner);
  if (player->stickInput != nullptr) player->stickInput->Classify(true);
}

void Ledge::UpdateSegmentFacing(StateControl* ctx) {
  using namespace ledge_stick_frame;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->GetTarget() == nullptr) return;
  // Classified before the facing is refreshed, the reverse of BeginSegmentFacing, so the stick is
  // judged with the facing the previous call left.
  if (player->stickInput != nullptr) player->stickInput->Classify(false);
  SetHangSideFromHeading(ctx);
  FaceSegmentAgainstNormal(*ctx->owner);
}

}  // namespace zyn
