#pragma once
// The NPC's jump over a navigation link or onto a point: the launch that brings it from a
// start to a landing point under its gravity, and the jump state its state tables enter.
//
//   NpcJumpRequest jump = {start, landing, upSpeed, forwardSpeed, 8.0f, 12.0f, false, NpcJumpRequest::kDecide};
//   zyn::Vector3 velocity;
//   float ticks = 0.0f;
//   if (SolveNpcJump(jump, npcData.jumpGravity, &velocity, &ticks)) ...   // per 30 Hz tick
//   const int32_t state = ChooseJumpState(high, landing - start);

#include <cstdint>

#include "engine/core/math/Vector.h"

/// What a jump asks for: its ends, its speeds (units per second), the least flight times of a
/// steep and of a shallow jump (ticks), whether it may simply drop onto a lower landing, and
/// how steep it counts.
struct NpcJumpRequest {
  /// Values of `mode`.
  static constexpr int32_t kDecide = 0;   ///< steep when the rise is at least the run
  static constexpr int32_t kShallow = 1;
  static constexpr int32_t kSteep = 2;

  zyn::Vector3 start;
  zyn::Vector3 target;
  float upSpeed;
  float forwardSpeed;
  float minTimeSteep;
  float minTimeShallow;
  bool allowFall;
  int32_t mode;
};

/// Jump states of the state tables.
inline constexpr int32_t kNpcHighJumpNear = 367;
inline constexpr int32_t kNpcHighJumpFar = 364;
inline constexpr int32_t kNpcLowJumpNear = 368;
inline constexpr int32_t kNpcLowJumpFar = 365;

/// The launch velocity (per tick) into `out` and the flight time (ticks) into `outTime`, under
/// `gravity` (per tick squared, below 0 for a downward pull). False, with nothing written, when
/// no jump exists: no forward speed, gravity that does not pull down, no positive flight time
/// or a launch that would not be finite.
bool SolveNpcJump(const NpcJumpRequest& jump, float gravity, zyn::Vector3* out, float* outTime);

/// The jump state for a jump over `delta`: near when it rises or falls less than 250 and runs
/// less than 175; high or low as asked.
int32_t ChooseJumpState(bool high, const zyn::Vector3& delta);

/// How steep a link from `start` to `end` jumps (the `mode` of NpcJumpRequest): steep when the
/// ends coincide, stand above each other or rise or fall at least one unit per unit of run;
/// else shallow.
int32_t ClassifyLinkJump(const zyn::Vector3& start, const zyn::Vector3& end);
