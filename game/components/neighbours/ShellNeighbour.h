#pragma once
// What the gameplay components read of the game shell above them: the game's one read-only
// clock (the live world's milliseconds, the frame's duration and its step in 30 Hz frames)
// and the few requests they make of it. The least shell is offline with its clock stopped at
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
  /// The current frame's game time in ms (wraps; compare by differences).
  virtual uint32_t GameClockMs() = 0;
  /// The current frame's duration in ms (16 or 33).
  virtual uint32_t FrameDurationMs() = 0;
  /// The frame step in 30 Hz frames (1.0 at 30 frames per second), time scale applied.
  virtual float FrameTime() = 0;
  /// Asks for a game save that the frame's save step performs.
  virtual void RequestGameSave() = 0;
};

/// Offline and stopped: clock 0, 33 ms frames of one step, no saves.
class LeastShellNeighbour final : public ShellNeighbour {
 public:
  static constexpr uint32_t kFrameDurationMs = 33;
  uint32_t GameClockMs() override { return 0; }
  uint32_t FrameDurationMs() override { return kFrameDurationMs; }
  float FrameTime() override { return 1.0f; }
  void RequestGameSave() override {}
};

ServiceSlot<ShellNeighbour>& ShellNeighbourSlot();
/// The shell in force; never null.
inline ShellNeighbour& GetShellNeighbour() { return ShellNeighbourSlot().Get(); }

}  // namespace zyn
