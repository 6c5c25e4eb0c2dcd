#pragma once
// The effect clocks: each effects frame turns the frame time (in ticks, 4096 to a 30 Hz
// frame) into the whole frames effects advance by and the wind ticks the wind system steps,
// carrying the remainders to the next frame.
//
//   zyn::EffectClocks& clocks = zyn::GetEffectClocks();
//   clocks.Advance(zyn::kEffectTicksPerFrame * frameScale);
//   fxInstance.playTime += clocks.effectTicks;

#include <cstdint>

namespace zyn {

/// Ticks of one 30 Hz frame.
inline constexpr int32_t kEffectTicksPerFrame = 4096;
/// Ticks of one wind tick.
inline constexpr int32_t kWindTickTicks = 2048;

struct EffectClocks {
  int32_t windTickAccumulator = 0;
  int32_t windTicks = 1;
  int32_t effectTickAccumulator = 0;
  /// Whole frames of this effects frame.
  int32_t effectTicks = 1;
  /// This frame's time in ticks, as the timed effects count it.
  int32_t frameTicks = kEffectTicksPerFrame;

  /// The state at game start: one frame and one wind tick, nothing carried.
  void Reset();
  /// Adds a frame of `ticks` (negative counts as 0) and publishes its whole frames and wind
  /// ticks.
  void Advance(int32_t ticks);
};

/// The one set of clocks the effects frame advances.
EffectClocks& GetEffectClocks();

}  // namespace zyn
