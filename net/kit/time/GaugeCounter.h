#pragma once
// A named gauge: a current value with its maximum, minimum and a mean, kept in one
// process-wide registry of counters.
//
//   static Corvane::GaugeCounter queue(u"PRUDP Dispatch Queue", true, 60000);
//   queue.Add(1);
//   ...
//   queue.Subtract(1);
//
// A counter that is not started starts (and resets its statistics) at its first change.
// While counters are disabled new ones are not registered and none is unregistered.

#include <cstdint>

#include "net/kit/memory/RootObject.h"

namespace Corvane {

class GaugeCounter : public RootObject {
 public:
  GaugeCounter(const char16_t* name, bool started, uint32_t periodMs);
  ~GaugeCounter() override;
  GaugeCounter(const GaugeCounter&) = delete;
  GaugeCounter& operator=(const GaugeCounter&) = delete;

  void Set(uint32_t value);
  /// Returns the new value.
  uint32_t Add(uint32_t delta);
  /// Returns the new value.
  uint32_t Subtract(uint32_t delta);
  /// Maximum and minimum become the current value, the mean too, the weight 1.
  void Reset();

  const char16_t* GetName() const { return name_; }
  uint32_t GetValue() const { return value_; }
  uint32_t GetMaximum() const { return maximum_; }
  uint32_t GetMinimum() const { return minimum_; }
  float GetMean() const { return mean_; }
  float GetWeight() const { return weight_; }
  bool IsStarted() const { return started_; }
  uint32_t GetStartTime() const { return startTime_; }
  uint32_t GetPeriod() const { return period_; }
  uint32_t GetSerial() const { return serial_; }
  GaugeCounter* GetNext() const { return next_; }

  /// The first registered counter (null when none).
  static GaugeCounter* GetFirst();
  /// Counters registered now.
  static uint32_t GetCount();
  /// While set, new counters are not registered and unregistering is skipped.
  static void SetDisabled(bool disabled);

 private:
  /// Becomes started and resets when not started; true when it already was.
  bool StartIfStopped();

  GaugeCounter* next_ = nullptr;
  GaugeCounter* previous_ = nullptr;
  bool started_;
  uint32_t value_ = 0;
  uint32_t maximum_ = 0;
  uint32_t minimum_ = 0;
  uint32_t startTime_ = 0;  // low word of the kit clock
  const char16_t* name_;
  uint32_t period_;
  float mean_ = 0;
  float weight_ = 1;
  uint32_t serial_;
  bool linked_ = false;
};

}  // namespace Corvane
