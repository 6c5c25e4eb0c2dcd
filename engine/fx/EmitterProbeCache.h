#pragma once
// The cache of emitter surface probes: 254 entries (index 0 means none) each keeping the
// point a probe last ran from, so an emitter probes again only when it moved far enough.
// Each emitter holds one entry index per probe row. Main thread only.
//
//   int entry = zyn::GetProbeEntry(emitter, row, true);
//   if (entry > 0 && zyn::ShouldReprobe(entry, point, threshold)) { /* cast the ray */ }

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

inline constexpr int kProbeCacheEntries = 255;  ///< entry 0 stands for none

struct ProbeCacheEntry {
  static constexpr uint32_t kUsed = 0x1;
  static constexpr uint32_t kFresh = 0x2;
  uint32_t flags = 0;
  Vector3 point = {};
  /// The surface probe's own state: the ends and start of its last call, the end of the call
  /// before, and where the last ray that ran started.
  Vector3 lastEnd = {};
  Vector3 lastStart = {};
  Vector3 earlierEnd = {};
  Vector3 rayStart = {};
};

class ProbeCache {
 public:
  /// A free entry 1-254, marked used and fresh with its point zeroed; -1 when all are used.
  int Acquire();
  /// Gives an entry back (nothing for 0 or an unused one).
  void Give(int entry);
  ProbeCacheEntry& Entry(int entry) { return entries_[entry]; }
  int32_t Used() const { return used_; }
  /// Gives every entry back.
  void Clear();

 private:
  ProbeCacheEntry entries_[kProbeCacheEntries] = {};
  int32_t used_ = 0;
};

ProbeCache& GetProbeCache();

/// The entry of the emitter's probe row, acquiring one when `create` and the row has none;
/// 0 when it has none.
int GetProbeEntry(EmitterInstance& emitter, int row, bool create);
/// True when the entry is fresh or `point` moved at least `threshold` from the cached point
/// (which then becomes `point`); the fresh mark is cleared either way.
bool ShouldReprobe(int entry, const Vector3& point, float threshold);
/// Gives back the entries of all the emitter's probe rows.
void GiveBackProbeRows(EmitterInstance& emitter);

}  // namespace zyn
