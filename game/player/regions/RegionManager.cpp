// The region manager's records: stages, counters, hunting quotas, ammunition pacing and the
// completion percentage.

#include "game/player/regions/RegionManager.h"

#include <algorithm>
#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "engine/core/log/Log.h"
#include "engine/core/random/Random.h"
#include "engine/file/LocalizedText.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/PlayerProgression.h"
#include "game/player/services/network/PlayerProfileStatistics.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace {
constexpr uint32_t kHuntingQuotaTypes = 3;
constexpr uint32_t kLootCapTypes = 3;
constexpr uint32_t kTypeThree = 0;  // quota slots of loot types 3 and 5
constexpr uint32_t kTypeFive = 2;
constexpr int32_t kTiedQuota = -1;
constexpr int32_t kNoPacingStep = -1;
// The stage above which a region counts as completed.
constexpr int32_t kCompletedStage = 1;
constexpr float kCompletionHalf = 50.0f;
constexpr float kCompletionMax = 100.0f;

// Quotas over everything a record can count: an unlimited quota has no left.
constexpr uint32_t kUnlimitedQuota = 0xFFFFFFFFu;

constexpr const char* kDiscoveredStatistic = "i32_SpTravDiscov";

// The player side is the game's: the discovered-region statistic of the local player's profile
// and the collectible awards. The camps, objectives and world map are not built yet: no camps
// or objectives, nothing revealed.
class DefaultRegionServices final : public RegionServices {
 public:
  CampCount CountCamp(uint32_t) override { return CampCount::kTotalOnly; }
  Progress GetObjectiveProgress(uint32_t) override { return {0, 0}; }
  void RevealOnMap(uint32_t) override {}
  void CountDiscoveredRegion() override {
    const PlayerInfo* info = GetPlayerInfoList().GetLocalPlayerInfo();
    Instance* instance = info != nullptr && info->player != nullptr ? info->player->instance : nullptr;
    // The statistic is raised only while offline, and only for a local player who has both an
    // instance and a profile. In other cases the discovery isn't counted here.
    if (!GetPlayerNetwork().IsOffline() || instance == nullptr) return;
    PlayerProfileStatistics& profile = GetPlayerProfileStatistics();
    if (profile.HasProfile(*instance)) profile.AddSinglePlayerStatistic(*instance, kDiscoveredStatistic, 1);
  }
  void RecheckCacheAwards() override {
    if (const PlayerInfo* info = GetPlayerInfoList().GetLocalPlayerInfo())
      PlayerProgression::CheckCollectibleAwards(info->traits.Collectibles(), true, 1);
  }
};
}  // namespace

ServiceSlot<RegionServices>& RegionServicesSlot() {
  // The slot is constructed from this object, so it has to come first. Both are built on the first
  // call.
  static DefaultRegionServices game;
  static ServiceSlot<RegionServices> slot(game, ServiceDefault::kReal);
  return slot;
}

RegionManager& RegionManager::GetInstance() {
  static RegionManager manager;
  return manager;
}

void RegionManager::Create() { GetInstance().Clear(); }

void RegionManager::Clear() {
  cachedKey_ = 0;
  cachedIndex_ = 0;
  count_ = 0;
  data_ = nullptr;
  dataCount_ = 0;
  // The whole array is reset, not just the slots in use. The steps need -1 explicitly, because a
  // zeroed step would mean that the first pacing step is already open.
  for (RegionRecord& record : records_) {
    record = {};
    record.pacingStep = kNoPacingStep;
    record.lastPacingStep = kNoPacingStep;
  }
}

