#include "online/feldra/core/IServiceWork.h"

#include <atomic>

namespace Feldra {
namespace {

class LeastServiceWork final : public IServiceWork {
 public:
  void ProcessRequests() override {}
  void UpkeepConnections() override {}
  void RefreshTicket() override {}
  void FlushMetrics() override {}
  void TrackUsage() override {}
  void FinalFlush() override {}
};

LeastServiceWork leastWork;
std::atomic<IServiceWork*> installedWork{&leastWork};

}  // namespace

IServiceWork& GetServiceWork() { return *installedWork.load(); }

ScopedServiceWork::ScopedServiceWork(IServiceWork& work) : previous_(installedWork.exchange(&work)) {}

ScopedServiceWork::~ScopedServiceWork() { installedWork.store(previous_); }

}  // namespace Feldra
