/*
 * Keeps a player's local data and its online copy in step and guards access to the local fields.
 * Local data enters through SetLocalData, which also settles the award that depends on it.
 * SyncOnline picks the next request from the sync state, StartRequest fills and submits it, and
 * OnRequestCompleted moves the state on. One request is current at a time, and completions of
 * others are ignored. Many setters only ask for a profile save, and some leave even that to the
 * caller.
 */
#include "game/player/profile/PlayerProfile.h"

#include <cstdint>
#include <cstring>

#include "engine/core/log/Log.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"

namespace zyn {
namespace profile_core {

constexpr const char* kShopaholic = "Shopaholic";
constexpr uint32_t kMultiplayerList = 1;

}  // namespace profile_core

// The state becomes done before the owner hears of it. A request detached by Release has no owner
// and ends here.
void CompleteProfileRequest(const std::shared_ptr<ProfileRequest>& request, int32_t result, const ServerEntity* answer) {
  if (request == nullptr) return;
  request->state = ProfileRequest::kDone;
  if (request->owner != nullptr) request->owner->OnRequestCompleted(request, result, answer);
}

PlayerProfile::PlayerProfile(int8_t userIndex) : userIndex_(userIndex) {
  ProfileStore& store = GetProfileStore();
  if (store.IsRunning()) storeUserId_ = store.GetUserId();
  if (userIndex == -1) return;
  auto data = std::make_unique<LocalPlayerProfileData>();
  data->Reset();  // a new profile: the draw decides its telemetry sampling
  data->options.userIndex = userIndex;
  SetLocalData(std::move(data));
}

// The profile keeps ownership: replacing or dropping the data, as SetLocalData, StartFetch and
// Release do, leaves an earlier pointer dangling.
PlayerProfileData* PlayerProfile::GetProfileData() {
  if (local_ != nullptr) return &local_->base;
  return online_ != nullptr ? &online_->Data() : nullptr;
}

void PlayerProfile::SetLocalData(std::unique_ptr<LocalPlayerProfileData> data) {
  local_ = std::move(data);
  ProfileStore& store = GetProfileStore();
  if (store.IsRunning()) storeUserId_ = store.GetUserId();
  const int32_t shopaholic = GetProfileServices().FindAwardByName(profile_core::kShopaholic, profile_core::kMultiplayerList);
  // The sign test must precede the casts, since a negative index would turn into a huge unsigned
  // one. The new data is already in place, so the award checks see it and not the old data.
  if (local_ != nullptr && shopaholic >= 0 && !IsAwardEarned(static_cast<uint32_t>(shopaholic), profile_core::kMultiplayerList) &&
      AllStoreItemsOwned())
    GiveAward(static_cast<uint32_t>(shopaholic), profile_core::kMultiplayerList);
  RecountAwardProgress();
}

void PlayerProfile::LoadFromSave(const LocalPlayerProfileData& saved) {
  auto data = std::make_unique<LocalPlayerProfileData>();
  data->CopyFrom(saved);
  SetLocalData(std::move(data));
  ReadSeenItemsFromBlock();
  // The player info of this user's slot shows the profile.
  SetPlayerInfo(GetPlayerInfoList().FindBySlot(userIndex_));
  // Needs both the local data and the player info link set above; without either it does nothing.
  ApplyHealthBonus();
  ApplyAllOptions();
  StartFetch();
}

void PlayerProfile::SetPlayerInfo(PlayerInfo* info) {
  // The old record is unlinked only if it still points here, so a link that another profile has
  // since taken over survives. Passing the same record again clears and then restores its link.
  if (playerInfo_ != nullptr && playerInfo_->profile == this) playerInfo_->profile = nullptr;
  playerInfo_ = info;
  if (info != nullptr) info->profile = this;
}

void PlayerProfile::SetOnlineData(std::unique_ptr<OnlinePlayerProfileData> data) {
  online_ = std::move(data);
  if (local_ == nullptr || online_ == nullptr) return;
  // Merging only adds bits: local 5 and online 3 give 7, so nothing earned on either side is lost.
  local_->base.set4.OrFrom(online_->Data().set4);
  local_->base.set5.OrFrom(online_->Data().set5);
}

// Create sends the full sets, update sends just the changes, and fetch carries no data. Create and
// update read online_ unchecked, so the caller must have set it. The request is stored in request_
// before it is submitted because OnRequestCompleted accepts no other.
void PlayerProfile::StartRequest(ProfileRequestKind kind) {
  request_ = std::make_shared<ProfileRequest>(kind, storeUserId_, this);
  ProfileRequest& request = *request_;
  if (kind == ProfileRequestKind::kCreate) {
    BaseServerDataSet* sets = online_->Sets();
    WriteKindAll(sets, kServerSetCount, request.stats, kServerKindCounters);
    WriteKindAll(sets, kServerSetCount, request.profile, kServerKindProfile);
    WriteKindAll(sets, kServerSetCount, request.unifiedProfile, kServerKindFlags);
  } else if (kind == ProfileRequestKind::kUpdate) {
    online_->WriteKindChanges(request.stats, kServerKindCounters);
    online_->WriteKindChanges(request.profile, kServerKindProfile);
    online_->WriteKindChanges(request.unifiedProfile, kServerKindFlags);
  }
  GetProfileOnlineClient().Submit(request_);
}

// Replacing request_ also means that a completion of the previous request no longer matches and is
// ignored.
void PlayerProfile::StartFetch() {
  online_.reset();
  StartRequest(ProfileRequestKind::kFetch);
}

// Does nothing while a request runs, without local data, or unless the client is ready and the
// user signed in. From an unknown server state it takes two steps: one call fetches and returns
// false, and a later call, once the answer has set the state, creates or updates.
bool PlayerProfile::SyncOnline() {
  if (request_ != nullptr && request_->IsRunning()) return false;
  ProfileOnlineClient& client = GetProfileOnlineClient();
  if (local_ == nullptr || !client.IsReady() || client.GetSignInState(userIndex_) != kOnlineSignedIn) return false;
  switch (syncState_) {
    case kSyncFetch:
      StartFetch();
      return false;
    case kSyncCreate:
      // The create request is written from online_, so the copy of the local data has to exist
      // first.
      SetOnlineData(std::make_unique<OnlinePlayerProfileData>(local_->base));
      StartRequest(ProfileRequestKind::kCreate);
      return true;
    default:
      if (online_ == nullptr) {  // the server's copy went missing: know it again first
        StartFetch();
        return false;
      }
      // Must run before StartRequest, which collects the changes from online_.
      online_->PrepareUpdate(local_->base);
      StartRequest(ProfileRequestKind::kUpdate);
      return true;
  }
}

void PlayerProfile::PutUploadsBack() {
  if (online_ == nullptr) return;
  // Without local data the counters go back into the online data itself.
  online_->PutCountersBack(local_ != nullptr ? local_->base : online_->Data());
  GetProfileServices().RequestProfileSave(false);
}

void PlayerProfile::OnRequestCompleted(const std::shared_ptr<ProfileRequest>& request, int32_t result,
                                       const ServerEntity* answer) {
  if (request == nullptr || request != request_) return;
  const std::shared_ptr<ProfileRequest> keep = request;  // alive while this runs
  // Cleared before the result is handled, so a listener can start a new request without this
  // function wiping it afterwards.
  request_.reset();
  switch (request->kind) {
    case ProfileRequestKind::kFetch:
      online_.reset();
      if (result == kProfileRequestSucceeded && answer != nullptr) {
        SetOnlineData(std::make_unique<OnlinePlayerProfileData>(*answer));
        syncState_ = kSyncUpdate;
      } else {
        // A missing profile leads to a create on the next sync. Other failures, and a success
        // without an answer, lead to another fetch.
        syncState_ = result == kProfileRequestNoProfile ? kSyncCreate : kSyncFetch;
      }
      if (readyListener_ != nullptr) {
        ProfileReadyListener* listener = readyListener_;
        // Cleared before the call, so the listener is told once and may register again from inside
        // it.
        readyListener_ = nullptr;
        listener->OnProfileReady(*this);
      }
      return;
    case ProfileRequestKind::kCreate:
      if (result == kProfileRequestSucceeded) {
        syncState_ = kSyncUpdate;
      } else if (result != kProfileRequestResult10) {
        PutUploadsBack();
      }
      return;
    case ProfileRequestKind::kUpdate:
      // The update is closed with its outcome first; only then may PutUploadsBack return the
      // counters.
      if (online_ != nullptr) online_->FinishUpdate(result == kProfileRequestSucceeded);
      if (result != kProfileRequestSucceeded && result != kProfileRequestResult10) PutUploadsBack();
      return;
  }
}

void PlayerProfile::Release() {
  local_.reset();
  online_.reset();
  if (request_ != nullptr) {
    request_->owner = nullptr;  // the client may still complete it: nobody is told
    request_.reset();
  }
  SetPlayerInfo(nullptr);
  seen_.clear();
  // clear() alone keeps the vector's capacity; this asks for the memory to be given back.
  seen_.shrink_to_fit();
  account_.Reset(KVRAccount::kNilUserId);
}

bool PlayerProfile::IsContentUnlocked(uint32_t index) const {
  // Tested first, so this index counts as unlocked even without local data.
  if (index == kAlwaysUnlocked) return true;
  if (local_ == nullptr || index >= LocalPlayerProfileData::kContentCount) return false;
  return local_->unlockedContent[index] != 0;
}

void PlayerProfile::UnlockContent(uint32_t index) {
  if (local_ == nullptr || index >= LocalPlayerProfileData::kContentCount) return;
  local_->unlockedContent[index] = 1;
  GetProfileServices().RequestProfileSave(false);
}

void PlayerProfile::AddHealthBonus(float amount) {
  if (local_ == nullptr) return;
  local_->healthBonus += amount;
  // Passes on the new total, not the amount: a stored 10 raised by 5 applies 15. No save is
  // requested here.
  ApplyHealthBonus();
}

void PlayerProfile::ApplyHealthBonus() {
  if (local_ != nullptr && playerInfo_ != nullptr) GetProfileServices().ApplyHealthBonus(playerInfo_, local_->healthBonus);
}

// A missing key reads as 0, the same as a stored value of 0.
int32_t PlayerProfile::GetSmallTableValue(bool tableB, int32_t key) const {
  if (local_ == nullptr) return 0;
  const LocalPlayerProfileData::SmallTableEntry* table = tableB ? local_->tableB : local_->tableA;
  const uint32_t count = tableB ? LocalPlayerProfileData::kSmallTableB : LocalPlayerProfileData::kSmallTableA;
  for (uint32_t i = 0; i < count; ++i)
    if (table[i].key == key) return table[i].value;
  return 0;
}

void PlayerProfile::RaiseScriptCounter() {
  if (local_ == nullptr) return;
  ++local_->scriptCounter;
  GetProfileServices().RequestProfileSave(false);
}

void PlayerProfile::CountExtrasView(uint32_t view) {
  if (local_ == nullptr || view >= LocalPlayerProfileData::kExtrasViewCount) return;
  // Saturates: a counter that wrapped would read as never viewed.
  if (local_->extrasViews[view] != UINT32_MAX) ++local_->extrasViews[view];
  local_->extrasVisited = 1;
}

uint32_t PlayerProfile::ExtrasViewCount(uint32_t view) const {
  return local_ != nullptr && view < LocalPlayerProfileData::kExtrasViewCount ? local_->extrasViews[view] : 0;
}

bool PlayerProfile::HasVisitedExtras() const { return local_ != nullptr && local_->extrasVisited != 0; }

void PlayerProfile::SetSmallTableValue(bool tableB, int32_t key, int32_t value, bool save) {
  // Key 0 marks a free entry, so it cannot be stored.
  if (local_ == nullptr || key == 0) return;
  LocalPlayerProfileData::SmallTableEntry* table = tableB ? local_->tableB : local_->tableA;
  const uint32_t count = tableB ? LocalPlayerProfileData::kSmallTableB : LocalPlayerProfileData::kSmallTableA;
  LocalPlayerProfileData::SmallTableEntry* slot = nullptr;
  // The whole table is searched for the key before a free entry is taken. With key 7 in entry 3
  // and entry 1 free, entry 3 is rewritten; a single pass would store 7 twice. A full table can
  // still update keys it holds.
  for (uint32_t i = 0; i < count && slot == nullptr; ++i)
    if (table[i].key == key) slot = &table[i];
  for (uint32_t i = 0; i < count && slot == nullptr; ++i)
    if (table[i].key == 0) slot = &table[i];
  if (slot == nullptr) return;  // a full table ignores a new key
  slot->key = key;
  slot->value = value;
  if (save) GetProfileServices().RequestProfileSave(false);
}

// Single-player awards, options and the other sets stay untouched. The recount is needed because
// the list-1 awards were just replaced, and saving is left to the caller.
void PlayerProfile::CopyMultiplayerProgress(const LocalPlayerProfileData& other) {
  if (local_ == nullptr) return;
  local_->base.set6.AssignFrom(other.base.set6);
  memcpy(local_->awards[1], other.awards[1], sizeof local_->awards[1]);
  memcpy(local_->tableA, other.tableA, sizeof local_->tableA);
  memcpy(local_->tableB, other.tableB, sizeof local_->tableB);
  RecountAwardProgress();
}

void PlayerProfile::ClearMembersAccount() {
  account_.Reset(storeUserId_);
}

void PlayerProfile::UpdateMembersAccount(const KVRAccount& account) {
  // An account of another store user is dropped silently, so a late answer cannot overwrite this
  // user's account.
  if (account.userId == storeUserId_) account_ = account;
}

void PlayerProfile::AddPlayTime(uint32_t seconds) {
  if (local_ == nullptr) return;
  SpServerStats& stats = local_->base.set0;
  // Added as unsigned, because overflow of a signed sum would be undefined behaviour; a total past
  // the 32-bit range wraps.
  stats.values[kSpGenSeconds] =
      static_cast<int32_t>(static_cast<uint32_t>(stats.values[kSpGenSeconds]) + seconds);
  stats.changed = 1;
}

}  // namespace zyn
