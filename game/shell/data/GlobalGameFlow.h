#pragma once
// The game-flow data ("GlobalGameFlow"): the game modes with their maps and rules, the
// current game mode and selected map, and the lookups the menus and the network session
// make over the base table and the content packs' tables.
//
//   zyn::LoadGlobalGameFlow();                                   // InitGame, once
//   zyn::SetCurrentGameMode(3);  zyn::SetSelectedMapWord(0xFF00); // map 0 of the base table
//   const zyn::GameModeEntry* entry = zyn::GetCurrentGameModeEntry();
//   zyn::Array<zyn::GameModeMapItem> maps;  zyn::ListAllGameModeMaps(maps, 3);
//
// Pack 0xFF is the base table; a map id is pack << 8 | map index. Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "game/shell/data/GameFlowData.h"

namespace zyn {

/// The pack byte of the base table.
inline constexpr uint8_t kBaseGameModeTable = 0xFF;
/// The map word of map 0 of the base table.
inline constexpr uint16_t kFirstBaseMapWord = 0xFF00;
/// No map.
inline constexpr uint16_t kNoMapId = 0xFFFF;

/// One listed map.
struct GameModeMapItem {
  uint16_t mapId;  // pack << 8 | index
  uint16_t unitId;
  const char* displayName;
  const char* objectListName;
  const char* secondName;
};

/// Loads "GlobalGameFlow" once (nothing when the list does not name it); fatal when its data
/// is broken.
void LoadGlobalGameFlow();
/// The game-flow data, null when not loaded.
const GameFlowData* GetGlobalGameFlow();
/// The camp table of the game-flow data, empty when not loaded.
CampTable GetGameFlowCamps();
/// The key-value table's value of a key (the first entry of it); 0 without the data or the key.
int32_t GetGameFlowValue(int32_t key);
/// Forgets the data and the selection (tests).
void ForgetGlobalGameFlow();

class GlobalGameFlow {
 public:
  /// The base table's entry of a mode number, null when none.
  static const GameModeEntry* FindEntry(uint32_t mode);
};

/// The entry of a mode number in a {count, entries} table, null when none.
const GameModeEntry* FindGameModeEntryInTable(uint32_t mode, const GameModeTable* table);
/// The entry of a mode in the base table (pack 0xFF) or in a content pack's table.
const GameModeEntry* FindGameModeEntry(uint32_t mode, uint8_t pack);
/// Entry n of the base table, null when not loaded or out of range.
const GameModeEntry* GetGameModeEntryAt(uint32_t index);
/// Entries of the base table (0 when not loaded).
uint32_t GetGameModeCount();

/// The current mode's entry in the table of the selected map's pack.
const GameModeEntry* GetCurrentGameModeEntry();
/// The current entry's rules record, null when none.
const GameRulesRecord* GetCurrentGameModeRules();
bool SetCurrentGameMode(int32_t mode);
int32_t GetCurrentGameMode();
/// The selected map word (low byte map index, high byte pack); 0xFF00 at start.
void SetSelectedMapWord(uint16_t word);
uint16_t GetSelectedMapWord();

/// The localized name of a mode's base entry; "" when it has none.
const char* GetGameModeDisplayName(uint32_t mode);
/// "" for null; the unit's object-list name when the text id is 0 or below; else the text.
const char* GetMapDisplayName(const MapRecord* map);
/// The index of the entry's map whose unit has this object-list name (exact case), -1 when none.
int16_t FindMapIndexByName(const GameModeEntry* entry, const char* name);
/// The map id of the named map of a mode: the base table first, then the packs in order.
uint16_t FindGameModeMapId(uint32_t mode, const char* name);
/// The map record of a map id in a mode, null when none.
const MapRecord* GetMapRecordById(uint16_t mapId, uint32_t mode);
/// The map's display name (display) or its unit's object-list name; "" when none.
const char* GetMapNameById(uint16_t mapId, uint32_t mode, bool display);

/// Appends the entry's available maps of the types the pack may list.
void ListGameModeMaps(Array<GameModeMapItem>& list, const GameModeEntry* entry, uint8_t pack);
/// Empties the list, then lists the base table's maps of the mode and each pack's, skipping
/// packs the current profile hides.
void ListAllGameModeMaps(Array<GameModeMapItem>& list, uint32_t mode);

}  // namespace zyn
