#pragma once
// A station's connection quality: the median of its round-trip times to the other stations
// of the session, which one slow peer cannot skew.

#include <cstdint>

namespace zyn {

/// The median of `count` round-trip times (ms), sorting them in place: the middle one for an
/// odd count, the truncated mean of the two middle ones for an even count; false for none.
bool MedianRoundTrip(uint32_t* times, uint32_t count, uint32_t* median);

}  // namespace zyn
