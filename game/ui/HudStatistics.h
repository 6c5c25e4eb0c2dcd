#pragma once
// What the menu manager's HUD did over a run, for the log's HUD line: frames driven, the
// movie calls each driven frame made (calls into movies and calls from them), the HUD movies
// open, the images asked for and arrived, the game events the HUD reacted to, what the
// reticle and the ammunition counter drew, and the objectives' and the world map's progress.
//
//   statistics.BeginFrame(callsSoFar);  ...  statistics.Format(openMovies, aim, progress, line, sizeof line);

#include <cstdint>

#include "game/ui/hud/HudAimCounters.h"

namespace zyn {

/// The objectives and maps as the HUD line shows them.
struct HudProgressCounts {
  uint32_t objectivesLoaded = 0;
  uint32_t objectivesActive = 0;
  uint32_t objectivesComplete = 0;
  uint64_t objectiveMessagesShown = 0;
  uint32_t mapsDiscovered = 0;
  uint32_t campsRegistered = 0;
  uint64_t notificationsShown = 0;
};

struct HudStatistics {
  uint64_t framesDriven = 0;
  uint64_t movieCalls = 0;      ///< calls counted over the frames driven
  uint64_t mostMovieCalls = 0;  ///< the most calls of one frame
  uint64_t imagesRequested = 0;
  uint64_t imagesArrived = 0;
  uint64_t eventsHandled = 0;
  uint64_t promptsShown = 0;   ///< action prompt movies opened
  uint64_t promptsClosed = 0;  ///< action prompt movies let go (closed or replaced)

  /// Counts a driven frame whose movie calls, counted from the start, reached `callsSoFar`.
  void CountFrame(uint64_t callsSoFar);
  /// The HUD line with `openMovies` HUD movies open at its time, the aim's counters and the
  /// progress.
  void Format(uint32_t openMovies, const HudAimCounters& aim, const HudProgressCounts& progress, char* out,
              uint32_t size) const;

 private:
  uint64_t lastCalls_ = 0;
  bool started_ = false;
};

}  // namespace zyn
