// The player's statistics written into the current profile's single-player set: the default
// of the player's profile-statistics seam. It never makes a profile (that would draw from the
// game's random stream mid-game); without one nothing is counted.
#include <cstring>

#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/services/network/PlayerProfileStatistics.h"

namespace zyn {
namespace profile_statistics {

class CurrentProfileStatistics final : public PlayerProfileStatistics {
 public:
  bool HasProfile(Instance&) override {
    PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    return profile != nullptr && profile->GetLocalData() != nullptr;
  }
  void AddSinglePlayerStatistic(Instance&, const char* key, int32_t amount) override {
    PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    LocalPlayerProfileData* local = profile != nullptr ? profile->GetLocalData() : nullptr;
    if (local == nullptr || key == nullptr) return;
    SpServerStats& stats = local->base.set0;
    const char* const* keys = GetServerDataSetKeys(SpServerStats::kSetId);
    for (int i = 0; i < SpServerStats::kCount; ++i) {
      if (keys[i] == nullptr || std::strcmp(keys[i], key) != 0) continue;
      stats.values[i] = static_cast<int32_t>(static_cast<uint32_t>(stats.values[i]) + static_cast<uint32_t>(amount));
      stats.changed = 1;
      return;
    }
  }
};

}  // namespace profile_statistics

ServiceSlot<PlayerProfileStatistics>& PlayerProfileStatisticsSlot() {
  static profile_statistics::CurrentProfileStatistics current;
  static ServiceSlot<PlayerProfileStatistics> slot(current, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
