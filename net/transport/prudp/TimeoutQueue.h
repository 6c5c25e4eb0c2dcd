#pragma once
// The timers of one PRUDP stream: every packet waiting for its acknowledgement (and every
// end point's ping), ordered by when it fires. `Service` hands each due or expired packet
// to its end point's `OnTimeout`; re-arming a packet replaces its entry.
//
//   queue.Add(packet);      // armed: fires after its retransmission time-out
//   queue.Remove(packet);   // acknowledged
//   queue.Service();        // the stream runs it at most every 25 ms
//
// Every operation runs under the kit's main lock; each queued packet holds one reference.

#include <cstdint>
#include <map>

#include "net/kit/time/GaugeCounter.h"

namespace Corvane {

class PacketOut;

class TimeoutQueue {
 public:
  TimeoutQueue();
  /// Releases every queued packet.
  ~TimeoutQueue();
  TimeoutQueue(const TimeoutQueue&) = delete;
  TimeoutQueue& operator=(const TimeoutQueue&) = delete;

  /// Arms the packet's timeout record and queues it under its new awaited time (its old
  /// entry, if any, is replaced).
  void Add(PacketOut* packet);
  /// Nothing when the packet is not queued.
  void Remove(PacketOut* packet);
  /// Fires every entry that is due or expired, earliest first, up to the first one that is
  /// neither.
  void Service();
  bool Contains(PacketOut* packet) const { return entries_.count(packet) != 0; }
  size_t GetCount() const { return entries_.size(); }
  const GaugeCounter& GetGauge() const { return gauge_; }

 private:
  using ByTime = std::multimap<uint64_t, PacketOut*>;
  void Erase(ByTime::iterator entry);

  ByTime byTime_;
  std::map<PacketOut*, ByTime::iterator> entries_;
  GaugeCounter gauge_;
};

}  // namespace Corvane
