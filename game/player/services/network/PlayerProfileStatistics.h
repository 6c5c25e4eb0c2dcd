#pragma once
// What the player's movement writes into the player profile: the single-player statistics
// of the current profile. The default (game/player/profile) counts into the current profile
// when there is one and makes none; tests put a fake in force for a scope.
//
//   zyn::PlayerProfileStatistics& profile = zyn::GetPlayerProfileStatistics();
//   if (profile.HasProfile(*instance)) profile.AddSinglePlayerStatistic("i32_SpTravDistance", 3);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerProfileStatistics {
 public:
  virtual ~PlayerProfileStatistics() = default;
  /// True when the player's profile exists.
  virtual bool HasProfile(Instance& player) = 0;
  /// Adds to a single-player statistic of that profile and marks its set changed.
  virtual void AddSinglePlayerStatistic(Instance& player, const char* key, int32_t amount) = 0;
};

ServiceSlot<PlayerProfileStatistics>& PlayerProfileStatisticsSlot();
inline PlayerProfileStatistics& GetPlayerProfileStatistics() { return PlayerProfileStatisticsSlot().Get(); }

}  // namespace zyn
