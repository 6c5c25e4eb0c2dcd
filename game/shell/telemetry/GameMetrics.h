#pragma once
// The game's telemetry as level changes send it: the ammunition- and weapon-usage events
// of the level being left, then a flush of the online metric session. The usage counts
// are not kept yet: the least form sends no event and only flushes.
//
//   zyn::GameMetrics::SendUsageAndFlush();     // a level is left or a round ends

#include <cstdint>

namespace zyn {

class GameMetrics {
 public:
  /// Sends the usage events and flushes the metric session.
  static void SendUsageAndFlush();
  /// Usage sends so far.
  static uint32_t UsageSends();
};

}  // namespace zyn
