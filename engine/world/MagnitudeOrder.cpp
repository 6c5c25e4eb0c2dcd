/*
 * Compares sizes without sign: -5 and 7 lie within the tolerance, so tieBreak decides, while -5
 * precedes 9.
 */
#include "engine/world/MagnitudeOrder.h"

#include <cmath>

namespace zyn {

bool CompareByMagnitude(const MagnitudeKey& a, const MagnitudeKey& b) {
  const float magnitudeA = std::fabs(a.value);
  const float magnitudeB = std::fabs(b.value);
  if (std::fabs(magnitudeA - magnitudeB) < kMagnitudeTolerance) return a.tieBreak > b.tieBreak;
  return magnitudeA < magnitudeB;
}

}  // namespace zyn
