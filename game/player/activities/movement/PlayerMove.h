#pragma once
// The stick-driven movement the speed-adjust activities share: the velocity the stick asks
// for (its speed band, the owner's script speed limits with the turn rates they scale, the
// forward and backward cones, a mortally wounded stagger and the target axis), the movement
// control force (slot 2) that brings the body to a velocity, and the walk, run or sprint goal
// for a speed. StateControl::BuildMoveRequest and StateControl::ApplyMoveRequest are the same
// routines under the names the ledge, air-steer and slope activities use.
//
//   zyn::Vector3 v;
//   zyn::PlayerMove::ComputeStickVelocity(&v, ctx, zyn::kControlMoveDirection);
//   zyn::PlayerMove::ApplyMoveVelocity(ctx, v, "SC Activity ...");
//   zyn::PlayerMove::SelectGait(ctx, v.Length());

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;

namespace PlayerMove {

/// Entries the movement reads.
namespace Entry {
inline constexpr int16_t kGaitGate = 75, kTargetAxis = 124, kControl = 182, kCone = 183, kBackCone = 184;
inline constexpr int16_t kAccel = 186, kDecel = 187, kAccelDelay = 188, kDecelDelay = 189;
inline constexpr int16_t kLowest = 190, kHighest = 192, kObeyLimits = 196;
inline constexpr int16_t kWalkLow = 197, kWalkHigh = 198, kRunLow = 201, kRunHigh = 202;
inline constexpr int16_t kSprintLow = 203, kSprintHigh = 204, kGaitHysteresis = 205;
inline constexpr int16_t kSpin = 322, kSpinDirection = 323, kTurnRate = 325, kSecondTurnRate = 326;
inline constexpr int16_t kSpinOn = 343, kLimitFactor = 344, kStagger = 398, kWadeRise = 540;
}  // namespace Entry

/// Character tuning of the stagger (floats, byte offsets).
inline constexpr uint32_t kStaggerAngle = 696, kStaggerPushAway = 700, kStaggerPushBack = 704;
inline constexpr uint32_t kStaggerNoise = 708, kStaggerDamping = 712;
/// The type entry 75's value has when the gait is chosen.
inline constexpr uint16_t kGaitGateType = 20;

/// The velocity (world space, units per frame) the stick of `control` asks for; out is
/// returned.
Vector3* ComputeStickVelocity(Vector3* out, StateControl* ctx, int32_t control);
/// The direction bent by the mortally wounded stagger (angle in radians); out is returned.
Vector3* ApplyMortalWoundStagger(Vector3* out, StateControl* ctx, const Vector3& direction, float angle);
/// Sets force slot 2 to bring the body to `velocity` within the acceleration limits; the
/// wish is recorded as motion source 0. A zero frame step leaves the force unchanged.
void ApplyMoveVelocity(StateControl* ctx, const Vector3& velocity, const char* reason);
/// Chooses the walk, run or sprint goal of the owner's state goal slot for a speed.
void SelectGait(StateControl* ctx, float speed);
/// The speed held to the owner's script limits ("speedlimit", else "speedlimitmult" times
/// the highest speed; never below the lowest); `ratio` receives the limit's share of the
/// highest speed (0 without a limit).
float LimitedSpeed(const StateControl* ctx, float speed, float lowest, float highest, float* ratio);
/// The control entry 182 names (`fallback` without a value).
int32_t BoundControl(const StateControl* ctx, int32_t fallback);
/// The stick velocity of the bound control times her movement speed scale.
Vector3 ScaledStickVelocity(StateControl* ctx);

}  // namespace PlayerMove
}  // namespace zyn