// Only the pointer to the data is kept, and later calls read stages, caps and pacing through it.
// The table must therefore stay in memory until the next Clear or Init. Records and data share one
// index, which DataOf relies on. Null data or too many regions leaves the manager empty.
void RegionManager::InitFromGameFlow(const RegionDataRecord* data, uint32_t count) {
  Clear();
  if (data == nullptr) return;
  if (count > kMaxRegions) {
    Log("RegionManager: %u regions refused (at most %u)\n", count, kMaxRegions);
    return;
  }
  data_ = data;
  dataCount_ = count;
  count_ = count;
  for (uint32_t i = 0; i < count; ++i) {
    const RegionDataRecord& source = data[i];
    RegionRecord& record = records_[i];
    record.key = source.key;
    // A region without stages keeps stage 0 and a last pacing step of -1 from Clear, so it has no
    // ammunition drops. Otherwise the first entry applies, matching the zeroed stageEntry.
    if (source.stages.count != 0) {
      const RegionStageEntry& first = source.stages.entries.Get()[0];
      record.stageValue1 = first.value1;
      record.stageValue2 = first.value2;
      record.stage = first.stage;
      record.lastPacingStep = ClampedLastStep(source, first);
    }
    record.nameTextId = source.nameTextId;
    record.hiddenOnMap = source.hiddenOnMap;
    record.stageLoweringAllowed = source.stageLoweringAllowed;
    std::memcpy(record.mapValues, source.mapValues, sizeof record.mapValues);
    record.display = source.display;
    record.countsForCompletion = source.countsForCompletion;
    // The step itself stays at -1, so the first loot request still opens step 0 and sets this
    // value again.
    if (source.pacing.count != 0) record.pacingRemaining = source.pacing.entries.Get()[0].span;
  }
}

// Remembers the last key looked up, misses included. An unknown key gives index 0, so it stands
// for the first region and not for an error; GetRegionId is the call that tells whether a key
// exists. Code that changes the record keys must reset the cache, as Clear does.
uint32_t RegionManager::ResolveIndex(uint32_t key) {
  if (key == cachedKey_) return cachedIndex_;
  cachedKey_ = key;
  cachedIndex_ = 0;
  for (uint32_t i = 0; i < count_; ++i)
    if (records_[i].key == key) {
      cachedIndex_ = i;
      break;
    }
  return cachedIndex_;
}

uint32_t RegionManager::GetRegionKey(uint32_t index) const { return index < count_ ? records_[index].key : 0; }

const char* RegionManager::GetRegionName(uint32_t key) {
  const RegionRecord* record = Resolve(key);
  return record != nullptr ? GetLocalizedString(record->nameTextId) : "";
}

RegionRecord* RegionManager::Resolve(uint32_t key) {
  if (count_ == 0) return nullptr;
  // ResolveIndex answers 0 for a miss, so with at least one region the result is never null. Null
  // from here means that no regions are loaded.
  return &records_[std::min(ResolveIndex(key), count_ - 1)];
}

const RegionRecord* RegionManager::GetRecord(uint32_t key) { return Resolve(key); }

const RegionDataRecord* RegionManager::GetRegionData(uint32_t key) {
  const RegionRecord* record = Resolve(key);
  return record != nullptr ? DataOf(*record) : nullptr;
}

const RegionDataRecord* RegionManager::DataOf(const RegionRecord& record) const {
  // The index comes from the record's address, so the argument must be an element of records_. A
  // local copy of a record would give a meaningless index.
  const uint32_t index = static_cast<uint32_t>(&record - records_);
  return data_ != nullptr && index < std::min(count_, dataCount_) ? &data_[index] : nullptr;
}

const RegionStageEntry* RegionManager::StageEntryOf(const RegionRecord& record) const {
  const RegionDataRecord* data = DataOf(record);
  // Also covers a region with no stages, where index 0 is already past the end.
  if (data == nullptr || record.stageEntry >= data->stages.count) return nullptr;
  return &data->stages.entries.Get()[record.stageEntry];
}

int32_t RegionManager::ClampedLastStep(const RegionDataRecord& data, const RegionStageEntry& entry) const {
  if (entry.lastPacingStep < 0) return kNoPacingStep;
  // An empty table has to be caught before the subtraction, which would wrap at count 0. With 3
  // pacing steps, an entry asking for step 5 gets 2, the last valid index.
  if (data.pacing.count == 0) return kNoPacingStep;
  return std::min(entry.lastPacingStep, static_cast<int32_t>(data.pacing.count - 1));
}

