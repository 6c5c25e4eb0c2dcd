#include "online/feldra/core/IServiceWork.h"

#include <atomic>

#include "online/feldra/core/ZAuthTicket.h"
#include "online/feldra/metrics/MetricsChannels.h"
#include "online/feldra/metrics/ZUsageTrackerRegistry.h"
#include "online/feldra/net/ZHttpService.h"

namespace Feldra {
namespace {

// The library's own work; the services not built yet do nothing.
class LibraryServiceWork final : public IServiceWork {
 public:
  void ProcessRequests() override {
    if (ZHttpService* http = ZHttpService::Peek()) http->GetRequestManager().Process();
  }
  void UpkeepConnections() override {}
  void RefreshTicket() override {
    if (ZAuthTicket* ticket = ZAuthTicket::Get()) ticket->Refresh();
  }
  void FlushMetrics() override { FlushDueMetricsChannels(); }
  void TrackUsage() override {
    if (ZUsageTrackerRegistry* usage = ZUsageTrackerRegistry::Peek()) usage->TickAll();
  }
  void FinalFlush() override {
    if (ZUsageTrackerRegistry* usage = ZUsageTrackerRegistry::Peek()) usage->PrintSummaries();
  }
};

LibraryServiceWork libraryWork;
std::atomic<IServiceWork*> installedWork{&libraryWork};

}  // namespace

IServiceWork& GetServiceWork() { return *installedWork.load(); }

ScopedServiceWork::ScopedServiceWork(IServiceWork& work) : previous_(installedWork.exchange(&work)) {}

ScopedServiceWork::~ScopedServiceWork() { installedWork.store(previous_); }

}  // namespace Feldra
