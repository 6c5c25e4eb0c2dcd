#include "net/transport/streams/StationFlush.h"

#include <atomic>

#include "net/transport/streams/StreamSettings.h"

namespace Corvane {

namespace {

// No stations yet: only the held packets of the DO stream type are let go.
class ResetDOClockFlush : public StationFlush {
 public:
  void FlushAllStations() override {
    StreamBundling& bundling = StreamSettings::ForType(kStreamTypeDO).bundling;
    if (bundling.IsEnabled()) bundling.ResetTimer();
  }
};

ResetDOClockFlush gLeastFlush;
// Read by the flush job on the scheduler's thread, installed from set-up code.
std::atomic<StationFlush*> gInstalled{nullptr};

}  // namespace

StationFlush& GetStationFlush() {
  StationFlush* installed = gInstalled.load(std::memory_order_acquire);
  return installed != nullptr ? *installed : gLeastFlush;
}

ScopedStationFlush::ScopedStationFlush(StationFlush* flush)
    : previous_(gInstalled.exchange(flush, std::memory_order_acq_rel)) {}

ScopedStationFlush::~ScopedStationFlush() { gInstalled.store(previous_, std::memory_order_release); }

}  // namespace Corvane
