#pragma once
// A channel of telemetry events to one data service: the game makes events on it, adds
// them (each printed into the open batch at once), and the channel's sender posts the
// batches. Header fields travel in "Metadata" objects inside the batches. Channels are
// made and destroyed through CreateMetricsChannel and DestroyMetricsChannel.
//
//   Feldra::ZMetricEvent* event = channel->CreateEvent("LevelStart");
//   event->AddText("s_Level", "harbour");
//   channel->AddEvent(event, true);
//   channel->SetUserId("42");        // the next event carries it in a Metadata object

#include <atomic>
#include <cstdint>

#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/core/text/ZString.h"
#include "online/feldra/metrics/ZMetricsHeader.h"

namespace Feldra {

class IMetricsSender;
class ZGameInterface;
class ZMetricEvent;

class ZMetricsChannel : public ZObject {
 public:
  static constexpr uint32_t kDefaultByteLimit = 65536;
  static constexpr int64_t kFlushIntervalSeconds = 300;

  /// Owns the sender; sets the creation header fields from the game interface (empty
  /// texts without one).
  ZMetricsChannel(IMetricsSender* sender, ZGameInterface* gameInterface);
  /// Destroys the sender, which cancels the uploads still on their way.
  ~ZMetricsChannel() override;
  ZMetricsChannel(const ZMetricsChannel&) = delete;
  ZMetricsChannel& operator=(const ZMetricsChannel&) = delete;

  /// A new event with the name and the fixed fields; the caller owns it until it is added.
  ZMetricEvent* CreateEvent(const ZString& name);
  /// Prints the event into the open batch; when that worked and `destroyAfter` is set the
  /// event is destroyed. False (the event kept) when it could not be printed.
  bool AddEvent(ZMetricEvent* event, bool destroyAfter);
  /// Closes and sends the open batch; an empty one only restarts the sender's stopwatch.
  void Flush();

  void SetHeaderField(const ZString& name, const ZString& value);
  /// The header field "s__UID".
  void SetUserId(const ZString& id);
  /// Stores the name; one with content is also the header field "s__DestinationTable".
  void SetDestinationTable(const ZString& name);
  /// The header field "s__Region" again from the game interface, after each batch.
  void RefreshRegion();

  uint32_t GetByteLimit() const { return byteLimit_.load(); }
  /// The data service sets it from its client configuration.
  // The game sets the limit and the interval while the service thread reads them.
  void SetByteLimit(uint32_t bytes) { byteLimit_.store(bytes); }
  void SetFlushInterval(int64_t seconds) { flushIntervalSeconds_.store(seconds); }
  int64_t GetFlushInterval() const { return flushIntervalSeconds_.load(); }
  const ZString& GetDestinationTable() const { return destinationTable_; }
  IMetricsSender& GetSender() { return *sender_; }
  ZMetricsHeader& GetHeader() { return header_; }
  /// Serialises adds and flushes.
  ZCriticalSection& GetLock() { return lock_; }

 private:
  ZCriticalSection lock_;
  ZMetricsHeader header_;
  ZString destinationTable_{"0"};
  std::atomic<uint32_t> byteLimit_{kDefaultByteLimit};
  std::atomic<int64_t> flushIntervalSeconds_{kFlushIntervalSeconds};
  IMetricsSender* sender_;
  ZGameInterface* gameInterface_;
};

}  // namespace Feldra
