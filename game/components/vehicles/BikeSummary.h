#pragma once
// What the level's bikes are doing, for the benchmark's closing log: how many there are, how
// many of their wheels touch the ground and the state of the last one met.
//
//   const zyn::BikeSummary bikes = zyn::SummariseBikes();

#include <cstdint>

namespace zyn {

struct BikeSummary {
  uint32_t bikes = 0;
  uint32_t wheelsTouching = 0;
  int32_t state = -1;  ///< -1 without a bike
};

/// Over every instance whose vehicle family state holds a bike.
BikeSummary SummariseBikes();

}  // namespace zyn
