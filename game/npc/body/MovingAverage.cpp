/*
 * Keeps a running mean over a small ring; a push past the window overwrites the oldest slot.
 */
#include "game/npc/body/MovingAverage.h"

uint32_t MovingAverage::Window() const {
  // A window outside the ring would read past it or divide by zero.
  if (window == 0) return 1;
  return window > kRingSize ? kRingSize : window;
}

void MovingAverage::Push(const zyn::Vector3& v) {
  ring[count % Window()] = v;
  Recompute();
  // Raised last, because Recompute counts the push under way as count + 1: on the third push count
  // is 2 and three slots are summed.
  ++count;
}

void MovingAverage::Recompute() {
  const uint32_t size = Window();
  const uint32_t used = count + 1 < size ? count + 1 : size;
  zyn::Vector3 sum = seed;
  for (uint32_t i = 0; i < used; ++i) sum += ring[i];
  sum.MulAssign(1.0f / static_cast<float>(used));
  average = sum;
}

void MovingAverage::Reset(const zyn::Vector3& v) {
  average = v;
  for (zyn::Vector3& slot : ring) slot = v;
  count = 0;
}
