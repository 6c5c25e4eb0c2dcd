#pragma once
// The time left on a network timer, for the game rules, the menus and the round's end.
//
//   float left = zyn::GetTimerRemainingSeconds(roundTimer);   // never negative

#include <cstdint>

#include "engine/core/time/ITimer.h"

namespace zyn {

/// 0 once the timer's time has reached its expiry; else the milliseconds left x 0.001.
float GetTimerRemainingSeconds(const ITimer<uint64_t>& timer);

}  // namespace zyn
