/*
 * Holds the dead in fixed arrays, one per group, and trims them each frame. An entry owns a
 * heap-allocated interaction record that the marker registry also points to, so entries leave
 * through DropEntry, which undoes both; RemoveEntry kills the instance as well. Update discards
 * entries whose instance is gone, picks the limits, then scores and sorts so that the worst
 * corpses stand last and are removed from the end. Initialise has to run first, because without
 * groups AddCorpse finds nowhere to put a corpse.
 */
#include "game/npc/population/CorpseManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/LootQueries.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/population/InSightClientBase.h"
#include "game/npc/population/PopulationCounts.h"
#include "game/npc/population/PopulationHelpers.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace {

constexpr float kMsToSeconds = 0.001f;
// A corpse too young to score normally sorts first; an NPC still thinking next.
constexpr float kSettlingOffset = 99999.0f;
constexpr float kNpcOffset = 98000.0f;
constexpr float kLostScore = 99999.0f;
// The largest finite float rather than infinity: a distanceScore of 0 then still gives 0, where 0
// times infinity would give NaN and upset the sort.
constexpr float kNoPlayerDistance = 3.4028235e38f;
constexpr float kDistanceUnit = 0.01f;
// A sensor value this high (or negative) counts as seen.
constexpr float kSeenSensorValue = 0.5f;
// A released record's corpse seen less than this long ago stays.
constexpr uint32_t kRecentlySeenMs = 250;
constexpr uint32_t kBytesPerKb = 1024;
constexpr int32_t kNoBit = -1;
constexpr int32_t kNoBitToo = 2;
constexpr int32_t kAllBits = 3;
constexpr uint32_t kWordBits = 32;

