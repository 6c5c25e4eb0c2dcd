/*
 * Moves participant records between the pool and the lists in use, allocating new ones only when
 * the pool is empty. A record is taken from the pool's front, filled in and put in a list; its
 * release resets it and puts it at the pool's end. An offline join takes a slot from the slot
 * allocator, then a record for it, then queues the character, and BindLocalPlayer ties a character
 * to its record. Saved trait sets may arrive before their player: they wait in the restored list
 * until AcquireLocal claims them by slot.
 */
#include "game/player/progression/PlayerInfoList.h"

#include <cstring>

#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/respawn/PlayerSpawner.h"
#include "game/player/progression/LocalSlotAllocator.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/progression/PlayerInfoServices.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/profile/ProfileServices.h"
#include "game/player/services/PlayerSpawnService.h"

namespace zyn {

namespace {
constexpr uint32_t kRemoteReserve = 7;
constexpr uint32_t kLocalReserve = 1;
constexpr uint32_t kRestoredReserve = 8;
// The save block's entry count is its third header word.
constexpr uint32_t kCountWordOffset = 8;
// The saved slot of a record that is not local.
constexpr int32_t kNotLocalSlot = -1;
// The top-level state (the main menu) in which no local player joins.
constexpr int32_t kJoinBlockingState = 3;

// Index of the record in the list, or the list's count when absent.
uint32_t IndexOf(const Array<PlayerInfo*>& list, const PlayerInfo* record) {
  for (uint32_t i = 0; i < list.Count(); ++i)
    if (list[i] == record) return i;
  return list.Count();
}

// Takes the record out of the list keeping the others' order; false when it is not there.
bool Take(Array<PlayerInfo*>& list, const PlayerInfo* record) {
  const uint32_t index = IndexOf(list, record);
  // IndexOf answers the count for an absent record, which is never a valid index, so nothing is
  // erased.
  if (index == list.Count()) return false;
  list.EraseAt(index);
  return true;
}

// The lists own their records. This relies on a record being in one list at a time: one held by
// two lists would be deleted twice.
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
  // A pool with even one record left is not topped up, so repeated calls do not make it grow.
  if (pool_.Count() != 0) return;
  pool_.Reserve(n);
  for (uint32_t i = 0; i < n; ++i) pool_.PushBack(new PlayerInfo());
}

PlayerInfo* PlayerInfoList::TakeFromPool() {
  FillPool(kPoolFill);
  if (pool_.Count() == 0) return nullptr;
  // Records are taken from the front and given back at the end, so one just released is the last
  // to be used again.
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
    // Erasing changes the list being walked, so the loop has to end right after it.
    Take(restored_, record);
    break;
  }
  // A restored record is used without a reset, which keeps the trait set loaded into it; a pool
  // record arrives blank.
  if (record == nullptr) record = TakeFromPool();
  if (record == nullptr) return kNoRecord;
  // Offline there is no local station whose id could differ: the record is local.
  record->slot = slot;
  // These fields are written even though a pool record has them already, because a restored record
  // did not pass through Reset here.
  record->networkId = 0;
  record->local = true;
  record->name[0] = 0;
  record->secondName[0] = 0;
  local_.PushBack(record);
  if (out != nullptr) *out = record;
  return kAcquired;
}

uint32_t PlayerInfoList::AcquireFromNetwork(const NetworkParticipantRequest& request) {
  PlayerInfo* record = TakeFromPool();
  if (record == nullptr) return kNoRecord;
  record->slot = request.slot;
  record->networkId = request.networkId;
  // Settled before the record is filed, since this flag picks the local or the remote list at the
  // end.
  record->local = PlayerInfo::IsLocalNetworkId(request.networkId);
  if (request.defaultWords != nullptr) {
    record->defaultWords[0] = request.defaultWords[0];
    record->defaultWords[1] = request.defaultWords[1];
  }
  if (request.name != nullptr) record->SetName(request.name);
  // A null or overlong text leaves the field as the reset made it, which is empty.
  record->SetSecondName(request.secondName);
  if (!GetPlayerNetwork().IsOffline()) {
    // Made before the record joins a list, so a failure only has to put it back in the pool. The
    // caller's out pointer is not written in that case.
    record->netInfo = GetPlayerNetwork().CreateNetPlayerInfo(*record, request.netRecordWords);
    if (record->netInfo == nullptr) {
      record->Reset();
      pool_.PushBack(record);
      return kNoNetRecord;
    }
  }
  (record->local ? local_ : remote_).PushBack(record);
  if (request.out != nullptr) *request.out = record;
  return kAcquired;
}

