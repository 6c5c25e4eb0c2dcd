/*
 * Holds one sample of up to four float channels and answers it whatever time is asked. AddSample
 * overwrites the values that Evaluate and Error read, and shifts one bit into the forced history
 * that LastThreeForced tests. StepState and ChannelToInt16 touch no model state.
 */
#include "game/net/PHBDRModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "net/kit/log/Log.h"

namespace Corvane {

namespace {
// The state byte's values (the game asks for forced samples by setting it).
constexpr uint8_t kStateIdle = 0;
constexpr uint8_t kStateForceThree = 1;
constexpr uint8_t kStateForceOne = 2;
constexpr uint8_t kStateForceThreeAgain = 3;
constexpr uint8_t kStateSecondForced = 4;
constexpr uint8_t kStateLastForced = 5;
constexpr uint8_t kStateThreeTime = 129;
constexpr uint8_t kStateThreeTimeAgain = 131;
constexpr uint8_t kStateThreeTimeSecond = 132;
}  // namespace

// The limit keeps the copies and loops inside the fixed array: asked for 6 channels, the model
// keeps 4.
PHBDRModel::PHBDRModel(uint32_t channels) : channels_(std::min(channels, kMaxChannels)) {}

void PHBDRModel::AddSample(Time time, uint8_t state, const float* values, bool forced, const DRModelParameters&) {
  std::copy(values, values + channels_, values_.begin());
  lastTime_ = time;
  lastState_ = state;
  // Forced, forced, unforced leaves binary 110, so LastThreeForced is false; bits older than 32
  // samples fall off.
  forcedHistory_ = (forcedHistory_ << 1) | (forced ? 1u : 0u);
  hasSample_ = true;
}

void PHBDRModel::UpdateHistory(Time, const DRModelParameters&) {}

void PHBDRModel::Evaluate(Time, float* values, const DRModelParameters&) const {
  std::copy(values_.begin(), values_.begin() + channels_, values);
}

float PHBDRModel::Error(Time, const float* values, const DRModelParameters&) const {
  if (!hasSample_) return std::numeric_limits<float>::infinity();
  float error = 0.0f;
  for (uint32_t channel = 0; channel < channels_; ++channel) error += std::fabs(values[channel] - values_[channel]);
  return error;
}

// By value, 1 steps to 4, 5, 0 and 129 to 132, 5, 0, while 2 goes straight to 0.
uint8_t PHBDRModel::StepState(uint8_t state) {
  switch (state) {
    case kStateIdle: return kStateIdle;
    case kStateForceThree:
    case kStateForceThreeAgain: return kStateSecondForced;
    case kStateSecondForced:
    case kStateThreeTimeSecond: return kStateLastForced;
    case kStateForceOne:
    case kStateLastForced: return kStateIdle;
    case kStateThreeTime:
    case kStateThreeTimeAgain: return kStateThreeTimeSecond;
    default:
      Corvane::Trace(kLogDebug, "Value: %u", static_cast<unsigned>(state));
      return state;
  }
}

int16_t ChannelToInt16(float value) {
  constexpr float kLowest = std::numeric_limits<int16_t>::min();
  constexpr float kHighest = std::numeric_limits<int16_t>::max();
  // Tested first because clamp passes a NaN through and lround has no defined result for it.
  // Otherwise 40000 gives 32767 and -2.5 gives -3.
  if (!(value == value)) return 0;  // not a number
  return static_cast<int16_t>(std::lround(std::clamp(value, kLowest, kHighest)));
}

}  // namespace Corvane
