/*
 * Turns a growing total of movie calls into per-frame figures and prints them with the other
 * counters as one line of text. CountFrame keeps the last total as a mark and adds the difference;
 * Format only reads.
 */
#include "game/ui/HudStatistics.h"

#include <algorithm>
#include <cstdio>

namespace zyn {

// Totals of 100, 130 and 150 count as 0, 30 and 20 calls: three frames, 50 calls, at most 30 in
// one.
void HudStatistics::CountFrame(uint64_t callsSoFar) {
  // The first frame only sets the mark: calls made before the driver ran belong to no frame.
  const uint64_t calls = started_ && callsSoFar >= lastCalls_ ? callsSoFar - lastCalls_ : 0;
  started_ = true;
  // The mark moves even when the total fell, a case counted as 0 because the unsigned subtraction
  // would wrap; the next frame then counts from the lower total.
  lastCalls_ = callsSoFar;
  ++framesDriven;
  movieCalls += calls;
  mostMovieCalls = std::max(mostMovieCalls, calls);
}

void HudStatistics::Format(uint32_t openMovies, const HudAimCounters& aim, const HudProgressCounts& progress,
                           char* out, uint32_t size) const {
  if (size == 0) return;
  // The first frame is in the divisor though it adds no calls.
  const double mean = framesDriven == 0 ? 0.0 : static_cast<double>(movieCalls) / static_cast<double>(framesDriven);
  // Text beyond size - 1 characters is cut off. The casts make the 64-bit counters match %llu on
  // every platform.
  std::snprintf(out, size,
                "[HUD] frames driven %llu, movie calls a frame %.2f (most %llu), HUD movies open %u, "
                "images requested %llu and arrived %llu, events handled %llu, prompts shown %llu and closed %llu, "
                "reticle frames %llu, writes skipped as unchanged %llu, ammunition updates %llu, "
                "objectives loaded %u, active %u and complete %u, objective messages shown %llu, maps discovered %u, "
                "camps registered %u, notifications shown %llu",
                static_cast<unsigned long long>(framesDriven), mean, static_cast<unsigned long long>(mostMovieCalls),
                openMovies, static_cast<unsigned long long>(imagesRequested),
                static_cast<unsigned long long>(imagesArrived), static_cast<unsigned long long>(eventsHandled),
                static_cast<unsigned long long>(promptsShown), static_cast<unsigned long long>(promptsClosed),
                static_cast<unsigned long long>(aim.reticleFrames), static_cast<unsigned long long>(aim.writesSkipped),
                static_cast<unsigned long long>(aim.ammoUpdates), progress.objectivesLoaded, progress.objectivesActive,
                progress.objectivesComplete, static_cast<unsigned long long>(progress.objectiveMessagesShown),
                progress.mapsDiscovered, progress.campsRegistered,
                static_cast<unsigned long long>(progress.notificationsShown));
}

}  // namespace zyn
