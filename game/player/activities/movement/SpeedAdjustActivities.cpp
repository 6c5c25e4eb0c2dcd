/*
 * Turns stick input, water, slopes and markup directions into the player's velocity, or into
 * direct moves where the animation graph drives her. The ground, wade, combat and assisted updates
 * build a velocity and pass it to PlayerMove::ApplyMoveVelocity; ground and combat then pick the
 * gait from its length. The slope activity instead rewrites her body velocity on entry, and on
 * exit saves it as jump velocity before clearing the forces. Exits undo what their activity left
 * behind, such as the movement force, the channel speed or the remembered direction. Swimming and
 * the numbered entries at the end only forward to other handlers.
 */
#include "game/player/activities/movement/SpeedAdjustActivities.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/PlayerMove.h"
#include "game/player/activities/movement/PlayerSlope.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/handlers/locomotion/Swimming.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/air/SlopeSpeed.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace speed_adjust {

using namespace activity;

constexpr const char* kGroundLabel = "SC Activity Move_AdjustGroundSpeed: Stick-driven Ground Movement";
constexpr const char* kWadeLabel = "SC Activity Move_AdjustWadeSpeed: Stick-driven Wading Movement";
constexpr const char* kCombatLabel = "SC Activity Move_AdjustCombatSpeed: Stick-driven Ground Movement";
constexpr const char* kAssistedLabel = "SC Activity Move_AdjustAssistedSpeed: Assisted Movement";
constexpr const char* kGroundExitLabel = "SC exiting Activity Move_AdjustGroundSpeed";
constexpr const char* kEvadeExitLabel = "SC exiting Activity Adjust_EvadeSpeed";
constexpr const char* kSlopeEnterLabel = "SC Activity Move_AdjustSlopeSpeed: No Physics Used";
constexpr const char* kSlopeExitLabel = "StateControl Activity Move_AdjustSlopeSpeed: No Physics Used";
constexpr const char* kCrawlExitLabel =
    "StateControl exiting Activity Move_AdjustWallCrawlSpeed: Remove Wall Crawl Forces";

/// The animation-driven step's speeds (entries 201, 202) and reference speed (entry 395).
constexpr int16_t kStepLowSpeed = 201, kStepHighSpeed = 202, kStepReferenceSpeed = 395;
constexpr float kStepHighDefault = 5.0f, kStepReferenceDefault = 5.0f;
/// Entry 71: the animation graph drives her.
constexpr int16_t kGraphOn = 71;
/// Entries of these handlers beyond the movement's own.
constexpr int16_t kKeepMoveDirection = 185, kMarkupKind = 220;
constexpr int16_t kSlopeBackScale = 253, kSlopeDownScale = 254, kSlopeAcrossScale = 255;
/// The markup kind whose crawl exit keeps the grab link heading.
constexpr int32_t kCrawlKeepsHeading = 104;
/// The wading rise and sink per frame, and the lift of a standing wader.
constexpr float kWadeSink = 0.9492f;
constexpr float kWadeLift = 2.0f;
/// The tuning offset of the ground-contact element's index (16-bit).
constexpr uint32_t kGroundElementTuning = 1804;
const Vector3 kDefaultMoveDirection = {0.0f, 1.0f, 0.0f, 0.0f};

// Switches off the movement slot alone, unlike the slope handlers, which clear the whole force
// table.
void DisableMoveForce(Player& player, const char* reason) {
  player.forceTable.SetForce(PlayerForceTable::kMovementSlot, PlayerForceTable::kFrameOff, 0.0f, 0.0f, 0.0f, reason,
                             1.0f);
}

// Moves her at once instead of through the velocity; the same vector is also added under the
// forces source, so both calls must stay in step.
void LiftBy(Player& player, float dz) {
  const Vector3 move = {0.0f, 0.0f, dz, 0.0f};
  player.AddSourceVector(move, kSourceForces);
  player.MoveBy(move, kSourceForces);
}

