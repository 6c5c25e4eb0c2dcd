#pragma once
// Orders records by the magnitude of a float key, treating magnitudes closer than a
// tolerance as equal and then putting the larger tie-break key first.
//
//   std::sort(keys, keys + count, zyn::CompareByMagnitude);

#include <cstdint>

namespace zyn {

/// Magnitudes closer than this are ordered by their tie-break keys.
inline constexpr float kMagnitudeTolerance = 3.0f;

/// A sort record: the float key and the integer tie-break key.
struct MagnitudeKey {
  float value;
  int32_t tieBreak;
};

/// True when `a` goes before `b`: larger tie-break within the tolerance, else smaller magnitude.
bool CompareByMagnitude(const MagnitudeKey& a, const MagnitudeKey& b);

}  // namespace zyn
