#pragma once
// A named statistic over the last second, kept in ten buckets of 100 ms, with the
// smallest and largest one-second sums seen and the total of everything added.
//
//   static Corvane::RateCounter errors(u"Error Event", Corvane::GetKitTime(), true);
//   errors.Add(1, Corvane::GetKitTime());
//   uint32_t lastSecond = errors.GetValue(Corvane::RateCounter::kWindowSum);
//
// Every counter joins one process-wide list. Counters made before the kit runs (static)
// join and stay without taking the list's lock.

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/text/String.h"

namespace Corvane {

class RateCounter : public RootObject {
 public:
  /// Slices of the window and the milliseconds each covers.
  static constexpr uint32_t kBucketCount = 10;
  static constexpr uint64_t kBucketMs = 100;
  static constexpr uint64_t kWindowMs = kBucketCount * kBucketMs;
  /// The minimum until a second has passed since the start.
  static constexpr uint32_t kNoMinimum = 0xFFFFFFFFu;

  /// What GetValue reads.
  enum ValueKind : uint32_t { kNothing = 0, kWindowSum = 1, kAveragePerSecond = 2, kMinimum = 3, kMaximum = 4, kTotal = 5 };

  RateCounter(const char16_t* name, uint64_t startTime, bool isStatic, bool secondFlag = false);
  ~RateCounter() override;
  RateCounter(const RateCounter&) = delete;
  RateCounter& operator=(const RateCounter&) = delete;

  /// Adds a value at a kit time (milliseconds).
  void Add(uint32_t value, uint64_t time);
  /// One of the figures, after bringing the window up to now; false for a kind above 5
  /// (the value is then 0).
  bool GetValue(uint32_t kind, uint32_t& value);
  /// As GetValue, with 0 for a refused kind.
  uint32_t GetValue(uint32_t kind);
  /// Total over whole seconds since the start, after bringing the window up to now; 0
  /// until more than a second has passed.
  float GetRate();
  /// The total, after bringing the window up to now.
  uint32_t GetTotal();

  void SetName(const char16_t* name) { name_ = name; }
  const String& GetName() const { return name_; }
  uint32_t GetSequenceNumber() const { return sequence_; }
  uint32_t GetBucket(uint32_t index) const { return buckets_[index]; }
  bool IsStatic() const { return static_; }
  bool GetSecondFlag() const { return secondFlag_; }
  RateCounter* GetNext() const { return next_; }

  /// The first counter of the process-wide list (null when none).
  static RateCounter* GetFirst();
  /// Counters in the list now.
  static uint32_t GetCount();

 private:
  static uint32_t BucketOf(uint64_t time) { return static_cast<uint32_t>((time / kBucketMs) % kBucketCount); }
  /// Clears the buckets of the slices that passed since the last addition.
  void ClearElapsedBuckets(uint64_t time);
  /// The window's sum is kept as the buckets change (modulo 2^32, as their sum would be).
  void ClearBucket(uint32_t index) {
    windowSum_ -= buckets_[index];
    buckets_[index] = 0;
  }

  RateCounter* next_ = nullptr;
  RateCounter* previous_ = nullptr;
  uint32_t sequence_ = 0;
  String name_;
  uint32_t buckets_[kBucketCount] = {};
  uint32_t minimum_ = kNoMinimum;
  uint32_t maximum_ = 0;
  uint32_t windowSum_ = 0;
  uint32_t total_ = 0;
  uint64_t lastTime_ = 0;
  uint64_t startTime_;
  bool static_;
  bool secondFlag_;
};

}  // namespace Corvane
