#include "net/transport/prudp/SlidingWindow.h"

#include "net/kit/instances/PseudoGlobalVariable.h"
#include "net/kit/log/Log.h"
#include "net/kit/statistics/KitGauges.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/prudp/SequenceOrder.h"

namespace Corvane {

namespace {

PseudoGlobalVariable<uint32_t> gNextWindowId(1);
PseudoGlobalVariable<uint32_t> gWatchThreshold(SlidingWindow::kWatchThreshold);
PseudoGlobalVariable<std::map<uint32_t, SlidingWindow*>> gWindows;

}  // namespace

SlidingWindow::SlidingWindow(uint16_t windowSize) : windowSize_(windowSize), id_(gNextWindowId.Get()++) {
  gWindows.Get()[id_] = this;
}

SlidingWindow::~SlidingWindow() {
  Purge();
  gWindows.Get().erase(id_);
}

bool SlidingWindow::Push(PacketOut* packet) {
  if (queue_.count(nextId_) != 0) return false;
  packet->AddRef();
  GetPRUDPSlidingWindow().Add(1);
  WatchQueue("Push");
  if (packet->GetType() == kPacketDATA) ++pendingData_;
  queue_[nextId_] = packet;
  packet->SetSequenceId(nextId_);
  ++nextId_;
  return true;
}

PacketOut* SlidingWindow::NextToSend() {
  if (SequenceDifference(highId_, lowId_) >= static_cast<int32_t>(windowSize_)) return nullptr;
  auto it = queue_.find(highId_);
  if (it == queue_.end()) return nullptr;
  ++highId_;
  return it->second;
}

PacketOut* SlidingWindow::Find(uint16_t id) const {
  auto it = queue_.find(id);
  return it != queue_.end() ? it->second : nullptr;
}

uint16_t SlidingWindow::SuccessorOf(uint16_t id) const {
  if (queue_.empty()) return nextId_;
  // Every queued id follows the low id, so the successor is the next key round the wrap.
  auto it = queue_.upper_bound(id);
  return it != queue_.end() ? it->first : queue_.begin()->first;
}

void SlidingWindow::Acknowledged(uint16_t id) {
  auto it = queue_.find(id);
  if (it == queue_.end()) return;
  PacketOut* packet = it->second;
  queue_.erase(it);
  if (id == lowId_) lowId_ = SuccessorOf(id);
  if (packet->GetType() == kPacketDATA) --pendingData_;
  GetPRUDPSlidingWindow().Subtract(1);
  WatchQueue("Acknowledged");
  packet->Release();
}

void SlidingWindow::Purge() {
  while (!queue_.empty()) {
    auto it = queue_.begin();
    PacketOut* packet = it->second;
    queue_.erase(it);
    GetPRUDPSlidingWindow().Subtract(1);
    WatchQueue("Purge");
    packet->Release();
  }
  lowId_ = highId_ = nextId_;
  pendingData_ = 0;
}

void SlidingWindow::WatchQueue(const char* label) {
  uint32_t& threshold = gWatchThreshold.Get();
  const uint32_t count = GetPRUDPSlidingWindow().GetValue();
  if (count > threshold) {
    if (EventLog::GetInstance().Passes(kLogWarning)) {
      Trace(kLogWarning, "PRUDP SlidingWindow::%s going above threshold value of %u", label, threshold);
    }
    threshold += kWatchThreshold;
    Dump(label);
  } else if (count <= kWatchResetCount && threshold != kWatchThreshold) {
    if (EventLog::GetInstance().Passes(kLogWarning)) {
      Trace(kLogWarning, "PRUDP SlidingWindow::%s going below reset value of %u", label, kWatchResetValue);
    }
    threshold = kWatchThreshold;
    Dump(label);
  }
}

void SlidingWindow::Dump(const char* label) {
  if (!EventLog::GetInstance().Passes(kLogWarning)) return;
  uint32_t small = 0;
  for (const auto& [id, window] : gWindows.Get()) {
    if (window->GetCount() < kDumpWindowMinimum) {
      ++small;
      continue;
    }
    Trace(kLogWarning,
          "\n sliding window with ID = %u\n total packets = %zu\n window size = %u\n packets pending in window = %d"
          "\n low packet id in window (left, lowest sent and not acked) = %u"
          "\n high packet id in window (right, next packet to send) = %u"
          "\n highest packet id waiting (next, id of next packet added to the window queue) = %u",
          id, window->GetCount(), window->windowSize_, SequenceDifference(window->highId_, window->lowId_),
          window->lowId_, window->highId_, window->nextId_);
  }
  Trace(kLogWarning, "PRUDP SlidingWindow::%s Number sliding windows with less than %u queued packets: %u", label,
        kDumpWindowMinimum, small);
}

}  // namespace Corvane
