/*
 * Chooses where an NPC leaves the world and caches the navigation area found for each position. A
 * search takes a point already named, then one shared by the squad, and only then scans the loaded
 * units, passing each candidate through one evaluation that runs the filters, distance, camera and
 * ground tests in turn. References are resolved to records again in each step, because the records
 * belong to units that can unload. Mass despawning runs the same evaluation over a given list
 * before it asks each collected NPC to leave.
 */
#include "game/npc/actions/NpcExitPoints.h"

#include <algorithm>
#include <unordered_map>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/actions/NpcCameraView.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/squads/Squad.h"

namespace {

/// An exit position this near (squared) navigable ground serves.
constexpr float kOnGroundSquared = 10000.0f;
/// The vertical range of the area look-up at an exit position.
constexpr float kAreaHeightRange = 500.0f;

bool FreeSubPoint(const zyn::ExitSubPoint& sub, uint32_t now) { return now >= sub.busyUntil; }

/// A free sub-point from a random start (the first whose busy time has passed); -1 for none.
int32_t PickFreeSubPoint(const zyn::ExitPoint& exit, uint32_t now) {
  const uint32_t count = exit.subPoints.Get() != nullptr ? exit.subPointCount : 0;
  if (count == 0) return -1;
  // A random start spreads the picks: with 4 sub-points and a start of 2 the order is 2, 3, 0, 1.
  // The pick reserves nothing, as busyUntil is only read.
  const uint32_t start = zyn::RandomBelow(count);
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t i = (start + k) % count;
    if (FreeSubPoint(exit.subPoints.Get()[i], now)) return static_cast<int32_t>(i);
  }
  return -1;
}

/// Whether the point's exclusions name the class, directly or through a class group.
bool Excludes(const zyn::ExitPoint& exit, int32_t interactionClass) {
  const int32_t* list = exit.excluded.Get();
  for (uint32_t i = 0; list != nullptr && i < exit.excludedCount; ++i) {
    const int32_t entry = list[i];
    if (entry == interactionClass) return true;
    // Negative entries are group ids for the conductor to look up: 12 bars class 12 alone, while
    // -3 bars the members of group -3.
    if (entry < 0 && BattleConductor::Get().IsInGroup(interactionClass, entry)) return true;
  }
  return false;
}

}  // namespace

zyn::ExitPoint* ResolveExitPoint(NpcExitRef ref) {
  if (ref.unitId < 0 || ref.index < 0) return nullptr;
  zyn::UnitAiData* ai = zyn::GetLoadedUnitAiData(ref.unitId);
  if (ai == nullptr || ai->exitPoints.elements.Get() == nullptr ||
      static_cast<uint32_t>(ref.index) >= ai->exitPoints.count)
    return nullptr;
  return &ai->exitPoints.elements.Get()[ref.index];
}

zyn::Vector3 ExitPointPosition(const zyn::ExitPoint& exit, int32_t sub) {
  const float* p = exit.position;
  if (sub >= 0 && exit.subPoints.Get() != nullptr && static_cast<uint32_t>(sub) < exit.subPointCount)
    p = exit.subPoints.Get()[sub].position;
  return {p[0], p[1], p[2], 0.0f};
}

