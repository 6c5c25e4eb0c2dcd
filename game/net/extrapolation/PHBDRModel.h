#pragma once
// The dead-reckoning model of an extrapolated dataset (position-history based): the window
// of the last three samples, shared times and one channel per field, and what they say the
// fields are at any session time. A duplica adds each sample it reads (received) and shows
// the model's values; the master adds each sample it sends, so that it knows what the
// duplicas show and when they need a new one.
//
//   Corvane::PHBDRModel model(3);
//   model.AddSample(t, values, /*received=*/true, kind, now, params);
//   float shown[3];
//   model.ValuesAt(now, shown, params);
//
// Samples that are not finite are ignored; samples ahead of the session clock wait in a
// bounded list (when it is full the oldest of them applies at once).

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/net/extrapolation/PHBDRChannel.h"
#include "game/net/extrapolation/PHBDRSampleTimes.h"
#include "net/kit/time/Time.h"
#include "net/objects/DataSet.h"

namespace Corvane {

class PHBDRModel : public UpdateContext {
 public:
  /// The most fields an extrapolated dataset has.
  static constexpr uint32_t kMaxChannels = kMaxSampleChannels;
  /// Deferred samples a model holds at most.
  static constexpr uint32_t kMaxDeferredSamples = 16;
  /// The sent-bits mask the update protocol tests: the last three updates.
  static constexpr uint8_t kLastThreeSent = 0x7;

  explicit PHBDRModel(uint32_t channels);
  ~PHBDRModel() override;

  uint32_t GetChannelCount() const { return channels_; }
  bool HasSample() const { return times_.lastTime.value != 0; }
  /// The newest sample's time (0 before any).
  Time GetLastSampleTime() const { return times_.lastTime; }
  const PHBDRSampleTimes& GetTimes() const { return times_; }
  const PHBDRChannel& GetChannel(uint32_t index) const { return channelData_[index]; }

  /// Applies the due deferred samples, then adds the sample at the session time `now`.
  void AddSample(Time time, const float* values, bool received, uint8_t kind, Time now, const PHBDRParams& params);
  void ApplyDueSamples(Time now, const PHBDRParams& params);
  /// The fields at `t` (deferred samples due by then applied first).
  void ValuesAt(Time t, float* values, const PHBDRParams& params) { ValuesOf(t, values, params, channels_); }
  /// The same given the model's channel count, which an extrapolated dataset knows when it
  /// is compiled: every duplica reads its fields each frame, so the loop unrolls. The count
  /// is held to the channels a model has room for.
  void ValuesOf(Time t, float* values, const PHBDRParams& params, uint32_t count) {
    count = std::min(count, kMaxChannels);
    // Mostly nothing is deferred and every segment still holds: then nothing is called, and
    // the caller's loop keeps its values in registers.
    if (!times_.deferred.empty() || !SegmentsOpenAt(t, count)) return SettledValuesOf(t, values, params, count);
#pragma GCC unroll 4
    for (uint32_t i = 0; i < count; ++i) values[i] = channelData_[i].SegmentAt(t);
  }
  /// The summed squared error of `actual` against the model at `t`. An update pass asks it
  /// of every station it judges: inline.
  float SquaredDistance(const float* actual, Time t, const PHBDRParams& params) {
    return SquaredDistanceOf(actual, t, params, channels_);
  }
  /// The same given the model's channel count, which an extrapolated dataset's update pass
  /// knows when it is compiled: the loop unrolls. The count is held to the channels a model
  /// has room for.
  float SquaredDistanceOf(const float* actual, Time t, const PHBDRParams& params, uint32_t count) {
    count = std::min(count, kMaxChannels);
    float sum = 0.0f;
    // At most kMaxChannels: unrolled, every update pass runs it.
#pragma GCC unroll 4
    for (uint32_t i = 0; i < count; ++i) sum += channelData_[i].SquaredError(params, times_, actual[i], t);
    return sum;
  }
  /// Whether the segments of the first `count` channels all still hold at `t`: the squared
  /// distance then rewrites none of them, and OpenSquaredDistanceOf answers it.
  bool SegmentsOpenAt(Time t, uint32_t count) const {
    count = std::min(count, kMaxChannels);
#pragma GCC unroll 4
    for (uint32_t i = 0; i < count; ++i) {
      if (!channelData_[i].OpenAt(t)) return false;
    }
    return true;
  }
  /// SquaredDistanceOf of segments that all still hold at `t`: it only reads, so a caller
  /// that checked SegmentsOpenAt calls nothing.
  float OpenSquaredDistanceOf(const float* actual, Time t, uint32_t count) const {
    count = std::min(count, kMaxChannels);
    float sum = 0.0f;
#pragma GCC unroll 4
    for (uint32_t i = 0; i < count; ++i) {
      const float error = actual[i] - channelData_[i].SegmentAt(t);
      sum += error * error;
    }
    return sum;
  }

  /// Shifts in one bit per written update.
  void MarkSent(bool bit) { sentBits_ = static_cast<uint8_t>((sentBits_ << 1) | (bit ? 1u : 0u)); }
  bool SentBitsAll(uint8_t mask) const { return (sentBits_ & mask) == mask; }
  uint8_t GetSentBits() const { return sentBits_; }

  /// The kind byte after a write: 1 and 3 give two further forced updates, 2 none, 129 and
  /// 131 two more; an unknown value stays (logged).
  static uint8_t StepState(uint8_t state);
  /// The kinds game code may set: 1, 2, 3, 129 and 131.
  static bool IsSettableKind(uint8_t kind);

 private:
  void ApplyDeferred(Time now, const PHBDRParams& params);
  /// ValuesOf after applying the due samples and rewriting the segments that ran out.
  [[gnu::noinline]] void SettledValuesOf(Time t, float* values, const PHBDRParams& params, uint32_t count);

  // What judging a station reads first, beside the vtable: the count, the bits, the times.
  uint32_t channels_;
  uint8_t sentBits_ = 0;
  PHBDRSampleTimes times_;
  std::array<PHBDRChannel, kMaxChannels> channelData_{};
};

/// A rotation channel back into its 16-bit field: truncated toward zero and held to the
/// field's range (not a number reads 0).
int16_t ChannelToInt16(float value);

}  // namespace Corvane
