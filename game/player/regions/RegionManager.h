#pragma once
// The single-player regions: one run-time record per region of the game-flow data, with the
// region's stage (raised by level logic), its collectible counters, the hunting quotas it
// still gives, the pacing of ammunition drops from containers and its map data; the game
// completion percentage; and the two save blocks. Every operation takes a region key; a key
// of no region means region 0. Main thread only.
//
//   zyn::RegionManager& regions = zyn::RegionManager::GetInstance();
//   regions.InitFromGameFlow(flow.regions, flow.regionCount);        // a new game
//   regions.SetRegionStage(key, 1);
//   uint32_t item = regions.GetRegionLootItem(key, false);         // a container opens
//   float percent = regions.GetCompletionPercent();
//   uint32_t here = regions.GetInstanceRegion(player);             // her unit's region

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/player/regions/RegionData.h"

namespace zyn {

class Instance;

/// What the regions ask of the world map, the camps, the objectives, the profile and the
/// awards. The default counts discoveries in the local player's profile and re-checks her
/// collectible awards; it knows no camps or objectives and reveals nothing until the HUD's
/// registries exist. Tests put a fake in force for a scope.
class RegionServices {
 public:
  struct Progress {
    uint32_t found;
    uint32_t total;
  };
  /// Camp states for the completion: left out, found, or counted in the total only.
  enum class CampCount { kLeftOut, kFound, kTotalOnly };

  virtual ~RegionServices() = default;
  virtual CampCount CountCamp(uint32_t campId) = 0;
  /// The objective's progress and target.
  virtual Progress GetObjectiveProgress(uint32_t objectiveId) = 0;
  /// Sets "discovered" on the world map's markers of the region.
  virtual void RevealOnMap(uint32_t regionKey) = 0;
  /// Counts a discovered region in the local player's profile (offline, with a profile).
  virtual void CountDiscoveredRegion() = 0;
  /// The collectible awards re-check after a cache was found.
  virtual void RecheckCacheAwards() = 0;
};

ServiceSlot<RegionServices>& RegionServicesSlot();
inline RegionServices& GetRegionServices() { return RegionServicesSlot().Get(); }

class RegionManager {
 public:
  /// The loot types: per-pickup caps (0-2), hunting quotas (3-5); type 6 is the pacing.
  static constexpr uint32_t kFirstQuotaType = 3;
  static constexpr uint32_t kPacingType = 6;
  /// The "Ammo" scope of the drop items, and the item of no drop.
  static constexpr const char* kAmmoScope = "Ammo";
  static constexpr const char* kNoDrop = "None";
  /// The collectible classes a region counts.
  static constexpr uint32_t kCollectibleClasses = 3;
  /// The event of a hunting quota used up.
  static constexpr const char* kHuntedOutEvent = "RegionHuntedOut";

  /// The single manager.
  static RegionManager& GetInstance();
  /// The manager with zero regions (game initialisation).
  static void Create();

  /// Every run-time record cleared; zero regions.
  void Clear();
  /// Fills the run-time records from the game-flow region table (checked beforehand); more
  /// than kMaxRegions regions are refused (logged) and leave zero regions.
  void InitFromGameFlow(const RegionDataRecord* data, uint32_t count);

  uint32_t GetRegionCount() const { return count_; }
  /// The index of the key's region (0 for no region).
  uint32_t ResolveIndex(uint32_t key);
  /// The key of region index i; 0 past the count.
  uint32_t GetRegionKey(uint32_t index) const;
  /// The localized name of the key's region; the empty text without regions.
  const char* GetRegionName(uint32_t key);
  /// The run-time record of the key's region; null without regions.
  const RegionRecord* GetRecord(uint32_t key);
  /// The region data of the key's region (its camps and challenges); null without regions or data.
  const RegionDataRecord* GetRegionData(uint32_t key);
  /// The region key of the instance: the one its current stream unit carries; 0 when the
  /// unit carries none or is not loaded. (Instances carry no region of their own.)
  uint32_t GetInstanceRegion(const Instance& instance) const;
  /// The flag word of the key's region in the region data; 0 without regions or data.
  uint32_t GetRegionFlag(uint32_t key);
  /// The region id of a key: the key itself when one of the regions carries it, else 0 (a key
  /// of no region, unlike the other operations, does not stand for region 0 here).
  uint32_t GetRegionId(uint32_t key) const;

