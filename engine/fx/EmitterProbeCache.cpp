/*
 * Hands out slots of one fixed table and decides from a slot's stored point whether a surface
 * probe has to run again. The search starts at slot 1, so a 0 in probeRows can mean that the row
 * holds nothing. A row keeps its slot across calls until GiveBackProbeRows returns it.
 */
#include "engine/fx/EmitterProbeCache.h"

namespace zyn {

int ProbeCache::Acquire() {
  for (int i = 1; i < kProbeCacheEntries; ++i) {
    ProbeCacheEntry& e = entries_[i];
    if ((e.flags & ProbeCacheEntry::kUsed) != 0) continue;
    e = ProbeCacheEntry{};
    e.flags = ProbeCacheEntry::kUsed | ProbeCacheEntry::kFresh;
    ++used_;
    return i;
  }
  // A full table leaves the row at 0, so GetProbeEntry tries again on the next call with `create`.
  return -1;
}

void ProbeCache::Give(int entry) {
  if (entry <= 0 || entry >= kProbeCacheEntries) return;
  ProbeCacheEntry& e = entries_[entry];
  // Without this test a repeated Give would lower the count twice.
  if ((e.flags & ProbeCacheEntry::kUsed) == 0) return;
  e.flags &= ~ProbeCacheEntry::kUsed;
  --used_;
}

void ProbeCache::Clear() {
  for (int i = 1; i < kProbeCacheEntries; ++i) Give(i);
}

ProbeCache& GetProbeCache() {
  static ProbeCache cache;
  return cache;
}

int GetProbeEntry(EmitterInstance& emitter, int row, bool create) {
  if (row < 0 || row >= EmitterInstance::kProbeRows) return 0;
  if (emitter.probeRows[row] == 0 && create) {
    const int entry = GetProbeCache().Acquire();
    // The highest index, 254, still fits the byte.
    if (entry > 0) emitter.probeRows[row] = static_cast<uint8_t>(entry);
  }
  return emitter.probeRows[row];
}

bool ShouldReprobe(int entry, const Vector3& point, float threshold) {
  if (entry <= 0 || entry >= kProbeCacheEntries) return false;
  ProbeCacheEntry& e = GetProbeCache().Entry(entry);
  const bool fresh = (e.flags & ProbeCacheEntry::kFresh) != 0;
  e.flags &= ~ProbeCacheEntry::kFresh;
  // Squares are compared to spare the root: a threshold of 2 needs a squared distance of 4.
  const bool moved = DistanceSquared3(point, e.point) >= threshold * threshold;
  if (!fresh && !moved) return false;
  e.point = point;
  return true;
}

void GiveBackProbeRows(EmitterInstance& emitter) {
  for (uint8_t& row : emitter.probeRows) {
    GetProbeCache().Give(row);
    row = 0;
  }
}

}  // namespace zyn
