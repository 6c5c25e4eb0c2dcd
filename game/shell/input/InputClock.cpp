#include "game/shell/input/InputClock.h"

#include "engine/core/time/Clock.h"

namespace zyn {
namespace {

uint32_t GameTimeMs() { return uint32_t(GetTimeMs()); }

const InputClockSource kGameClock = {GameTimeMs, ReadCounterMicroseconds};
const InputClockSource* g_clock = &kGameClock;

}  // namespace

uint32_t InputTimeMs() { return g_clock->timeMs(); }

uint64_t InputCounterTicks() { return g_clock->counterTicks(); }

void SetInputClockSource(const InputClockSource* source) { g_clock = source ? source : &kGameClock; }

}  // namespace zyn
