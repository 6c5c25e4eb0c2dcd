#pragma once
// The replicated description of one shot: the target it was fired at and up to three hits
// (instance, primitive group and sub-group, the hit point in the hit's own frame, a flag).
// Stations that did not fire replay the recorded hits instead of tracing; a record that
// arrives from the network is untrusted, so its count is read as "at most three" everywhere.
//
//   zyn::NetFireRecord record;                       // empty
//   record.Append(victim->handle, group, subGroup, local, 1);
//   for (int32_t i = 0; i < record.RecordedHits(); ++i) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// Hits a record holds.
inline constexpr int32_t kNetFireHits = 3;

struct NetFireRecord {
  InstanceHandle target = {};   ///< the instance a replicated shot at a target aims at
  int8_t hitCount = 0;          ///< hits recorded; a sent record may carry any value
  uint8_t noSpread = 0;         ///< set: the record's projectile shots are not spread
  InstanceHandle hits[kNetFireHits] = {};
  int32_t groups[kNetFireHits] = {};
  int32_t subGroups[kNetFireHits] = {};
  Vector3 localPoints[kNetFireHits] = {};  ///< relative to the hit instance's frame
  uint8_t hitFlags[kNetFireHits] = {};

  /// The hits that may be read: the count clamped into [0, kNetFireHits].
  int32_t RecordedHits() const {
    return hitCount < 0 ? 0 : (hitCount > kNetFireHits ? kNetFireHits : hitCount);
  }
  /// Appends a hit while fewer than kNetFireHits are recorded; false (nothing kept) when full.
  bool Append(const InstanceHandle& instance, int32_t group, int32_t subGroup, const Vector3& local, uint8_t flag) {
    if (hitCount < 0 || hitCount >= kNetFireHits) return false;
    hits[hitCount] = instance;
    groups[hitCount] = group;
    subGroups[hitCount] = subGroup;
    localPoints[hitCount] = local;
    hitFlags[hitCount] = flag;
    ++hitCount;
    return true;
  }
};

}  // namespace zyn
