// Where finished requests are counted: the library's usage trackers unless a replacement
// stands in.

#include <atomic>

#include "online/feldra/metrics/ZUsageTrackerRegistry.h"
#include "online/feldra/net/IUsageTracker.h"

namespace Feldra {
namespace {

// Counts into the trackers only once a data service made them: a request never makes the registry.
class LibraryUsageTracker final : public IUsageTracker {
 public:
  void RecordRequest(const ZString& host, const ZString& path, int64_t bytesSent, int64_t bytesReceived) override {
    if (ZUsageTrackerRegistry* registry = ZUsageTrackerRegistry::Peek())
      registry->RecordRequest(host, path, bytesSent, bytesReceived);
  }
};

LibraryUsageTracker libraryTracker;
std::atomic<IUsageTracker*> installedTracker{&libraryTracker};

}  // namespace

IUsageTracker& GetUsageTracker() { return *installedTracker.load(); }

void SetUsageTracker(IUsageTracker* tracker) { installedTracker.store(tracker != nullptr ? tracker : &libraryTracker); }

}  // namespace Feldra
