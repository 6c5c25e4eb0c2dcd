/*
 * Feeds samples into the shared time window and the channels over it, and reads the values back.
 * An accepted sample first moves the shared times, then the channels, so the two must change
 * together. Deferred samples that have come due go in before a newer sample is added or a value is
 * read.
 */
#include "game/net/extrapolation/PHBDRModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "net/kit/log/Log.h"

namespace Corvane {

// Held to the room in channelData_, since the loops and copies up to channels_ don't check it
// again.
PHBDRModel::PHBDRModel(uint32_t channels) : channels_(std::min(channels, kMaxChannels)) {}

PHBDRModel::~PHBDRModel() = default;

void PHBDRModel::ApplyDeferred(Time now, const PHBDRParams& params) {
  DeferredSample sample;
  // Needs a non-empty list. The pop adds with deferral off, so the state is never kDefer and the
  // list shrinks by one, which ends the loop in ApplyDueSamples.
  const SampleState state = times_.PopDueSample(now, sample);
  PHBDRChannel::TakeAll(channelData_.data(), channels_, sample.values.data(), state, params, times_, true, sample.kind,
                        now);
}

void PHBDRModel::ApplyDueSamples(Time now, const PHBDRParams& params) {
  while (times_.HasDueSample(now)) ApplyDeferred(now, params);
}

void PHBDRModel::SettledValuesOf(Time t, float* values, const PHBDRParams& params, uint32_t count) {
  if (!times_.deferred.empty()) ApplyDueSamples(t, params);
  for (uint32_t i = 0; i < count; ++i) values[i] = channelData_[i].ValueAt(params, times_, t);
}

void PHBDRModel::AddSample(Time time, const float* values, bool received, uint8_t kind, Time now,
                           const PHBDRParams& params) {
  for (uint32_t i = 0; i < channels_; ++i) {
    // Checked for all channels before anything moves, so one bad value can't leave times and
    // channels out of step.
    if (!std::isfinite(values[i])) return;
  }
  // The sender's own samples mostly just move the window on: nothing to decide.
  if (!received && !UpdateKind::KeepsSegments(kind) && times_.AppendsPlainly(time, kind, now)) {
    times_.Shift(time);
    for (uint32_t i = 0; i < channels_; ++i) channelData_[i].AppendSent(values[i], params, times_, now);
    return;
  }
  ApplyDueSamples(now, params);
  // A peer whose clock runs ahead fills the list no further: its oldest sample applies.
  if (times_.deferred.size() >= kMaxDeferredSamples) ApplyDeferred(now, params);
  // With 16 waiting, one was just applied, so this sample queues behind the other 15.
  const SampleState state = times_.Add(time, kind, true, now);
  if (state == SampleState::kDefer) {
    // Add queued the entry with zero values, and back() is still that entry here.
    std::copy_n(values, channels_, times_.deferred.back().values.begin());
    return;
  }
  PHBDRChannel::TakeAll(channelData_.data(), channels_, values, state, params, times_, received, kind, now);
}

// For example, 3 steps to 4, 5, then 0, and 129 to 132, 5, then 0.
uint8_t PHBDRModel::StepState(uint8_t state) {
  switch (state) {
    case UpdateKind::kOrdinary:
      return UpdateKind::kOrdinary;
    case UpdateKind::kReset:
    case UpdateKind::kForced:
      return UpdateKind::kSecondForced;
    case UpdateKind::kSecondForced:
    case UpdateKind::kJumpLast:
      return UpdateKind::kLastForced;
    case UpdateKind::kStop:
    case UpdateKind::kLastForced:
      return UpdateKind::kOrdinary;
    case UpdateKind::kJump:
    case UpdateKind::kJumpAgain:
      return UpdateKind::kJumpLast;
    default:
      Corvane::Trace(kLogDebug, "Value: %u", static_cast<unsigned>(state));
      return state;
  }
}

bool PHBDRModel::IsSettableKind(uint8_t kind) {
  return kind == UpdateKind::kReset || kind == UpdateKind::kStop || kind == UpdateKind::kForced ||
         kind == UpdateKind::kJump || kind == UpdateKind::kJumpAgain;
}

int16_t ChannelToInt16(float value) {
  constexpr float kLowest = std::numeric_limits<int16_t>::min();
  constexpr float kHighest = std::numeric_limits<int16_t>::max();
  // Tested first because clamp passes NaN through, and converting that to an integer is undefined.
  // Otherwise 40000 gives 32767 and -1.9 gives -1.
  if (std::isnan(value)) return 0;
  return static_cast<int16_t>(std::trunc(std::clamp(value, kLowest, kHighest)));
}

}  // namespace Corvane
