#pragma once
// The transport's queues of packets: an intrusive doubly linked list (the links live in
// the packet) with a gauge of its length. A queued packet holds one reference for the queue.
//
//   Corvane::PacketQueue outgoing(u"UDP Outgoing Queue Size");
//   outgoing.Enqueue(packet);                 // a reference for the queue; its queue time now
//   for (Corvane::Packet* p = outgoing.GetHead(); p != nullptr;) p = outgoing.Remove(p);
//
// The owner serialises every use (the kit's main lock).

#include <cstdint>

#include "net/kit/time/GaugeCounter.h"

namespace Corvane {

class Packet;

class PacketQueue {
 public:
  /// The gauge is started with the kit's gauge period.
  explicit PacketQueue(const char16_t* counterName);
  /// Removes every packet.
  ~PacketQueue();
  PacketQueue(const PacketQueue&) = delete;
  PacketQueue& operator=(const PacketQueue&) = delete;

  /// Appends the packet with a reference and stamps its queue time; a packet already in a
  /// queue is left where it is (false).
  bool Enqueue(Packet* packet);
  /// Unlinks the packet, clears its queue time, lets the queue's reference go, and answers
  /// the packet that followed it.
  Packet* Remove(Packet* packet);
  void Clear();

  Packet* GetHead() const { return head_; }
  static Packet* GetNext(const Packet* packet);
  uint32_t GetCount() const { return count_; }
  bool IsEmpty() const { return head_ == nullptr; }
  const GaugeCounter& GetCounter() const { return counter_; }

 private:
  Packet* head_ = nullptr;
  Packet* tail_ = nullptr;
  uint32_t count_ = 0;
  GaugeCounter counter_;
};

}  // namespace Corvane
