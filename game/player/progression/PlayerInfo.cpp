#include "game/player/progression/PlayerInfo.h"

#include <cstring>

namespace zyn {

PlayerInfo::PlayerInfo() { traits.SetOwner(this); }

void PlayerInfo::Reset() {
  slot = -1;
  networkId = 0;
  local = true;
  typeByte = kNoType;
  startIndex = 0;
  objectIdOverride = 0;
  userId = kNilUserId;
  defaultWords[0] = defaultWords[1] = 0;
  std::memset(name, 0, sizeof(name));
  std::memset(secondName, 0, sizeof(secondName));
  traits.Clear();
  traits.SetOwner(this);
  stats_.Clear();
  for (Array<NoticeableAction>& list : actions_) list.Clear();
  player = nullptr;
}

void PlayerInfo::RestoreStats(const SavedPlayerStats& saved) {
  stats_.Clear();
  for (const SavedPlayerStats::Triple& triple : saved.stats) {
    if (triple.key == 0) break;
    stats_.FindOrInsert(triple.key) = {triple.value, triple.flag};
  }
}

void PlayerInfo::CopyStats(SavedPlayerStats* destination) const {
  // What is not written is zeroed, so a restore stops at the last written triple instead of
  // reading what the area held before.
  *destination = {};
  if (stats_.Count() >= SavedPlayerStats::kMaxStats) return;
  uint32_t written = 0;
  for (const auto& node : stats_) destination->stats[written++] = {node.key, node.value.value, node.value.flag, {}};
}

void PlayerInfo::ResetStats(bool clearAll) {
  if (clearAll) stats_.Clear();
}

int32_t PlayerInfo::GetStat(uint32_t key) const {
  const PlayerStatValue* found = stats_.FindValue(key);
  return found != nullptr ? found->value : PlayerStatValue{}.value;
}

void PlayerInfo::SetStat(uint32_t key, int32_t value) { stats_.FindOrInsert(key).value = value; }

uint8_t PlayerInfo::GetStatFlag(uint32_t key) const {
  const PlayerStatValue* found = stats_.FindValue(key);
  return found != nullptr ? found->flag : PlayerStatValue{}.flag;
}

void PlayerInfo::SetStatFlag(uint32_t key, uint8_t flag) { stats_.FindOrInsert(key).flag = flag; }

const Array<NoticeableAction>* PlayerInfo::GetNoticeableActions(uint32_t type) const {
  return type < kActionTypes ? &actions_[type] : nullptr;
}

void PlayerInfo::AddNoticeableAction(uint32_t type, InstanceHandle instance, int32_t value) {
  if (!instance.IsSet() || type >= kActionTypes || instance.slotIndex >= kInstanceSlots) return;
  Array<NoticeableAction>& list = actions_[type];
  // A handle names the instance exactly when slot and unique id both match: a stale entry
  // of a reused slot carries another unique id.
  uint8_t count = 1;
  for (uint32_t i = 0; i < list.Count(); ++i) {
    if (!(list[i].instance == instance)) continue;
    count = static_cast<uint8_t>(list[i].count + 1);
    list.EraseAt(i);
    break;
  }
  list.PushBack({instance, value, count});
}

}  // namespace zyn
