#pragma once
// Slope speed: entry 77's per-frame drive of the player along the ground's fall line. The
// slope angle under her picks a speed band, the move stick may override the band or add a
// sideways speed, and the gap between the wanted and the current velocity becomes the
// movement force (force slot 2), limited per frame. It keeps no state: each frame starts from
// the controller's entries, the owner's override variables and her body velocity.
//
//   Running(77, &Move_AdjustSlopeSpeed_Enter, nullptr, &Move_AdjustSlopeSpeed_Exit, &Move_AdjustSlopeSpeed_Update)
//   void Move_AdjustSlopeSpeed_Update(StateControl* ctx) { AdjustSlopeSpeed(ctx); }

#include <cstdint>

namespace zyn {

class StateControl;

namespace slope_speed {

/// Speed modes: flat ground (and the stick's own band), the two slope bands, the stick mode.
inline constexpr int32_t kModeFlat = 402;
inline constexpr int32_t kModeLowBand = 403;
inline constexpr int32_t kModeHighBand = 404;
inline constexpr int32_t kModeStick = 405;

/// The band of a slope angle (degrees): its mode and where the angle lies in it. Flatter than
/// one degree is flat ground at fraction 0; a band of no width gives fraction 0. The fraction
/// is not clamped here.
struct SlopeBand {
  int32_t mode = kModeFlat;
  float fraction = 0.0f;
};
SlopeBand ChooseSlopeBand(float angle, float low, float middle, float high);

/// The stick's share past the dead zone, clamped to [0, 1]; 0 for a dead zone of 1 or more.
float StickShare(float magnitude, float deadZone);

/// One frame's step of the speed c toward the target t: at most `accel` up or `decel` (<= 0)
/// down; a limit of 0 reaches the target at once.
float StepSpeed(float c, float t, float accel, float decel);

}  // namespace slope_speed

/// Entry 77's Update body (player controller 0); nothing for an owner without a player.
void AdjustSlopeSpeed(StateControl* ctx);

}  // namespace zyn
