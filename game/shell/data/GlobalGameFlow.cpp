/*
 * Loads the game-flow data once and answers lookups of game modes, their rules and their maps,
 * from the base table or from a content pack's. A map id carries its table in the high byte and
 * its index in the low byte, and the selected map's high byte also decides which table the current
 * mode's rules come from. The data is validated before it is kept, so the lookups walk its tables
 * without further checks. Before loading, base lookups answer with null, 0 or an empty string.
 */
#include "game/shell/data/GlobalGameFlow.h"

#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/file/LocalizedText.h"
#include "engine/instance/objects/ObjectList.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/shell/data/GlobalBanks.h"
#include "online/DLCManager.h"

namespace zyn {
namespace {

ResidentData g_gameFlow;  // main thread only
bool g_gameFlowLoaded = false;
int32_t g_currentMode = 0;
uint16_t g_selectedMap = kFirstBaseMapWord;

// Never returns null, so callers can compare or show the name directly.
const char* ObjectListNameOf(const MapRecord& map) {
  const char* name = GetObjectName(map.unitId);
  return name != nullptr ? name : "";
}

// Null both for an unknown pack and for a pack without a table; FindGameModeEntryInTable accepts
// either.
const GameModeTable* PackTable(uint8_t pack) {
  for (const ContentPack& contentPack : GetDLCManager().GetPacks())
    if (contentPack.id == pack) return static_cast<const GameModeTable*>(contentPack.gameModeTable);
  return nullptr;
}

// Also null when the slot itself is empty, so callers that loop over the indexes still test each
// record.
const MapRecord* MapAt(const GameModeEntry* entry, uint32_t index) {
  return entry != nullptr && index < entry->mapCount ? entry->maps[index].Get() : nullptr;
}

}  // namespace

void LoadGlobalGameFlow() {
  if (g_gameFlowLoaded) return;
  // Set before the attempt, so a missing or failed load is not tried again until
  // ForgetGlobalGameFlow.
  g_gameFlowLoaded = true;
  const uint32_t id = FindObjectIDByName("GlobalGameFlow");
  if (id == 0) return;
  LoadObject(id);
  WaitForObjectLoads();
  ResidentData flow = GetResidentData(id);
  if (flow.data == nullptr) return;
  if (const char* problem = ValidateGameFlowData(flow.data, flow.size))
    FatalError("GlobalGameFlow data is broken: %s\n", problem);
  // Kept only after validation, and before the log line, whose mode count is read from it.
  g_gameFlow = flow;
  Log("[Banks] GlobalGameFlow loaded: %u game modes", GetGameModeCount());
}

const GameFlowData* GetGlobalGameFlow() { return static_cast<const GameFlowData*>(g_gameFlow.data); }

CampTable GetGameFlowCamps() {
  const GameFlowData* flow = GetGlobalGameFlow();
  return flow != nullptr ? CampTable{flow->camps.Get(), flow->campCount} : CampTable{};
}

// The first entry with the key wins. A result of 0 means no data, no such key or a stored 0.
int32_t GetGameFlowValue(int32_t key) {
  const GameFlowData* flow = GetGlobalGameFlow();
  if (flow == nullptr) return 0;
  for (uint32_t i = 0; i < flow->keyValueCount; ++i)
    if (flow->keyValues.Get()[i].key == key) return flow->keyValues.Get()[i].value;
  return 0;
}

void ForgetGlobalGameFlow() {
  g_gameFlow = {};
  g_gameFlowLoaded = false;
  g_currentMode = 0;
  g_selectedMap = kFirstBaseMapWord;
}

const GameModeEntry* FindGameModeEntryInTable(uint32_t mode, const GameModeTable* table) {
  if (table == nullptr) return nullptr;
  for (uint32_t i = 0; i < table->count; ++i)
    if (table->entries[i].mode == mode) return &table->entries[i];
  return nullptr;
}

const GameModeEntry* GlobalGameFlow::FindEntry(uint32_t mode) {
  const GameFlowData* flow = GetGlobalGameFlow();
  return flow != nullptr ? FindGameModeEntryInTable(mode, &flow->modes) : nullptr;
}

const GameModeEntry* FindGameModeEntry(uint32_t mode, uint8_t pack) {
  if (pack == kBaseGameModeTable) return GlobalGameFlow::FindEntry(mode);
  return FindGameModeEntryInTable(mode, PackTable(pack));
}

const GameModeEntry* GetGameModeEntryAt(uint32_t index) {
  const GameFlowData* flow = GetGlobalGameFlow();
  return flow != nullptr && index < flow->modes.count ? &flow->modes.entries[index] : nullptr;
}

uint32_t GetGameModeCount() {
  const GameFlowData* flow = GetGlobalGameFlow();
  return flow != nullptr ? flow->modes.count : 0;
}

// Joins two separate settings: the mode and the pack byte of the selected map. With 0x0203
// selected, the mode is looked up in pack 2's table, so selecting a map can change the current
// rules.
const GameModeEntry* GetCurrentGameModeEntry() {
  return FindGameModeEntry(static_cast<uint32_t>(g_currentMode), static_cast<uint8_t>(g_selectedMap >> 8));
}

const GameRulesRecord* GetCurrentGameModeRules() {
  const GameModeEntry* entry = GetCurrentGameModeEntry();
  return entry != nullptr ? entry->rules.Get() : nullptr;
}

// Accepts any number without a lookup; a mode the table lacks shows up later as a null entry.
bool SetCurrentGameMode(int32_t mode) {
  g_currentMode = mode;
  return true;
}

int32_t GetCurrentGameMode() { return g_currentMode; }
void SetSelectedMapWord(uint16_t word) { g_selectedMap = word; }
uint16_t GetSelectedMapWord() { return g_selectedMap; }

// Looks only in the base table, so a mode that just a pack defines gives an empty string.
const char* GetGameModeDisplayName(uint32_t mode) {
  const GameModeEntry* entry = GlobalGameFlow::FindEntry(mode);
  return entry != nullptr ? GetLocalizedString(entry->displayNameId) : "";
}

const char* GetMapDisplayName(const MapRecord* map) {
  if (map == nullptr) return "";
  // Ids of 0 and below name no text, so the object list's name stands in.
  if (map->displayNameId <= 0) return ObjectListNameOf(*map);
  return GetLocalizedString(map->displayNameId);
}

int16_t FindMapIndexByName(const GameModeEntry* entry, const char* name) {
  if (entry == nullptr || name == nullptr) return -1;
  // Stops at 256 because the index must fit the low byte of a map id; index 256 would spill into
  // the pack byte.
  for (uint32_t i = 0; i < entry->mapCount && i < 0x100; ++i) {
    const MapRecord* map = MapAt(entry, i);
    if (map != nullptr && std::strcmp(ObjectListNameOf(*map), name) == 0) return static_cast<int16_t>(i);
  }
  return -1;
}

// The base table is searched first and then the packs in their order, so a name found in several
// places gives the base map.
uint16_t FindGameModeMapId(uint32_t mode, const char* name) {
  if (name == nullptr) return kNoMapId;
  const int16_t base = FindMapIndexByName(GlobalGameFlow::FindEntry(mode), name);
  if (base >= 0) return static_cast<uint16_t>(kFirstBaseMapWord | base);
  for (const ContentPack& pack : GetDLCManager().GetPacks()) {
    const GameModeTable* table = static_cast<const GameModeTable*>(pack.gameModeTable);
    const int16_t index = FindMapIndexByName(FindGameModeEntryInTable(mode, table), name);
    // The shift binds before the or: pack 2 with index 5 gives 0x0205, or 517.
    if (index >= 0) return static_cast<uint16_t>(pack.id << 8 | index);
  }
  return kNoMapId;
}

// Splits the id that FindGameModeMapId builds: 517 is pack 2, index 5.
const MapRecord* GetMapRecordById(uint16_t mapId, uint32_t mode) {
  return MapAt(FindGameModeEntry(mode, static_cast<uint8_t>(mapId >> 8)), mapId & 0xFF);
}

const char* GetMapNameById(uint16_t mapId, uint32_t mode, bool display) {
  const MapRecord* map = GetMapRecordById(mapId, mode);
  if (map == nullptr) return "";
  return display ? GetMapDisplayName(map) : ObjectListNameOf(*map);
}

// Appends to the list without clearing it, so one list can gather several tables.
void ListGameModeMaps(Array<GameModeMapItem>& list, const GameModeEntry* entry, uint8_t pack) {
  if (entry == nullptr) return;
  for (uint32_t i = 0; i < entry->mapCount && i < 0x100; ++i) {
    const MapRecord* map = MapAt(entry, i);
    if (map == nullptr || !GetDLCManager().IsContentAvailable(map->contentName, map->contentFlag)) continue;
    // The second type is listed only when the entry comes from a pack, not from the base table.
    const bool listed = map->type == kMapListedAlways || (map->type == kMapListedForPacks && pack != kBaseGameModeTable);
    if (!listed) continue;
    const char* objectListName = ObjectListNameOf(*map);
    const char* second = map->secondNameId > 0 ? GetLocalizedString(map->secondNameId) : objectListName;
    // The id uses the position in the entry, not in the list: when map 0 is skipped, map 1 still
    // gets index 1, which GetMapRecordById needs.
    list.PushBack({static_cast<uint16_t>(pack << 8 | i), map->unitId, GetMapDisplayName(map), objectListName, second});
  }
}

void ListAllGameModeMaps(Array<GameModeMapItem>& list, uint32_t mode) {
  list.Clear();
  if (const GameModeEntry* base = GlobalGameFlow::FindEntry(mode)) ListGameModeMaps(list, base, kBaseGameModeTable);
  for (const ContentPack& pack : GetDLCManager().GetPacks()) {
    const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    // Pack ids count from 1 and the profile's flags from 0, so pack 3 tests flag 2. A set flag
    // leaves the pack out; without a current profile none is left out this way.
    if (profile != nullptr && profile->TestContentFlag(static_cast<uint32_t>(pack.id) - 1)) continue;
    const GameModeTable* table = static_cast<const GameModeTable*>(pack.gameModeTable);
    ListGameModeMaps(list, FindGameModeEntryInTable(mode, table), pack.id);
  }
}

}  // namespace zyn
