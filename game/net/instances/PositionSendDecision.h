#pragma once
// When a replicated instance's master sends its position: only when the motion changes
// character (a start, a stop, a turn of 50 degrees or more, a hard acceleration or braking);
// the receivers' extrapolation fills in between.
//
//   zyn::PositionSendState motion;           // one per position dataset
//   const zyn::PositionSend send = zyn::DecidePositionSend(motion, position, dt);
//   if (send.kind != 0) ... set it as the dataset's update kind, then advance it send.advances times

#include <cstdint>

namespace zyn {

/// The update kinds the decision asks for (0: none).
inline constexpr uint8_t kPositionReset = 1;
inline constexpr uint8_t kPositionStop = 2;
inline constexpr uint8_t kPositionChange = 3;

/// The motion states the decision leaves.
enum class MotionState : uint8_t { kStopped = 0, kSteady = 1, kSpeedingUp = 2, kSlowingDown = 3 };

/// Combines a pending update kind with another: k's high bit stays; n is taken when k's
/// low seven bits are 0 or greater than n.
uint8_t CombineUpdateKind(uint8_t pending, uint8_t next);

/// What the decision keeps between frames of one position dataset.
struct PositionSendState {
  float previous[3] = {0.0f, 0.0f, 0.0f};  ///< the position of the last decision
  float velocity[3] = {0.0f, 0.0f, 0.0f};  ///< the velocity of the last decision
  uint8_t pendingKind = 0;                 ///< combined in by forced positions
  /// The last decision's kind; a new dataset starts as if a reset had been decided.
  uint8_t previousKind = kPositionReset;
  MotionState motion = MotionState::kStopped;
};

/// One decision's outcome.
struct PositionSend {
  uint8_t kind = 0;       ///< the update kind to set on the dataset (0: none)
  uint8_t advances = 0;   ///< then advance it so often, as writes would: a change once,
                          ///< twice when the decision before was not 0 as well
};

/// One decision for the position `position` after `dt` (frame time; 0 or less: no
/// velocity); consumes the pending kind.
PositionSend DecidePositionSend(PositionSendState& state, const float position[3], float dt);

}  // namespace zyn
