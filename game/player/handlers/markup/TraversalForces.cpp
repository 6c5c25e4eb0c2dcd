/*
 * Holds the per-activity handlers that push, stop or release the player during traversal, and the
 * ledge queries they share. Most of them start from the target markup and take the whole part of
 * the attach parameter as the segment under her, doing nothing or answering false without a
 * target. Movement goes out as a move request on update, and the exits then empty the movement
 * force slot so that no push outlives its activity. The hand-lock release and the short-ledge
 * query apply the same segment test and widen it to the look-ahead segment while the air-attach
 * flag is set.
 */
#include "game/player/handlers/markup/TraversalForces.h"

#include <cmath>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/anim/ik/LimbLockSettings.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/markup/MarkupBits.h"

namespace zyn {

namespace traversal_forces {

using namespace activity;

/// Entry 43's slide speed without entry 192.
constexpr float kBeamSlideSpeed = 2.66f;
constexpr int16_t kEntryMoveSpeed = 192;
/// Entry 172's move direction, and its value that moves the ledge parameter forward.
constexpr int16_t kEntryMoveDirection = 172;
constexpr uint32_t kForwardShimmy = 453;
/// The limb-lock kind of the ledge hand locks (the word at byte 4 of a lock's record).
constexpr uint32_t kHandLockKind = 6;
/// Markup flags 11 and 12.
constexpr uint32_t kMarkupFlag11 = 11, kMarkupFlag12 = 12;

constexpr const char* kBeamReason = "StateControl Activity BalanceBeam_ForcedDownwardMovement";
constexpr const char* kBeamExitReason =
    "StateControl exiting Activity BalanceBeamFocedDownwardMovement: Remove ForcedDownwardMovement Force";
constexpr const char* kLedgeExitReason = "StateControl exiting Activity AdjustLedgeSpeed: Remove Ledge Forces";
constexpr const char* kAirSteerExitReason = "Air Steering Process Exit: Clear out residual Air Steer Movement";

// Overwrites the movement slot with a zero vector and the off frame; the air-steering exit uses
// ClearSlot on that slot instead.
void DisableMovementForce(StateControl* ctx, const char* reason) {
  if (Player* player = PlayerOf(ctx)) {
    player->forceTable.SetForce(PlayerForceTable::kMovementSlot, PlayerForceTable::kFrameOff, 0.0f, 0.0f, 0.0f, reason,
                                1.0f);
  }
}

// A missing value and one of another type both count as absent and leave the output untouched, so
// the caller initialises it first.
bool EnumValue(const StateControl* ctx, int16_t id, uint32_t* out) {
  const StateControlValue* v = ctx->Entry(id).value;
  if (v == nullptr || v->type != StateControlValue::kEnum) return false;
  *out = v->payload;
  return true;
}

// The segment a fraction-free parameter lies in, held inside the markup.
int32_t SegmentAt(float parameter) { return static_cast<int32_t>(std::floor(parameter)); }

}  // namespace traversal_forces

using namespace traversal_forces;

void BalanceBeam_ForcedDownwardMovement_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  const Markup* target = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (target == nullptr) return;
  Vector3 a, b;
  // An attach parameter of 2.7 means segment 2. If the markup has no such segment, neither
  // movement nor facing changes this frame.
  if (!target->GetSegment(SegmentAt(player->attachParameter), &a, &b)) return;
  // With a at height 100 and b at 40 this takes b - a, whose z is -60. Equal heights take a - b,
  // so a level beam still yields a direction.
  Vector3 v = a.z <= b.z ? Sub(a, b) : Sub(b, a);  // from the higher end toward the lower
  // Unit length keeps the speed independent of the segment's length, and a zero-length segment
  // gives a zero move.
  v.NormalizeOrZero();
  const float speed = ReadFloat(ctx, kEntryMoveSpeed, kBeamSlideSpeed);
  StateControl::ApplyMoveRequest(ctx, Scale(v, speed), kBeamReason);
  // Flattened only after the move request, which needs the slope; facing uses just the horizontal
  // part.
  v.z = 0.0f;
  player->facing.FaceDirection(v);
}

void BalanceBeam_ForcedDownwardMovement_Exit(StateControl* ctx) { DisableMovementForce(ctx, kBeamExitReason); }

void AdjustLedgeSpeed_Exit(StateControl* ctx) { DisableMovementForce(ctx, kLedgeExitReason); }

void AirSteering_Enter(StateControl* ctx) {
  if (LedgeActivityState* ledge = GetLedgeState(ctx)) ledge->airSteerLatch = 0;
}

void AirSteering_Exit(StateControl* ctx) {
  if (Player* player = PlayerOf(ctx)) player->forceTable.ClearSlot(PlayerForceTable::kMovementSlot, kAirSteerExitReason);
}

void Balance_Sway_Continue(StateControl* ctx) {
  if (BalanceState* balance = GetBalanceState(ctx)) BalanceState::FollowLayerMirror(*balance, ctx);
}

void Balance_Sway_Exit(StateControl* ctx) {
  if (BalanceState* balance = GetBalanceState(ctx)) balance->offBalance = 0;
}

