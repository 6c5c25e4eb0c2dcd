#pragma once
// The statistics counters of one dataset type whose updates are counted: how many updates
// went out and to how many stations in all, as the kit's rate counters
// "UpdatesThatTrigeredMessages" and "MessagesSent". The class object's update protocols
// make them (phase 0) and destroy them (phase 1).
//
//   NetInventoryData::Statistics().Follow(0);           // made when missing
//   dataset.CountUpdateSent(3);                          // +1 update, +3 messages
//   NetInventoryData::Statistics().GetMessages()->GetTotal();

#include <cstdint>
#include <memory>

#include "net/kit/statistics/RateCounter.h"

namespace Corvane {

class DataSetStatistics {
 public:
  static constexpr const char16_t* kUpdatesName = u"UpdatesThatTrigeredMessages";
  static constexpr const char16_t* kMessagesName = u"MessagesSent";

  /// Phase 0 makes the counters when they do not exist, phase 1 destroys them when they
  /// do; any other phase leaves them.
  void Follow(uint32_t phase);
  bool Exists() const { return updates_ != nullptr; }
  /// Adds one update and the stations it went to, stamped with the kit's time; nothing
  /// while the counters do not exist.
  void CountUpdateSent(uint32_t stations);
  RateCounter* GetUpdates() const { return updates_.get(); }
  /// The updates counted so far; 0 while the counters do not exist.
  uint32_t GetUpdateTotal() const { return updates_ != nullptr ? updates_->GetTotal() : 0; }
  RateCounter* GetMessages() const { return messages_.get(); }

 private:
  std::unique_ptr<RateCounter> updates_;
  std::unique_ptr<RateCounter> messages_;
};

}  // namespace Corvane
