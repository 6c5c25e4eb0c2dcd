#pragma once
// The dead-reckoning model of an extrapolated dataset: the samples received or sent so far
// and what they say a field is at a given time. One channel per field, in the fields' wire
// order. This is the least model: it keeps the newest sample and answers it as the value at
// any time; its error is the summed absolute difference of the channels. The replicated-object
// layer replaces it in place with one that extrapolates.
//
//   Corvane::PHBDRModel model(3);
//   model.AddSample(t, state, values, /*forced=*/false, parameters);
//   float now[3];
//   model.Evaluate(t + 50, now, parameters);           // the newest sample's values

#include <array>
#include <cstdint>

#include "net/kit/time/Time.h"

namespace Corvane {

/// The six values every channel operation of a model is handed, in this order; the least
/// model passes them through untouched.
struct DRModelParameters {
  float first = 4.0f;
  float second = -1.0f;
  int32_t third = 1000;
  int32_t fourth = 250;
  uint8_t flag = 1;
  int32_t sixth = 3500;
};

class PHBDRModel {
 public:
  /// The most fields an extrapolated dataset has.
  static constexpr uint32_t kMaxChannels = 4;

  explicit PHBDRModel(uint32_t channels);

  uint32_t GetChannelCount() const { return channels_; }
  bool HasSample() const { return hasSample_; }
  /// The newest sample's time (0 before any).
  Time GetLastSampleTime() const { return lastTime_; }
  /// One bit per sample, newest lowest, set when the sample was forced.
  uint32_t GetForcedHistory() const { return forcedHistory_; }
  /// True when the three newest samples were all forced.
  bool LastThreeForced() const { return (forcedHistory_ & kThreeSamples) == kThreeSamples; }

  /// A sample of `GetChannelCount()` values at `time`, with the dataset's state byte.
  void AddSample(Time time, uint8_t state, const float* values, bool forced, const DRModelParameters& parameters);
  /// Brings the history up to `time` (the least model has nothing to age).
  void UpdateHistory(Time time, const DRModelParameters& parameters);
  /// The channels' values at `time`: the newest sample's (zero before any).
  void Evaluate(Time time, float* values, const DRModelParameters& parameters) const;
  /// The summed error of `values` against the model at `time`; before any sample it is
  /// infinite, so the first sample always goes out.
  float Error(Time time, const float* values, const DRModelParameters& parameters) const;

  /// The state byte after a send pass: 1 and 3 give three forced passes, 2 one, 129 and 131
  /// one three-time update; an unknown value stays (traced).
  static uint8_t StepState(uint8_t state);

 private:
  static constexpr uint32_t kThreeSamples = 0x7;

  std::array<float, kMaxChannels> values_{};
  Time lastTime_{};
  uint32_t forcedHistory_ = 0;
  uint32_t channels_;
  uint8_t lastState_ = 0;
  bool hasSample_ = false;
};

/// A rotation channel back into its 16-bit field: rounded and held to the field's range.
int16_t ChannelToInt16(float value);

}  // namespace Corvane
