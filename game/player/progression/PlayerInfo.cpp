/*
 * Keeps a participant's state apart from the character that plays it, so the state holds while
 * that character is dead, respawning or not yet made. Values come in from a replicated player-info
 * or a save area, and go out as requests to the player spawner and as purchase reports to the
 * services. The record and its profile point at each other, so a reset or a destruction cuts the
 * link from the profile's side too. The local flag gates profiles and purchase reports, so binding
 * settles it from the network id before asking for either.
 */
#include "game/player/progression/PlayerInfo.h"

#include <cstring>

#include "game/player/Player.h"
#include "game/player/respawn/PlayerSpawner.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/progression/PlayerInfoServices.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/progression/TraitAchievements.h"
#include "game/player/services/PlayerSpawnService.h"
#include "game/player/services/network/TraitGainServices.h"

namespace zyn {

PlayerInfo::PlayerInfo() { traits.SetOwner(this); }

PlayerInfo::~PlayerInfo() {
  // The profile points back at this record, and that pointer would dangle once the record is gone.
  if (profile != nullptr) profile->SetPlayerInfo(nullptr);
}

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
  // Set again after the clear, so the table has this record as its owner whatever the clear did to
  // it.
  traits.SetOwner(this);
  stats_.Clear();
  for (Array<NoticeableAction>& list : actions_) list.Clear();
  player = nullptr;
  netInfo = nullptr;
  // The profile stays with the user; it no longer shows this pooled record.
  if (profile != nullptr) profile->SetPlayerInfo(nullptr);
  profile = nullptr;
}

PlayerProfile* PlayerInfo::GetProfile() {
  // The service hands its result over through the profile member, which is read afterwards. A
  // remote record skips the call and answers null.
  if (profile == nullptr && local) GetPlayerInfoServices().CreateProfile(*this);
  return profile;
}

void PlayerInfo::SetPlayer(Player* bound) {
  player = bound;
  if (bound != nullptr && local) GetPlayerInfoServices().CreateProfile(*this);
}

namespace {
// The class and kind reported for a trait the progression data lacks.
constexpr int32_t kNoClass = -1;

// Copies a zero-terminated wide name into a buffer of capacity characters and its
// terminator; a null name leaves the buffer empty.
template <size_t N>
void CopyName(char16_t (&to)[N], const char16_t* from) {
  // The loop stops at N - 1 characters. For the display name N is 193, so a text of 200 characters
  // keeps its first 192 and the terminator lands at index 192.
  size_t length = 0;
  if (from != nullptr)
    for (; length + 1 < N && from[length] != 0; ++length) to[length] = from[length];
  to[length] = 0;
}

// The length of a zero-terminated wide name, counted up to limit + 1.
size_t NameLength(const char16_t* name, size_t limit) {
  // Counting goes one past the limit and no further, so the caller can tell a text that just fits
  // from a longer one without reading it to its end: with a limit of 255, the first gives 255 and
  // the second 256.
  size_t length = 0;
  while (name != nullptr && length <= limit && name[length] != 0) ++length;
  return length;
}
}  // namespace

const char16_t* PlayerInfo::SetSecondName(const char16_t* text) {
  if (text == nullptr) return text;
  // Kept only whole: one too long for the field leaves it as it was.
  const size_t length = NameLength(text, kMaxSecondNameCharacters);
  if (length > kMaxSecondNameCharacters) return text;
  CopyName(secondName, text);
  // Lets a caller step through texts laid one after another: for a text of 3 characters this is
  // text + 4.
  return text + length + 1;
}

void PlayerInfo::BindNetPlayerInfo(NetPlayerInfoFields* net) {
  netInfo = net;
  // Unbinding drops only the pointer; the slot, ids and names copied earlier stay in the record.
  if (net == nullptr) return;
  typeByte = net->TypeByte();
  slot = net->Slot();
  networkId = net->StationId();
  local = IsLocalNetworkId(networkId);
  userId = net->UserId();
  SetName(net->Name());
  SetSecondName(net->SecondName());
  if (!local) return;
  PlayerInfoServices& services = GetPlayerInfoServices();
  services.CreateProfile(*this);
  services.SendProfileData(*this, *net);
}

bool PlayerInfo::IsLocalNetworkId(uint32_t id) {
  uint32_t station = 0;
  // LocalStationId answers false when there is no local station, and the left side then decides
  // alone: offline, any id counts as local.
  return !GetPlayerInfoServices().LocalStationId(&station) || station == id;
}

void PlayerInfo::SetName(const char16_t* text) { CopyName(name, text); }

