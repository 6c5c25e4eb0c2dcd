#include "net/transport/prudp/ReorderQueue.h"

#include "net/kit/statistics/KitGauges.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/prudp/SequenceOrder.h"

namespace Corvane {

void ReorderQueue::Offer(PacketIn* packet) {
  const uint16_t id = packet->GetSequenceId();
  if (SequenceIsBefore(id, nextExpected_) || queue_.count(id) != 0) return;
  packet->AddRef();
  GetPRUDPDispatchQueue().Add(1);
  queue_[id] = packet;
}

PacketIn* ReorderQueue::Next() {
  auto it = queue_.find(nextExpected_);
  if (it == queue_.end()) return nullptr;
  ++nextExpected_;
  return it->second;
}

void ReorderQueue::Remove(PacketIn* packet) {
  auto it = queue_.find(packet->GetSequenceId());
  if (it == queue_.end() || it->second != packet) return;
  queue_.erase(it);
  GetPRUDPDispatchQueue().Subtract(1);
  packet->Release();
}

void ReorderQueue::Clear() {
  for (auto& [id, packet] : queue_) {
    GetPRUDPDispatchQueue().Subtract(1);
    packet->Release();
  }
  queue_.clear();
}

}  // namespace Corvane