void RegionManager::SetRegionStage(uint32_t key, int32_t stage) {
  RegionRecord* record = Resolve(key);
  if (record == nullptr) return;
  // Unless the data allows lowering, only a higher stage is accepted, and setting the current
  // stage again does nothing. Where lowering is allowed, setting the same stage reloads the stage
  // values and so replaces one written by SetStageValue2.
  if (record->stageLoweringAllowed == 0 && stage <= record->stage) return;
  const int32_t previous = record->stage;
  record->stage = stage;
  const RegionDataRecord* data = DataOf(*record);
  if (data == nullptr || data->stages.count == 0) return;
  const RegionStageEntry* stages = data->stages.entries.Get();
  // A stage number that the data doesn't list takes the first entry's values and quotas, while the
  // record keeps the number it was given.
  uint32_t index = 0;
  for (uint32_t i = 0; i < data->stages.count; ++i)
    if (stages[i].stage == stage) {
      index = i;
      break;
    }
  record->stageEntry = index;
  const RegionStageEntry& entry = stages[index];
  const int32_t lastStep = ClampedLastStep(*data, entry);
  if (stage != previous) {
    // Only the request count restarts. The open pacing step and its progress stay, so a new stage
    // continues the pacing from where the old one stopped.
    if (lastStep != record->lastPacingStep) record->pacingRequests = 0;
    // Leaving stage 0 is what counts as discovering a region. A region without stage data has
    // returned before this point.
    if (previous == 0) GetRegionServices().CountDiscoveredRegion();
  }
  record->stageValue1 = entry.value1;
  record->stageValue2 = entry.value2;
  record->lastPacingStep = lastStep;
}

int32_t RegionManager::GetRegionStage(uint32_t key) {
  const RegionRecord* record = Resolve(key);
  return record != nullptr ? record->stage : 0;
}

uint32_t RegionManager::GetStageValue1(uint32_t key) {
  const RegionRecord* record = Resolve(key);
  return record != nullptr ? record->stageValue1 : 0;
}

uint32_t RegionManager::GetStageValue2(uint32_t key) {
  const RegionRecord* record = Resolve(key);
  return record != nullptr ? record->stageValue2 : 0;
}

void RegionManager::SetStageValue2(uint32_t key, uint32_t value) {
  if (RegionRecord* record = Resolve(key)) record->stageValue2 = value;
}

// Spreads each step's drops at random over its span of requests. With 2 drops over 5 requests,
// three misses leave 2 requests for 2 owed drops, and both must then drop. A peek counts no
// request, but it makes its own random draw, so the next real request may answer differently.
uint32_t RegionManager::GetRegionLootItem(uint32_t key, bool peek) {
  const uint32_t none = NameHash(kAmmoScope, kNoDrop).Value();
  RegionRecord* record = Resolve(key);
  if (record == nullptr) return none;
  if (!peek) ++record->pacingRequests;
  const RegionDataRecord* data = DataOf(*record);
  if (record->lastPacingStep < 0 || data == nullptr || data->pacing.count == 0) return none;
  const RegionPacingEntry* pacing = data->pacing.entries.Get();
  // A peek works on a copy, so it changes nothing.
  RegionRecord scratch = *record;
  RegionRecord& r = peek ? scratch : *record;
  // Steps read back from a save are kept inside this data's pacing table.
  const int32_t last = std::min(r.lastPacingStep, static_cast<int32_t>(data->pacing.count - 1));
  r.pacingStep = std::max(r.pacingStep, kNoPacingStep);
  if (r.pacingStep >= static_cast<int32_t>(data->pacing.count)) return none;
  // The next step opens when none is open, the span has run out or all drops are given. A step
  // that gives its drops early is therefore cut short: 2 drops in the first 2 of 10 requests open
  // the next step on the third. At the stage's last step nothing more opens until a later stage
  // raises the limit.
  if (r.pacingStep < last &&
      (r.pacingStep < 0 || r.pacingRemaining == 0 || r.pacingGiven >= pacing[r.pacingStep].dropCount)) {
    ++r.pacingStep;
    r.pacingRemaining = pacing[r.pacingStep].span;
    r.pacingGiven = 0;
  }
  if (r.pacingStep < 0 || r.pacingRemaining == 0) return none;
  const RegionPacingEntry& step = pacing[r.pacingStep];
  // Signed 64-bit arithmetic keeps this from wrapping when more was given than the step allows,
  // and the remaining count is compared against it without loss.
  const int64_t need = static_cast<int64_t>(step.dropCount) - r.pacingGiven;
  if (need <= 0) {
    r.pacingRemaining = 0;
    return none;
  }
  // When no more requests are left than drops owed, the drop is certain, so the step can't end
  // with drops missing unless its span was shorter than its drop count.
  const bool drops = r.pacingRemaining <= need || RandomIntInRange(0, r.pacingRemaining - 1) < need;
  if (drops) ++r.pacingGiven;
  --r.pacingRemaining;
  return drops ? step.item : none;
}

