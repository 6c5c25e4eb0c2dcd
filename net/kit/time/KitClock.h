#pragma once
// The kit clock: milliseconds that start at 1 and never go back, whatever the reading
// under them does. Tests make kit time pass by installing a time source.
//
//   uint64_t now = Corvane::GetKitTime();
//   ...
//   ManualTimeSource source;                       // a test's clock
//   Corvane::ScopedKitTimeSource use(&source);     // kit time follows it
//
// The reading is the monotonic clock unless a time source is installed.

#include <cstdint>

#include "net/kit/time/Time.h"

namespace Corvane {

/// A reading in milliseconds in place of the system's clock.
class KitTimeSource {
 public:
  virtual ~KitTimeSource() = default;
  virtual uint64_t ReadMilliseconds() = 0;
};

/// The kit clock in milliseconds: 1 on its first call, never decreasing.
uint64_t GetKitTime();
/// The kit clock for a reading of the monotonic counter in microseconds taken just now:
/// what GetKitTime would answer, without reading the counter a second time (an installed
/// time source is read as ever).
uint64_t GetKitTimeAt(uint64_t monotonicMicroseconds);
/// The kit clock as a kit time.
inline Time GetKitTimeNow() { return Time{GetKitTime()}; }
/// Installs a time source (null: the system's clock); returns the previous one. The clock
/// keeps going from its last value.
KitTimeSource* SetKitTimeSource(KitTimeSource* source);

/// Forgets the clock's history, so the next reading is 1 again (for tests that start
/// from the first reading).
void ResetKitTime();

/// Installs a time source for the current scope and puts back the previous one.
class ScopedKitTimeSource {
 public:
  explicit ScopedKitTimeSource(KitTimeSource* source) : previous_(SetKitTimeSource(source)) {}
  ~ScopedKitTimeSource() { SetKitTimeSource(previous_); }
  ScopedKitTimeSource(const ScopedKitTimeSource&) = delete;
  ScopedKitTimeSource& operator=(const ScopedKitTimeSource&) = delete;

 private:
  KitTimeSource* previous_;
};

}  // namespace Corvane
