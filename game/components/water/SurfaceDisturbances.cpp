/*
 * Keeps a fixed array of disturbances and a count in one function-local static that the add, read
 * and clear functions share. Clearing only resets the count, so a span taken earlier still points
 * at storage that later adds overwrite.
 */
#include "game/components/water/SurfaceDisturbances.h"

namespace zyn {

namespace {

struct DisturbanceQueue {
  SurfaceDisturbance entries[kMaxSurfaceDisturbances];
  uint32_t count = 0;
};

DisturbanceQueue& Queue() {
  static DisturbanceQueue queue{};  // main thread only
  return queue;
}

}  // namespace

bool AddSurfaceDisturbance(const Vector3& point, float strength) {
  DisturbanceQueue& queue = Queue();
  if (queue.count == kMaxSurfaceDisturbances) return false;
  queue.entries[queue.count++] = {point.x, point.y, point.z, strength};
  return true;
}

std::span<const SurfaceDisturbance> SurfaceDisturbances() { return {Queue().entries, Queue().count}; }

void ClearSurfaceDisturbances() { Queue().count = 0; }

}  // namespace zyn