// The wading height control (steps 1-3): V.z from the water's height, or a lift on shallow ground.
void WadeHeight(StateControl* ctx, Player& player, float wave, Vector3* v) {
  const PlayerLocomotion& l = player.locomotion;
  Instance& owner = *ctx->owner;
  // The wave offset counts toward the depth here but not in the height gap below, so a crest can
  // start the height control while she already stands low enough.
  const float top = l.waterDepth + wave;
  const float w = static_cast<float>(l.wadingDepth);
  const float z = owner.position.z;
  // Without a ground element the ground counts as her own height, which rules out the shallow lift
  // and allows the standing lift further down.
  float ground = z;
  float element = 0.0f;
  const int16_t index = TuningI16(player, kGroundElementTuning);
  if (GetPlayerLocomotionWorld().GroundElementHeight(owner, index, &element)) ground = element;
  // Shallow water: she is set onto the ground element if it lies at another height, and the stick
  // velocity keeps its own vertical part.
  if (w >= top) {
    if (ground != z) LiftBy(player, ground - z);
    return;
  }
  // The gap to the height at which the surface is exactly the wading depth above her: surface 100,
  // wading depth 30 and position 60 give 10, so she must rise.
  const float g = l.waterSurface - w - z;
  const float vz = player.forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld).z;
  if (g > 0.0f) {
    // An upward speed she already has is added to the rise, and the result is capped at the gap so
    // she doesn't overshoot: gap 10, rise 4 and speed 3 give 7.
    float rise = ReadFloat(ctx, PlayerMove::Entry::kWadeRise, top);
    if (vz > 0.0f) rise = vz + rise;
    v->z = g < rise ? g : rise;
    if (ground == z && g > kWadeLift) LiftBy(player, kWadeLift);
  } else {
    // Sinking builds on a downward speed but stops at the gap: with speed -2 the sink is -2.9492,
    // so a gap of -5 gives -2.9492 and a gap of -1 gives -1.
    const float sink = vz >= 0.0f ? -kWadeSink : vz - kWadeSink;
    v->z = g > sink ? g : sink;
  }
}

}  // namespace speed_adjust

void Move_AdjustGroundSpeed_Update(StateControl* ctx) {
  if (activity::PlayerOf(ctx) == nullptr) return;
  const Vector3 v = PlayerMove::ScaledStickVelocity(ctx);
  PlayerMove::ApplyMoveVelocity(ctx, v, speed_adjust::kGroundLabel);
  PlayerMove::SelectGait(ctx, v.Length());
}

void Move_AdjustGroundSpeed_Exit(StateControl* ctx) {
  if (Player* player = activity::PlayerOf(ctx)) speed_adjust::DisableMoveForce(*player, speed_adjust::kGroundExitLabel);
}

void Move_AdjustSwimSpeed_Update(StateControl* ctx) { SwimSpeedAdjustProcess(ctx); }

void Move_AdjustWadeSpeed_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  Vector3 v = PlayerMove::ScaledStickVelocity(ctx);
  float wave = 0.0f;
  // On dry ground the height control is skipped, since the surface and depth it works from
  // describe no water.
  if (!player->locomotion.inWater) {
    PlayerMove::ApplyMoveVelocity(ctx, v, speed_adjust::kGroundLabel);
    return;
  }
  GetPlayerLocomotionWorld().WaterWaveOffset(*ctx->owner, &wave);
  speed_adjust::WadeHeight(ctx, *player, wave, &v);
  PlayerMove::ApplyMoveVelocity(ctx, v, speed_adjust::kWadeLabel);
}

