#include "net/transport/prudp/TimeoutQueue.h"

#include "net/kit/statistics/KitGauges.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/prudp/PRUDPEndPoint.h"

namespace Corvane {

TimeoutQueue::TimeoutQueue() : gauge_(u"PRUDP Timeout Queue", true, kKitGaugePeriodMs) {}

TimeoutQueue::~TimeoutQueue() {
  while (!byTime_.empty()) Erase(byTime_.begin());
}

void TimeoutQueue::Erase(ByTime::iterator entry) {
  PacketOut* packet = entry->second;
  entries_.erase(packet);
  byTime_.erase(entry);
  gauge_.Subtract(1);
  packet->Release();
}

void TimeoutQueue::Add(PacketOut* packet) {
  TimeoutRecord* record = packet->GetTimeoutRecord();
  if (record == nullptr) return;  // a packet that wants no acknowledgement has no timer
  record->Arm();
  packet->AddRef();  // before a replaced entry gives up the old reference
  auto queued = entries_.find(packet);
  if (queued != entries_.end()) Erase(queued->second);
  entries_[packet] = byTime_.emplace(record->GetAwaitedTime().value, packet);
  gauge_.Add(1);
}

void TimeoutQueue::Remove(PacketOut* packet) {
  auto queued = entries_.find(packet);
  if (queued != entries_.end()) Erase(queued->second);
}

void TimeoutQueue::Service() {
  while (!byTime_.empty()) {
    auto first = byTime_.begin();
    PacketOut* packet = first->second;
    const TimeoutRecord* record = packet->GetTimeoutRecord();
    if (!record->IsAwaited() && !record->IsExpired()) return;
    packet->AddRef();  // the end point may re-arm or drop it while handling the timer
    Erase(first);
    // Only PRUDP end points own packets with timers.
    if (auto* owner = static_cast<PRUDPEndPoint*>(packet->GetOwner())) owner->OnTimeout(packet);
    packet->Release();
  }
}

}  // namespace Corvane
