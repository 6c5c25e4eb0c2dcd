#pragma once
// The network emulation a datagram passes through while a device is enabled: a virtual
// modem that lets datagrams out back to back at the device's bandwidth, then a virtual
// internet that drops some and delays the rest by the latency and a random jitter.
//
//   Corvane::NetworkEmulator::Pipeline pipeline(device, now);
//   pipeline.Push(datagram, peer, now);           // the pipeline holds a reference
//   Corvane::Buffer* due = nullptr;
//   Corvane::InetAddress to;
//   while (pipeline.Pump(due, to, now)) {         // due ones, in due order
//     send(due, to);
//     due->Release();
//     pipeline.Discard();
//   }
//
// Queues are lists in due order, searched from the back (new datagrams are usually the
// latest); equal due times keep their arrival order. Nothing here takes a lock.

#include <cstdint>
#include <iterator>
#include <list>

#include "net/kit/streams/Buffer.h"
#include "net/kit/time/KitRandom.h"
#include "net/kit/time/Time.h"
#include "net/transport/emulation/EmulationDevice.h"
#include "net/transport/inet/InetAddress.h"

namespace Corvane {

namespace NetworkEmulator {

/// A datagram on its way: the buffer (one reference held by the queue), where it goes or
/// came from, and when it is due.
struct NetworkPacket {
  Buffer* buffer = nullptr;
  InetAddress address;
  Time due;
};

}  // namespace NetworkEmulator

template <typename Packet>
class TimedQueue {
 public:
  TimedQueue() = default;
  virtual ~TimedQueue() {
    while (!packets_.empty()) Pop();
  }
  TimedQueue(const TimedQueue&) = delete;
  TimedQueue& operator=(const TimedQueue&) = delete;

  /// Queues the packet (taking a buffer reference) behind every one due no later.
  virtual void Push(Packet packet, Time dueTime) { Insert(packet, dueTime); }
  /// A packet is due at or before now.
  virtual bool IsReady(Time now) const { return !packets_.empty() && packets_.front().due.value <= now.value; }
  /// The first packet, with a new buffer reference for the caller.
  virtual Packet Front() const {
    Packet front = packets_.front();
    front.buffer->AddRef();
    return front;
  }
  /// Drops the first packet and its reference.
  virtual void Pop() {
    packets_.front().buffer->Release();
    packets_.pop_front();
  }
  size_t GetCount() const { return packets_.size(); }

 protected:
  void Insert(Packet packet, Time dueTime) {
    packet.due = dueTime;
    packet.buffer->AddRef();
    auto at = packets_.end();
    while (at != packets_.begin() && std::prev(at)->due.value > dueTime.value) --at;
    packets_.insert(at, packet);
  }

 private:
  std::list<Packet> packets_;
};

template <typename Packet>
class VirtualModem : public TimedQueue<Packet> {
 public:
  static constexpr uint64_t kBitMilliseconds = 8000;  // bits per byte × ms per second

  VirtualModem(const EmulationDevice& device, Time now) : device_(device), nextFree_(now) {}

  /// Due when the line is free (never before it was sent); the line is then busy for the
  /// datagram's bits at the device's bandwidth.
  void Push(Packet packet, Time sendTime) override {
    if (sendTime.value > nextFree_.value) nextFree_ = sendTime;
    this->Insert(packet, nextFree_);
    if (device_.GetBandwidth() != EmulationDevice::kUnlimited && device_.GetBandwidth() > 0) {
      nextFree_.value += uint64_t{packet.buffer->GetLength()} * kBitMilliseconds / static_cast<uint64_t>(device_.GetBandwidth());
    }
  }

 private:
  const EmulationDevice& device_;
  Time nextFree_;
};

template <typename Packet>
class VirtualInternet : public TimedQueue<Packet> {
 public:
  explicit VirtualInternet(const EmulationDevice& device) : device_(device) {}

  /// Dropped with the device's loss probability; else due after the latency and jitter.
  void Push(Packet packet, Time sendTime) override {
    // x in [0, 1) in steps of 1/65536, from the kit's generator.
    if (GetRandomFloat(1.0f) < device_.GetLoss()) return;
    Time due{sendTime.value + device_.GetLatency()};
    if (device_.GetJitter() != 0) due.value += GetRandomNumber(device_.GetJitter());
    this->Insert(packet, due);
  }

 private:
  const EmulationDevice& device_;
};

namespace NetworkEmulator {

/// One direction of one socket: the modem, then the internet, on one device.
class Pipeline {
 public:
  Pipeline(const EmulationDevice& device, Time now) : modem_(device, now), internet_(device) {}

  /// Into the modem at the send time (the pipeline takes its own reference).
  void Push(Buffer* buffer, const InetAddress& address, Time now);
  /// Moves what the modem has due into the internet; then the internet's first due
  /// datagram, with a reference for the caller, stays queued until Discard.
  bool Pump(Buffer*& buffer, InetAddress& address, Time now);
  /// Drops the internet's first datagram.
  void Discard() { internet_.Pop(); }

  size_t GetModemCount() const { return modem_.GetCount(); }
  size_t GetInternetCount() const { return internet_.GetCount(); }

 private:
  VirtualModem<NetworkPacket> modem_;
  VirtualInternet<NetworkPacket> internet_;  // destroyed first
};

}  // namespace NetworkEmulator

}  // namespace Corvane
