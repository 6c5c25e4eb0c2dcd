/*
 * Moves the time of the last flush under the main lock, which GetLastFlushTime and its inner
 * CheckFlush both take, so the lock must be re-entrant.
 */
#include "net/transport/streams/StreamBundling.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

void StreamBundling::Enable(uint32_t delayMs) {
  MainLockHold hold;
  enabled_ = 1;
  delay_ = delayMs;
  lastFlush_ = Time{GetKitTime()};
}

void StreamBundling::ResetTimer() {
  MainLockHold hold;
  lastFlush_ = Time{GetKitTime()};
}

void StreamBundling::CheckFlush() {
  MainLockHold hold;
  const uint64_t now = GetKitTime();
  // With a delay of 75, a gap of 75 changes nothing and 76 moves the flush.
  if (now - lastFlush_.value > delay_) lastFlush_ = Time{now};
}

Time StreamBundling::GetLastFlushTime() {
  MainLockHold hold;
  CheckFlush();
  return lastFlush_;
}

}  // namespace Corvane
