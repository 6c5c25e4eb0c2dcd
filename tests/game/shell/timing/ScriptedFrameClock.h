#pragma once
// The frame timing's clock as tests script it: they set and advance the microseconds it reads.
//   SetFrameTimingClock(&::test::ScriptedClock);  ::test::g_nowMicroseconds += 33'333;

#include <cstdint>

namespace test {

inline uint64_t g_nowMicroseconds = 0;
inline uint64_t ScriptedClock() { return g_nowMicroseconds; }

}  // namespace test
