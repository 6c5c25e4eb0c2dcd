#pragma once
// The traffic of one resource (a URL path, or a host's whole traffic): totals and
// extremes of the requests, the interval running since the last sample, and the series
// of rates each sample adds. Times are milliseconds of the library clock.
//
//   usage.AddSample(bytesSent, bytesReceived, now);   // each finished request
//   usage.Sample(now);                                 // each sampling interval
//   usage.WriteRecord(channel, "OVERALL");             // each metrics interval

#include <cstdint>

#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/core/text/ZString.h"
#include "online/feldra/metrics/ZSampleSeries.h"

namespace Feldra {

class ZMetricsChannel;

/// The requests since the interval started.
struct ZUsageInterval {
  /// Empty, starting at `now`.
  void Reset(int64_t now);
  void Add(uint32_t sent, uint32_t received, int64_t now);

  uint32_t bytesSent = 0;
  uint32_t bytesReceived = 0;
  uint32_t requests = 0;
  int64_t start = 0;
  int64_t lastRequest = 0;
};

class ZResourceUsage : public ZObject {
 public:
  enum Series : int32_t {
    kRequestsPerSecond = 0,
    kBytesPerSecondSent = 1,
    kBytesPerRequestSent = 2,
    kBytesPerSecondReceived = 3,
    kBytesPerRequestReceived = 4,
    kSeriesCount = 5,
  };
  static constexpr const char* kRecordName = "UsageTracking";

  explicit ZResourceUsage(int64_t now) { interval_.Reset(now); }

  /// Counts one finished request into the interval, the totals and the extremes.
  void AddSample(uint32_t sent, uint32_t received, int64_t now);
  /// The interval's request count and byte sums; the milliseconds since it started, 0
  /// while it holds no request.
  uint64_t GetInterval(int64_t now, uint32_t* count, uint32_t* sent, uint32_t* received);
  /// The interval's rates; 0 without elapsed time (per second) or requests (per request).
  float RequestsPerSecond(int64_t now);
  float BytesPerSecondSent(int64_t now);
  float BytesPerRequestSent(int64_t now);
  float BytesPerSecondReceived(int64_t now);
  float BytesPerRequestReceived(int64_t now);
  /// When the interval holds a request: adds its five rates to the series and starts a
  /// new interval. An empty interval keeps running.
  void Sample(int64_t now);
  /// Adds a "UsageTracking" record of the statistics under the name to the channel;
  /// nothing before the first sample.
  void WriteRecord(ZMetricsChannel& channel, const ZString& name);

  uint32_t TotalRequests() const { return totalRequests_; }
  uint32_t TotalBytesSent() const { return totalSent_; }
  uint32_t TotalBytesReceived() const { return totalReceived_; }
  uint32_t LargestSent() const { return largestSent_; }
  uint32_t SmallestSent() const { return smallestSent_; }
  uint32_t LargestReceived() const { return largestReceived_; }
  uint32_t SmallestReceived() const { return smallestReceived_; }
  const ZSampleSeries& GetSeries(int32_t series) const { return series_[series]; }

 private:
  uint32_t totalRequests_ = 0;
  uint32_t totalSent_ = 0;
  uint32_t totalReceived_ = 0;
  uint32_t largestSent_ = 0;
  uint32_t smallestSent_ = 0;
  uint32_t largestReceived_ = 0;
  uint32_t smallestReceived_ = 0;
  ZCriticalSection lock_;
  ZUsageInterval interval_;
  ZSampleSeries series_[kSeriesCount];
};

}  // namespace Feldra
