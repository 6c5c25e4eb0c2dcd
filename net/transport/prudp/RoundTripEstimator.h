#pragma once
// The smoothed round-trip time of one end point and the base retransmission time-out that
// follows from it (the smoothed time plus its variation).
//
//   estimator.Init(250);
//   estimator.AddSample(ackTime - sendTime);
//   uint32_t base = estimator.GetBaseTimeOut();

#include <cstdint>

namespace Corvane {

class RoundTripEstimator {
 public:
  void Init(uint32_t roundTrip) {
    smoothedTimes8_ = roundTrip * 8;
    variationTimes4_ = 0;
    last_ = roundTrip;
  }
  void AddSample(uint32_t sample) {
    const int32_t error = static_cast<int32_t>(sample - smoothedTimes8_ / 8);
    smoothedTimes8_ += static_cast<uint32_t>(error);
    const uint32_t magnitude = static_cast<uint32_t>(error < 0 ? -error : error);
    variationTimes4_ += magnitude - variationTimes4_ / 4;
    last_ = sample;
  }
  /// The smoothed time plus the variation with its two lowest bits cleared.
  uint32_t GetBaseTimeOut() const { return smoothedTimes8_ / 8 + (variationTimes4_ & ~3u); }
  uint32_t GetRoundTrip() const { return smoothedTimes8_ / 8; }
  uint32_t GetLastSample() const { return last_; }

 private:
  uint32_t smoothedTimes8_ = 0;
  uint32_t variationTimes4_ = 0;
  uint32_t last_ = 0;
};

}  // namespace Corvane