PlayerInfo* PlayerInfoList::AcquireForNetPlayerInfo(NetPlayerInfoFields& net) {
  // A participant already known keeps its record, and with it the traits and statistics; binding
  // refreshes only its identity.
  PlayerInfo* record = FindByNetId(net.StationId());
  if (record != nullptr) {
    record->BindNetPlayerInfo(&net);
    return record;
  }
  record = TakeFromPool();
  if (record == nullptr) return nullptr;
  // Binding comes before the list is chosen, because it sets the local flag that the choice reads.
  record->BindNetPlayerInfo(&net);
  (record->local ? local_ : remote_).PushBack(record);
  return record;
}

void PlayerInfoList::Release(PlayerInfo* record) {
  if (record == nullptr) return;
  if (record->local) {
    // A record lying in the pool also reads as local after its reset. Leaving here keeps a second
    // release from freeing a slot that someone else may hold by now.
    if (IndexOf(local_, record) == local_.Count()) return;
    // A local participant's character goes with it (its release comes back here dying, and
    // then only leaves the spawner's set).
    if (record->player != nullptr) GetPlayerSpawner().ReleaseInstance(record->player->instance);
  }
  // Looked up again because releasing the instance can lead back into this list; a record that has
  // left it meanwhile needs nothing more.
  if (!Take(record->local ? local_ : remote_, record)) return;
  // The slot is free again for the next local player to join.
  if (record->local) LocalSlotAllocator::Get().Release(static_cast<uint8_t>(record->slot));
  // The reset comes after the slot's release, as it sets the slot to -1 and the local flag to
  // true.
  record->Reset();
  pool_.PushBack(record);
}

uint32_t PlayerInfoList::Remove(PlayerInfo* record, uint32_t /*reason*/) {
  // In a session only the host removes, through the record's replicated object: records
  // without one are left alone.
  if (!GetPlayerNetwork().IsOffline()) return 0;
  Release(record);
  return 0;
}

void PlayerInfoList::SpawnUnbound() {
  for (PlayerInfo* record : local_)
    if (record->player == nullptr) record->SpawnAtStart(record->slot);
}

PlayerInfo* PlayerInfoList::TakeLocalSlot() {
  LocalSlotAllocator& slots = LocalSlotAllocator::Get();
  LocalSlotEntry* entry = slots.TakeLowest();
  if (entry == nullptr) return nullptr;
  PlayerInfo* record = nullptr;
  if (AcquireLocal(entry->slot, &record) != kAcquired) {
    // TakeLowest has already claimed the entry, so without a record it must go back, or the slot
    // would stay taken with nobody in it.
    slots.Return(entry);
    return nullptr;
  }
  return record;
}

void PlayerInfoList::JoinLocal(uint8_t startIndex) {
  if (GetPlayerSpawnService().IsJoinBlocked() || GetProfileServices().GetTopStateNumber() == kJoinBlockingState) return;
  PlayerInfo* record = TakeLocalSlot();
  if (record == nullptr) return;
  // Set after the record is acquired, since a pool record's reset puts it at 0, and before
  // SpawnAtStart, which looks the start point up by it.
  record->startIndex = startIndex;
  record->SpawnAtStart(record->slot);
}

void PlayerInfoList::OnSessionChange(uint32_t /*event*/, void* /*data*/) {
  if (!GetPlayerNetwork().IsOffline() || GetPlayerSpawnService().IsTopLevelBusy()) return;
  if (local_.Count() == 0)
    JoinLocal(0);
  else
    SpawnUnbound();
}

