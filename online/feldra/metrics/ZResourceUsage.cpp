#include "online/feldra/metrics/ZResourceUsage.h"

#include <algorithm>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/metrics/ZMetricEvent.h"
#include "online/feldra/metrics/ZMetricsChannel.h"

namespace Feldra {
namespace {

constexpr double kRateMillisecondsPerSecond = 1000.0;

float PerSecond(uint32_t amount, uint64_t elapsed) {
  return elapsed == 0 ? 0.0f : static_cast<float>(amount * kRateMillisecondsPerSecond / static_cast<double>(elapsed));
}

float PerRequest(uint32_t amount, uint32_t requests) {
  return requests == 0 ? 0.0f : static_cast<float>(static_cast<double>(amount) / requests);
}

int32_t AsInt(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

void ZUsageInterval::Reset(int64_t now) {
  bytesSent = 0;
  bytesReceived = 0;
  requests = 0;
  start = now;
  lastRequest = 0;
}

void ZUsageInterval::Add(uint32_t sent, uint32_t received, int64_t now) {
  lastRequest = now;
  bytesSent += sent;
  bytesReceived += received;
  ++requests;
}

void ZResourceUsage::AddSample(uint32_t sent, uint32_t received, int64_t now) {
  ZLockGuard guard(lock_);
  interval_.Add(sent, received, now);
  largestSent_ = std::max(largestSent_, sent);
  largestReceived_ = std::max(largestReceived_, received);
  const bool first = totalRequests_ == 0;
  smallestSent_ = first ? sent : std::min(smallestSent_, sent);
  smallestReceived_ = first ? received : std::min(smallestReceived_, received);
  totalSent_ += sent;
  totalReceived_ += received;
  ++totalRequests_;
}

uint64_t ZResourceUsage::GetInterval(int64_t now, uint32_t* count, uint32_t* sent, uint32_t* received) {
  ZLockGuard guard(lock_);
  *count = interval_.requests;
  *sent = interval_.bytesSent;
  *received = interval_.bytesReceived;
  // A clock behind the interval's start counts as no time.
  if (interval_.requests == 0 || now <= interval_.start) return 0;
  return static_cast<uint64_t>(now - interval_.start);
}

float ZResourceUsage::RequestsPerSecond(int64_t now) {
  uint32_t count, sent, received;
  const uint64_t elapsed = GetInterval(now, &count, &sent, &received);
  return PerSecond(count, elapsed);
}

float ZResourceUsage::BytesPerSecondSent(int64_t now) {
  uint32_t count, sent, received;
  const uint64_t elapsed = GetInterval(now, &count, &sent, &received);
  return PerSecond(sent, elapsed);
}

float ZResourceUsage::BytesPerRequestSent(int64_t now) {
  uint32_t count, sent, received;
  GetInterval(now, &count, &sent, &received);
  return PerRequest(sent, count);
}

float ZResourceUsage::BytesPerSecondReceived(int64_t now) {
  uint32_t count, sent, received;
  const uint64_t elapsed = GetInterval(now, &count, &sent, &received);
  return PerSecond(received, elapsed);
}

float ZResourceUsage::BytesPerRequestReceived(int64_t now) {
  uint32_t count, sent, received;
  GetInterval(now, &count, &sent, &received);
  return PerRequest(received, count);
}

void ZResourceUsage::Sample(int64_t now) {
  ZLockGuard guard(lock_);
  if (interval_.requests == 0) return;
  series_[kRequestsPerSecond].Add(RequestsPerSecond(now));
  series_[kBytesPerSecondSent].Add(BytesPerSecondSent(now));
  series_[kBytesPerRequestSent].Add(BytesPerRequestSent(now));
  series_[kBytesPerSecondReceived].Add(BytesPerSecondReceived(now));
  series_[kBytesPerRequestReceived].Add(BytesPerRequestReceived(now));
  interval_.Reset(now);
}

void ZResourceUsage::WriteRecord(ZMetricsChannel& channel, const ZString& name) {
  if (series_[kRequestsPerSecond].Count() == 0) return;
  ZMetricEvent* record = channel.CreateEvent(kRecordName);
  if (!record) return;
  record->AddText("s_ResourceName", name);
  record->AddInt("i32_TotalBytesSent", AsInt(totalSent_));
  record->AddInt("i32_TotalRequests", AsInt(totalRequests_));
  record->AddInt("i32_MaxBytesSent", AsInt(largestSent_));
  record->AddInt("i32_MinBytesSent", AsInt(smallestSent_));
  struct Named {
    int32_t series;
    const char* max;
    const char* average;
    const char* min;
  };
  static constexpr Named kSeriesFields[] = {
      {kRequestsPerSecond, "f_MaxRequestsPerSecond", "f_AverageRequestsPerSecond", "f_MinRequestsPerSecond"},
      {kBytesPerSecondSent, "f_MaxBytesPerSecondSent", "f_AverageBytesPerSecondSent", "f_MinBytesPerSecondSent"},
      {kBytesPerSecondReceived, "f_MaxBytesPerSecondReceived", "f_AverageBytesPerSecondReceived",
       "f_MinBytesPerSecondReceived"},
      {kBytesPerRequestSent, "f_MaxBytesPerRequestSent", "f_AverageBytesPerRequestSent", "f_MinBytesPerRequestSent"},
      {kBytesPerRequestReceived, "f_MaxBytesPerRequestReceived", "f_AverageBytesPerRequestReceived",
       "f_MinBytesPerRequestReceived"},
  };
  for (const Named& fields : kSeriesFields) {
    const ZSampleSeries& series = series_[fields.series];
    record->AddDouble(fields.max, series.Largest());
    record->AddDouble(fields.average, series.Average());
    record->AddDouble(fields.min, series.Smallest());
  }
  if (!channel.AddEvent(record, true)) Delete(record);
}

}  // namespace Feldra
