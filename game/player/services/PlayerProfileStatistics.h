#pragma once
// What the player's movement writes into the player profile above it: the single-player
// statistics of the profile (created on demand). The least profile side has no profile, so
// nothing is counted there.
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
  /// True when the player's profile exists (made on demand when it can be).
  virtual bool HasProfile(Instance& player) = 0;
  /// Adds to a single-player statistic of that profile and marks its set changed.
  virtual void AddSinglePlayerStatistic(Instance& player, const char* key, int32_t amount) = 0;
};

class LeastPlayerProfileStatistics final : public PlayerProfileStatistics {
 public:
  bool HasProfile(Instance&) override { return false; }
  void AddSinglePlayerStatistic(Instance&, const char*, int32_t) override {}
};

ServiceSlot<PlayerProfileStatistics>& PlayerProfileStatisticsSlot();
inline PlayerProfileStatistics& GetPlayerProfileStatistics() { return PlayerProfileStatisticsSlot().Get(); }

}  // namespace zyn
