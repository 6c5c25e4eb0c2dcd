#pragma once
// The turning machinery of controller 0's turning activities: they never rotate the player
// themselves but fill her facing request (PlayerFacing) with a heading, direction or point and
// a rate. Every turn starts with SetUp, which opens a process-wide gate bypass: the next
// CanTurn, of whichever state control, skips its time and angle tests once.
//
//   PlayerTurn::SetUp(ctx, "Turn_MoveDir");
//   if (PlayerTurn::CanTurn(ctx)) { PlayerTurn::ApplyTurnRate(ctx); player.facing.FaceHeading(h); }

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class Player;
class StateControl;

namespace PlayerTurn {

/// The entries the turning reads.
namespace Entry {
inline constexpr int16_t kControl = 182, kFlattenCamera = 319, kSpinDirection = 323, kBlendTime = 324;
inline constexpr int16_t kRate = 325, kDelay = 327, kAllowed = 332, kLatest = 333, kEarliest = 334;
inline constexpr int16_t kMaxAngle = 335, kTargetAngle = 336, kTrackCamera = 337, kClampCamera = 338;
inline constexpr int16_t kTurnAhead = 342, kFilterWindow = 348, kFilterMinSwing = 349, kFilterCount = 350;
inline constexpr int16_t kFilterDamping = 351, kFaceDirection = 352, kTurnMode = 353, kSendYawOffset = 656;
}  // namespace Entry

/// The rate (radians) a delayed turn is held at until its delay has passed.
inline constexpr float kFrozenRate = 0.0001f;
/// The bit of her combat object's activity flag byte the target turns set while they face it.
inline constexpr uint8_t kTargetFacingBit = 1u << 0;
/// Her yaw offset from the first aim, in degrees, published by TrackCameraYawOffset.
inline constexpr const char* kYawOffsetVariable = "player_camera_yawoffset_fromfirstaim";

/// The process-wide gate bypass byte (tests reset it).
uint8_t& GateBypass();

/// Opens the gate bypass; records her facing, heading and rotation and the camera's yaw and
/// second angle; a delayed rate starts frozen.
void SetUp(StateControl* ctx, const char* label);
/// The turning gate: the replicated permissions of a remote copy, then (unless the bypass is
/// open, which this call closes) entry 332 and the time window of entries 333 and 334 and the
/// angle limit of entry 335.
bool CanTurn(StateControl* ctx);
/// Gives the facing request entry 325's rate (radians) once entry 327's delay has passed,
/// kFrozenRate before; nothing without both.
void ApplyTurnRate(StateControl* ctx);
/// Restarts the desired-heading filter from her heading.
void ResetHeadingFilter(StateControl* ctx);
/// The desired direction with rapid left-right swings damped.
Vector3 FilterDesiredDirection(StateControl* ctx, const Vector3& desired, float magnitude, bool force);
/// Turns her onto the grab link's heading at once (motion source 1).
void SnapHeadingToLink(StateControl* ctx);
/// Gated faces: away from the wall normal, toward the grab link point, into the cover, along it.
void FaceWallNormal(StateControl* ctx);
void FaceLinkPoint(StateControl* ctx);
void FaceCoverWall(StateControl* ctx);
void FaceAlongCover(StateControl* ctx);
/// The desired direction of the bound stick (smoothed on request, filtered for stick 208,
/// limited by entry 335); out is returned, `magnitude` receives the stick magnitude.
Vector3* ComputeDesiredDirection(Vector3* out, StateControl* ctx, float* magnitude, bool smoothing);
void TurnToDesiredDirection(StateControl* ctx, bool smoothing);
void TurnDesiredOrHoldIfStickIdle(StateControl* ctx);
/// The yaw offset from the first aim, published in "player_camera_yawoffset_fromfirstaim":
/// 0 left limit hit, 1 right, 2 within, 3 first frame, 4 no limit.
int32_t TrackCameraYawOffset(StateControl* ctx, float limit, bool clamp);
/// Faces her aim point (target 0) or her melee target (1) within entry 335's angle.
void TurnToTargetDirection(StateControl* ctx, int32_t target);
/// Her melee target: her combat object's sense-1 target; null without one.
Instance* MeleeTargetOf(const Player& player);
void TurnParallelToCoverOrDesired(StateControl* ctx);

/// The control entry 182 names (the move stick without a value).
int32_t BoundControl(const StateControl* ctx);
/// True while she is in crouch, standing-exploration or standing cover.
bool IsInCover(const StateControl* ctx);

}  // namespace PlayerTurn
}  // namespace zyn