bool EvaluateExitPoint(NpcExitRef candidate, NpcComponent& npc, float boundSq, int32_t* sub, float* distSq) {
  const zyn::ExitPoint* exit = ResolveExitPoint(candidate);
  if (exit == nullptr || npc.instance == nullptr || npc.npcData == nullptr) return false;
  if ((exit->flags & zyn::ExitPoint::kEnabled) == 0 || Excludes(*exit, npc.npcData->battleClassId)) return false;
  if (exit->alliance != 0 && exit->alliance != npc.alliance) return false;
  // Zero lets any alliance pass above, but here only a negative value does: spawn group 0 is a
  // real filter.
  if (exit->spawnGroup >= 0 && exit->spawnGroup != npc.spawnGroupId) return false;
  const int32_t free = PickFreeSubPoint(*exit, NpcNow());
  const bool hasSubPoints = exit->subPoints.Get() != nullptr && exit->subPointCount != 0;
  // A pick of -1 has two meanings: a point without sub-points goes on with its own position, while
  // one whose sub-points are all busy is refused.
  if (hasSubPoints && free < 0) return false;
  const zyn::Vector3 position = ExitPointPosition(*exit, free);
  const uint32_t subSlot = free >= 0 ? static_cast<uint32_t>(free) + 1 : 0;
  const float q = zyn::DistanceSquared3(npc.instance->position, position);
  if (boundSq >= 0.0f && !(q < boundSq)) return false;
  if ((exit->flags & zyn::ExitPoint::kHidden) == 0 && IsInCameraView(position)) return false;
  const uint32_t layer = npc.QueryLayer();
  const bfx::AreaHandle area = GetExitAreaCache().GetArea(candidate, layer, layer, subSlot, position);
  if (!area.IsValid()) return false;
  // A valid area is not enough, since the look-up reaches 500 vertically: a closest point 300 away
  // gives 90000, over the 10000 allowed, and the candidate fails.
  const zyn::Vector3 nearest = zyn::GetNavigationQueries().ClosestPoint(area, position);
  if (!(zyn::DistanceSquared3(nearest, position) < kOnGroundSquared)) return false;
  if (sub != nullptr) *sub = free;
  if (distSq != nullptr) *distSq = q;
  return true;
}

bool FindExitPoint(NpcExitBlock& exit, int32_t* sub, NpcComponent& npc, float maxDistance, bool useSquad) {
  // A named point skips the evaluation, so it is taken even when disabled, in view or beyond the
  // distance. A reference that no longer resolves falls through to the squad and the scan.
  if (const zyn::ExitPoint* named = ResolveExitPoint(exit.exitPoint)) {
    const uint32_t count = named->subPoints.Get() != nullptr ? named->subPointCount : 0;
    int32_t pick = PickFreeSubPoint(*named, NpcNow());
    if (pick < 0 && count > 0) pick = static_cast<int32_t>(zyn::RandomBelow(count));
    if (sub != nullptr) *sub = pick;
    return true;
  }
  if (Squad* squad = useSquad ? GetSquadOfInstance(npc.GetSquadInstance()) : nullptr) {
    NpcExitRef shared;
    int32_t sharedSub = -1;
    if (squad->TakeExitPoint(&shared, &sharedSub)) {
      exit.exitPoint = shared;
      if (sub != nullptr) *sub = sharedSub;
      return true;
    }
  }
  float bound = maxDistance * maxDistance;
  NpcExitRef best;
  int32_t bestSub = -1;
  const int32_t limit = npc.npcData != nullptr ? npc.npcData->exitSearchLimit : 0;
  int32_t failures = 0;
  for (uint32_t u = 0; u < zyn::LoadedAiDataCount(); ++u) {
    const zyn::LoadedUnitAiData* loaded = zyn::LoadedAiDataAt(u);
    if (loaded == nullptr || loaded->ai == nullptr || loaded->ai->exitPoints.elements.Get() == nullptr) continue;
    // Indices are 16-bit references: points past them are never named.
    const uint32_t count = std::min<uint32_t>(loaded->ai->exitPoints.count, INT16_MAX + 1u);
    if (count == 0) continue;
    const uint32_t start = zyn::RandomBelow(count);
    for (uint32_t k = 0; k < count; ++k) {
      const NpcExitRef candidate = {static_cast<int16_t>(loaded->unitId),
                                    static_cast<int16_t>((start + k) % count)};
      int32_t candidateSub = -1;
      float q = 0.0f;
      if (EvaluateExitPoint(candidate, npc, bound, &candidateSub, &q)) {
        best = candidate;
        bestSub = candidateSub;
        // The best distance becomes the new bound: a maximum of 100 starts it at 10000, and a hit
        // at 50 lowers it to 2500, so later hits must be strictly nearer.
        bound = q;
      } else if (limit > 0 && ++failures >= limit) {
        // Ends the outer loop as well, keeping the best so far. Failures add up over all units and
        // include points merely farther than the best; a limit of 0 or less never stops the scan.
        u = zyn::LoadedAiDataCount();
        break;
      }
    }
  }
  if (best.unitId < 0) return false;
  exit.exitPoint = best;
  if (sub != nullptr) *sub = bestSub;
  return true;
}

