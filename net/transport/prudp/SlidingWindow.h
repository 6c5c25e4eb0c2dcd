#pragma once
// The outgoing reliable packets of one end point: each pushed packet gets the next 16-bit
// sequence id, at most `windowSize` of them are in flight between the low id (lowest sent
// and not acknowledged) and the high id (next to send), and acknowledgements move the low
// id on.
//
//   if (!window.Push(packet)) congested();
//   while (PacketOut* next = window.NextToSend()) transmit(next);
//   window.Acknowledged(ack->GetSequenceId());
//
// Every operation runs under the kit's main lock; each queued packet holds one reference.
// The windows of a kit instance are registered by id for the diagnostic dump.

#include <cstddef>
#include <cstdint>
#include <map>

namespace Corvane {

class PacketOut;

class SlidingWindow {
 public:
  /// Packets queued in all windows above which the queue watch dumps, and its step.
  static constexpr uint32_t kWatchThreshold = 5000;
  /// At most this many packets queued puts a raised threshold back.
  static constexpr uint32_t kWatchResetCount = 499;
  /// The reset value the watch reports.
  static constexpr uint32_t kWatchResetValue = 500;
  /// Windows with fewer queued packets are only counted by the dump.
  static constexpr uint32_t kDumpWindowMinimum = 100;

  explicit SlidingWindow(uint16_t windowSize);
  /// Purges the window and leaves the registry.
  ~SlidingWindow();
  SlidingWindow(const SlidingWindow&) = delete;
  SlidingWindow& operator=(const SlidingWindow&) = delete;

  /// Numbers and queues the packet; false when the whole id space is in use.
  bool Push(PacketOut* packet);
  /// The packet of the high id when the window has room for it (the high id moves on).
  PacketOut* NextToSend();
  PacketOut* Find(uint16_t id) const;
  /// Removes the id's packet; acknowledging the low id moves it to the next queued id.
  void Acknowledged(uint16_t id);
  bool HasPendingData() const { return pendingData_ != 0; }
  /// Releases every packet; the three ids become the next id.
  void Purge();

  size_t GetCount() const { return queue_.size(); }
  uint16_t GetLowId() const { return lowId_; }
  uint16_t GetHighId() const { return highId_; }
  uint16_t GetNextId() const { return nextId_; }
  uint16_t GetWindowSize() const { return windowSize_; }
  uint32_t GetId() const { return id_; }

 private:
  /// The first queued id after the low id `id` in sequence order, or the next id when none
  /// is queued.
  uint16_t SuccessorOf(uint16_t id) const;
  /// Logs and dumps when the packets of all windows cross the instance's threshold.
  static void WatchQueue(const char* label);
  static void Dump(const char* label);

  std::map<uint16_t, PacketOut*> queue_;  // ids of one contiguous run, so order is circular
  uint16_t windowSize_;
  uint16_t nextId_ = 1;
  uint16_t highId_ = 1;
  uint16_t lowId_ = 1;
  uint32_t pendingData_ = 0;
  uint32_t id_;
};

}  // namespace Corvane
