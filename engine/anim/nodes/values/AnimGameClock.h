#pragma once
// The game's millisecond clock as the game's graph nodes read it: a service so tests can step
// it. The default reads the game clock.
//
//   uint32_t now = zyn::GetAnimGameClock().Milliseconds();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class AnimGameClock {
 public:
  virtual ~AnimGameClock() = default;
  /// Milliseconds of game time (wraps after 49 days).
  virtual uint32_t Milliseconds() = 0;
};

/// The game clock's milliseconds.
class GameTimeAnimClock final : public AnimGameClock {
 public:
  uint32_t Milliseconds() override;
};

ServiceSlot<AnimGameClock>& AnimGameClockSlot();
inline AnimGameClock& GetAnimGameClock() { return AnimGameClockSlot().Get(); }

}  // namespace zyn
