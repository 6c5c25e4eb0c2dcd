#pragma once
// What the gameplay components and the player read of the game shell above them: the game's
// one read-only clock (the live world's, the play and the real milliseconds, the frame's
// duration, counter and step in 30 Hz frames, the time scale) and the few requests they make
// of it. The least shell is offline with its clock stopped at
// 0; the shell installs the real one at start-up.
//
//   zyn::ShellNeighbour& shell = zyn::GetShellNeighbour();
//   if (now - stamp.time <= shell.FrameDurationMs()) ...
//   countdown -= shell.FrameTime();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class ShellNeighbour {
 public:
  virtual ~ShellNeighbour() = default;
  /// The current frame's game time in ms (wraps; compare by differences): the live world's
  /// clock, also known as AuxClock.
  virtual uint32_t GameClockMs() = 0;
  /// The play clock in ms (PlayMs): runs only while the game plays unpaused.
  virtual uint32_t PlayClockMs() = 0;
  /// The real clock in ms (RealMs): advanced every frame, paused or not.
  virtual uint32_t RealClockMs() = 0;
  /// The game's frame counter (FrameCounter).
  virtual uint32_t FrameCounter() = 0;
  /// The current frame's whole milliseconds (FrameMs).
  virtual uint32_t FrameMs() = 0;
  /// The game time scale (1.0 at normal speed).
  virtual float TimeScale() = 0;
  /// The current frame's duration in ms (16 or 33).
  virtual uint32_t FrameDurationMs() = 0;
  /// The frame step in 30 Hz frames (1.0 at 30 frames per second), time scale applied.
  virtual float FrameTime() = 0;
  /// Asks for a game save that the frame's save step performs.
  virtual void RequestGameSave() = 0;
};

/// Offline and stopped: clocks 0, 33 ms frames of one step, no saves.
class LeastShellNeighbour final : public ShellNeighbour {
 public:
  static constexpr uint32_t kFrameDurationMs = 33;
  uint32_t GameClockMs() override { return 0; }
  uint32_t PlayClockMs() override { return 0; }
  uint32_t RealClockMs() override { return 0; }
  uint32_t FrameCounter() override { return 0; }
  uint32_t FrameMs() override { return kFrameDurationMs; }
  float TimeScale() override { return 1.0f; }
  uint32_t FrameDurationMs() override { return kFrameDurationMs; }
  float FrameTime() override { return 1.0f; }
  void RequestGameSave() override {}
};

ServiceSlot<ShellNeighbour>& ShellNeighbourSlot();
/// The shell in force; never null.
inline ShellNeighbour& GetShellNeighbour() { return ShellNeighbourSlot().Get(); }

}  // namespace zyn
