/*
 * Adds up running spans between the counter readings its callers pass in.
 */
#include "engine/core/time/Stopwatch.h"

namespace zyn {

uint64_t Stopwatch::Lap(uint64_t now) {
  if (running) {
    accumulated += now - start;
  } else {
    running = 1;
  }
  start = now;
  const uint64_t ticks = accumulated;
  accumulated = 0;
  return ticks;
}

uint64_t Stopwatch::GetElapsed(uint64_t now) {
  if (running) {
    accumulated += now - start;
    // Keeps the span from counting twice: Lap(100), GetElapsed(130), Lap(150) return 0, 30, 50.
    start = now;
  }
  return accumulated;
}

uint64_t Stopwatch::TakeElapsed(uint64_t now) {
  uint64_t ticks = accumulated;
  if (running) ticks += now - start;
  running = 0;
  accumulated = 0;
  return ticks;
}

}  // namespace zyn
