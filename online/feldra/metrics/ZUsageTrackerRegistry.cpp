#include "online/feldra/metrics/ZUsageTrackerRegistry.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/SingletonRegistry.h"
#include "online/feldra/core/ZGameHooks.h"
#include "online/feldra/core/ZStopwatch.h"
#include "online/feldra/metrics/ZUsageTracker.h"

namespace Feldra {
namespace {

std::mutex usageRegistryLock;
std::atomic<ZUsageTrackerRegistry*> theUsageRegistry{nullptr};

uint32_t ByteCount(int64_t bytes) { return static_cast<uint32_t>(std::clamp<int64_t>(bytes, 0, UINT32_MAX)); }

}  // namespace

ZUsageTrackerRegistry* ZUsageTrackerRegistry::Get() {
  std::lock_guard<std::mutex> guard(usageRegistryLock);
  if (theUsageRegistry.load() == nullptr) {
    ZUsageTrackerRegistry* made = New<ZUsageTrackerRegistry>();
    if (made == nullptr) return nullptr;
    theUsageRegistry.store(made);
    RegisterSingleton(made);
  }
  return theUsageRegistry.load();
}

ZUsageTrackerRegistry* ZUsageTrackerRegistry::Peek() { return theUsageRegistry.load(); }

ZUsageTrackerRegistry::~ZUsageTrackerRegistry() {
  {
    std::lock_guard<std::mutex> guard(usageRegistryLock);
    if (theUsageRegistry.load() == this) theUsageRegistry.store(nullptr);
  }
  trackers_.ForEach([](const ZString&, ZUsageTracker* tracker) { Delete(tracker); });
}

ZUsageTracker* ZUsageTrackerRegistry::GetOrCreate(const ZString& host) {
  ZLockGuard guard(lock_);
  if (ZUsageTracker* const* found = trackers_.Find(host)) return *found;
  auto* tracker = New<ZUsageTracker>(ZStopwatch::Now());
  if (tracker) trackers_.Set(host, tracker);
  return tracker;
}

ZUsageTracker* ZUsageTrackerRegistry::Find(const ZString& host) {
  ZLockGuard guard(lock_);
  ZUsageTracker* const* found = trackers_.Find(host);
  return found ? *found : nullptr;
}

void ZUsageTrackerRegistry::TickAll() {
  const int64_t now = ZStopwatch::Now();
  ZLockGuard guard(lock_);
  trackers_.ForEach([now](const ZString&, ZUsageTracker* tracker) {
    if (tracker->IsEnabled()) tracker->Tick(now);
  });
}

void ZUsageTrackerRegistry::PrintSummaries() {
  const ZGameHooks hooks = GetGameHooks();
  ZLockGuard guard(lock_);
  trackers_.ForEach([&](const ZString&, ZUsageTracker* tracker) {
    if (!tracker->IsEnabled()) return;
    const ZString summary = tracker->PrintSummary();
    if (hooks.logText) hooks.logText(summary.CStr());
  });
}

void ZUsageTrackerRegistry::RecordRequest(const ZString& host, const ZString& path, int64_t bytesSent,
                                          int64_t bytesReceived) {
  if (ZUsageTracker* tracker = Find(host)) tracker->Report(path, ByteCount(bytesSent), ByteCount(bytesReceived));
}

}  // namespace Feldra