void PlayerInfoList::BindLocalPlayer(Player& player) {
  // The check for an existing binding keeps a repeated call from claiming a second record for the
  // same character.
  if (player.controlKind != Player::kControlLocal || FindByPlayer(&player) != nullptr) return;
  // A character already made (placed by its unit) takes the slot of this machine's player
  // without a second one being spawned for it.
  if (GetPlayerNetwork().IsOffline() && local_.Count() == 0) TakeLocalSlot();
  // The first unbound record in list order wins. When every one has a player, the character stays
  // without a record and its hasPlayerInfo is left alone.
  for (PlayerInfo* record : local_) {
    if (record->player != nullptr) continue;
    record->SetPlayer(&player);
    player.hasPlayerInfo = true;
    return;
  }
}

void PlayerInfoList::AddRestored(PlayerInfo* record) {
  if (record != nullptr) restored_.PushBack(record);
}

void PlayerInfoList::ReleaseAll() {
  // The slots are given back in a pass of their own, because the reset below sets each record's
  // slot to -1.
  for (PlayerInfo* record : local_) LocalSlotAllocator::Get().Release(static_cast<uint8_t>(record->slot));
  for (Array<PlayerInfo*>* list : {&remote_, &local_, &restored_}) {
    for (PlayerInfo* record : *list) {
      record->Reset();
      pool_.PushBack(record);
    }
    // The pool holds these records now, so the old list must forget them before anything walks or
    // deletes it.
    list->Clear();
  }
}

PlayerInfo* PlayerInfoList::FindBySlot(int32_t slot) const {
  for (PlayerInfo* record : local_)
    if (record->slot == slot) return record;
  return nullptr;
}

PlayerInfo* PlayerInfoList::FindByPlayer(const Player* player) const {
  if (player == nullptr) return nullptr;
  for (const Array<PlayerInfo*>* list : {&local_, &remote_})
    for (PlayerInfo* record : *list)
      if (record->player == player) return record;
  return nullptr;
}

PlayerInfo* PlayerInfoList::FindByNetId(uint32_t networkId) const {
  // AcquireLocal gives its records the id 0, so a lookup of 0 can answer an offline player's
  // record.
  for (const Array<PlayerInfo*>* list : {&local_, &remote_})
    for (PlayerInfo* record : *list)
      if (record->networkId == networkId) return record;
  return nullptr;
}

PlayerInfo* PlayerInfoList::GetLocalPlayerInfo() const {
  uint32_t station = 0;
  // With a local station the answer rests on its id alone: it is null when no record carries that
  // id, and slot 0 is not tried.
  if (GetPlayerInfoServices().LocalStationId(&station)) return FindByNetId(station);
  return FindBySlot(0);
}

PlayerInfo* PlayerInfoList::FindOrTakeBySlot(int32_t slot, bool* inLocal, bool* restored) {
  if (PlayerInfo* record = FindBySlot(slot)) {
    if (inLocal != nullptr) *inLocal = true;
    return record;
  }
  PlayerInfo* record = nullptr;
  for (PlayerInfo* candidate : restored_) {
    if (candidate->slot != slot) continue;
    record = candidate;
    break;
  }
  if (record == nullptr) {
    if (pool_.Count() == 0) return nullptr;
    // Unlike TakeFromPool, this neither refills the pool nor resets the record. It relies on
    // records being new or reset when they enter the pool.
    record = pool_[0];
    pool_.EraseAt(0);
    restored_.PushBack(record);
  }
  // Set for a record that was already waiting in the restored list as well as for one just moved
  // there.
  if (restored != nullptr) *restored = true;
  return record;
}