void RegionManager::SkipRegionLootRequest(uint32_t key) {
  RegionRecord* record = Resolve(key);
  if (record == nullptr) return;
  ++record->pacingRequests;
  const RegionDataRecord* data = DataOf(*record);
  if (record->pacingStep < 0 || data == nullptr || static_cast<uint32_t>(record->pacingStep) >= data->pacing.count)
    return;
  const int64_t need =
      static_cast<int64_t>(data->pacing.entries.Get()[record->pacingStep].dropCount) - record->pacingGiven;
  // A skipped request uses up part of the span only while enough requests remain for the drops
  // owed. With 4 left and 3 owed it falls to 3, and then it stays there. No step is opened here.
  if (record->pacingRemaining != 0 && record->pacingRemaining > need) --record->pacingRemaining;
}

uint32_t RegionManager::GiveRegionLoot(uint32_t key, uint32_t type, uint32_t amount, bool peek) {
  RegionRecord* record = Resolve(key);
  if (record == nullptr) return 0;
  const RegionDataRecord* data = DataOf(*record);
  if (type < kLootCapTypes) {
    const uint32_t cap = data != nullptr ? data->lootCaps[type] : 0;
    // An amount of 0 asks for the full cap. With a cap of 3, amounts 0, 2 and 5 give 3, 2 and 3.
    // These types leave the record unchanged.
    return amount == 0 || amount > cap ? cap : amount;
  }
  if (type >= kPacingType) return 0;
  const uint32_t slot = type - kFirstQuotaType;
  const RegionStageEntry* entry = StageEntryOf(*record);
  const int32_t quotas[kHuntingQuotaTypes] = {entry != nullptr ? entry->quotas[0] : 0, entry != nullptr ? entry->quotas[1] : 0,
                                       entry != nullptr ? entry->quotas[2] : 0};
  // The cast turns -1 into the unlimited value. For loot type 4, which is never tied, -1 therefore
  // simply means no limit.
  uint32_t quota = static_cast<uint32_t>(quotas[slot]);
  const bool tied = quotas[slot] == kTiedQuota && slot != 1;
  if (tied) {
    // Types 3 and 5 share: unlimited while the other is not used up, then 1.
    const uint32_t other = slot == kTypeThree ? kTypeFive : kTypeThree;
    const bool otherOpen = quotas[other] < 0 || record->huntingUsed[other] < static_cast<uint32_t>(quotas[other]);
    quota = otherOpen ? kUnlimitedQuota : 1;
  }
  const bool limited = quota != kUnlimitedQuota;
  const uint32_t used = record->huntingUsed[slot];
  // Testing used against quota first keeps the subtraction from wrapping, since the minimum grant
  // below can push the used count past the quota.
  const uint32_t left = limited && used < quota ? quota - used : 0;
  uint32_t granted = amount;
  if (limited && amount > left) {
    granted = left;
    if (slot != 1)
      if (EventManager* events = GetEventManager()) events->SendByName(kHuntedOutEvent, nullptr, 0, nullptr, 0);
  }
  // Types 3 and 5 always yield at least 1, even when used up, while type 4 can yield 0. With a
  // quota of 10 and 8 used, a request for 5 grants 2; the next one grants 1 and brings the used
  // count to 11.
  if (slot != 1 && granted == 0) granted = 1;
  if (!peek) record->huntingUsed[slot] += granted;
  return granted;
}

