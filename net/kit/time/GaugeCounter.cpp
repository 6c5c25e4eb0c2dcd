/*
 * Tracks a value with its highest and lowest since the last Reset, and links counters into a
 * process-wide list that starts at GetFirst. Set, Add and Subtract change the value first and then
 * call StartIfStopped, so the first change to a stopped counter begins its statistics at the new
 * value.
 */
#include "net/kit/time/GaugeCounter.h"

#include <algorithm>

#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {

// Registration is not locked: counters are made by static initialisers and long-lived
// kit objects on one thread.
struct CounterRegistry {
  GaugeCounter* head = nullptr;
  GaugeCounter* tail = nullptr;
  uint32_t count = 0;
  // Taken by each counter made, linked or not, and not lowered when one is destroyed, unlike
  // count.
  uint32_t nextSerial = 0;
  bool disabled = false;
};

CounterRegistry& Registry() {
  static CounterRegistry registry;
  return registry;
}

}  // namespace

GaugeCounter::GaugeCounter(const char16_t* name, bool started, uint32_t periodMs)
    : started_(started), name_(name), period_(periodMs), serial_(Registry().nextSerial++) {
  Reset();
  CounterRegistry& registry = Registry();
  if (registry.disabled) return;
  previous_ = registry.tail;
  if (registry.tail != nullptr) registry.tail->next_ = this; else registry.head = this;
  registry.tail = this;
  ++registry.count;
  linked_ = true;
}

GaugeCounter::~GaugeCounter() {
  CounterRegistry& registry = Registry();
  if (!linked_ || registry.disabled) return;
  if (previous_ != nullptr) previous_->next_ = next_; else registry.head = next_;
  if (next_ != nullptr) next_->previous_ = previous_; else registry.tail = previous_;
  --registry.count;
}

void GaugeCounter::Reset() {
  // The range closes on the present value, not on zero: a counter at 7 restarts with both ends at
  // 7.
  maximum_ = minimum_ = value_;
  mean_ = static_cast<float>(value_);
  weight_ = 1.0f;
  startTime_ = static_cast<uint32_t>(GetKitTime());
}

// Answers the state before the call. False means Reset has just run, so both ends already equal
// the value and the caller has nothing to compare.
bool GaugeCounter::StartIfStopped() {
  if (started_) return true;
  started_ = true;
  Reset();
  return false;
}

void GaugeCounter::Set(uint32_t value) {
  value_ = value;
  // A stopped counter set to 5, 9 and then 3 ends with minimum 3 and maximum 9.
  if (!StartIfStopped()) return;
  maximum_ = std::max(maximum_, value);
  minimum_ = std::min(minimum_, value);
}

uint32_t GaugeCounter::Add(uint32_t delta) {
  value_ += delta;
  // Short of wrapping, adding cannot lower the value, so the minimum needs no test; Subtract is
  // the mirror case.
  if (StartIfStopped()) maximum_ = std::max(maximum_, value_);
  return value_;
}

uint32_t GaugeCounter::Subtract(uint32_t delta) {
  value_ -= delta;
  if (StartIfStopped()) minimum_ = std::min(minimum_, value_);
  return value_;
}

GaugeCounter* GaugeCounter::GetFirst() { return Registry().head; }
uint32_t GaugeCounter::GetCount() { return Registry().count; }
void GaugeCounter::SetDisabled(bool disabled) { Registry().disabled = disabled; }

}  // namespace Corvane
