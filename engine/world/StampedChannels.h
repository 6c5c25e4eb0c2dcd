#pragma once
// Frame-stamped channels for action-graph nodes and gameplay code: an owner keeps an array of
// 64-byte channel records and the current frame number; each channel has two vectors, two
// values, three frame stamps and a state byte (bit 1, bit 2, bits 3 to 7 a state code).
//
//   zyn::StampedChannels channels(records, count);
//   channels.currentFrame = frame;
//   float perFrame = channels.Rate(0);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct StampedChannel {
  static constexpr uint8_t kBit1 = 0x02;
  static constexpr uint8_t kBit2 = 0x04;
  Vector3 first;
  Vector3 second;
  float firstValue;
  float secondValue;
  uint32_t firstStamp;
  uint32_t secondStamp;
  uint32_t thirdStamp;
  uint8_t state;
};

class StampedChannels {
 public:
  StampedChannels(StampedChannel* channels, uint32_t count) : channels_(channels), count_(count) {}

  /// Zero vectors, values and stamps; the state keeps bit 1 and takes code 5 (0x28).
  void ResetChannel(uint32_t i);
  bool GetBit1(uint32_t i) const { return (channels_[i].state & StampedChannel::kBit1) != 0; }
  /// State code 3 becomes code 5, the low three bits kept.
  void SettleState(uint32_t i);
  /// Frames since the second stamp when bit 2 equals `b`, else since the third.
  uint32_t FramesSince(uint32_t i, bool b) const;
  /// The value change per frame since the first stamp (the change itself within one frame).
  float Rate(uint32_t i) const;
  uint32_t Count() const { return count_; }

  uint32_t currentFrame = 0;

 private:
  StampedChannel* channels_;
  uint32_t count_;
};

}  // namespace zyn
