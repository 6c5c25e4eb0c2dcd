/*
 * Collects the frame's pairs in a fixed array with a count, so adding allocates nothing and
 * clearing only resets the count.
 */
#include "engine/world/drawing/DisplacementPairs.h"

namespace zyn {

namespace {
DisplacementPair g_displacementPairs[kMaxDisplacementPairs];
uint32_t g_displacementPairCount = 0;
}  // namespace

bool AddDisplacementPair(const Vector3& first, float firstRadius, const Vector3& second, float secondRadius) {
  if (g_displacementPairCount >= kMaxDisplacementPairs) return false;
  g_displacementPairs[g_displacementPairCount++] = {first, firstRadius, second, secondRadius};
  return true;
}

// The span looks into the shared array: its length stays as it was when taken, and pairs added
// after a clear overwrite what it shows.
std::span<const DisplacementPair> FrameDisplacementPairs() { return {g_displacementPairs, g_displacementPairCount}; }

void ClearDisplacementPairs() { g_displacementPairCount = 0; }

}  // namespace zyn
