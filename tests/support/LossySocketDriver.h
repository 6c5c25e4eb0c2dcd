#pragma once
// A socket driver over real loopback UDP that misbehaves as a network may, from a seed:
// it drops, duplicates, holds back (so later datagrams overtake) and delays datagrams, and
// can make a peer vanish (nothing reaches it any more). Every socket it makes is a
// platform UDP socket, so the loopback guard holds for it too. Transport threads wait and
// receive while another thread sends, so the held datagrams and the draws are under a lock
// of the driver's own.
//
//   test_support::LossySocketDriver driver(2026);
//   driver.dropRate = 0.2;
//   driver.vanished.insert(peerPort);
//   Corvane::SetSocketDriver(&driver);

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include "net/transport/sockets/SocketDriver.h"
#include "platform/net/UdpSocket.h"
#include "platform/system/Clock.h"

namespace test_support {

class LossySocketDriver : public Corvane::SocketDriver {
 public:
  explicit LossySocketDriver(uint32_t seed) : random_(seed) {}

  class LossySocket : public Socket {
   public:
    explicit LossySocket(LossySocketDriver& driver) : driver_(driver) {}
    bool Open(bool stream) override { return !stream && udp_.Open(); }
    void Close() override { udp_.Close(); }
    bool Bind(AddressRecord& address) override {
      platform::UdpEndpoint local{address.address, address.port};
      if (!udp_.Bind(local)) return false;
      address = {local.address, local.port};
      return true;
    }
    uint32_t RecvFrom(void* buffer, uint32_t capacity, AddressRecord& from, uint32_t& received) override {
      driver_.ReleaseDue();
      platform::UdpEndpoint source;
      int error = 0;
      const platform::UdpIo io = udp_.ReceiveFrom(buffer, capacity, source, received, error);
      from = {source.address, source.port};
      if (io == platform::UdpIo::kWouldBlock) return kInProgress;
      return io == platform::UdpIo::kDone ? kDone : kFailed;
    }
    uint32_t SendTo(const void* buffer, uint32_t length, const AddressRecord& to, uint32_t& sent) override {
      sent = length;  // what is lost is lost silently, as on a network
      driver_.Route(*this, static_cast<const uint8_t*>(buffer), length, to);
      return kDone;
    }
    uint32_t Recv(void*, uint32_t, uint32_t& received) override {
      received = 0;
      return kFailed;
    }
    uint32_t Send(const void*, uint32_t, uint32_t& sent) override {
      sent = 0;
      return kFailed;
    }
    platform::UdpSocket& GetUdp() { return udp_; }

   private:
    LossySocketDriver& driver_;
    platform::UdpSocket udp_;
  };

  Socket* CreateSocket() override {
    sockets_.push_back(std::make_unique<LossySocket>(*this));
    return sockets_.back().get();
  }
  void DestroySocket(Socket* socket) override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Held& held : held_) {
      if (held.from == socket) held.from = nullptr;
    }
    for (auto it = sockets_.begin(); it != sockets_.end(); ++it) {
      if (it->get() == socket) {
        sockets_.erase(it);
        return;
      }
    }
  }
  bool Select(SelectEntry* entries, uint32_t count, uint32_t timeoutMs) override {
    std::vector<platform::UdpWaitEntry> waits(count);
    for (uint32_t i = 0; i < count; ++i) {
      waits[i].socket = &static_cast<LossySocket*>(entries[i].socket)->GetUdp();
      waits[i].wantsRead = !entries[i].wantsWrite;
      waits[i].wantsWrite = entries[i].wantsWrite;
    }
    const uint64_t end = NowMs() + timeoutMs;
    for (;;) {
      ReleaseDue();
      const uint64_t now = NowMs();
      uint64_t until = end;  // wake for the first held datagram that falls due
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Held& held : held_) until = std::min(until, std::max(held.dueMs, now));
      }
      if (platform::WaitForSockets(waits.data(), count, static_cast<int>(until - std::min(until, now)))) break;
      if (NowMs() >= end) return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
      entries[i].readable = waits[i].readable;
      entries[i].writable = waits[i].writable;
    }
    return true;
  }
  /// Sends what is held and due now (called on every receive and wait).
  void ReleaseDue() {
    std::lock_guard<std::mutex> lock(mutex_);
    ReleaseDueLocked();
  }

  double dropRate = 0;
  double duplicateRate = 0;
  /// Held back until the next send (or receive, or wait), so a later datagram overtakes.
  double reorderRate = 0;
  uint32_t delayMs = 0;
  /// Ports of peers that vanished: nothing reaches them.
  std::set<uint16_t> vanished;
  uint32_t dropped = 0;

 private:
  struct Held {
    LossySocket* from;
    std::vector<uint8_t> bytes;
    AddressRecord to;
    uint64_t dueMs;
  };

  void ReleaseDueLocked() {
    const uint64_t now = NowMs();
    for (auto it = held_.begin(); it != held_.end();) {
      if (it->dueMs > now || it->from == nullptr) {
        it = it->from == nullptr ? held_.erase(it) : std::next(it);
        continue;
      }
      Send(*it->from, it->bytes.data(), static_cast<uint32_t>(it->bytes.size()), it->to);
      it = held_.erase(it);
    }
  }

  static uint64_t NowMs() { return platform::ReadMonotonicMicroseconds() / 1000; }
  bool Draw(double rate) { return rate > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < rate; }

  static void Send(LossySocket& from, const uint8_t* bytes, uint32_t length, const AddressRecord& to) {
    uint32_t sent = 0;
    int error = 0;
    from.GetUdp().SendTo(bytes, length, platform::UdpEndpoint{to.address, to.port}, sent, error);
  }

  void Route(LossySocket& from, const uint8_t* bytes, uint32_t length, const AddressRecord& to) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (vanished.count(to.port) != 0 || Draw(dropRate)) {
      ++dropped;
      return;
    }
    const int copies = Draw(duplicateRate) ? 2 : 1;
    const uint64_t now = NowMs();
    const bool holdBack = Draw(reorderRate);
    for (int i = 0; i < copies; ++i) {
      if (delayMs == 0 && !holdBack) {
        Send(from, bytes, length, to);
      } else {
        held_.push_back({&from, std::vector<uint8_t>(bytes, bytes + length), to, now + delayMs});
      }
    }
    // A held-back datagram leaves behind the next one.
    if (!holdBack) ReleaseDueLocked();
  }

  std::mutex mutex_;  // guards held_, random_ and dropped
  std::mt19937 random_;
  std::vector<std::unique_ptr<LossySocket>> sockets_;
  std::vector<Held> held_;
};

}  // namespace test_support