void PlayerInfo::RequestCreation() {
  player = nullptr;
  PlayerSpawnRequest request;
  request.objectId = static_cast<uint32_t>(creationObjectId);
  request.unitId = static_cast<uint16_t>(creationUnitId);
  request.hasTransform = true;
  request.position = creationPosition;
  request.rotation = creationRotation;
  int32_t serial = 0;
  GetPlayerSpawner().Enqueue(&serial, request);
}

void PlayerInfo::SpawnAtStart(int32_t spawnSlot) {
  PlayerSpawner& spawner = GetPlayerSpawner();
  PlayerSpawnRequest request;
  int32_t unitId = -1;
  int32_t objectId = -1;
  // The transform and the placement are written straight into the request. A start index without a
  // start point ends here, with nothing queued.
  if (!spawner.FindStartPoint(startIndex, &unitId, &objectId, &request.position, &request.rotation,
                              &request.startPlacement))
    return;
  request.objectId = static_cast<uint32_t>(objectId);
  request.unitId = static_cast<uint16_t>(unitId);
  request.spawnWord = spawnSlot;
  request.spawnRecord = GetPlayerSpawnService().CheckpointSpawnRecord();
  // With a checkpoint record, the start point's position stays in the request but is marked as not
  // given, so the two sources do not compete.
  request.hasTransform = request.spawnRecord == nullptr;
  int32_t serial = 0;
  spawner.Enqueue(&serial, request);
}

void PlayerInfo::ReportTraitPurchase(uint32_t trait) {
  if (!local || player == nullptr) return;
  const ProgressionTrait* item = ProgressionData::Current().GetItem(static_cast<int32_t>(trait));
  const int32_t itemClass = item != nullptr ? item->type : kNoClass;
  // Counted before the report is built, so that the totals in it include this trait.
  traits.CountGain(itemClass);
  // Without an instance the gain stays counted, but no report is sent and no achievement gains a
  // step.
  if (player->instance == nullptr) return;
  const TraitPurchaseReport report{traits.GainedCount(),
                                   traits.ClassCount(itemClass),
                                   trait,
                                   itemClass,
                                   item != nullptr ? item->category : kNoClass,
                                   item != nullptr ? item->nameText.Get() : nullptr};
  GetTraitGainServices().SendPurchaseMetric(*player->instance, report);
  // The trait achievements follow the purchase's telemetry: each earned one gains a step.
  const uint32_t awards = TraitAchievements::OnTraitBought(ProgressionData::Current(), static_cast<int32_t>(trait), traits);
  // Bit i of awards stands for the name at index i, and the shift binds tighter than the &: a
  // value of 3 steps the names at 0 and 1.
  for (uint32_t i = 0; i < TraitAchievements::kAwardCount; ++i)
    if ((awards & 1u << i) != 0) player->progression.AddAwardProgressByName(TraitAchievements::kAwardNames[i], nullptr, 1, 0);
}

void PlayerInfo::RestoreStats(const SavedPlayerStats& saved) {
  stats_.Clear();
  for (const SavedPlayerStats::Triple& triple : saved.stats) {
    if (triple.key == 0) break;
    // A key that appears twice ends up with the later triple's value and flag.
    stats_.FindOrInsert(triple.key) = {triple.value, triple.flag};
  }
}

void PlayerInfo::CopyStats(SavedPlayerStats* destination) const {
  // What is not written is zeroed, so a restore stops at the last written triple instead of
  // reading what the area held before.
  *destination = {};
  // At most 63 entries are written, so the index below stays inside the array and at least one
  // zero triple is left to end a restore.
  if (stats_.Count() >= SavedPlayerStats::kMaxStats) return;
  uint32_t written = 0;
  for (const auto& node : stats_) destination->stats[written++] = {node.key, node.value.value, node.value.flag, {}};
}

void PlayerInfo::ResetStats(bool /*round*/, bool match, bool /*keepTeamScore*/) {
  if (match) stats_.Clear();
}

int32_t PlayerInfo::GetStat(uint32_t key) const {
  const PlayerStatValue* found = stats_.FindValue(key);
  // A key that was never set reads as a new entry would, value 0, without being added to the map.
  return found != nullptr ? found->value : PlayerStatValue{}.value;
}

// A new key gets its entry here, with the flag at its default of 1.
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
  // The type indexes actions_ on the next line, so it has to be checked first. A rejected action
  // is dropped silently.
  if (!instance.IsSet() || type >= kActionTypes || instance.slotIndex >= kInstanceSlots) return;
  RecordRecentAction(actions_[type], instance, value);
}

}  // namespace zyn
