#pragma once
// The game-wide pool of shared threat obstacles: six entries, each a box obstacle placed at
// the threat of whichever NPCs blame one source, counted by its users and freed by the last.
// Entries keep the source's handle, never its pointer: a source that is gone frees its entry
// (its serial moves on, so trackers that still name it let go) and never matches a new
// instance. The pool is zeroed when the first threat record of a run is made.
//
//   const int32_t slot = GetThreatObstaclePool().Find(source.handle);   // -1: full

#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {
struct NavAgentGlue;
}

struct ThreatObstacleEntry {
  zyn::NavAgentGlue* obstacle = nullptr;  ///< owned through the planner obstacles; null: none made
  zyn::InstanceHandle source = {0, 0};    ///< {0, 0}: free
  int32_t users = 0;
  int32_t flags = 0;
  uint32_t placedAt = 0;  ///< game ms of the last placement
  uint32_t serial = 0;    ///< moves on each time the entry is freed
};

class ThreatObstaclePool {
 public:
  static constexpr int32_t kEntries = 6;
  static constexpr int32_t kNone = -1;

  /// Counts a new threat record; the first one of a run zeroes the pool.
  void AddTracker();
  void RemoveTracker();
  uint32_t Trackers() const { return trackers_; }

  /// Frees the entries whose source no longer resolves.
  void FreeGoneSources();
  /// The entry of the source, else the first free one; kNone when all six hold others.
  int32_t Find(const zyn::InstanceHandle& source) const;
  /// Whether `slot` still holds the source under the serial it was taken with.
  bool Holds(int32_t slot, uint32_t serial, const zyn::InstanceHandle& source) const;
  /// One user fewer (nothing when the serial moved on); the last one frees the entry.
  void Release(int32_t slot, uint32_t serial);
  /// Destroys the entry's obstacle and frees it.
  void Free(int32_t slot);

  ThreatObstacleEntry& Entry(int32_t slot) { return entries_[slot]; }
  const ThreatObstacleEntry& Entry(int32_t slot) const { return entries_[slot]; }

 private:
  ThreatObstacleEntry entries_[kEntries];
  uint32_t trackers_ = 0;
};

ThreatObstaclePool& GetThreatObstaclePool();
