#pragma once
// The loaded layout of the "GlobalGameFlow" object's data record: the NPC sense layer's
// table, the game-mode table (each mode with its rules record, its maps and its level
// table), the camp table, the region table (each region with its stages, ammunition
// pacing and id lists) and the world map's area maps. Content packs carry game-mode tables of the same layout. Every
// pointer is a relocated 32-bit word; ValidateGameFlowData checks that everything lies in
// the record.
//
//   const zyn::GameFlowData* flow = zyn::GetGlobalGameFlow();
//   for (uint32_t i = 0; i < flow->modes.count; ++i) ... flow->modes.entries[i].mapCount ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "game/player/progression/LevelTable.h"
#include "game/player/regions/RegionData.h"
#include "game/ui/map/CampRecord.h"
#include "game/ui/map/WorldMapRecord.h"

namespace zyn {

/// A map's type: always listed, or listed only for content packs.
inline constexpr uint32_t kMapListedAlways = 1;
inline constexpr uint32_t kMapListedForPacks = 2;

/// A counted list of objective records of one size (ObjectiveData.h gives the sizes).
struct GameRulesObjectiveList {
  uint32_t count;
  Ptr32<const uint8_t> records;
};
static_assert(sizeof(GameRulesObjectiveList) == 8);

struct GameRulesRecord {
  uint32_t reserved;
  uint16_t mainResourceId;
  uint16_t reserved2;
  uint32_t resourceCount;
  Ptr32<uint16_t> resourceIds;
  // The mode's objectives: 1544-byte primary records, 68-byte challenge records, a second
  // primary list and 184-byte tutorial records.
  GameRulesObjectiveList primaryObjectives;
  GameRulesObjectiveList challengeObjectives;
  GameRulesObjectiveList secondPrimaryObjectives;
  GameRulesObjectiveList tutorials;
};
static_assert(sizeof(GameRulesRecord) == 48);
static_assert(offsetof(GameRulesRecord, primaryObjectives) == 16 && offsetof(GameRulesRecord, tutorials) == 40);

struct MapRecord {
  int16_t displayNameId;  // 0 or below: the unit's object-list name is shown
  int16_t secondNameId;
  uint32_t type;          // kMapListedAlways, kMapListedForPacks
  uint16_t unitId;        // an object-list id
  uint16_t resourceId;    // the map's object to preload
  Ptr32<void> subRecord;
  Ptr32<const char> contentName;  // checked with the downloadable-content manager
  uint32_t contentFlag;
};
static_assert(sizeof(MapRecord) == 24);

struct GameModeEntry {
  uint32_t mode;
  Ptr32<GameRulesRecord> rules;
  int16_t displayNameId;
  uint16_t reserved;
  uint32_t mapCount;
  Ptr32<Ptr32<MapRecord>> maps;
  uint32_t roundTimeLimit;  // seconds
  uint16_t endScreenA;      // 0xFFFF: none
  uint16_t endScreenB;
  uint32_t reserved2;
  StoredLevelTable levels;  // the mode's levels; mode 13's are the multiplayer ones
};
static_assert(sizeof(GameModeEntry) == 44);
static_assert(offsetof(GameModeEntry, maps) == 16 && offsetof(GameModeEntry, endScreenB) == 26);
static_assert(offsetof(GameModeEntry, levels) == 32);

struct GameModeTable {
  uint32_t count;
  Ptr32<GameModeEntry> entries;
};
static_assert(sizeof(GameModeTable) == 8);

/// The sense layer's entries are its own layout; each holds at least one word, which bounds
/// what the table may claim.
inline constexpr uint32_t kGameFlowSenseEntryMinimumSize = 4;

/// An entry of the game flow's key-value table (48 bytes): the value the menus read for a key.
struct GameFlowKeyValue {
  int32_t key;
  int32_t value;
  uint8_t unused[40];
};
static_assert(offsetof(GameFlowKeyValue, value) == 4 && sizeof(GameFlowKeyValue) == 48);
/// The keys whose values name the tutorials that carry the completion percent (the region
/// manager's completion and training tutorials); a missing key names none.
inline constexpr int32_t kGameFlowCompletionTutorialKey = 9001;
inline constexpr int32_t kGameFlowTrainingTutorialKey = 9002;

struct GameFlowData {
  uint32_t senseCount;  // the NPC sense layer's table
  Ptr32<void> senseEntries;
  GameModeTable modes;
  uint32_t campCount;
  Ptr32<CampRecord> camps;
  uint32_t regionCount;  // the single-player regions (at most kMaxRegions)
  Ptr32<const RegionDataRecord> regions;
  uint32_t worldMapCount;  // the area maps of the world map (it reads at most 150)
  Ptr32<const WorldMapRecord> worldMaps;
  uint32_t keyValueCount;  // the values the menus read by key
  Ptr32<const GameFlowKeyValue> keyValues;
};
static_assert(offsetof(GameFlowData, regionCount) == 24 && offsetof(GameFlowData, worldMaps) == 36);
static_assert(offsetof(GameFlowData, keyValueCount) == 40 && offsetof(GameFlowData, keyValues) == 44);
static_assert(sizeof(GameFlowData) == 48);

/// Null when the record holds the layout with every table, map, rules record and name
/// inside it; else what is wrong.
const char* ValidateGameFlowData(const void* record, uint32_t size);
/// Null when the game-mode table at `table` lies in [record, record + size) with its maps
/// and rules; else what is wrong.
const char* ValidateGameModeTable(const GameModeTable* table, const void* record, uint32_t size);

}  // namespace zyn