bool Finite(const zyn::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float NearestPlayerDistance(const zyn::Vector3& at) {
  const zyn::Player* player = zyn::GetPlayerList().FindNearestPlayer(at);
  const zyn::Instance* instance = player != nullptr ? player->instance : nullptr;
  if (instance == nullptr) return kNoPlayerDistance;
  const float dx = instance->position.x - at.x, dy = instance->position.y - at.y, dz = instance->position.z - at.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A bit mask of one bit number; bits outside the word are none.
uint32_t BitOf(int32_t bit) {
  // The range is tested before the shift because shifting a 32-bit value by a negative count, or
  // by 32 or more, is undefined.
  return bit >= 0 && static_cast<uint32_t>(bit) < kWordBits ? 1u << static_cast<uint32_t>(bit) : 0u;
}

// Writes only the position row of the frame, so the orientation copied from the template stays.
void PlaceRecord(zyn::SquadMarker& record, const zyn::Vector3& at) {
  record.frame[12] = at.x;
  record.frame[13] = at.y;
  record.frame[14] = at.z;
}

}  // namespace

CorpseManager& CorpseManager::Get() {
  static CorpseManager manager;
  return manager;
}

void CorpseManager::Initialise(const CorpseGroupSettings* settings, uint32_t count) {
  // Later calls do nothing until Shutdown clears the flag.
  if (initialised_ || settings == nullptr || count == 0) return;
  adaptiveLimits = true;
  for (uint32_t i = 0; i < count && groupCount_ < kMostGroups; ++i) {
    // Of settings with the same key the first wins; the search covers the groups made so far in
    // this loop.
    if (FindGroupOf(settings[i].groupKey) != nullptr) continue;
    CorpseGroup& group = groups_[groupCount_++];
    group = CorpseGroup{};
    // Only the pointer is kept, so the settings array must outlive the groups.
    group.settings = &settings[i];
    group.windowStart = NpcNow();
  }
  initialised_ = true;
}

void CorpseManager::Shutdown() {
  // Uses DropEntry, not RemoveEntry: the records are freed but the corpse instances are left
  // alone. Going from the last entry down means nothing has to be shifted.
  for (uint32_t g = 0; g < groupCount_; ++g)
    while (groups_[g].count > 0) DropEntry(groups_[g], groups_[g].count - 1);
  groupCount_ = 0;
  initialised_ = false;
  adaptiveLimits = false;
  handlingEnabled = true;
}

CorpseGroup* CorpseManager::FindGroupOf(uint32_t groupKey) {
  for (uint32_t g = 0; g < groupCount_; ++g)
    if (groups_[g].settings->groupKey == groupKey) return &groups_[g];
  return nullptr;
}

const CorpseGroup* CorpseManager::FindGroup(uint32_t groupKey) const {
  return const_cast<CorpseManager*>(this)->FindGroupOf(groupKey);
}

bool CorpseManager::FindRecord(const zyn::SquadMarker* record, CorpseGroup** outGroup, uint32_t* outIndex) {
  if (record == nullptr) return false;
  for (uint32_t g = 0; g < groupCount_; ++g)
    for (uint32_t i = 0; i < groups_[g].count; ++i)
      if (groups_[g].corpses[i].record == record) {
        *outGroup = &groups_[g];
        *outIndex = i;
        return true;
      }
  return false;
}

void CorpseManager::DropEntry(CorpseGroup& group, uint32_t index) {
  CorpseEntry& entry = group.corpses[index];
  if (entry.sensorId != 0) GetInSightClient().UnregisterSensor(entry.sensorId);
  if (entry.record != nullptr) {
    zyn::MarkerRegistry& registry = zyn::GetMarkerRegistry();
    // The record leaves the registry before it is freed, so the registry is not left pointing at
    // released memory. An id of 0 means it is not registered.
    if (const int32_t id = registry.IdOf(entry.record)) registry.Unregister(id);
    zyn::GameHeap().Free(entry.record);
  }
  // Shifting, rather than swapping in the last entry, keeps the score order that the trimming
  // relies on. Dropping index 1 of 4 moves entries 2 and 3 to 1 and 2, then clears slot 3.
  for (uint32_t i = index + 1; i < group.count; ++i) group.corpses[i - 1] = group.corpses[i];
  group.corpses[--group.count] = CorpseEntry{};
}

void CorpseManager::RemoveEntry(CorpseGroup& group, uint32_t index) {
  // The instance is looked up before DropEntry, which erases the handle. A corpse that is already
  // gone just loses its entry.
  if (zyn::Instance* corpse = population::LiveInstance(group.corpses[index].corpse)) zyn::KillUnlessQueued(*corpse);
  DropEntry(group, index);
  ++GetPopulationCounts().corpsesRemoved;
}

void CorpseManager::Update() {
  if (!initialised_ || !handlingEnabled) return;
  for (uint32_t g = 0; g < groupCount_; ++g) UpdateGroup(groups_[g]);
}

void CorpseManager::UpdateGroup(CorpseGroup& group) {
  const CorpseGroupSettings& s = *group.settings;
  // The index advances only when nothing was dropped, since a drop moves the next entry into the
  // same slot.
  for (uint32_t i = 0; i < group.count;)
    if (population::LiveInstance(group.corpses[i].corpse) == nullptr)
      DropEntry(group, i);
    else
      ++i;
  const uint32_t now = NpcNow();
  ++group.windowUpdates;
  // Counts calls over a window and turns them into updates a second: 90 calls in 3000 ms give 30.
  // Until the first window closes, the rate stays at kStartRate.
  if (now > group.windowStart + NpcMsOf(s.rateWindowSeconds)) {
    group.updateRate = static_cast<float>(group.windowUpdates) * 1000.0f / static_cast<float>(now - group.windowStart);
    group.windowStart = now;
    group.windowUpdates = 0;
  }
  const int32_t freeBytes = zyn::GameHeap().GetFreeBytes();
  // A negative free count is not taken as low memory, and testing it first keeps the cast from
  // turning it into a huge number. Whole kilobytes are compared, so 2047 free bytes count as 1.
  const bool lowMemory = freeBytes >= 0 && static_cast<uint32_t>(freeBytes) / kBytesPerKb < s.reducedBelowFreeKb;
  // The adaptiveLimits switch governs only the rate test; low memory brings in the reduced limits
  // even when it is off.
  const bool reduced = lowMemory || (s.reducedBelowRate > group.updateRate && adaptiveLimits);
  group.softLimit = reduced ? s.reducedSoftLimit : s.softLimit;
  group.hardLimit = reduced ? s.reducedHardLimit : s.hardLimit;
  // A new corpse forces a rating at once. Otherwise scoring waits until the group reaches its soft
  // limit, and then happens at most once per interval.
  if (group.dirty || (group.count >= group.softLimit && now >= group.lastRating + kRatingIntervalMs)) {
    for (uint32_t i = 0; i < group.count; ++i) group.corpses[i].score = Score(group, group.corpses[i]);
    // Ascending order puts the highest score last, where the trimming below takes from; equal
    // scores keep their order.
    std::stable_sort(group.corpses, group.corpses + group.count,
                     [](const CorpseEntry& a, const CorpseEntry& b) { return a.score < b.score; });
    group.lastRating = now;
    group.dirty = false;
  }
  while (group.count > 0 && group.count >= group.hardLimit) RemoveEntry(group, group.count - 1);
  // The hard limit above removes whatever stands last, but the soft limit spares corpses scoring
  // below removalScore. With a soft limit of 5, a removalScore of 35 and scores 1, 2, 30, 40, 50,
  // 60, it removes 60 and 50; 40 stays because the count is then 4.
  while (group.count > 0 && group.count >= group.softLimit && group.corpses[group.count - 1].score >= s.removalScore)
    RemoveEntry(group, group.count - 1);
}

// Besides returning the score, this refreshes lastSeen when the corpse is in view, which
// ReleaseRecord depends on. The early returns leave lastSeen as it was.
float CorpseManager::Score(CorpseGroup& group, CorpseEntry& entry) {
  const CorpseGroupSettings& s = *group.settings;
  const uint32_t now = NpcNow();
  const float age = static_cast<float>(now - entry.addedAt) * kMsToSeconds;
  // At 4 s of age with a settleSeconds of 10 the score is 4 - 99999 = -99995. A 60 s old corpse
  // that still has its NPC component gets 60 - 98000 = -97940, so it sorts after the settling
  // ones.
  if (age < s.settleSeconds) return age - kSettlingOffset;
  zyn::Instance* corpse = population::LiveInstance(entry.corpse);
  if (corpse == nullptr) return kLostScore;
  if (GetInstanceNpcComponent(corpse) != nullptr) return age - kNpcOffset;
  // A broken position would make the distance NaN, so the corpse gets the high score that sends it
  // towards removal instead.
  if (!Finite(corpse->position)) return kLostScore;
  // A player 2500 units away with a distanceScore of 2 adds 2500 x 0.01 x 2 = 50.
  float score = age * s.ageScore + s.distanceScore * (NearestPlayerDistance(corpse->position) * kDistanceUnit);
  bool seen = false;
  // Offline the local drawable tells whether the corpse was drawn. In a network game the sensor
  // decides, and a corpse without one counts as seen, so it gains no unseen score.
  if (GetNpcNetwork().Role() == NpcNetRole::kOffline) {
    const zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Of(corpse);
    seen = drawable != nullptr && (drawable->flags & zyn::InstanceDrawable::kDrawn) != 0;
  } else if (entry.sensorId == 0) {
    seen = true;
  } else {
    const float value = GetInSightClient().SensorValue(entry.sensorId);
    seen = value >= kSeenSensorValue || value < 0.0f;
  }
  // Being seen restarts the unseen time. Otherwise, at an unseenScore of 2, 8 s out of sight would
  // add 16, but a cap of 10 holds it to 10.
  if (seen)
    entry.lastSeen = now;
  else
    score += std::min(s.unseenScore * static_cast<float>(now - entry.lastSeen) * kMsToSeconds, s.unseenScoreCap);
  if ((entry.flags & CorpseEntry::kUnavailable) != 0) score += s.flaggedBonus;
  if (zyn::GetLootQueries().HasLootToGive(*corpse)) score += s.lootBonus;
  return score;
}

void CorpseManager::AddCorpse(zyn::Instance* instance, uint32_t groupKey, bool) {
  CorpseGroup* group = instance != nullptr ? FindGroupOf(groupKey) : nullptr;
  if (group == nullptr) return;
  if (GetNpcNetwork().Role() == NpcNetRole::kOffline)
    if (zyn::FindSensibleComponent(instance) != nullptr)
      zyn::SensibleComponentArray().Remove(instance->handle.slotIndex);  // senses ignore a corpse
  // Both parts of the handle must match for the instance to count as already present; adding it
  // again then changes nothing.
  for (uint32_t i = 0; i < group->count; ++i)
    if (group->corpses[i].corpse.slotIndex == instance->handle.slotIndex &&
        group->corpses[i].corpse.uniqueId == instance->handle.uniqueId)
      return;
  while (group->count >= CorpseGroup::kMostCorpses) RemoveEntry(*group, group->count - 1);
  auto* record = static_cast<zyn::SquadMarker*>(zyn::GameHeap().Alloc(sizeof(zyn::SquadMarker), zyn::kMemMisc));
  // Without memory for the record no entry is made, and the instance is not flagged as a corpse.
  if (record == nullptr) return;
  // The template is copied first, because the flag, the empty occupant and the position set next
  // would otherwise be overwritten by it.
  std::memcpy(record, &group->settings->recordTemplate, sizeof *record);
  record->flags |= zyn::SquadMarker::kRegistered;
  record->occupant = nullptr;
  PlaceRecord(*record, instance->position);
  // Passing this manager as owner lets the registry call back through RemovePoint and FlagPoint.
  zyn::GetMarkerRegistry().Register(static_cast<int32_t>(instance->handle.uniqueId), *record, this);
  const uint32_t now = NpcNow();
  CorpseEntry& entry = group->corpses[group->count++];
  entry = CorpseEntry{instance->handle, now, now, 0.0f, 0, 0, record};
  // The new entry is appended at the end, where trimming starts. Marking the group dirty makes the
  // next update rate and sort it first, so it is not removed merely for being newest.
  group->dirty = true;
  if (group->hidden)
    if (zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Of(instance)) drawable->flags |= zyn::InstanceDrawable::kHidden;
  instance->flags |= zyn::Instance::kCorpse;
  ++GetPopulationCounts().corpses;
}

void CorpseManager::AddDeadNpc(NpcComponent& npc, uint32_t groupKey, bool restartGraphs) {
  if (npc.dead) AddCorpse(npc.instance, groupKey, restartGraphs);
}

void CorpseManager::ClearGroup(uint32_t groupKey) {
  if (CorpseGroup* group = FindGroupOf(groupKey))
    while (group->count > 0) RemoveEntry(*group, group->count - 1);
}

void CorpseManager::ClearAll() {
  for (uint32_t g = 0; g < groupCount_; ++g)
    while (groups_[g].count > 0) RemoveEntry(groups_[g], groups_[g].count - 1);
}

void CorpseManager::SetHidden(bool on) {
  for (uint32_t g = 0; g < groupCount_; ++g) {
    CorpseGroup& group = groups_[g];
    // Remembered in the group so that AddCorpse hides corpses that arrive later too.
    group.hidden = on;
    for (uint32_t i = 0; i < group.count; ++i)
      if (zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Of(population::LiveInstance(group.corpses[i].corpse))) {
        if (on)
          drawable->flags |= zyn::InstanceDrawable::kHidden;
        else
          drawable->flags &= static_cast<uint8_t>(~zyn::InstanceDrawable::kHidden);
      }
  }
}

bool CorpseManager::ReleaseRecord(const zyn::SquadMarker* record, bool checkRecent) {
  CorpseGroup* group = nullptr;
  uint32_t index = 0;
  if (!FindRecord(record, &group, &index)) return false;
  CorpseEntry& entry = group->corpses[index];
  if (checkRecent) {
    // Scoring is done here for its effect on lastSeen: a corpse in view now gets the current time
    // and fails the next test, while one last seen 300 ms ago is removed.
    entry.score = Score(*group, entry);
    if (NpcNow() - entry.lastSeen < kRecentlySeenMs) return false;
  }
  RemoveEntry(*group, index);
  return true;
}

void CorpseManager::SetRecordFlags(const zyn::SquadMarker* record, int32_t setBit, int32_t clearBit) {
  CorpseGroup* group = nullptr;
  uint32_t index = 0;
  if (!FindRecord(record, &group, &index)) return;
  const uint32_t set = setBit == kNoBit || setBit == kNoBitToo ? 0u : setBit == kAllBits ? ~0u : BitOf(setBit);
  const uint32_t clear = clearBit == kNoBit || clearBit == kNoBitToo ? 0u : clearBit == kAllBits ? ~set : BitOf(clearBit);
  uint32_t& flags = group->corpses[index].flags;
  // Set 3 with clear 1 gives clear = 0x2 and leaves every bit but bit 1. Set 0 with clear 3 gives
  // clear = ~0x1, leaving only bit 0. With 3 for both, clear is ~set = 0 and all bits end up set.
  flags = (flags | (setBit == kAllBits && clearBit < kNoBitToo ? ~clear : set)) & ~clear;
}

zyn::SquadMarker* CorpseManager::FindRecordByInstanceId(uint32_t uniqueId) const {
  if (uniqueId == 0) return nullptr;
  for (uint32_t g = 0; g < groupCount_; ++g)
    for (uint32_t i = 0; i < groups_[g].count; ++i)
      if (groups_[g].corpses[i].corpse.uniqueId == uniqueId) return groups_[g].corpses[i].record;
  return nullptr;
}

bool CorpseManager::RemovePoint(const zyn::SquadMarker& point, bool checkAge) { return ReleaseRecord(&point, checkAge); }

// Bit 0 is kUnavailable, so the corpse also earns flaggedBonus; the group is not marked dirty, so
// that counts from its next rating.
void CorpseManager::FlagPoint(const zyn::SquadMarker& point) { SetRecordFlags(&point, 0, kNoBit); }
