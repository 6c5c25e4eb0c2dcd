#include "online/feldra/metrics/ZUsageTracker.h"

#include <cstdio>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZStopwatch.h"
#include "online/feldra/core/text/ZStringBuilder.h"

namespace Feldra {
namespace {

constexpr uint32_t kSummaryRoom = 1024;
constexpr uint32_t kRateRoom = 64;
constexpr const char* kSummaryOpening = "\n\nUsage Statistics Summary\n------------------------------------\n";
constexpr const char* kSummaryResources = "\n---- By Resource -----------------\n";
constexpr const char* kSummaryClosing = "\n-------------------------------------\nEnd of Usage Statistics Summary\n\n";

/// One line of the summary: the counts, byte totals and extremes, and the average rate.
void AppendSummaryLine(ZStringBuilder& text, const ZString& name, const ZResourceUsage& usage) {
  text.AppendText(name);
  text.AppendFormat(": %u requests, %u bytes sent (%u to %u a request), %u bytes received (%u to %u a response)",
                    usage.TotalRequests(), usage.TotalBytesSent(), usage.SmallestSent(), usage.LargestSent(),
                    usage.TotalBytesReceived(), usage.SmallestReceived(), usage.LargestReceived());
  char rate[kRateRoom];
  std::snprintf(rate, sizeof rate, ", %.3f requests a second on average\n",
                static_cast<double>(usage.GetSeries(ZResourceUsage::kRequestsPerSecond).Average()));
  text.AppendText(rate);
}

}  // namespace

ZUsageTracker::ZUsageTracker(int64_t now) : lastSample_(now), lastSend_(now), overall_(now) {}

ZUsageTracker::~ZUsageTracker() {
  resources_.ForEach([](const ZString&, ZResourceUsage* usage) { Delete(usage); });
}

void ZUsageTracker::SetMetricsChannel(ZMetricsChannel* channel) {
  ZLockGuard guard(lock_);
  channel_ = channel;
}

void ZUsageTracker::ClearMetricsChannel(const ZMetricsChannel* channel) {
  ZLockGuard guard(lock_);
  if (channel_ == channel) channel_ = nullptr;
}

ZMetricsChannel* ZUsageTracker::GetMetricsChannel() {
  ZLockGuard guard(lock_);
  return channel_;
}

void ZUsageTracker::SetIntervals(int64_t samplingMilliseconds, int64_t metricsMilliseconds) {
  if (samplingMilliseconds > 0) samplingInterval_.store(static_cast<uint64_t>(samplingMilliseconds));
  if (metricsMilliseconds > 0) metricsInterval_.store(static_cast<uint64_t>(metricsMilliseconds));
}

void ZUsageTracker::Report(const ZString& resource, uint32_t bytesSent, uint32_t bytesReceived) {
  if (!IsEnabled()) return;
  const int64_t now = ZStopwatch::Now();
  if (ZResourceUsage* usage = GetResource(resource)) usage->AddSample(bytesSent, bytesReceived, now);
  overall_.AddSample(bytesSent, bytesReceived, now);
}

ZResourceUsage* ZUsageTracker::GetResource(const ZString& resource) {
  if (resource.IsNull()) return &overall_;
  ZLockGuard guard(lock_);
  if (ZResourceUsage* const* found = resources_.Find(resource)) return *found;
  auto* usage = New<ZResourceUsage>(ZStopwatch::Now());
  if (usage) resources_.Set(resource, usage);
  return usage;
}

void ZUsageTracker::Tick(int64_t now) {
  if (now - lastSample_ >= static_cast<int64_t>(GetSamplingInterval())) {
    lastSample_ = now;
    Sample(now);
  }
  if (now - lastSend_ >= static_cast<int64_t>(GetMetricsInterval())) {
    lastSend_ = now;
    SendMetrics();
  }
}

void ZUsageTracker::Sample(int64_t now) {
  overall_.Sample(now);
  ZLockGuard guard(lock_);
  resources_.ForEach([now](const ZString&, ZResourceUsage* usage) { usage->Sample(now); });
}

void ZUsageTracker::SendMetrics() {
  ZLockGuard guard(lock_);
  if (!channel_) return;
  overall_.WriteRecord(*channel_, kOverallName);
  resources_.ForEach([this](const ZString& name, ZResourceUsage* usage) { usage->WriteRecord(*channel_, name); });
}

ZString ZUsageTracker::PrintSummary() {
  ZStringBuilder text(kSummaryRoom);
  text.AppendText(kSummaryOpening);
  AppendSummaryLine(text, kOverallName, overall_);
  text.AppendText(kSummaryResources);
  {
    ZLockGuard guard(lock_);
    resources_.ForEach([&](const ZString& name, const ZResourceUsage* usage) { AppendSummaryLine(text, name, *usage); });
  }
  text.AppendText(kSummaryClosing);
  return text.ToString();
}

}  // namespace Feldra
