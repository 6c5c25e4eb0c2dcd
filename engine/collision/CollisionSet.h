#pragma once
// The primitives of one model variant of an instance, as its collide component keeps them,
// and the run-time markers added to that variant. The physics client makes shapes and mass
// from the same table.

#include <cstdint>

namespace zyn {

struct CollisionPrimRef;
struct MarkerRecord;

struct CollisionSet {
  CollisionPrimRef* entries;
  uint32_t count;
  MarkerRecord* markers;
  uint32_t markerCount;
};

}  // namespace zyn
