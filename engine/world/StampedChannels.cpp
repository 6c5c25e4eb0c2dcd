/*
 * Reads and updates channel records that the caller owns, through an index that must be below the
 * count. The frame differences rest on currentFrame, which the owner sets before asking for them.
 */
#include "engine/world/StampedChannels.h"

namespace zyn {

namespace {

constexpr uint8_t kResetState = 0x28;
constexpr uint8_t kCodeMask = 0xF8;
constexpr uint8_t kLowBits = 0x07;
constexpr uint8_t kCodeThree = 0x18;
constexpr uint8_t kCodeFive = 0x28;

}  // namespace

void StampedChannels::ResetChannel(uint32_t i) {
  StampedChannel& channel = channels_[i];
  channel.first = {};
  channel.second = {};
  channel.firstValue = 0.0f;
  channel.secondValue = 0.0f;
  channel.firstStamp = 0;
  channel.secondStamp = 0;
  channel.thirdStamp = 0;
  // Bit 1 outlives the reset: a state of 0x1E becomes 0x2A.
  channel.state = static_cast<uint8_t>((channel.state & StampedChannel::kBit1) | kResetState);
}

void StampedChannels::SettleState(uint32_t i) {
  StampedChannel& channel = channels_[i];
  // For example 0x1B becomes 0x2B; other codes stay as they are.
  if ((channel.state & kCodeMask) == kCodeThree) channel.state = static_cast<uint8_t>(kCodeFive | (channel.state & kLowBits));
}

uint32_t StampedChannels::FramesSince(uint32_t i, bool b) const {
  const StampedChannel& channel = channels_[i];
  const bool bit2 = (channel.state & StampedChannel::kBit2) != 0;
  // Unsigned subtraction stays right when the frame counter wraps: frame 1 less stamp 0xFFFFFFFE
  // is 3.
  return currentFrame - (bit2 == b ? channel.secondStamp : channel.thirdStamp);
}

float StampedChannels::Rate(uint32_t i) const {
  const StampedChannel& channel = channels_[i];
  const float change = channel.firstValue - channel.secondValue;
  const auto frames = static_cast<int32_t>(currentFrame - channel.firstStamp);
  // A change of 6 over 4 frames gives 1.5. A difference of zero, or a stamp ahead of the current
  // frame, returns the change undivided, which also avoids dividing by zero.
  return frames > 0 ? change / static_cast<float>(frames) : change;
}

}  // namespace zyn
