/*
 * Makes, feeds and drops two counters that live and die together, which is why a check on one of
 * them covers both.
 */
#include "game/net/wire/DataSetStatistics.h"

#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {
constexpr uint32_t kMakePhase = 0;
constexpr uint32_t kDestroyPhase = 1;
}  // namespace

void DataSetStatistics::Follow(uint32_t phase) {
  if (phase == kMakePhase && !Exists()) {
    // One clock reading starts both counters, so their rates are measured from the same instant.
    const uint64_t now = GetKitTimeNow().value;
    updates_ = std::make_unique<RateCounter>(kUpdatesName, now, false);
    messages_ = std::make_unique<RateCounter>(kMessagesName, now, false);
  } else if (phase == kDestroyPhase && Exists()) {
    updates_.reset();
    messages_.reset();
  }
}

void DataSetStatistics::CountUpdateSent(uint32_t stations) {
  if (!Exists()) return;
  const uint64_t now = GetKitTimeNow().value;
  updates_->Add(1, now);
  messages_->Add(stations, now);
}

}  // namespace Corvane
