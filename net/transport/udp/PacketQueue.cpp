/*
 * Links packets through their own fields, so a packet can be in just one queue at a time, which
 * its queued_ flag guards. Enqueue and Remove keep links, count, gauge, queue time and reference
 * in step.
 */
#include "net/transport/udp/PacketQueue.h"

#include "net/kit/statistics/KitGauges.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/packets/Packet.h"

namespace Corvane {

PacketQueue::PacketQueue(const char16_t* counterName) : counter_(counterName, true, kKitGaugePeriodMs) {}

PacketQueue::~PacketQueue() { Clear(); }

bool PacketQueue::Enqueue(Packet* packet) {
  if (packet->queued_) return false;
  packet->AddRef();
  packet->queued_ = true;
  packet->queueNext_ = nullptr;
  packet->queuePrevious_ = tail_;
  if (tail_ != nullptr) {
    tail_->queueNext_ = packet;
  } else {
    head_ = packet;
  }
  tail_ = packet;
  ++count_;
  counter_.Add(1);
  packet->SetQueueTime(GetKitTimeNow());
  return true;
}

// The packet must be in this very queue: queued_ does not tell which queue holds it, and nothing
// is checked here.
Packet* PacketQueue::Remove(Packet* packet) {
  Packet* next = packet->queueNext_;
  if (packet->queuePrevious_ != nullptr) {
    packet->queuePrevious_->queueNext_ = next;
  } else {
    head_ = next;
  }
  if (next != nullptr) {
    next->queuePrevious_ = packet->queuePrevious_;
  } else {
    tail_ = packet->queuePrevious_;
  }
  packet->queueNext_ = packet->queuePrevious_ = nullptr;
  packet->queued_ = false;
  packet->SetQueueTime(Time{});
  --count_;
  counter_.Subtract(1);
  // Comes last, since it may destroy the packet; the successor was read before.
  packet->Release();
  return next;
}

void PacketQueue::Clear() {
  while (head_ != nullptr) Remove(head_);
}

Packet* PacketQueue::GetNext(const Packet* packet) { return packet->queueNext_; }

}  // namespace Corvane