bfx::AreaHandle ExitAreaCache::GetArea(NpcExitRef point, uint32_t layer, uint32_t query, uint32_t subSlot,
                                       const zyn::Vector3& position) {
  const zyn::ExitPoint* record = ResolveExitPoint(point);
  // Layers go higher than the node holds: a slot past its handles is looked up every time.
  const bool cached = record != nullptr && subSlot < kSubSlots && layer < kHandles / kSubSlots;
  // Layer 2 with sub-slot 3 gives 13. The guard admits layers 0 to 6, so the highest slot is 34,
  // the last handle.
  const uint32_t slot = cached ? layer * kSubSlots + subSlot : 0;
  if (cached) {
    const auto found = nodes_.find(record);
    // An invalid handle counts as a miss, so an area that was not found, or is no longer valid, is
    // looked up again.
    if (found != nodes_.end() && found->second->handles[slot].IsValid()) return found->second->handles[slot];
  }
  bfx::AreaHandle area;
  zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, position, query, kAreaHeightRange);
  if (cached) {
    std::unique_ptr<Node>& node = nodes_[record];
    if (node == nullptr) {
      node = std::make_unique<Node>();
      node->key = {point.unitId, point.index};
    }
    node->handles[slot] = area;
  }
  return area;
}

uint32_t ExitAreaCache::ExitPointCount(const zyn::StreamUnit& unit) {
  const zyn::UnitAiData* ai = zyn::GetUnitAiData(unit);
  return ai != nullptr ? ai->exitPoints.count : 0;
}

void ExitAreaCache::EraseNodes(bool (*stale)(const NpcExitAreaKey& key)) {
  // The test gets the key stored in the node, not the record pointer the map is keyed by, which
  // must not be followed once its unit has unloaded.
  std::erase_if(nodes_, [&](const auto& entry) { return stale(entry.second->key); });
}

ExitAreaCache& GetExitAreaCache() {
  static ExitAreaCache cache;  // main thread only
  return cache;
}

uint32_t BattleConductor::DespawnNpcs(int32_t group, int32_t count, const int16_t (*points)[2]) {
  NpcComponent* told[kMaxIndividuals];
  uint32_t n = 0;
  for (uint32_t i = 0; i < individualCount_; ++i) {
    NpcComponent* npc = GetInstanceNpcComponent(GetIndividualAt(i));
    if (npc != nullptr && !npc->dead && (group < 0 || npc->spawnGroupId == group)) told[n++] = npc;
  }
  // Collected first: a despawn request may change the individual list.
  for (uint32_t t = 0; t < n; ++t) {
    NpcComponent& npc = *told[t];
    if (count > 0 && points != nullptr) {
      const auto start = static_cast<int32_t>(zyn::RandomBelow(static_cast<uint32_t>(count)));
      for (int32_t k = 0; k < count; ++k) {
        const int16_t* pair = points[(start + k) % count];
        const NpcExitRef candidate = {pair[0], pair[1]};
        // With no distance bound, the first point that serves wins, not the nearest. When none
        // does, the earlier assignment stands and the NPC is still asked to despawn.
        if (!EvaluateExitPoint(candidate, npc, -1.0f, nullptr, nullptr)) continue;
        npc.assignedExitUnit = candidate.unitId;
        npc.assignedExitIndex = candidate.index;
        break;
      }
    }
    npc.RequestDespawn(false);
  }
  return n;
}
