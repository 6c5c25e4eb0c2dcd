#pragma once
// A shell neighbour whose clock and frame the test sets: the game, play and real clocks all
// read `now`, and the frame is 33 ms at normal speed unless the test says otherwise.
//
//   ::test::SettableShell shell{5000};
//   zyn::ScopedService<zyn::ShellNeighbour> use(zyn::ShellNeighbourSlot(), shell);
//   shell.now += 100;

#include <cstdint>

#include "game/components/neighbours/ShellNeighbour.h"

namespace test {

class SettableShell final : public zyn::ShellNeighbour {
 public:
  static constexpr uint32_t kFrameMs = 33;

  explicit SettableShell(uint32_t startMs = 0) : now(startMs) {}
  uint32_t GameClockMs() override { return now; }
  uint32_t PlayClockMs() override { return now; }
  uint32_t RealClockMs() override { return now; }
  uint32_t FrameCounter() override { return frame; }
  uint32_t FrameMs() override { return kFrameMs; }
  float TimeScale() override { return 1.0f; }
  uint32_t FrameDurationMs() override { return frameDurationMs; }
  float FrameTime() override { return frameTime; }
  void RequestGameSave() override { ++saveRequests; }

  uint32_t now;
  uint32_t frame = 0;
  uint32_t frameDurationMs = kFrameMs;
  float frameTime = 1.0f;
  uint32_t saveRequests = 0;
};

}  // namespace test
