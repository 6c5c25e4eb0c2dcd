#pragma once
// The order of 16-bit PRUDP sequence ids, which wrap: 0 comes after 65535.
//
//   std::map<uint16_t, Packet*, Corvane::SequenceBefore> window;   // ascending, across the wrap
//   int32_t late = Corvane::SequenceDifference(received, expected);  // < 0: older

#include <cstdint>

namespace Corvane {

/// Half the id space: differences at least this large are taken across the wrap.
constexpr int32_t kSequenceHalfRange = 0x8000;
constexpr int32_t kSequenceRange = 0x10000;

/// x − y taken the short way round the wrap (ids exactly half the space apart give ±32768).
inline int32_t SequenceDifference(uint16_t x, uint16_t y) {
  const int32_t d = static_cast<int32_t>(x) - static_cast<int32_t>(y);
  if (d >= kSequenceHalfRange) return d - kSequenceRange;
  if (d <= -kSequenceHalfRange) return d + kSequenceRange;
  return d;
}

/// Whether a comes before b.
inline bool SequenceIsBefore(uint16_t a, uint16_t b) {
  const int32_t d = static_cast<int32_t>(b) - static_cast<int32_t>(a);
  const int32_t magnitude = d < 0 ? -d : d;
  return magnitude < kSequenceHalfRange ? d > 0 : b < a;
}

struct SequenceBefore {
  bool operator()(uint16_t a, uint16_t b) const { return SequenceIsBefore(a, b); }
};

}  // namespace Corvane
