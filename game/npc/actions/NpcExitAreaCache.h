#pragma once
// The one cache of planner areas found for the exit points of loaded units, as the NPC frame
// keeps it clean: every 2 s at most it erases the nodes of exit points that no longer exist
// (their unit unloaded, or their index outside the unit's exit points). The exit-point search
// owns the cache and installs it; the least one is empty.
//
//   SweepExitAreaCache(NpcNow());      // after every NPC's update

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
struct StreamUnit;
}

/// The exit point a cached node stands for: its unit and its index in the unit's exit points.
struct NpcExitAreaKey {
  int16_t unitId = -1;
  int16_t exitPoint = -1;
};

class NpcExitAreaCache {
 public:
  virtual ~NpcExitAreaCache() = default;
  /// When the cache is next swept (0 at first).
  virtual uint32_t NextSweepTime() = 0;
  virtual void SetNextSweepTime(uint32_t time) = 0;
  /// The number of exit points of a loaded unit.
  virtual uint32_t ExitPointCount(const zyn::StreamUnit& unit) = 0;
  /// Erases every node whose key `stale` answers true for.
  virtual void EraseNodes(bool (*stale)(const NpcExitAreaKey& key)) = 0;
};

class LeastNpcExitAreaCache final : public NpcExitAreaCache {
 public:
  uint32_t NextSweepTime() override { return nextSweep_; }
  void SetNextSweepTime(uint32_t time) override { nextSweep_ = time; }
  uint32_t ExitPointCount(const zyn::StreamUnit&) override { return 0; }
  void EraseNodes(bool (*)(const NpcExitAreaKey&)) override {}

 private:
  uint32_t nextSweep_ = 0;
};

zyn::ServiceSlot<NpcExitAreaCache>& NpcExitAreaCacheSlot();
inline NpcExitAreaCache& GetNpcExitAreaCache() { return NpcExitAreaCacheSlot().Get(); }

/// Whether a node's exit point no longer exists: its unit is not loaded, or the index is
/// negative or not below the unit's exit-point count.
bool IsExitAreaNodeStale(const NpcExitAreaKey& key);
/// Once now is past the next sweep time, erases the stale nodes and sets the next sweep 2 s on.
void SweepExitAreaCache(uint32_t now);