void Move_AnimDrivenStep_Update(StateControl* ctx) {
  using namespace activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  uint8_t graphOn = 0;
  ctx->GetPropertyBool(speed_adjust::kGraphOn, &graphOn);
  // All three must hold: entry 71 on, the work area's graph-off flag clear and an animation graph
  // present. Otherwise she isn't moved and the channel speed stays as it was.
  if (graphOn == 0 || ctx->work.graphOff != 0 || !GetStateControlOwner().HasAnimGraph(owner)) return;
  const float stick = ReadControl(owner, kControlStickMagnitude).value;
  const float low = ReadFloat(ctx, speed_adjust::kStepLowSpeed, 0.0f);
  const float high = ReadFloat(ctx, speed_adjust::kStepHighSpeed, speed_adjust::kStepHighDefault);
  // The stick blends between the two speeds: low 2, high 5 and a half-pushed stick give 3.5, which
  // against a reference of 5 makes a ratio of 0.7.
  const float speed = low + (high - low) * stick;
  const float ratio = speed / ReadFloat(ctx, speed_adjust::kStepReferenceSpeed, speed_adjust::kStepReferenceDefault);
  const float step = speed * FrameStep();
  const Vector3 direction = ReadControl(owner, PlayerMove::BoundControl(ctx, kControlMoveDirection)).direction;
  // The stick heading relative to her own, wrapped so that the cosine and sine below split the
  // step into forward and sideways parts.
  const float angle = WrapAnglePi(HeadingOf(direction) - owner.rotation.z);
  const Vector3 move = AddScaled(Scale(ForwardOf(owner), Cos(angle) * step), RightOf(owner), Sin(angle) * step);
  player->AddSourceVector(move, 0);
  player->MoveBy(move, 0);
  // A ratio of zero, as with an idle stick and no low speed, would freeze the animation, so it
  // plays at normal speed instead.
  if (StateAnimLayer* layer = ctx->Layer()) layer->SetChannelSpeed(ratio > 0.0f ? ratio : 1.0f);
}

void Move_AdjustSlopeSpeed_Enter(StateControl* ctx) {
  using namespace activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const float back = ReadFloat(ctx, speed_adjust::kSlopeBackScale, 1.0f);
  const float down = ReadFloat(ctx, speed_adjust::kSlopeDownScale, 1.0f);
  const float across = ReadFloat(ctx, speed_adjust::kSlopeAcrossScale, 1.0f);
  player->locomotion.onSlope = 1;
  ctx->work.activity.slopeStartTime = NowMs();
  const Vector3 a1 = PlayerSlope::GroundNormal(ctx);
  const Vector3 a2 = PlayerSlope::DownhillDirection(ctx);
  // Normal, downhill and their cross product form the axes along which the velocity is taken
  // apart, scaled and put together again.
  const Vector3 a3 = Cross(a1, a2);
  PlayerForceTable& table = player->forceTable;
  const Vector3 v = table.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  // Speed into the ground is dropped and speed away from it kept. Parts of -3 along the normal, 4
  // downhill and 2 across, with a down scale of 0.5 and the others 1, become 0, 2 and 2.
  const float c1 = std::fmax(Dot3(v, a1), 0.0f);
  float c2 = Dot3(v, a2);
  // The sign picks the scale: entry 254 when she moves downhill, entry 253 when she moves up the
  // slope.
  c2 *= c2 >= 0.0f ? down : back;
  const float c3 = Dot3(v, a3) * across;
  const Vector3 split = AddScaled(AddScaled(Scale(a1, c1), a2, c2), a3, c3);
  table.SetBodyVelocity(split, PlayerForceTable::kFrameWorld, speed_adjust::kSlopeEnterLabel);
  GetPlayerLocomotionWorld().SetSpeedSoundVariable(*ctx->owner, split.Length());
  table.ClearAll(speed_adjust::kSlopeEnterLabel);
}

void Move_AdjustSlopeSpeed_Update(StateControl* ctx) { AdjustSlopeSpeed(ctx); }