uint32_t PlayerInfoList::WriteSaveRecord(uint8_t* block, uint32_t size) const {
  // Two local records, for example, need 2 x 544 + 12 = 1100 bytes. The check comes before the
  // first write, so a short block stays untouched.
  if (size < GetSaveRecordSize()) return 0;
  const uint32_t count = local_.Count();
  // The words are copied with memcpy, so the block may start at any alignment.
  std::memcpy(block + kCountWordOffset, &count, sizeof(count));
  uint8_t* entry = block + kSaveHeaderSize;
  for (const PlayerInfo* record : local_) {
    // Narrowed to a signed byte because the restore reads only the low byte back: slot 2 is stored
    // as 2, while -1 fills the word and its low byte reads as 255.
    const int32_t slot = record->local ? static_cast<int8_t>(record->slot) : kNotLocalSlot;
    std::memcpy(entry, &slot, sizeof(slot));
    std::memcpy(entry + sizeof(slot), &record->traits.GetImage(), sizeof(PlayerTraitSetImage));
    entry += kSaveEntrySize;
  }
  return count;
}

bool PlayerInfoList::RestoreTraitSets(const uint8_t* block, uint32_t size) {
  // This has to come first: the sizes are unsigned, and taking the header from a shorter block
  // would wrap round to a huge number.
  if (size < kSaveHeaderSize) return false;
  // The check below divides instead of multiplying, so a huge count cannot overflow it. A block of
  // 1100 bytes leaves 1088 / 544 = 2 entries, and a count of 3 is refused before any record
  // changes.
  uint32_t count = 0;
  std::memcpy(&count, block + kCountWordOffset, sizeof(count));
  // The count comes from the file: the entries it announces must all have been read.
  if (count > (size - kSaveHeaderSize) / kSaveEntrySize) return false;
  const uint8_t* entry = block + kSaveHeaderSize;
  for (uint32_t i = 0; i < count; ++i, entry += kSaveEntrySize) {
    int32_t slotWord = 0;
    std::memcpy(&slotWord, entry, sizeof(slotWord));
    // The low byte is the slot; 255 (a record that was not local) reads as -1.
    const int32_t slot = static_cast<int8_t>(slotWord & 0xff);
    bool inLocal = false;
    bool restored = false;
    PlayerInfo* record = FindOrTakeBySlot(slot, &inLocal, &restored);
    // Without a record the entry is passed over and the next one is still read; the loop header
    // moves the entry pointer, so it keeps in step with the index.
    if (record == nullptr) continue;
    PlayerTraitSetImage image;
    std::memcpy(&image, entry + sizeof(slotWord), sizeof(image));
    record->traits.LoadImage(image);
    // Set after the load, so the owner is this record whatever the image brought.
    record->traits.SetOwner(record);
    // A restored record is not in play yet; its profile is asked for later, when SetPlayer binds
    // it to a player.
    if (inLocal) GetPlayerInfoServices().CreateProfile(*record);
    // A record fresh from the pool still has slot -1. With its slot written, AcquireLocal can find
    // it when that player joins.
    if (restored) record->slot = slot;
  }
  return true;
}

void PlayerInfoList::RestoreSecondTable(const CollectibleFlags& image, int32_t slot) {
  if (PlayerInfo* record = FindOrTakeBySlot(slot, nullptr, nullptr)) record->traits.Collectibles() = image;
}

void PlayerInfoList::ReadSinglePlayerRecord(CollectibleFlags* destination, int32_t* slot) const {
  if (local_.Count() != 1) return;
  const PlayerInfo* record = local_[0];
  *destination = record->traits.Collectibles();
  *slot = record->local ? record->slot : kNotLocalSlot;
}

void PlayerInfoList::ResetAllTraitSets() {
  for (PlayerInfo* record : local_) record->ResetTraitSet();
}

void PlayerInfoList::RecreateAll() {
  // Each request clears the record's player, which leaves the record open for BindLocalPlayer to
  // tie to the new character.
  for (PlayerInfo* record : local_) record->RequestCreation();
}

PlayerInfoList& GetPlayerInfoList() {
  GetPlayerList();  // the player list exists before the participants
  static PlayerInfoList list;
  return list;
}

}  // namespace zyn
