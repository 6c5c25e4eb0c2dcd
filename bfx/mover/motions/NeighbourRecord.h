#pragma once
// What a walker copies of one neighbour of its repulsor for one steering step: where the neighbour
// is and how it moves in the walker's unfolded plane, how large it is, and the repulsor it came
// from, whose bulk, repulsion scale and pass side the avoidance reads.

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class RepulsorImpl;

struct NeighbourRecord {
  Vec3 position;
  Vec3 velocity;
  /// Body radius, soft and hard spacing margins; their sum is the clearance radius.
  float radius[3];
  RepulsorImpl* source;
  /// The neighbour mover's flock group; 0 for a neighbour that is no mover.
  int32_t flockGroup;
  int32_t repulsionClass;

  float Clearance() const { return radius[0] + radius[1] + radius[2]; }
};

}  // namespace bfx
