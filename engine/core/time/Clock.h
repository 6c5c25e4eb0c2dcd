#pragma once
// The game's monotonic clock, the processor-speed estimate and the frame number.
//
//   zyn::InitClock();                          // once, during start-up
//   uint64_t start = zyn::GetTimeMicroseconds();
//   ...
//   uint64_t spent = zyn::GetTimeMicroseconds() - start;
//
// The game clock counts microseconds since InitClock and never runs backwards: it only
// advances by the forward steps of the counter. Threads that want their own time
// without touching the game clock read ReadCounterMicroseconds.

#include <cstdint>

namespace zyn {

/// Takes the first counter reading; the game clock starts at 0 from here.
void InitClock();
/// The high-resolution counter in microseconds (an arbitrary start); safe on any thread.
uint64_t ReadCounterMicroseconds();
/// The game clock in microseconds since InitClock; never smaller than an earlier result.
uint64_t GetTimeMicroseconds();
/// The game clock in whole milliseconds.
uint64_t GetTimeMs();
/// The processor's time-stamp counter.
uint64_t ReadTimeStampCounter();
/// Estimates the processor clock in MHz by counting time-stamp ticks over 10 ms; 500
/// when the counter does not advance.
uint32_t MeasureCpuMHz();

/// Adds one to the frame number (once per update of the top-level state machine).
void AdvanceFrameNumber();
/// The number of frames so far.
uint32_t GetFrameNumber();

}  // namespace zyn
