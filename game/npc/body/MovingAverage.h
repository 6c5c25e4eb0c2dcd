// The mean of the last few vectors pushed, plus a seed its owner may set (zero by default).
//
//   MovingAverage smooth;            // window 5
//   smooth.Push(velocity);
//   use(smooth.average);
#pragma once

#include <cstdint>

#include "engine/core/math/Vector.h"

struct MovingAverage {
  static constexpr uint32_t kRingSize = 5;

  zyn::Vector3 seed = {};  ///< counted in every average
  zyn::Vector3 average = {};
  zyn::Vector3 ring[kRingSize] = {};
  uint32_t window = kRingSize;  ///< 1..kRingSize
  uint32_t count = 0;           ///< pushes so far

  /// Stores `v` in the ring slot of this push and recomputes the average.
  void Push(const zyn::Vector3& v);
  /// The seed plus the filled ring slots (the whole window once it is full) over their number.
  void Recompute();
  /// The average and every ring slot set to `v`, count 0; the seed stays the owner's.
  void Reset(const zyn::Vector3& v);

 private:
  uint32_t Window() const;
};
