#pragma once
// The game as barks see it in tests: offline, no players, unscaled frames, and a game clock
// (milliseconds) the test moves.

#include <cstdint>

#include "engine/sound/SoundGameServices.h"

namespace zyn::test {

class BarkGameClock final : public SoundGameServices {
 public:
  float CombinedTimeScale() override { return 1.0f; }
  bool InMainMenu() override { return false; }
  int32_t PlayerCount() override { return 0; }
  bool ListenerPoint(int32_t, float[3]) override { return false; }
  uint8_t WorldState() override { return 0; }
  float FrameStep() override { return 1.0f; }
  uint32_t GameClockMs() override { return now; }
  uint32_t RunningClockMs() override { return now; }
  bool IsOffline() override { return true; }
  bool IsFixedFrameTime() override { return false; }
  uint32_t now = 1000;
};

}  // namespace zyn::test