bool RegionManager::IsRegionQuotaExhausted(uint32_t key, uint32_t type) {
  RegionRecord* record = Resolve(key);
  if (record == nullptr) return false;
  if (type >= kFirstQuotaType && type < kPacingType) {
    const RegionStageEntry* entry = StageEntryOf(*record);
    const int32_t quota = entry != nullptr ? entry->quotas[type - kFirstQuotaType] : 0;
    // A quota of 0 never reads as exhausted, and -1 becomes so large by the cast that it is out of
    // practical reach.
    return quota != 0 && record->huntingUsed[type - kFirstQuotaType] >= static_cast<uint32_t>(quota);
  }
  if (type != kPacingType) return false;
  const RegionDataRecord* data = DataOf(*record);
  if (data == nullptr || record->pacingStep < 0 || static_cast<uint32_t>(record->pacingStep) >= data->pacing.count)
    return false;
  const uint32_t drops = data->pacing.entries.Get()[record->pacingStep].dropCount;
  return drops != 0 && record->pacingGiven >= drops;
}

float RegionManager::GetRegionQuotaFraction(uint32_t key, uint32_t type) {
  RegionRecord* record = Resolve(key);
  if (record == nullptr) return 0.0f;
  uint32_t used = 0;
  uint32_t quota = 0;
  if (type >= kFirstQuotaType && type < kPacingType) {
    const RegionStageEntry* entry = StageEntryOf(*record);
    quota = entry != nullptr ? static_cast<uint32_t>(entry->quotas[type - kFirstQuotaType]) : 0;
    used = record->huntingUsed[type - kFirstQuotaType];
  } else if (type == kPacingType) {
    const RegionDataRecord* data = DataOf(*record);
    if (data == nullptr || record->pacingStep < 0 || static_cast<uint32_t>(record->pacingStep) >= data->pacing.count)
      return 0.0f;
    quota = data->pacing.entries.Get()[record->pacingStep].dropCount;
    used = record->pacingGiven;
  }
  // Loot types without a quota arrive here with 0 and answer 0. A quota of -1 has become a huge
  // number, so its fraction stays close to 0.
  if (quota == 0) return 0.0f;
  if (used >= quota) return 1.0f;
  return static_cast<float>(used) / static_cast<float>(quota);
}

uint32_t& RegionManager::Counter(RegionRecord& record, RegionCounter counter) {
  switch (counter) {
    case kRegionCounterF: return record.counterF;
    case kRegionCounterG: return record.counterG;
    case kRegionCounterH: return record.counterH;
    // Only A to E are stored in enum order; the record keeps H ahead of F and G. Callers must
    // check the counter's range first, because any other number would index past this array.
    default: return record.countersAtoE[counter];
  }
}

void RegionManager::IncrementCounter(uint32_t key, RegionCounter counter) {
  RegionRecord* record = Resolve(key);
  if (record == nullptr || counter >= kRegionCounterCount) return;
  const uint32_t now = ++Counter(*record, counter);
  // The new count is compared, so with a total of 20 the 20th cache still triggers the award
  // check, while a 21st is counted without one. A region without data has a total of 0 and
  // triggers none.
  if (counter == kRegionCounterF && now <= GetCounterTotal(key, counter)) GetRegionServices().RecheckCacheAwards();
}

