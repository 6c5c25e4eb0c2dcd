/*
 * Maps the sight point of each spawner markup to the markup itself, while the in-sight sensors
 * hold the same points and judge how visible they are. Units add their markups on load and take
 * them out on unload. A search refreshes the sensors, picks an observer and asks for the nearest
 * point, and the sensors call back into AcceptPoint to test each candidate's markup. The answer
 * comes back as a point, so the map is needed again to turn it into a markup.
 */
#include "game/npc/population/NpcInSightClient.h"

#include <bit>
#include <memory>
#include <vector>

#include "engine/instance/units/UnitAiData.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/population/InSightClientBase.h"

namespace {

std::unique_ptr<NpcInSightClient> g_client;  // main thread only

bool AcceptThroughClient(void* context, const zyn::Vector3& point) {
  return static_cast<NpcInSightClient*>(context)->AcceptPoint(point);
}

}  // namespace

// The w component takes no part, as in Equal, so points that differ only there share a key.
uint32_t SightPointTraits::Hash(const zyn::Vector3& p) {
  return (std::bit_cast<uint32_t>(p.y) + 2u) ^ (std::bit_cast<uint32_t>(p.z) + 3u) ^ (std::bit_cast<uint32_t>(p.x) + 1u);
}

// Load, unload and FindMarkupAmong each compute the point anew and the map compares coordinates
// exactly, so a markup has to give the same position every time to be found again.
zyn::Vector3 SightPointOf(const SpawnMarkup& markup) {
  zyn::Vector3 point = SpawnMarkupPosition(markup);
  point.z += kSpawnSightRaise;
  point.w = 0.0f;
  return point;
}

NpcInSightClient* NpcInSightClient::Get() {
  if (g_client == nullptr) {
    g_client = std::make_unique<NpcInSightClient>();
    // Units loaded before the first call are caught up here; later ones have to come through
    // OnUnitLoaded.
    for (uint32_t i = 0; i < zyn::LoadedAiDataCount(); ++i) {
      const zyn::LoadedUnitAiData* loaded = zyn::LoadedAiDataAt(i);
      if (loaded != nullptr && loaded->ai != nullptr) g_client->OnUnitLoaded(loaded->unitId, *loaded->ai);
    }
  }
  return g_client.get();
}

NpcInSightClient* NpcInSightClient::IfMade() { return g_client.get(); }

void NpcInSightClient::OnUnitLoaded(int32_t unitId, zyn::UnitAiData& ai) {
  InSightClientBase& sensors = GetInSightClient();
  for (SpawnMarkup& markup : ai.useRecords) {
    const zyn::Vector3 point = SightPointOf(markup);
    const float range = (markup.flags & SpawnMarkup::kHiddenInView) != 0 ? 0.0f : kMarkupSightRange;
    sensors.RegisterPoint(point, unitId, range);
    // A point already mapped keeps its node and takes the new markup.
    pointMarkups.FindOrInsert(point) = &markup;
  }
}

void NpcInSightClient::OnUnitUnloaded(int32_t unitId, zyn::UnitAiData& ai) {
  InSightClientBase& sensors = GetInSightClient();
  for (SpawnMarkup& markup : ai.useRecords) {
    const zyn::Vector3 point = SightPointOf(markup);
    sensors.UnregisterPoint(point, unitId);
    pointMarkups.Remove(point);
  }
}

bool NpcInSightClient::AcceptPoint(const zyn::Vector3& point) {
  SpawnMarkup* const* markup = pointMarkups.FindValue(point);
  SpawnSlot* slot = nullptr;
  return markup != nullptr && *markup != nullptr && SpawnMarkupUsable(**markup, &slot, currentKey);
}

SpawnMarkup* NpcInSightClient::Search(int32_t key, const zyn::Vector3* among, uint32_t amongCount) {
  InSightClientBase& sensors = GetInSightClient();
  sensors.Refresh();
  zyn::Vector3 observer;
  const BattleConductor& conductor = BattleConductor::Get();
  // A wave target takes precedence over the sensors' own observer; with neither, the search has no
  // centre and answers null.
  if (conductor.HasWaveTarget())
    observer = conductor.WaveTarget();
  else if (!sensors.ObserverPoint(&observer))
    return nullptr;
  // Must be set before the query below, because AcceptPoint reads it during the callback.
  currentKey = key;
  zyn::Vector3 found;
  if (!sensors.FindNearestPoint(observer, kOutOfSightBelow, {&AcceptThroughClient, this}, among, amongCount, &found))
    return nullptr;
  SpawnMarkup* const* markup = pointMarkups.FindValue(found);
  return markup != nullptr ? *markup : nullptr;
}

SpawnMarkup* NpcInSightClient::FindMarkup(int32_t key) { return Search(key, nullptr, 0); }

SpawnMarkup* NpcInSightClient::FindMarkupAmong(int32_t key, const zyn::UnitMarkerRef* refs, uint32_t count) {
  std::vector<zyn::Vector3> points;
  points.reserve(count);
  for (uint32_t i = 0; i < count; ++i)
    if (const SpawnMarkup* markup = zyn::ResolveUseRecord(refs[i])) points.push_back(SightPointOf(*markup));
  // An empty set has to stop here: a null array with count 0 is how FindMarkup asks for a search
  // among all points.
  if (points.empty()) return nullptr;
  return Search(key, points.data(), static_cast<uint32_t>(points.size()));
}

// Only the map is emptied; AcceptPoint then refuses any point that no longer has a markup.
void NpcInSightClient::Reset() { pointMarkups.Clear(); }
