#pragma once
// Microseconds since a start, from the high-resolution counter, checked against the kit
// clock: when the two disagree by more than 100 ms (a counter that jumped, or a kit clock
// that a test drives) the kit clock's milliseconds are believed.
//
//   Corvane::Stopwatch watch;
//   ...
//   uint64_t spent = watch.Elapsed(true);   // and start again

#include <cstdint>

namespace Corvane {

class Stopwatch {
 public:
  /// The largest disagreement in microseconds the counter is believed with.
  static constexpr uint64_t kMaxDisagreementUs = 100000;

  Stopwatch() { Restart(); }
  void Restart();
  /// Microseconds since the start; with `restart` the start becomes now.
  uint64_t Elapsed(bool restart);

 private:
  uint64_t startMicroseconds_ = 0;
  uint64_t startMilliseconds_ = 0;
};

}  // namespace Corvane
