/*
 * Keeps a sliding one-second sum in a ring of buckets indexed by time, plus a running total and
 * the extremes of that sum. Additions first clear the buckets whose time has passed, then update
 * the figures under one lock shared by all counters. The getters bring the window up to now by
 * adding 0, so reading a figure also changes the counter's state and may move its minimum or
 * maximum.
 */
#include "net/kit/statistics/RateCounter.h"

#include <cmath>

#include "net/kit/threads/CriticalSection.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {

struct RateCounterList {
  RateCounter* first = nullptr;
  RateCounter* last = nullptr;
  uint32_t count = 0;
  uint32_t nextSequence = 0;
};

// Constant-initialised, so it is ready before any counter's constructor runs during start-up.
RateCounterList gRateCounters;

// Guards every addition and the list; made on first use so static counters of other
// files can join before it would otherwise exist.
CriticalSection& RateCounterLock() {
  static CriticalSection lock(kLockLevelDefault);
  return lock;
}

}  // namespace

RateCounter::RateCounter(const char16_t* name, uint64_t startTime, bool isStatic, bool secondFlag)
    : name_(name), startTime_(startTime), static_(isStatic), secondFlag_(secondFlag) {
  CriticalSection& lock = RateCounterLock();
  if (!static_) lock.Enter();
  // The sequence number is not lowered when a counter leaves, unlike the count, so later counters
  // do not take over a departed one's number.
  sequence_ = gRateCounters.nextSequence++;
  previous_ = gRateCounters.last;
  if (gRateCounters.last != nullptr) gRateCounters.last->next_ = this; else gRateCounters.first = this;
  gRateCounters.last = this;
  ++gRateCounters.count;
  if (!static_) lock.Leave();
}

RateCounter::~RateCounter() {
  // Static counters stay listed until the process ends.
  if (static_) return;
  ScopedCS hold(RateCounterLock());
  if (previous_ != nullptr) previous_->next_ = next_; else gRateCounters.first = next_;
  if (next_ != nullptr) next_->previous_ = previous_; else gRateCounters.last = previous_;
  --gRateCounters.count;
}

void RateCounter::ClearElapsedBuckets(uint64_t time) {
  // After a full window, or when the time runs backwards, no bucket can be kept.
  if (time < lastTime_ || time - lastTime_ >= kWindowMs) {
    for (uint32_t& bucket : buckets_) bucket = 0;
    windowSum_ = 0;
    return;
  }
  const uint32_t i = BucketOf(lastTime_);
  const uint32_t j = BucketOf(time);
  // From 250 to 520 the slot moves from 2 to 5, so slots 3, 4 and 5 are cleared. From 850 to 1120
  // it wraps from 8 to 1, so slots 0, 1 and 9 are cleared.
  if (j > i) {
    for (uint32_t k = i + 1; k <= j; ++k) ClearBucket(k);
  } else if (j < i) {
    for (uint32_t k = 0; k <= j; ++k) ClearBucket(k);
    for (uint32_t k = i + 1; k < kBucketCount; ++k) ClearBucket(k);
  }
}

void RateCounter::Add(uint32_t value, uint64_t time) {
  ScopedCS hold(RateCounterLock());
  // An addition at the time of the last one has no slice to clear.
  if (time != lastTime_) ClearElapsedBuckets(time);
  total_ += value;
  buckets_[BucketOf(time)] += value;
  windowSum_ += value;
  lastTime_ = time;
  // Until more than a second has passed since the start, the sum covers a partly filled window and
  // would give a false minimum.
  if (time > startTime_ && time - startTime_ > kWindowMs) {
    if (windowSum_ < minimum_) minimum_ = windowSum_;
    if (windowSum_ > maximum_) maximum_ = windowSum_;
  }
}

bool RateCounter::GetValue(uint32_t kind, uint32_t& value) {
  value = 0;
  if (kind > kTotal) return false;
  // Add takes and releases the lock itself, so the later GetRate call can enter it again without
  // nesting.
  Add(0, GetKitTime());
  switch (kind) {
    case kWindowSum: value = windowSum_; break;
    case kAveragePerSecond: value = static_cast<uint32_t>(std::lround(GetRate())); break;
    case kMinimum: value = minimum_; break;
    case kMaximum: value = maximum_; break;
    case kTotal: value = total_; break;
    default: break;
  }
  return true;
}

uint32_t RateCounter::GetValue(uint32_t kind) {
  uint32_t value = 0;
  GetValue(kind, value);
  return value;
}

float RateCounter::GetRate() {
  const uint64_t now = GetKitTime();
  Add(0, now);
  if (now <= startTime_ || now - startTime_ <= kWindowMs) return 0.0f;
  // The window is 1000 ms, so this counts whole seconds. A total of 10 after 2900 ms gives 10 / 2
  // = 5.0; the check above keeps the divisor at 1 or more.
  const uint64_t seconds = (now - startTime_) / kWindowMs;
  return static_cast<float>(total_) / static_cast<float>(seconds);
}

uint32_t RateCounter::GetTotal() {
  Add(0, GetKitTime());
  return total_;
}

RateCounter* RateCounter::GetFirst() { return gRateCounters.first; }
uint32_t RateCounter::GetCount() { return gRateCounters.count; }

}  // namespace Corvane
