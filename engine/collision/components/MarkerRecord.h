#pragma once
// A marker that game code adds to an instance at run time: attached to a model segment, or
// (segment -1) a point in the world.

#include <cstdint>

namespace zyn {

struct MarkerRecord {
  /// Segment -1: `position` is a world position.
  static constexpr int32_t kWorldSegment = -1;

  int32_t segment;
  uint16_t id;
  uint16_t reserved;
  float position[3];
  /// Euler angles, applied z, then y, then x.
  float rotation[3];
};

}  // namespace zyn
