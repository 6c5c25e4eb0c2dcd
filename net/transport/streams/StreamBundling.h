#pragma once
// The bundling clock of a stream type: while enabled, the type's packets carry their
// payload size and a queued packet may leave only once a flush came after it (or the
// delay passed), so the packets for one peer leave together.
//
//   bundling.Enable(10000);                                  // held up to 10 s
//   if (packet.queued <= bundling.GetLastFlushTime()) send;  // ready
//   bundling.ResetTimer();                                   // a flush: all ready
//
// Every operation runs under the kit's main lock. There is no disable: Enable(0) keeps
// bundling on with no delay.

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/time/Time.h"

namespace Corvane {

class StreamBundling : public RootObject {
 public:
  /// Enabled with the delay, the last flush now.
  void Enable(uint32_t delayMs);
  /// The last flush now.
  void ResetTimer();
  /// The last flush becomes now when more than the delay has passed since it.
  void CheckFlush();
  /// CheckFlush, then the last flush.
  Time GetLastFlushTime();

  bool IsEnabled() const { return enabled_ != 0; }
  uint32_t GetDelay() const { return delay_; }
  /// The last flush as it stands, without a check.
  Time PeekLastFlushTime() const { return lastFlush_; }

 private:
  uint8_t enabled_ = 0;
  uint32_t delay_ = 0;
  Time lastFlush_;
};

}  // namespace Corvane
