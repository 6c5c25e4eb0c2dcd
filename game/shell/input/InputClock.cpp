/*
 * Hands out the input code's time through a replaceable source: the two free functions ask the
 * slot anew on every call, so an installed source takes over at once.
 */
#include "game/shell/input/InputClock.h"

#include "engine/core/time/Clock.h"

namespace zyn {
namespace {

class GameClock final : public InputClockSource {
 public:
  // The cast keeps the low 32 bits, so the time wraps after about 49.7 days.
  uint32_t TimeMs() const override { return uint32_t(GetTimeMs()); }
  uint64_t CounterTicks() const override { return ReadCounterMicroseconds(); }
};

}  // namespace

ServiceSlot<InputClockSource>& InputClockSourceSlot() {
  static GameClock game;
  static ServiceSlot<InputClockSource> slot(game, ServiceDefault::kReal);
  return slot;
}

uint32_t InputTimeMs() { return InputClockSourceSlot().Get().TimeMs(); }

uint64_t InputCounterTicks() { return InputClockSourceSlot().Get().CounterTicks(); }

}  // namespace zyn
