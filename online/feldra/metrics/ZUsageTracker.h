#pragma once
// The traffic statistics of one host: overall and per resource (the requested URL's
// path). Each sampling interval turns the running intervals into rates; each metrics
// interval sends one "UsageTracking" record per resource to the host's usage channel,
// "OVERALL" first. Disabled until the host's client configuration enables it.
//
//   tracker.SetEnabled(true);
//   tracker.Report("Players", 120, 800);   // each finished request that tracks usage
//   tracker.Tick(Feldra::ZStopwatch::Now());     // each service-thread tick

#include <atomic>
#include <cstdint>

#include "online/feldra/core/containers/TMap.h"
#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/core/text/ZString.h"
#include "online/feldra/metrics/ZResourceUsage.h"

namespace Feldra {

class ZMetricsChannel;

class ZUsageTracker : public ZObject {
 public:
  static constexpr uint64_t kDefaultSamplingMilliseconds = 30000;
  static constexpr uint64_t kDefaultMetricsMilliseconds = 300000;
  static constexpr const char* kOverallName = "OVERALL";

  /// Both intervals start at `now`.
  explicit ZUsageTracker(int64_t now);
  /// Destroys every resource's statistics.
  ~ZUsageTracker() override;
  ZUsageTracker(const ZUsageTracker&) = delete;
  ZUsageTracker& operator=(const ZUsageTracker&) = delete;

  void SetEnabled(bool enabled) { enabled_.store(enabled); }
  bool IsEnabled() const { return enabled_.load(); }
  /// The channel the records go to (not owned); null sends none. Waits for a send on its way.
  void SetMetricsChannel(ZMetricsChannel* channel);
  /// Takes the channel away only when it is the one given, waiting for a send on its way.
  void ClearMetricsChannel(const ZMetricsChannel* channel);
  ZMetricsChannel* GetMetricsChannel();
  /// The sampling and metrics intervals in milliseconds; one of 0 or below keeps its
  /// current value, so a configuration that lacks it cannot make every tick send.
  void SetIntervals(int64_t samplingMilliseconds, int64_t metricsMilliseconds);
  uint64_t GetSamplingInterval() const { return samplingInterval_.load(); }
  uint64_t GetMetricsInterval() const { return metricsInterval_.load(); }

  /// Counts a finished request under the resource and overall; nothing while disabled.
  void Report(const ZString& resource, uint32_t bytesSent, uint32_t bytesReceived);
  /// The resource's statistics, made when missing; null gives the overall ones.
  ZResourceUsage* GetResource(const ZString& resource);
  /// Samples when a sampling interval has passed since the last, sends when a metrics
  /// interval has.
  void Tick(int64_t now);
  /// The overall statistics, then every resource's, in the map's order.
  void Sample(int64_t now);
  /// The records of the overall statistics and of every resource; nothing without a channel.
  void SendMetrics();
  /// The summary of everything counted, as the shutdown prints it.
  ZString PrintSummary();

 private:
  static constexpr uint32_t kBuckets = 16;

  std::atomic<uint64_t> samplingInterval_{kDefaultSamplingMilliseconds};
  std::atomic<uint64_t> metricsInterval_{kDefaultMetricsMilliseconds};
  int64_t lastSample_;
  int64_t lastSend_;
  ZResourceUsage overall_;
  // Guards the resource map and the channel, which the data service's thread may change
  // while the service thread sends.
  ZCriticalSection lock_;
  ZMetricsChannel* channel_ = nullptr;
  std::atomic<bool> enabled_{false};
  TMap<ZString, ZResourceUsage*> resources_{kBuckets};
};

}  // namespace Feldra
