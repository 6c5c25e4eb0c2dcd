#include "online/feldra/metrics/MetricsChannels.h"

#include <atomic>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/containers/TDoublyLinkedList.h"
#include "online/feldra/core/ZClient.h"
#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/core/ZStopwatch.h"
#include "online/feldra/metrics/ZHttpMetricsSender.h"
#include "online/feldra/metrics/ZMetricsChannel.h"
#include "online/feldra/net/ZHttpService.h"

namespace Feldra {
namespace {

struct ChannelRegistry {
  ZCriticalSection lock;
  TDoublyLinkedList<ZMetricsChannel*> channels;
};

ChannelRegistry& Channels() {
  // Leaked on purpose: channels may be destroyed by their creators as the process ends,
  // and an empty list holds no memory of the library's allocator.
  static ChannelRegistry* registry = new ChannelRegistry();
  return *registry;
}

// Events are made on the game's thread while channels are made on the service thread.
std::atomic<int64_t> metricsClockStart{0};
std::atomic<uint32_t> sequence{0};

}  // namespace

ZMetricsContext RuntimeMetricsContext() {
  ZHttpService* http = ZHttpService::Get();
  return {http ? &http->GetRequestManager() : nullptr, GetGameInterface()};
}

ZMetricsChannel* CreateMetricsChannel(const ZString& url, uint32_t sendRate, const ZMetricsContext& context) {
  metricsClockStart.store(ZStopwatch::Now());
  if (!context.requests) return nullptr;
  auto* sender = New<ZHttpMetricsSender>(url, sendRate, *context.requests);
  if (!sender) return nullptr;
  auto* channel = New<ZMetricsChannel>(sender, context.gameInterface);
  if (!channel) {
    Delete(sender);
    return nullptr;
  }
  ChannelRegistry& registry = Channels();
  ZLockGuard guard(registry.lock);
  registry.channels.Add(channel);
  return channel;
}

void DestroyMetricsChannel(ZMetricsChannel* channel) {
  if (!channel) return;
  channel->Flush();
  {
    ChannelRegistry& registry = Channels();
    ZLockGuard guard(registry.lock);
    for (auto it = registry.channels.Iterate(); it.Next();) {
      if (it.Current() != channel) continue;
      it.RemoveCurrent();
      break;
    }
  }
  Delete(channel);
}

void FlushDueMetricsChannels() {
  ChannelRegistry& registry = Channels();
  ZLockGuard guard(registry.lock);
  for (auto it = registry.channels.Iterate(); it.Next();) {
    ZMetricsChannel* channel = it.Current();
    // The game's thread adds and flushes under the channel's lock, restarting the stopwatch.
    ZLockGuard channelGuard(channel->GetLock());
    if (channel->GetSender().GetStopwatch().Elapsed(ZStopwatch::kSeconds) > channel->GetFlushInterval())
      channel->Flush();
  }
}

uint32_t CountMetricsChannels() {
  ChannelRegistry& registry = Channels();
  ZLockGuard guard(registry.lock);
  return registry.channels.Count();
}

int64_t MetricsClockMilliseconds() { return ZStopwatch::Now() - metricsClockStart.load(); }

uint32_t NextMetricsSequence() { return sequence.fetch_add(1); }

void RestartMetricsSequence() { sequence.store(0); }

}  // namespace Feldra
