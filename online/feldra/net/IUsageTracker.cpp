#include "online/feldra/net/IUsageTracker.h"

#include <atomic>

namespace Feldra {
namespace {

class NoUsageTracker final : public IUsageTracker {
 public:
  void RecordRequest(const ZString&, const ZString&, int64_t, int64_t) override {}
};

NoUsageTracker noTracker;
std::atomic<IUsageTracker*> installedTracker{&noTracker};

}  // namespace

IUsageTracker& GetUsageTracker() { return *installedTracker.load(); }

void SetUsageTracker(IUsageTracker* tracker) { installedTracker.store(tracker != nullptr ? tracker : &noTracker); }

}  // namespace Feldra
