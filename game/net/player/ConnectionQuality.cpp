#include "game/net/player/ConnectionQuality.h"

#include <algorithm>

namespace zyn {

bool MedianRoundTrip(uint32_t* times, uint32_t count, uint32_t* median) {
  if (count == 0) return false;
  std::sort(times, times + count);
  const uint32_t middle = count / 2;
  if (count % 2 != 0) {
    *median = times[middle];
  } else {
    // In double, as the two words may sum past 32 bits.
    const double mean = (static_cast<double>(times[middle - 1]) + static_cast<double>(times[middle])) * 0.5;
    *median = static_cast<uint32_t>(mean);
  }
  return true;
}

}  // namespace zyn
