#pragma once
// The times of a dead-reckoning model's three-sample window, shared by its channels: the
// newest sample's time and the gaps back to the middle and the oldest one, and the samples
// held back because they arrived ahead of the session clock. Add decides where a new sample
// goes (the SampleState its channels then apply).
//
//   PHBDRSampleTimes times;
//   SampleState state = times.Add(t, kind, /*deferrable=*/true, now);
//   if (state == SampleState::kDefer) ...            // applied later, oldest first
//
// Times are session milliseconds (0: none); gaps are -1 while unset.

#include <array>
#include <cstdint>
#include <vector>

#include "net/kit/time/Time.h"

namespace Corvane {

/// What a sample does to the window.
enum class SampleState : uint8_t {
  kIgnore = 0,
  kReplaceOldest = 1,
  kInsertBeforeNewest = 2,
  kAppend = 3,
  kStop = 4,
  kReset = 5,
  kDefer = 6,
};

/// The update kind byte sent with every sample.
namespace UpdateKind {
inline constexpr uint8_t kOrdinary = 0;
inline constexpr uint8_t kReset = 1;
inline constexpr uint8_t kStop = 2;
inline constexpr uint8_t kForced = 3;
inline constexpr uint8_t kSecondForced = 4;
inline constexpr uint8_t kLastForced = 5;
/// The high bit: the sender's own model keeps its segments.
inline constexpr uint8_t kKeepSegments = 0x80;
inline constexpr uint8_t kJump = 129;
inline constexpr uint8_t kJumpAgain = 131;
inline constexpr uint8_t kJumpLast = 132;
/// The kinds whose samples leave the sender's own segments as they are.
inline constexpr bool KeepsSegments(uint8_t kind) { return kind == kJump || kind == kJumpAgain || kind == kJumpLast; }
}  // namespace UpdateKind

/// The most fields an extrapolated dataset has: one model channel each.
inline constexpr uint32_t kMaxSampleChannels = 4;

/// A sample held back, with its field values until it applies.
struct DeferredSample {
  Time time{};
  uint8_t kind = 0;
  std::array<float, kMaxSampleChannels> values{};
};

class PHBDRSampleTimes {
 public:
  static constexpr int32_t kUnsetGap = -1;

  /// Known samples: 0 to 3. Every new sample asks it per channel: inline.
  uint32_t KnownSamples() const {
    if (lastTime.value == 0) return 0;
    if (lastGap == kUnsetGap) return 1;
    return firstGap == kUnsetGap ? 2 : 3;
  }
  Time MiddleTime() const { return Time::AddOffset(lastTime, -lastGap); }
  Time OldestTime() const { return Time::AddOffset(MiddleTime(), -firstGap); }

  /// Where the sample goes; a deferred one (ahead of `now` while three are known, or behind
  /// others deferred) is queued and answers kDefer (its values are the caller's to keep with it).
  SampleState Add(Time time, uint8_t kind, bool deferrable, Time now);
  /// The first deferred sample is due at `now`.
  bool HasDueSample(Time now) const { return !deferred.empty() && IsDue(deferred.front().time, deferred.front().kind, now); }
  /// Takes the first deferred sample and adds it (not deferrable); its state, and the sample.
  SampleState PopDueSample(Time now, DeferredSample& sample);
  /// A reset is due once `now` reaches its time, any other sample once `now` reaches the
  /// newest known sample's.
  bool IsDue(Time time, uint8_t kind, Time now) const;
  int32_t TimeSinceLast(Time time) const { return static_cast<int32_t>(Time::Subtract(time, lastTime)); }
  /// Whether a sample at `time` of `kind`, added at `now`, simply becomes the newest one:
  /// nothing deferred, later than the newest, due, and of a kind that neither stops nor
  /// resets the window.
  bool AppendsPlainly(Time time, uint8_t kind, Time now) const {
    return deferred.empty() && time.value > lastTime.value && now.value >= lastTime.value &&
           kind != UpdateKind::kStop && kind != UpdateKind::kReset;
  }
  /// Makes `time` the newest sample's, the others moving back one place.
  void Shift(Time time);

  int32_t firstGap = kUnsetGap;
  int32_t lastGap = kUnsetGap;
  Time lastTime{};
  /// Oldest first; short and rarely used, so a plain array that allocates nothing while empty.
  std::vector<DeferredSample> deferred;
};

}  // namespace Corvane
