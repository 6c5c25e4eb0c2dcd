#pragma once
// The sprint budget every state control holds: frames of sprint left, spent while she sprints
// and refilled after a delay once she stops (PlayerTuning 1700 the maximum, 1708 the refill
// delay and 1712 the frames a full refill takes, all in 30 Hz frames).
//
//   zyn::SprintStamina::Drain(&record);                                   // each sprinting frame
//   record.remaining += zyn::SprintStamina::RefillAmount(&record, record.exitFrame, record.remaining);

#include <cstdint>

namespace zyn {

class Instance;

struct SprintStamina {
  Instance* owner = nullptr;  ///< the instance whose tuning sizes the budget
  float enterFrame = 0.0f;    ///< game frame the sprint last started
  float exitFrame = 0.0f;     ///< game frame it last ended; 0: never
  float remaining = 0.0f;     ///< frames of sprint left
  uint8_t blocked = 0;

  /// One frame of sprint: remaining less the frame step, held in [0, maximum].
  static void Drain(SprintStamina* record);
  /// What the budget has refilled since the sprint ended at `exitFrame` (refilling starts
  /// the refill delay later; from frame 0 before any sprint ended): the maximum's share of the
  /// frames since then over the refill time, at most what `remaining` lacks of the maximum,
  /// never below 0.
  static float RefillAmount(const SprintStamina* record, float exitFrame, float remaining);
};

}  // namespace zyn