void Move_AdjustSlopeSpeed_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  GetPlayerLocomotionWorld().SetSpeedSoundVariable(*ctx->owner, 0.0f);
  player->locomotion.onSlope = 0;
  ctx->work.activity.slopeStartTime = 0;
  // Keeps the speed she leaves the slope with, in her own frame, and is read before the force
  // table is cleared.
  player->locomotion.grabLink.jumpVelocity = player->forceTable.GetBodyVelocity(PlayerForceTable::kFramePlayer);
  // Both marks restart at her present height, so the height covered on the slope no longer shows
  // in them.
  player->heightMarks[0] = player->heightMarks[1] = ctx->owner->position.z;
  player->forceTable.ClearAll(speed_adjust::kSlopeExitLabel);
}

void MoveAdjust_AdjustWallCrawlSpeed_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  speed_adjust::DisableMoveForce(*player, speed_adjust::kCrawlExitLabel);
  if (StateAnimLayer* layer = ctx->Layer()) layer->SetChannelSpeed(1.0f);
  ctx->work.activity.crawl.blocked = 0;
  // For any other markup kind the link takes over her present heading; for this one the link's
  // stored heading stays.
  if (activity::ReadInt(ctx, speed_adjust::kMarkupKind, 0) != speed_adjust::kCrawlKeepsHeading) {
    player->locomotion.grabLink.heading = ctx->owner->rotation.z;
  }
}

void Move_AdjustAssistedSpeed_Update(StateControl* ctx) {
  using namespace activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || TargetMarkup(*player) == nullptr) return;
  const float lowest = ReadFloat(ctx, PlayerMove::Entry::kLowest, 0.0f);
  const float highest = ReadFloat(ctx, PlayerMove::Entry::kHighest, 1.0f);
  // Runs at the highest speed unless the entry asks for limits; the ratio that comes with the
  // limited speed isn't used.
  float speed = highest;
  if (ReadBool(ctx, PlayerMove::Entry::kObeyLimits, false)) {
    float ratio = 0.0f;
    speed = PlayerMove::LimitedSpeed(ctx, speed, lowest, highest, &ratio);
  }
  Vector3 direction = player->candidateTarget.direction;
  // Assisted movement never heads downward: a direction of (0.6, 0, -0.8) is reversed to (-0.6, 0,
  // 0.8).
  if (direction.z < 0.0f) direction = Negate(direction);
  PlayerMove::ApplyMoveVelocity(ctx, Scale(direction, speed), speed_adjust::kAssistedLabel);
}

void Move_AdjustCombatSpeed_Update(StateControl* ctx) {
  if (activity::PlayerOf(ctx) == nullptr) return;
  const Vector3 v = PlayerMove::ScaledStickVelocity(ctx);
  // Shared through the work area: a pushed stick stores its direction, and an idle one resets it
  // to +Y unless entry 185 asks to keep it.
  Vector3& last = ctx->work.activity.lastMoveDirection;
  if (ReadControl(*ctx->owner, kControlStickMagnitude).value > 0.0f) {
    last = ReadControl(*ctx->owner, PlayerMove::BoundControl(ctx, kControlMoveDirection)).direction;
  } else if (!activity::ReadBool(ctx, speed_adjust::kKeepMoveDirection, false)) {
    last = {0.0f, 1.0f, 0.0f, last.w};
  }
  PlayerMove::ApplyMoveVelocity(ctx, v, speed_adjust::kCombatLabel);
  PlayerMove::SelectGait(ctx, v.Length());
}

void Adjust_EvadeSpeed_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  // Drops the remembered direction so that the next activity reading it starts from +Y and not
  // from the evade's heading.
  ctx->work.activity.lastMoveDirection = speed_adjust::kDefaultMoveDirection;
  speed_adjust::DisableMoveForce(*player, speed_adjust::kEvadeExitLabel);
}

void Move_Entry92_Enter(StateControl* ctx) { StoreFacingDirection(ctx); }
void Move_Entry94_Update(StateControl* ctx) { LiftClear_TwoProbe(ctx->owner); }
void Move_Entry95_Update(StateControl* ctx) { Swim_WallClearance(ctx); }

}  // namespace zyn
