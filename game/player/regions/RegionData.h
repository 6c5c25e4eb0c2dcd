#pragma once
// The layouts of the single-player regions: the loaded region records of the game-flow data
// with their stage and ammunition-pacing tables and id lists, the run-time record the region
// manager keeps per region (saved whole), and the two save blocks. ValidateRegionTable checks
// a loaded table before the manager reads it.
//
//   if (const char* error = zyn::ValidateRegionTable(records, count, record, size)) ...  // refuse
//   zyn::GetRegionManager().InitFromGameFlow(records, count);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// At most this many regions.
inline constexpr uint32_t kMaxRegions = 32;

/// A stage of a region (32 bytes).
struct RegionStageEntry {
  int32_t stage;
  uint32_t value1;
  uint32_t reserved;
  uint32_t value2;
  int32_t quotas[3];        ///< hunting quotas of loot types 3, 4, 5; -1 ties 3 and 5 together
  int32_t lastPacingStep;   ///< below 0: no ammunition pacing
};
static_assert(offsetof(RegionStageEntry, value2) == 12 && offsetof(RegionStageEntry, quotas) == 16);
static_assert(offsetof(RegionStageEntry, lastPacingStep) == 28 && sizeof(RegionStageEntry) == 32);

/// A step of ammunition pacing (12 bytes): over `span` requests, `dropCount` drops of `item`.
struct RegionPacingEntry {
  uint32_t item;  ///< a name key in the "Ammo" scope
  uint32_t dropCount;
  uint32_t span;
};
static_assert(sizeof(RegionPacingEntry) == 12);

/// A list in a region record: a relocated address and a count.
template <class T>
struct RegionList {
  Ptr32<const T> entries;
  uint32_t count;
};
static_assert(sizeof(RegionList<uint32_t>) == 8);

/// A region of the game-flow data (152 bytes).
struct RegionDataRecord {
  uint32_t key;  ///< the reference units and instances carry
  /// The region's flag word (the project's own place for it; 0: none): the player script asks
  /// whether the region she stands in has any flag set.
  uint32_t flags;
  uint8_t reserved8[4];
  int16_t nameTextId;
  uint8_t display;
  uint8_t countsForCompletion;
  uint32_t mapWord;
  uint8_t hiddenOnMap;
  uint8_t reserved1[3];
  float mapValues[4];  ///< the first two are the region's map coordinates
  uint8_t stageLoweringAllowed;
  uint8_t reserved2[31];
  uint32_t totals[7];        ///< collectible totals A to G (F: caches)
  uint32_t lootCaps[3];      ///< per-pickup caps of loot types 0, 1, 2
  RegionList<RegionPacingEntry> pacing;
  RegionList<uint32_t> baseCamps;
  RegionList<uint32_t> objectives;
  RegionList<uint32_t> thirdList;
  RegionList<RegionStageEntry> stages;
};
static_assert(offsetof(RegionDataRecord, flags) == 4);
static_assert(offsetof(RegionDataRecord, nameTextId) == 12 && offsetof(RegionDataRecord, display) == 14);
static_assert(offsetof(RegionDataRecord, countsForCompletion) == 15 && offsetof(RegionDataRecord, mapWord) == 16);
static_assert(offsetof(RegionDataRecord, hiddenOnMap) == 20 && offsetof(RegionDataRecord, mapValues) == 24);
static_assert(offsetof(RegionDataRecord, stageLoweringAllowed) == 40 && offsetof(RegionDataRecord, totals) == 72);
static_assert(offsetof(RegionDataRecord, lootCaps) == 100 && offsetof(RegionDataRecord, pacing) == 112);
static_assert(offsetof(RegionDataRecord, baseCamps) == 120 && offsetof(RegionDataRecord, objectives) == 128);
static_assert(offsetof(RegionDataRecord, thirdList) == 136 && offsetof(RegionDataRecord, stages) == 144);
static_assert(sizeof(RegionDataRecord) == 152);

/// The counters of a region's run-time record, and the totals the data gives for A to G.
enum RegionCounter : uint32_t {
  kRegionCounterA = 0,
  kRegionCounterB = 1,
  kRegionCounterC = 2,
  kRegionCounterD = 3,
  kRegionCounterE = 4,
  kRegionCounterF = 5,  ///< caches
  kRegionCounterG = 6,
  kRegionCounterH = 7,  ///< no total
  kRegionCounterCount = 8,
};

/// A region's run-time record (112 bytes, saved whole).
struct RegionRecord {
  uint32_t key;
  uint32_t stageValue1;
  uint32_t stageValue2;
  int32_t stage;
  uint32_t stageEntry;
  uint32_t huntingUsed[3];  ///< loot types 3, 4, 5
  uint32_t countersAtoE[5];
  uint32_t counterH;
  uint32_t counterF;
  uint32_t counterG;
  int32_t nameTextId;
  uint32_t pacingRequests;
  uint32_t pacingGiven;
  uint32_t pacingRemaining;
  int32_t pacingStep;      ///< -1: none yet
  int32_t lastPacingStep;  ///< of the current stage
  uint8_t hiddenOnMap;
  uint8_t stageLoweringAllowed;
  uint8_t pad0[2];
  float mapValues[4];
  uint8_t display;
  uint8_t countsForCompletion;
  uint8_t pad1[2];
};
static_assert(offsetof(RegionRecord, huntingUsed) == 20 && offsetof(RegionRecord, countersAtoE) == 32);
static_assert(offsetof(RegionRecord, counterH) == 52 && offsetof(RegionRecord, counterF) == 56);
static_assert(offsetof(RegionRecord, nameTextId) == 64 && offsetof(RegionRecord, pacingRequests) == 68);
static_assert(offsetof(RegionRecord, pacingStep) == 80 && offsetof(RegionRecord, hiddenOnMap) == 88);
static_assert(offsetof(RegionRecord, mapValues) == 92 && offsetof(RegionRecord, display) == 108);
static_assert(sizeof(RegionRecord) == 112);

/// The head of the full save block; the count of 112-byte records follows.
struct RegionSaveHead {
  uint32_t reserved[2];
  uint32_t count;
};
static_assert(sizeof(RegionSaveHead) == 12);

/// A region in the compact block of the save record (36 bytes).
struct RegionCompactRecord {
  uint32_t counterA;
  uint32_t counterB;
  uint32_t counterC;
  uint32_t counterG;
  uint32_t counterF;
  uint32_t pacingRequests;
  uint32_t pacingGiven;
  uint32_t pacingRemaining;
  int32_t pacingStep;
};
static_assert(sizeof(RegionCompactRecord) == 36);

/// Null when at most kMaxRegions region records at `records` lie inside [record, record + size)
/// with each of their lists inside it; else what is wrong.
const char* ValidateRegionTable(const RegionDataRecord* records, uint32_t count, const void* record, uint32_t size);

}  // namespace zyn
