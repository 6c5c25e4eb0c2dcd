/*
 * Provides the default clock, which converts GetTimeMs to 32 bits, and the slot through which
 * nodes reach it.
 */
#include "engine/anim/nodes/values/AnimGameClock.h"

#include "engine/core/time/Clock.h"

namespace zyn {

uint32_t GameTimeAnimClock::Milliseconds() { return static_cast<uint32_t>(GetTimeMs()); }

ServiceSlot<AnimGameClock>& AnimGameClockSlot() {
  static GameTimeAnimClock game;
  static ServiceSlot<AnimGameClock> slot(game, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
