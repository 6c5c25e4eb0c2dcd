#pragma once
// A kit time: 64-bit milliseconds of the kit clock, carried on the wire low word first.

#include <cstdint>

namespace Corvane {

struct Time {
  uint64_t value = 0;

  /// The time `milliseconds` later (earlier when negative).
  static Time AddOffset(Time time, int32_t milliseconds) {
    return Time{time.value + static_cast<uint64_t>(static_cast<int64_t>(milliseconds))};
  }
  /// a − b in milliseconds, signed.
  static int64_t Subtract(Time a, Time b) { return static_cast<int64_t>(a.value - b.value); }

  bool operator==(const Time& other) const = default;
};

}  // namespace Corvane
