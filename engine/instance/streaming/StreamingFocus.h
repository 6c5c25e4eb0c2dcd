#pragma once
// The streaming focus points: the places around which the world keeps units loaded. The
// game rebuilds the list every frame from its local players and the world streams around
// it.
//
//   zyn::StreamingFocusList& focus = zyn::GetStreamingFocusPoints();
//   focus.Clear();  focus.Add(player.position, player.streamUnit);
//   zyn::GetWorldLayer().StreamAroundFocusPoints(focus);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct StreamingFocusPoint {
  Vector3 position;
  int32_t streamUnit = -1;      // the unit the point is in
  int32_t previousUnitId = -1;  // its unit at the previous focus update
  uint8_t unitChanged = 0;      // the point changed unit at the last focus update
  const void* cell = nullptr;   // the scene cell holding the point
  uint8_t cellChanged = 0;
};

class StreamingFocusList {
 public:
  /// Points the list holds: one per local player and camera focus.
  static constexpr uint32_t kMaxPoints = 8;

  /// Empties the list.
  void Clear() { count_ = 0; }
  /// Adds a point; false when the list is full.
  bool Add(const Vector3& position, int32_t streamUnit);
  /// Points in the list, and the one at an index.
  uint32_t Count() const { return count_; }
  const StreamingFocusPoint& Point(uint32_t index) const { return points_[index]; }
  StreamingFocusPoint& Point(uint32_t index) { return points_[index]; }

  Vector3 averagePosition = {};
  int32_t currentUnitId = -1;   // -1: none
  int32_t previousUnitId = -1;  // -1: none
  uint32_t unitChanged = 0;     // non-zero when the current unit changed at the last update

 private:
  StreamingFocusPoint points_[kMaxPoints];
  uint32_t count_ = 0;
};

/// The world's focus list.
StreamingFocusList& GetStreamingFocusPoints();

}  // namespace zyn
