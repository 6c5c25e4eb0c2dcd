#pragma once
// The reliable packets an end point received ahead of the one it expects next: they wait
// here so that delivery follows the sender's sequence ids; duplicates are ignored.
//
//   queue.Offer(packet);
//   while (PacketIn* next = queue.Next()) { deliver(next); queue.Remove(next); }
//
// Every operation runs under the kit's main lock; each queued packet holds one reference.

#include <cstddef>
#include <cstdint>
#include <map>

namespace Corvane {

class PacketIn;

class ReorderQueue {
 public:
  ReorderQueue() = default;
  ~ReorderQueue() { Clear(); }
  ReorderQueue(const ReorderQueue&) = delete;
  ReorderQueue& operator=(const ReorderQueue&) = delete;

  /// Keeps a packet of the expected id or a later one not yet queued; ignores the others.
  void Offer(PacketIn* packet);
  /// The packet of the expected id, which then moves on; the packet stays queued until
  /// `Remove`. Null when it has not arrived.
  PacketIn* Next();
  void Remove(PacketIn* packet);
  /// Releases every packet.
  void Clear();
  uint16_t GetNextExpectedId() const { return nextExpected_; }
  size_t GetCount() const { return queue_.size(); }

 private:
  std::map<uint16_t, PacketIn*> queue_;  // exact lookups only: the natural order suffices
  uint16_t nextExpected_ = 1;
};

}  // namespace Corvane
