#pragma once
// The library's usage trackers, one per host, made when a host's first data service asks
// and kept until the library's singletons go at shutdown. It is where the HTTP client
// counts each finished request that tracks usage.
//
//   Feldra::ZUsageTracker* tracker = Feldra::ZUsageTrackerRegistry::Get()->GetOrCreate(host);
//   Feldra::ZUsageTrackerRegistry::Get()->TickAll();    // each service-thread tick

#include "online/feldra/core/containers/TMap.h"
#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/core/text/ZString.h"
#include "online/feldra/net/IUsageTracker.h"

namespace Feldra {

class ZUsageTracker;

class ZUsageTrackerRegistry final : public ZObject, public IUsageTracker {
 public:
  /// The one registry, made on first use and registered as a library singleton; null
  /// when the memory cannot be had.
  static ZUsageTrackerRegistry* Get();
  /// The registry when it exists; null otherwise (nothing is made).
  static ZUsageTrackerRegistry* Peek();
  ZUsageTrackerRegistry() = default;
  /// Destroys every tracker.
  ~ZUsageTrackerRegistry() override;
  ZUsageTrackerRegistry(const ZUsageTrackerRegistry&) = delete;
  ZUsageTrackerRegistry& operator=(const ZUsageTrackerRegistry&) = delete;

  /// The host's tracker, made with the defaults when missing; null without memory.
  ZUsageTracker* GetOrCreate(const ZString& host);
  /// The host's tracker or null.
  ZUsageTracker* Find(const ZString& host);
  /// Ticks every enabled tracker at the library clock's time.
  void TickAll();
  /// The summaries of every enabled tracker, handed to the game's log when it has one.
  void PrintSummaries();
  /// Counts the request in the tracker of its host; nothing for a host without one.
  void RecordRequest(const ZString& host, const ZString& path, int64_t bytesSent, int64_t bytesReceived) override;

 private:
  static constexpr uint32_t kBuckets = 16;

  ZCriticalSection lock_;
  TMap<ZString, ZUsageTracker*> trackers_{kBuckets};
};

}  // namespace Feldra
