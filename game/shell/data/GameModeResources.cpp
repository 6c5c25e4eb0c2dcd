/*
 * Loads, checks, applies and releases what the current mode's entry names. Every function looks
 * the entry or its rules up afresh, so the mode and map selection must not change between preload
 * and release, or the release walks another mode's list. Loads that finish later reach the rules
 * through a completion callback, while resources already resident are applied directly.
 */
#include "game/shell/data/GameModeResources.h"

#include "engine/instance/objects/ObjectTable.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/npc/NpcGameHooks.h"
#include "game/shell/data/GlobalBanks.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/map/MissionObjectiveManager.h"

namespace zyn {
namespace {

constexpr int kResourcePriority = 3;

bool IsResident(uint16_t objectId) { return GetLoadedObjectData(objectId) != nullptr; }

const MapRecord* SelectedMap(const GameModeEntry* entry) {
  // Only the low byte is the index: 0xFF00 selects map 0 and 0x0203 map 3. An index at or past the
  // mode's map count gives null, as does an empty slot.
  const uint32_t index = GetSelectedMapWord() & 0xFF;
  return entry != nullptr && index < entry->mapCount ? entry->maps[index].Get() : nullptr;
}

void ApplyLoadedRules() { GameRulesManager::GetInstance().ApplyRulesIfChanged(); }

// Completion of a rules resource's load: the object keeps its file, then the rules take it.
void OnRulesResourceLoaded(void* primaryData, uintptr_t user1, uintptr_t user2, ResolveObject* object) {
  // The default callback has to run first, since the rules are applied from the object it has just
  // stored.
  DefaultResolveCallback(primaryData, user1, user2, object);
  ApplyLoadedRules();
}

}  // namespace

bool AreGameModeResourcesResident(bool skipMain) {
  const GameModeEntry* entry = GetCurrentGameModeEntry();
  if (entry == nullptr) return true;
  const MapRecord* map = SelectedMap(entry);
  // A resource id of 0 means the map has nothing to wait for.
  if (map != nullptr && map->resourceId != 0 && !IsResident(map->resourceId)) return false;
  const GameRulesRecord* rules = entry->rules;
  if (rules == nullptr) return true;
  if (!skipMain) {
    if (!GetMenuManager().IsRulesResourceLoaded(rules->mainResourceId)) return false;
  }
  for (uint32_t i = 0; i < rules->resourceCount; ++i)
    if (!IsResident(rules->resourceIds[i])) return false;
  return true;
}

void PreloadGameModeResources(bool asynchronous) {
  const GameRulesRecord* rules = GetCurrentGameModeRules();
  if (rules == nullptr) return;
  bool requested = false;
  for (uint32_t i = 0; i < rules->resourceCount; ++i) {
    const uint16_t id = rules->resourceIds[i];
    if (IsResident(id)) {
      // No load is requested for a resident resource, so no completion callback would apply it;
      // this call does so instead.
      if (asynchronous) ApplyLoadedRules();
      continue;
    }
    RequestObjectLoad(id, &OnRulesResourceLoaded, id, 0, kResourcePriority, true);
    requested = true;
  }
  // Waiting is skipped when everything was resident already. An asynchronous caller polls
  // AreGameModeResourcesResident instead.
  if (requested && !asynchronous) WaitForObjectLoads();
}

void PreloadSelectedGameMode() {
  const GameModeEntry* entry = GetCurrentGameModeEntry();
  // With no valid map selected this step is left out, and the rules resources are still loaded.
  if (const MapRecord* map = SelectedMap(entry)) GameRulesManager::GetInstance().HoldMapResource(map->resourceId);
  if (entry != nullptr && entry->rules != nullptr && entry->rules->mainResourceId != 0) {
    GetMenuManager().LoadRulesResource(entry->rules->mainResourceId, kResourcePriority);
  }
  PreloadGameModeResources(true);
  if (const GameFlowData* flow = GetGlobalGameFlow()) NpcRegisterGameFlowSenseTable(flow->senseCount, flow->senseEntries);
}

void ReleaseGameModeResources() {
  if (const GameRulesRecord* rules = GetCurrentGameModeRules()) {
    for (uint32_t i = 0; i < rules->resourceCount; ++i) {
      ObjectRecord* record = FindObjectRecord(rules->resourceIds[i]);
      // Records that are absent or not in the resident state are passed over.
      if (record != nullptr && record->state == kObjectResident) ReleaseResidentObject(record);
    }
  }
  GetMenuManager().ReleaseRulesResources();
}

void PrepareGameModeRules() {
  GameRulesManager& rulesManager = GameRulesManager::GetInstance();
  // The reset comes before the test for rules, so a mode without rules also drops what the
  // previous mode had set.
  rulesManager.Reset();
  const GameRulesRecord* rules = GetCurrentGameModeRules();
  if (rules == nullptr) return;
  rulesManager.ApplyCurrentRules();
  const auto list = [](const GameRulesObjectiveList& objectives) {
    return ObjectiveRecordList{objectives.records.Get(), objectives.count};
  };
  // The four lists are passed by position, so their order here must match the receiver's. Each
  // carries its pointer and count but no record size.
  GetMissionObjectiveManager().CreateFromGameRules({list(rules->primaryObjectives), list(rules->challengeObjectives),
                                                    list(rules->secondPrimaryObjectives), list(rules->tutorials)});
}

}  // namespace zyn
