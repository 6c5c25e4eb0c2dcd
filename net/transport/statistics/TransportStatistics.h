#pragma once
// The twelve rate counters every transport keeps, fed by the UDP transport, the PRUDP
// layer and the routing layer at the kit time of each addition.
//
//   statistics.Add(Corvane::TransportStatistics::kBitsSent, bytes * 8 + 224);
//   uint32_t perSecond = statistics.Get(Corvane::TransportStatistics::kBitsSent).GetValue(
//       Corvane::RateCounter::kAveragePerSecond);

#include <cstdint>

#include "net/kit/statistics/RateCounter.h"

namespace Corvane {

class TransportStatistics {
 public:
  enum Index : uint32_t {
    kBitsSent = 0,
    kBitsReceived = 1,
    kPacketsSent = 2,
    kPacketsReceived = 3,
    kPacketsLost = 4,
    kUnreliableXmit = 5,
    kReliableXmit = 6,
    kReliableRexmit = 7,
    kRoutedPacketsXmit = 8,
    kRoutedBitsXmit = 9,
    kForwardedPacketsXmit = 10,
    kForwardedBitsXmit = 11,
  };
  static constexpr uint32_t kCounterCount = 12;

  /// The counters, started now.
  TransportStatistics();
  ~TransportStatistics();
  TransportStatistics(const TransportStatistics&) = delete;
  TransportStatistics& operator=(const TransportStatistics&) = delete;

  /// Adds to one counter at the kit time now; an index above 11 is ignored.
  void Add(uint32_t index, uint32_t value);
  RateCounter& Get(Index index) { return *counters_[index]; }

 private:
  RateCounter* counters_[kCounterCount];
};

}  // namespace Corvane
