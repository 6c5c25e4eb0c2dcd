/*
 * Keeps up to three sample times as the newest time and two gaps, and decides whether a sample
 * waits, is dropped or changes the window. PopDueSample sends a waiting sample through Add again
 * with deferral off. Unless the sample is deferred or ignored, the times have already changed when
 * the state is returned.
 */
#include "game/net/extrapolation/PHBDRSampleTimes.h"

namespace Corvane {

bool PHBDRSampleTimes::IsDue(Time time, uint8_t kind, Time now) const {
  return kind == UpdateKind::kReset ? now.value >= time.value : now.value >= lastTime.value;
}

void PHBDRSampleTimes::Shift(Time time) {
  // The first sample sets only lastTime, so both gaps stay unset.
  if (lastTime.value != 0) {
    firstGap = lastGap;
    lastGap = static_cast<int32_t>(Time::Subtract(time, lastTime));
  }
  lastTime = time;
}

SampleState PHBDRSampleTimes::Add(Time time, uint8_t kind, bool deferrable, Time now) {
  const uint32_t known = KnownSamples();
  if (deferrable && (!deferred.empty() || (known == 3 && !IsDue(time, kind, now)))) {
    deferred.push_back({time, kind, {}});
    return SampleState::kDefer;
  }
  SampleState state;
  if (kind == UpdateKind::kStop) {
    state = known < 3 || time.value > lastTime.value ? SampleState::kStop : SampleState::kReset;
  } else if (kind == UpdateKind::kReset) {
    state = SampleState::kReset;
  } else if (time.value > lastTime.value) {
    state = SampleState::kAppend;
  } else {
    // A late sample: placed inside the window, or dropped when it adds nothing.
    if (time.value == lastTime.value) return SampleState::kIgnore;
    const int32_t behindNewest = static_cast<int32_t>(Time::Subtract(lastTime, time));
    if ((known >= 1 && lastGap == kUnsetGap) || time.value > MiddleTime().value) {
      // With samples at 900 and 1000, a late 960 gives gaps of 60 and 40.
      if (lastGap != kUnsetGap) firstGap = lastGap - behindNewest;
      lastGap = behindNewest;
      return SampleState::kInsertBeforeNewest;
    }
    if (time.value == MiddleTime().value) return SampleState::kIgnore;
    if (known == 3 && time.value <= OldestTime().value) return SampleState::kIgnore;
    // With middle 900 and newest 1000, a sample at 850 gives 150 - 100 = 50.
    firstGap = behindNewest - lastGap;
    return SampleState::kReplaceOldest;
  }
  // Three shifts fill even an empty window with one time and zero gaps; two keep the previous
  // newest as the oldest.
  const int shifts = state == SampleState::kAppend ? 1 : state == SampleState::kStop ? 2 : 3;
  for (int i = 0; i < shifts; ++i) Shift(time);
  return state;
}

SampleState PHBDRSampleTimes::PopDueSample(Time now, DeferredSample& sample) {
  sample = deferred.front();
  deferred.erase(deferred.begin());
  return Add(sample.time, sample.kind, false, now);
}

}  // namespace Corvane
