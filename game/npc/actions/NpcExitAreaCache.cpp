/*
 * Sweeps the installed cache on a timer, handing it a staleness test that in turn asks the same
 * cache for a unit's exit-point count.
 */
#include "game/npc/actions/NpcExitAreaCache.h"

#include "engine/instance/streaming/StreamUnit.h"

namespace {

// The cache is swept at most this often.
constexpr uint32_t kSweepIntervalMs = 2000;

}  // namespace

zyn::ServiceSlot<NpcExitAreaCache>& NpcExitAreaCacheSlot() {
  static LeastNpcExitAreaCache least;
  static zyn::ServiceSlot<NpcExitAreaCache> slot(least);
  return slot;
}

bool IsExitAreaNodeStale(const NpcExitAreaKey& key) {
  const zyn::StreamUnit* unit = zyn::FindStreamUnit(key.unitId);
  if (unit == nullptr || key.exitPoint < 0) return true;
  return static_cast<uint32_t>(key.exitPoint) >= GetNpcExitAreaCache().ExitPointCount(*unit);
}

void SweepExitAreaCache(uint32_t now) {
  NpcExitAreaCache& cache = GetNpcExitAreaCache();
  // After a sweep at 5000, a call at 7000 still returns and one at 7001 sweeps.
  if (now <= cache.NextSweepTime()) return;
  cache.EraseNodes(&IsExitAreaNodeStale);
  cache.SetNextSweepTime(now + kSweepIntervalMs);
}