  void SetRegionStage(uint32_t key, int32_t stage);
  int32_t GetRegionStage(uint32_t key);
  uint32_t GetStageValue1(uint32_t key);
  uint32_t GetStageValue2(uint32_t key);
  void SetStageValue2(uint32_t key, uint32_t value);

  /// The next ammunition drop of a container (the "None" key for none); `peek` changes nothing.
  uint32_t GetRegionLootItem(uint32_t key, bool peek);
  /// Counts a container request that drops nothing.
  void SkipRegionLootRequest(uint32_t key);
  /// The granted amount of a loot type.
  uint32_t GiveRegionLoot(uint32_t key, uint32_t type, uint32_t amount, bool peek);
  bool IsRegionQuotaExhausted(uint32_t key, uint32_t type);
  float GetRegionQuotaFraction(uint32_t key, uint32_t type);

  /// Counters A to H (RegionCounter); the total of A to G from the data (0 for H).
  void IncrementCounter(uint32_t key, RegionCounter counter);
  /// Counts one more collectible of class 0, 1 or 2 found in the region: classes 0 to 2 are
  /// counted in counters A to C (the counted collectibles count towards the completion as
  /// A and B do); another class counts nowhere.
  void AddCollectedCount(uint32_t key, uint32_t collectibleClass);
  uint32_t GetCounter(uint32_t key, RegionCounter counter);
  uint32_t GetCounterTotal(uint32_t key, RegionCounter counter);
  /// Found and total caches over every region.
  void CountCaches(uint32_t* found, uint32_t* total) const;

  /// The game completion in percent (0 to 100).
  float GetCompletionPercent() const;
  /// The tutorials whose texts carry the completion percent: the systemic message that reports
  /// it and the training prompt that counts it (0: none). The game sets them from its data.
  void SetTutorialIds(uint32_t completionTutorial, uint32_t trainingTutorial) {
    completionTutorial_ = completionTutorial;
    trainingTutorial_ = trainingTutorial;
  }
  uint32_t GetCompletionTutorialId() const { return completionTutorial_; }
  uint32_t GetTrainingTutorialId() const { return trainingTutorial_; }
  void RevealRegionOnMap(uint32_t key);

  /// Bytes of the full save block.
  uint32_t GetFullBlockSize() const;
  /// Writes the full block: the head's count and the records (the head's two reserved words,
  /// the save entry's own head, are left as they are); false when `size` is too small.
  bool WriteFullBlock(uint8_t* out, uint32_t size) const;
  /// Reads a full block; a head whose count exceeds kMaxRegions or the block is refused
  /// (logged), and the records stay as they were.
  bool ReadFullBlock(const uint8_t* in, uint32_t size);
  /// Bytes of the compact block (36 per region).
  uint32_t GetCompactBlockSize() const;
  bool WriteCompactBlock(uint8_t* out, uint32_t size) const;
  /// Reads the compact block of the current regions; false (nothing read) when `size` is short.
  bool ReadCompactBlock(const uint8_t* in, uint32_t size);

 private:
  RegionRecord* Resolve(uint32_t key);
  const RegionDataRecord* DataOf(const RegionRecord& record) const;
  const RegionStageEntry* StageEntryOf(const RegionRecord& record) const;
  // The stage entry's last pacing step, kept below the region's pacing table count.
  int32_t ClampedLastStep(const RegionDataRecord& data, const RegionStageEntry& entry) const;
  static uint32_t& Counter(RegionRecord& record, RegionCounter counter);

  uint32_t completionTutorial_ = 0;
  uint32_t trainingTutorial_ = 0;
  uint32_t cachedKey_ = 0;
  uint32_t cachedIndex_ = 0;
  uint32_t count_ = 0;
  const RegionDataRecord* data_ = nullptr;
  uint32_t dataCount_ = 0;
  RegionRecord records_[kMaxRegions] = {};
};

}  // namespace zyn
