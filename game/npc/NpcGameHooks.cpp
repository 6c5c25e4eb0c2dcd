/*
 * Keeps the unit count, the AI marker registry and the in-sight client in step with streaming, and
 * forwards fragment records to the squad, hunt and spawn-manager code. The in-sight client is
 * optional and is looked up on each call. It is told of a unit after the registry on load and
 * before it on unload, and a move is a withdrawal, a shift and a new announcement.
 */
#include "game/npc/NpcGameHooks.h"

#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/population/HuntFamily.h"
#include "game/npc/population/NpcInSightClient.h"
#include "game/npc/population/SpawnManagerFamily.h"
#include "game/npc/squads/SquadFamily.h"

namespace zyn {

namespace {
int32_t g_knownUnits = 0;
}

void NpcSensingFragment(Instance&, const void*) {}
void NpcSightFragment(Instance& instance, const void* fragment) { ApplySpawnManagerRecord(instance, fragment); }
void NpcActionFragment(Instance& instance, const void* fragment) { AttachSquadData(instance, fragment); }
void NpcHuntingFragment(Instance& instance, const void* fragment) { ApplyHuntRecord(instance, fragment); }

namespace {

// Use records hold several spots each, so records of 2, 3 and 1 spots give 6; no records give 0.
uint32_t SpotCount(const UnitAiData& ai) {
  uint32_t spots = 0;
  for (const UseRecord& record : ai.useRecords) spots += record.spotCount;
  return spots;
}

}  // namespace

void NpcOnUnitLoaded(StreamUnit& unit) {
  // Counted before the AI data test, so units without any are included, matching the unconditional
  // decrement on unload.
  ++g_knownUnits;
  UnitAiData* ai = GetUnitAiData(unit);
  if (ai == nullptr) return;
  // The record carries pointers to the unit and its AI data, so it has to be withdrawn when the
  // unit unloads.
  RegisterUnitAiData({unit.unitId, ai, &unit, unit.unitData->originOffset});
  if (NpcInSightClient* sight = NpcInSightClient::IfMade()) sight->OnUnitLoaded(unit.unitId, *ai);
  Log("[NPC] AI data of %s: %u waypoint sets, %u use records (%u spots), %u usable objects, %u squad markers, "
      "%u cover points",
      unit.name, ai->waypointSets.count, ai->useRecords.count, SpotCount(*ai), ai->usableObjects.count,
      ai->squadMarkers.count, ai->coverPoints.count);
}

void NpcOnUnitUnloaded(StreamUnit& unit) {
  --g_knownUnits;
  UnitAiData* ai = GetUnitAiData(unit);
  NpcInSightClient* sight = NpcInSightClient::IfMade();
  if (ai != nullptr && sight != nullptr) sight->OnUnitUnloaded(unit.unitId, *ai);
  // Runs for units without AI data too, so it also receives ids that were never registered.
  UnregisterUnitAiData(unit.unitId);
}

void NpcOnUnitMoved(StreamUnit& unit, const Vector3& offset) {
  UnitAiData* ai = GetUnitAiData(unit);
  if (ai == nullptr) return;
  // The out-of-sight points move with their markups.
  NpcInSightClient* sight = NpcInSightClient::IfMade();
  if (sight != nullptr) sight->OnUnitUnloaded(unit.unitId, *ai);
  // The shift sits between the two sight calls so that the client drops the points at their old
  // place and takes them up at the new one.
  ShiftUnitAiData(unit.unitId, offset);
  if (sight != nullptr) sight->OnUnitLoaded(unit.unitId, *ai);
  Log("[NPC] AI data of %s moved by (%.1f, %.1f, %.1f)", unit.name, offset.x, offset.y, offset.z);
}
int32_t NpcKnownUnitCount() { return g_knownUnits; }

namespace {
bool g_senseTableRegistered = false;  // main thread only
}  // namespace

// Repeated calls change nothing: the flag goes up and no code here lowers it.
void NpcRegisterGameFlowSenseTable(uint32_t, const void*) { g_senseTableRegistered = true; }

bool NpcGameFlowSenseTableRegistered() { return g_senseTableRegistered; }

}  // namespace zyn
