#include "game/player/progression/PlayerInfo.h"

namespace zyn {

void PlayerInfo::Reset() {
  slot = -1;
  networkId = 0;
  local = true;
  defaultWords[0] = defaultWords[1] = 0;
  name[0] = 0;
  secondName[0] = 0;
  traits = PlayerTraitSet();
  stats.Clear();
  player = nullptr;
}

const PlayerStat* PlayerInfo::FindStat(uint32_t key) const {
  for (const PlayerStat& stat : stats)
    if (stat.key == key) return &stat;
  return nullptr;
}

void PlayerInfo::RestoreStats(const SavedPlayerStats& saved) {
  stats.Clear();
  for (const SavedPlayerStats::Triple& triple : saved.stats) {
    if (triple.key == 0) break;
    PlayerStat* entry = const_cast<PlayerStat*>(FindStat(triple.key));
    if (entry == nullptr) entry = &stats.PushBack({triple.key, 0, 0});
    entry->value = triple.value;
    entry->flag = triple.flag;
  }
}

}  // namespace zyn
