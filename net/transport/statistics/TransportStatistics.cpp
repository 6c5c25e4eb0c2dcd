/*
 * Creates one rate counter per index, all starting from the same kit time, and stamps every
 * addition with the time it is made.
 */
#include "net/transport/statistics/TransportStatistics.h"

#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {
// The order must match the Index enum, as the constructor pairs names with counters by position:
// entry 4, "packets lost", belongs to kPacketsLost.
const char16_t* const kCounterNames[TransportStatistics::kCounterCount] = {
    u"bits sent",           u"bits received",         u"packets sent",           u"packets received",
    u"packets lost",        u"unreliable packets xmit", u"reliable packets xmit", u"reliable packets rexmit",
    u"Routed packets xmit", u"Routed bits xmit",      u"Forwarded packets xmit", u"Forwarded bits xmit"};
}  // namespace

TransportStatistics::TransportStatistics() {
  const uint64_t now = GetKitTime();
  for (uint32_t i = 0; i < kCounterCount; ++i) counters_[i] = new RateCounter(kCounterNames[i], now, false);
}

TransportStatistics::~TransportStatistics() {
  for (RateCounter* counter : counters_) delete counter;
}

void TransportStatistics::Add(uint32_t index, uint32_t value) {
  // Add takes a plain integer, so the range is checked before the array is touched.
  if (index >= kCounterCount) return;
  counters_[index]->Add(value, GetKitTime());
}

}  // namespace Corvane