void Ledge_ReleaseHandLocks_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  const Markup* target = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (target == nullptr) return;
  bool isShort = LedgeQueries::IsShortSegment(*target, SegmentAt(player->attachParameter));
  const LedgeActivityState* ledge = GetLedgeState(ctx);
  if (ledge != nullptr && ledge->airAttach != 0) {
    // While the air-attach flag is set, a short segment under her or ahead keeps all locks,
    // whatever the segment count. The count test in the loop therefore matters only without that
    // flag.
    if (isShort) return;
    const LedgeQueries::LookAhead ahead = LedgeQueries::LookAheadSegment(ctx);
    if (ahead.markup != nullptr && LedgeQueries::IsShortSegment(*ahead.markup, ahead.segment)) return;
    isShort = false;
  }
  for (uint32_t i = 0; i < player->limbLockCount; ++i) {
    GenericLimbLockController* lock = player->limbLocks[i];
    const LimbLockSettings* settings = lock != nullptr ? lock->Settings() : nullptr;
    if (settings == nullptr || settings->probeMode != kHandLockKind) continue;
    // A 30-unit segment is short: on a markup of three segments its locks are still released, on a
    // markup of one they stay.
    if (isShort && target->segmentCount <= 1) continue;  // a short single-segment ledge keeps its holds
    // This runs every frame, so the engaged test avoids disengaging a lock that has already let
    // go.
    if (lock->IsEngaged()) lock->Disengage();
  }
}

namespace LedgeQueries {

// Comparing squares avoids a root: 30 units give 900 and are short, exactly 50 give 2500 and are
// not. A segment that cannot be read counts as not short.
bool IsShortSegment(const Markup& markup, int32_t segment) {
  Vector3 a, b;
  if (!MarkupGeometry::SegmentEnds(markup, segment, &a, &b)) return false;
  return Sub(b, a).LengthSquared() < kShortSegmentLengthSquared;
}

LookAhead LookAheadSegment(const StateControl* ctx) {
  const Player* player = PlayerOf(ctx);
  const Markup* target = player != nullptr ? TargetMarkup(*player) : nullptr;
  // Callers test the markup for null before using the segment, so -1 never reaches a segment
  // lookup.
  if (target == nullptr) return {nullptr, -1};
  uint32_t direction = 0;
  // Anything but the forward code, a missing entry included, steps backward.
  const float step = EnumValue(ctx, kEntryMoveDirection, &direction) && direction == kForwardShimmy ? kLookAheadStep
                                                                                                  : -kLookAheadStep;
  float u = player->attachParameter + step;
  const Markup* m2 = player->adjacentMarkup != nullptr ? player->adjacentMarkup : target;
  if (u >= 0.0f && u <= static_cast<float>(target->segmentCount) && m2 != target) {
    m2 = target;
  } else {
    u = player->adjacentParameter;
  }
  return {m2, SegmentAt(u)};
}

bool IsAtShortLedgeSegment(const Instance& instance) {
  const Player* player = Player::Of(&instance);
  const Markup* target = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (target == nullptr) return false;
  if (IsShortSegment(*target, SegmentAt(player->attachParameter))) return true;
  const StateControl* first = player->stateControl != nullptr ? player->stateControl->Controller(0) : nullptr;
  const LedgeActivityState* ledge = GetLedgeState(first);
  // Without the air-attach flag the segment under her alone decides, and the look-ahead is
  // skipped.
  if (ledge == nullptr || ledge->airAttach == 0) return false;
  const LookAhead ahead = LookAheadSegment(first);
  return ahead.markup != nullptr && IsShortSegment(*ahead.markup, ahead.segment);
}

bool TargetMarkupHasFlag11Or12(const Instance& instance) {
  const Player* player = Player::Of(&instance);
  const Markup* target = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (target == nullptr) return false;
  return markup_bits::MarkupFlag(*target, kMarkupFlag11) || markup_bits::MarkupFlag(*target, kMarkupFlag12);
}

void SaveLedgeExitFrame(Player& player) {
  const Markup* target = TargetMarkup(player);
  Vector3 a, b;
  if (target != nullptr) {
    player.ledgeExitFrame[0] = player.moveGoalLedgeExit[0];
    player.ledgeExitFrame[1] = player.moveGoalLedgeExit[1];
    // The frame's last two vectors change only when the segment can be read; otherwise they keep
    // their earlier values while the first two are already new.
    if (target->GetSegment(SegmentAt(player.attachParameter), &a, &b)) {
      player.ledgeExitFrame[2] = a;
      player.ledgeExitFrame[3] = b;
    }
  }
  UpdateMoveGoalHeading(player);
}

void UpdateMoveGoalHeading(Player& player) {
  --player.moveGoalPending;
  const Vector3& d = player.moveGoalDirection;
  // Subtracting from a quarter turn puts heading 0 along +y, growing toward +x: (0, 1) gives 0,
  // (1, 0) gives pi/2, and (-1, 0) gives -pi/2, which wraps to 3 pi/2.
  player.moveHeading = WrapAngleTwoPi(kHalfPi - std::atan2(d.y, d.x));
}

}  // namespace LedgeQueries
}  // namespace zyn
