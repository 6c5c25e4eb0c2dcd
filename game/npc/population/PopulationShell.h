#pragma once
// What the spawn and hunt managers ask of the layers above the NPC layer: the free bytes of
// the game's second heap, the length of the last frame, how far from the cameras an instance
// may be before a manager removes it, a region's hunting counters, the scripts of a
// population object, which hear of what it spawned and dropped, and load requests for the
// objects a hunt spawns. The least answers (room enough, a frame length of 0, no cull
// distance, counters with no target, scripts that hear nothing) spawn freely and never cull
// by distance until the shell installs its own; its load requests are the object table's.
//
//   if (GetPopulationShell().SecondHeapFreeBytes() < reserve) return;

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

/// Where a region stands on one of its counters.
struct RegionCounter {
  float fraction = 0.0f;  ///< total over target; 0 without a target, 1 once reached
  bool complete = false;
};

class PopulationShell {
 public:
  virtual ~PopulationShell() = default;
  virtual int64_t SecondHeapFreeBytes() = 0;
  /// The last frame's length in microseconds (the frame-length word); 0 when unknown.
  virtual uint32_t FrameLengthMicros() = 0;
  /// How far from the nearest camera the instance may be before a manager removes it;
  /// negative for never.
  virtual float CullDistance(const zyn::Instance& instance) = 0;
  /// Counter `kind` of the region the instance lies in.
  virtual RegionCounter RegionCounterOf(const zyn::Instance& instance, int32_t kind) = 0;
  /// The object's scripts hear of an instance it spawned, and of one it dropped.
  virtual void HeardSpawned(zyn::Instance& object, zyn::Instance& spawned) = 0;
  virtual void HeardDropped(zyn::Instance& object, zyn::Instance* dropped) = 0;
  /// Asks for the object's data to be loaded; true when the request is held (and is to be
  /// given back with ReleaseObject).
  virtual bool RequestObject(uint32_t objectId) = 0;
  virtual void ReleaseObject(uint32_t objectId) = 0;
};

class LeastPopulationShell final : public PopulationShell {
 public:
  int64_t SecondHeapFreeBytes() override { return INT64_MAX; }
  uint32_t FrameLengthMicros() override { return 0; }
  float CullDistance(const zyn::Instance&) override { return -1.0f; }
  RegionCounter RegionCounterOf(const zyn::Instance&, int32_t) override { return {}; }
  void HeardSpawned(zyn::Instance&, zyn::Instance&) override {}
  void HeardDropped(zyn::Instance&, zyn::Instance*) override {}
  bool RequestObject(uint32_t objectId) override;
  void ReleaseObject(uint32_t objectId) override;
};

zyn::ServiceSlot<PopulationShell>& PopulationShellSlot();
inline PopulationShell& GetPopulationShell() { return PopulationShellSlot().Get(); }