void RegionManager::AddCollectedCount(uint32_t key, uint32_t collectibleClass) {
  if (collectibleClass < kCollectibleClasses)
    IncrementCounter(key, static_cast<RegionCounter>(kRegionCounterA + collectibleClass));
}

uint32_t RegionManager::GetCounter(uint32_t key, RegionCounter counter) {
  RegionRecord* record = Resolve(key);
  return record != nullptr && counter < kRegionCounterCount ? Counter(*record, counter) : 0;
}

uint32_t RegionManager::GetCounterTotal(uint32_t key, RegionCounter counter) {
  RegionRecord* record = Resolve(key);
  const RegionDataRecord* data = record != nullptr ? DataOf(*record) : nullptr;
  return data != nullptr && counter < kRegionCounterH ? data->totals[counter] : 0;
}

// Sums every region, including those that don't count for completion. Both pointers are written
// without a test, so neither may be null.
void RegionManager::CountCaches(uint32_t* found, uint32_t* total) const {
  *found = 0;
  *total = 0;
  for (uint32_t i = 0; i < count_; ++i) {
    *found += records_[i].counterF;
    const RegionDataRecord* data = DataOf(records_[i]);
    *total += data != nullptr ? data->totals[kRegionCounterF] : 0;
  }
}

// Half of the result is the share of things found, half the share of regions past stage 1. With 30
// of 120 found and 2 of 8 regions completed it is 12.5 + 12.5 = 25.
float RegionManager::GetCompletionPercent() const {
  RegionServices& services = GetRegionServices();
  float counted = 0.0f;
  float completed = 0.0f;
  float found = 0.0f;
  float total = 0.0f;
  for (uint32_t i = 0; i < count_; ++i) {
    const RegionRecord& record = records_[i];
    if (record.countsForCompletion == 0) continue;
    counted += 1.0f;
    if (record.stage > kCompletedStage) completed += 1.0f;
    found += static_cast<float>(record.countersAtoE[kRegionCounterA]);
    found += static_cast<float>(record.countersAtoE[kRegionCounterB]);
    // Counter H has no total, so it can lift the found sum above the total; the clamp at the end
    // limits the result to 100.
    found += static_cast<float>(record.counterH);
    found += static_cast<float>(record.counterF);
    const RegionDataRecord* data = DataOf(record);
    if (data == nullptr) continue;
    total += static_cast<float>(data->totals[kRegionCounterA]);
    total += static_cast<float>(data->totals[kRegionCounterB]);
    total += static_cast<float>(data->totals[kRegionCounterF]);
    uint32_t leftOut = 0;
    for (uint32_t c = 0; c < data->baseCamps.count; ++c) {
      const RegionServices::CampCount camp = services.CountCamp(data->baseCamps.entries.Get()[c]);
      if (camp == RegionServices::CampCount::kLeftOut) ++leftOut;
      if (camp == RegionServices::CampCount::kFound) found += 1.0f;
    }
    // A camp answered as left out counts on neither side. One that is neither left out nor found
    // raises only the total.
    total += static_cast<float>(data->baseCamps.count - leftOut);
    for (uint32_t o = 0; o < data->objectives.count; ++o) {
      const RegionServices::Progress progress = services.GetObjectiveProgress(data->objectives.entries.Get()[o]);
      found += static_cast<float>(progress.found);
      total += static_cast<float>(progress.total);
    }
  }
  // Guards both divisions. It also means that a table with nothing to find gives 0, however many
  // regions are completed.
  if (total <= 0.0f || counted <= 0.0f) return 0.0f;
  const float percent = kCompletionHalf * found / total + kCompletionHalf * completed / counted;
  return std::clamp(percent, 0.0f, kCompletionMax);
}

void RegionManager::RevealRegionOnMap(uint32_t key) {
  // The service gets the key of the record found, not the caller's, so an unknown key reveals the
  // first region.
  if (const RegionRecord* record = Resolve(key)) GetRegionServices().RevealOnMap(record->key);
}

}  // namespace zyn
