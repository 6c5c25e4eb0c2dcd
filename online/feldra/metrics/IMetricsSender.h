#pragma once
// What carries a channel's batches: it prints each added event into the open batch,
// closes a batch near the byte limit or on a flush, and sends it. It counts the events
// since the last send and the bytes of the batch, keeps the last error, and times the
// last send or reset for the channels' flush.

#include <atomic>
#include <cstdint>

#include "online/feldra/core/ZObject.h"
#include "online/feldra/core/ZStopwatch.h"

namespace Feldra {

class ZMetricEvent;
class ZMetricsChannel;

class IMetricsSender : public ZObject {
 public:
  ~IMetricsSender() override = default;
  /// Sends the closed batch; false when there is nothing to send.
  virtual bool Send(ZMetricsChannel& channel) = 0;
  /// Prints the event into the open batch (no event: closes the open batch); false when
  /// it could not (last error 6) or, without an event, when the batch is empty.
  virtual bool Add(ZMetricsChannel& channel, const ZMetricEvent* event) = 0;
  /// Drops the open batch.
  virtual void Reset() = 0;

  uint32_t GetEventCount() const { return eventCount_; }
  uint32_t GetByteCount() const { return byteCount_; }
  /// The result code of the last add or upload; 0 none.
  int32_t GetLastError() const { return lastError_.load(); }
  /// Time since the last send or reset.
  const ZStopwatch& GetStopwatch() const { return stopwatch_; }
  bool GetTrackUsage() const { return trackUsage_; }
  /// Whether the uploads count in the usage statistics.
  void SetTrackUsage(bool track) { trackUsage_ = track; }

 protected:
  uint32_t eventCount_ = 0;
  uint32_t byteCount_ = 0;
  // Written by the upload's completion on the service thread, read by the game's thread.
  std::atomic<int32_t> lastError_{0};
  ZStopwatch stopwatch_;
  bool trackUsage_ = true;
};

}  // namespace Feldra
