/*
 * Carries the benchmark's messages over ENet between two hosts, one peer and one channel each. The
 * receiver binds a loopback port, publishes it in the shared block and starts a thread that takes,
 * tallies and perhaps echoes messages. The sender connects to that port and has no thread, so its
 * traffic moves only while Open or Poll services the host. Arriving datagrams first meet the
 * intercept, which discards some at the current loss rate. Open has to succeed before Send or
 * Poll, and the service thread is joined before the host is read or destroyed.
 */
#include "bench/prudp_loopback/ENetLinkStation.h"

#include <enet/enet.h>

#include <chrono>
#include <random>
#include <thread>

namespace prudp_bench {
namespace {

constexpr uint32_t kReceiverWaitMs = 1;

// One host per process, and only the thread that services it draws.
std::atomic<double> gLoss{0};
std::mt19937 gLossDraw;

/// Drops a received datagram at the loss rate (returning 1 consumes it unseen).
int DropSome(ENetHost*, ENetEvent*) {
  const double loss = gLoss.load(std::memory_order_relaxed);
  // Draws lie in [0, 1), so a loss of 0.05 drops about one datagram in twenty. At 0 nothing is
  // drawn, so the seeded sequence begins with the first datagram after the loss is set.
  return loss > 0 && std::uniform_real_distribution<double>(0, 1)(gLossDraw) < loss ? 1 : 0;
}

class ENetLinkStation : public LinkStation {
 public:
  ENetLinkStation(LinkRole role, bool echo, LinkShared& shared) : role_(role), echo_(echo), shared_(shared) {
    // Seeded before Open can start the service thread, which from then on is the receiver's only
    // user of the generator.
    gLossDraw.seed(LossSeedOf(role));
  }
  ~ENetLinkStation() override {
    StopService();
    if (host_ != nullptr) enet_host_destroy(host_);
  }

  bool Open() override {
    if (enet_initialize() != 0) return false;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system pick a free one, so the receiver reads the real port back from the
    // socket below.
    address.port = 0;
    host_ = enet_host_create(role_ == kReceiver ? &address : nullptr, 1, 1, 0, 0);
    if (host_ == nullptr) return false;
    host_->intercept = DropSome;
    if (role_ == kReceiver) {
      ENetAddress bound{};
      enet_socket_get_address(host_->socket, &bound);
      shared_.receiverPort = bound.port;
      service_ = std::thread([this] { ServiceReceiver(); });
      return true;
    }
    address.port = shared_.receiverPort.load();
    peer_ = enet_host_connect(host_, &address, 1, 0);
    ENetEvent event;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      // Each pass waits at most 1 ms, so the deadline is looked at often; events other than the
      // connection are passed over.
      if (enet_host_service(host_, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) return true;
    }
    return false;
  }
  void SetLoss(double loss) override { gLoss = loss; }
  bool Send(const std::vector<uint8_t>& bytes) override {
    // ENet copies the bytes into the packet and only queues it here; it leaves on a later service
    // pass, normally the next Poll.
    return enet_peer_send(peer_, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE)) == 0;
  }
  /// One service pass; the echoes it receives go to the sender's tally.
  void Poll() override {
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      shared_.atSender.Take(event.packet->data, static_cast<uint32_t>(event.packet->dataLength));
      enet_packet_destroy(event.packet);
    }
  }
  /// ENet's hosts count no retransmissions; their datagrams they do.
  StationCounters Close() override {
    StopService();
    return {0, host_ != nullptr ? host_->totalSentPackets : 0};
  }

 private:
  void ServiceReceiver() {
    ENetEvent event;
    while (!stop_) {
      // The short wait bounds how long a stop request can go unnoticed.
      if (enet_host_service(host_, &event, kReceiverWaitMs) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      shared_.atReceiver.Take(event.packet->data, static_cast<uint32_t>(event.packet->dataLength));
      if (echo_) {
        enet_peer_send(event.peer, 0, event.packet);  // the peer now owns the packet
      } else {
        enet_packet_destroy(event.packet);
      }
    }
  }
  void StopService() {
    // Close and the destructor both come here; the second call, or a sender's, finds no joinable
    // thread and does nothing more.
    stop_ = true;
    if (service_.joinable()) service_.join();
  }

  LinkRole role_;
  bool echo_;
  LinkShared& shared_;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  std::thread service_;
  std::atomic<bool> stop_{false};
};

}  // namespace

std::unique_ptr<LinkStation> MakeENetStation(LinkRole role, bool echo, LinkShared& shared) {
  return std::make_unique<ENetLinkStation>(role, echo, shared);
}

}  // namespace prudp_bench
