#include "game/player/progression/PlayerInfoList.h"

#include "game/player/Player.h"
#include "game/player/PlayerList.h"
#include "game/player/PlayerSpawner.h"
#include "game/player/services/PlayerSessionService.h"

namespace zyn {

namespace {
constexpr uint32_t kRemoteReserve = 7;
constexpr uint32_t kLocalReserve = 1;
constexpr uint32_t kRestoredReserve = 8;

// Index of the record in the list, or the list's count when absent.
uint32_t IndexOf(const Array<PlayerInfo*>& list, const PlayerInfo* record) {
  for (uint32_t i = 0; i < list.Count(); ++i)
    if (list[i] == record) return i;
  return list.Count();
}

// Takes the record out of the list keeping the others' order; false when it is not there.
bool Take(Array<PlayerInfo*>& list, const PlayerInfo* record) {
  const uint32_t index = IndexOf(list, record);
  if (index == list.Count()) return false;
  list.EraseAt(index);
  return true;
}

void DeleteAll(Array<PlayerInfo*>& list) {
  for (PlayerInfo* record : list) delete record;
  list.Clear();
}
}  // namespace

PlayerInfoList::PlayerInfoList() {
  remote_.Reserve(kRemoteReserve);
  local_.Reserve(kLocalReserve);
  restored_.Reserve(kRestoredReserve);
  FillPool(kPoolFill);
}

PlayerInfoList::~PlayerInfoList() {
  DeleteAll(remote_);
  DeleteAll(local_);
  DeleteAll(pool_);
  DeleteAll(restored_);
}

void PlayerInfoList::FillPool(uint32_t n) {
  if (pool_.Count() != 0) return;
  pool_.Reserve(n);
  for (uint32_t i = 0; i < n; ++i) pool_.PushBack(new PlayerInfo());
}

PlayerInfo* PlayerInfoList::TakeFromPool() {
  FillPool(kPoolFill);
  if (pool_.Count() == 0) return nullptr;
  PlayerInfo* record = pool_[0];
  pool_.EraseAt(0);
  record->Reset();
  return record;
}

uint32_t PlayerInfoList::AcquireLocal(int32_t slot, PlayerInfo** out) {
  PlayerInfo* record = nullptr;
  for (PlayerInfo* restored : restored_) {
    if (restored->slot != slot) continue;
    record = restored;
    Take(restored_, record);
    break;
  }
  if (record == nullptr) record = TakeFromPool();
  if (record == nullptr) return kNoRecord;
  // Offline there is no local station whose id could differ: the record is local.
  record->slot = slot;
  record->networkId = 0;
  record->local = true;
  record->name[0] = 0;
  record->secondName[0] = 0;
  local_.PushBack(record);
  if (out != nullptr) *out = record;
  return kAcquired;
}

void PlayerInfoList::Release(PlayerInfo* record) {
  if (record == nullptr) return;
  if (record->local) {
    if (IndexOf(local_, record) == local_.Count()) return;
    // A local participant's character goes with it (its release comes back here dying, and
    // then only leaves the spawner's set).
    if (record->player != nullptr) GetPlayerSpawner().ReleaseInstance(record->player->instance);
  }
  if (!Take(record->local ? local_ : remote_, record)) return;
  record->Reset();
  pool_.PushBack(record);
}

uint32_t PlayerInfoList::Remove(PlayerInfo* record, uint32_t /*reason*/) {
  // In a session only the host removes, through the record's replicated object: records
  // without one are left alone.
  if (!GetPlayerSessionService().IsOffline()) return 0;
  Release(record);
  return 0;
}

void PlayerInfoList::AddRestored(PlayerInfo* record) {
  if (record != nullptr) restored_.PushBack(record);
}

void PlayerInfoList::ReleaseAll() {
  for (Array<PlayerInfo*>* list : {&remote_, &local_, &restored_}) {
    for (PlayerInfo* record : *list) {
      record->Reset();
      pool_.PushBack(record);
    }
    list->Clear();
  }
}

PlayerInfoList& GetPlayerInfoList() {
  GetPlayerList();  // the player list exists before the participants
  static PlayerInfoList list;
  return list;
}

}  // namespace zyn
