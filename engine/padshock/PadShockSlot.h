#pragma once
// One playing effect of a pad-shock player: where it is on its timeline, how fast it runs
// and how loud, and whether it runs at all (a newly played effect waits to be set running).
//
//   slot.Advance(dt);                 // only an active, running slot moves
//   float v = slot.Sample(channel);   // past the last point the slot goes idle and gives 0

#include <cstdint>

#include "engine/padshock/PadShockBank.h"

namespace zyn {

/// Priority of a played effect; a slot may be taken over while below kPadShockTopPriority.
constexpr int32_t kPadShockPlayPriority = 128;
constexpr int32_t kPadShockTopPriority = 255;
/// Priority of a slot that has never held an effect.
constexpr int32_t kPadShockInitPriority = -1;

struct PadShockSlot {
  const PadShockEffect* effect = nullptr;  ///< null when idle
  const PadShockBank* bank = nullptr;      ///< the bank that holds the effect
  uint8_t active = 0;                      ///< holds an effect
  uint8_t running = 0;                     ///< advances and sounds
  uint8_t release = 0;                     ///< a looping effect stops wrapping and plays to its end
  float time = 0.0f;                       ///< seconds on the effect's timeline
  float elapsed = 0.0f;                    ///< total scaled time since the start
  float rate = 1.0f;
  float gain = 1.0f;
  int32_t priority = 0;
  uint32_t id = 0;                         ///< odd; 0 names nothing

  /// Idle: no effect, times 0, rate and gain 1, priority 0, id 0.
  void Reset();
  /// Moves an active, running slot by rate x dt, wrapping a looping effect (mode 1) that is
  /// not released between its loop start and end.
  void Advance(float dt);
  /// Channel `channel`'s value at the slot's time: 0 unless active and running and the
  /// channel exists; past the channel's last point the slot goes idle and gives 0.
  float Sample(uint32_t channel);
};

}  // namespace zyn
