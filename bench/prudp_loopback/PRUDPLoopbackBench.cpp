// Reliable messages between two PRUDP stations on 127.0.0.1, threaded (each transport on its
// own thread), beside ENet carrying the same messages between two hosts, each serviced on a
// thread of its own, in the same run. Throughput: 400 numbered messages of 64 B, 900 B and
// 16 KiB (fragmented) with at most 16 on their way; echo: 100 round trips of a 64-byte
// message answered by the peer. Loss of 0, 1 and 5 % is drawn per received datagram from a
// fixed seed: the lossy socket driver for PRUDP, ENet's receive intercept for ENet. The PRUDP
// timers are the stream type's defaults. Only the traffic is timed: connecting and closing
// each link (a synchronous PRUDP connect waits in steps of 50 ms) run with the timer paused.
// Counters: messages delivered, in order, duplicates (0), retransmissions and datagrams
// sent; compare time per message (time / delivered) across the two.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/transport/prudp/EndPoint.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/statistics/TransportStatistics.h"
#include "tests/net/transport/PRUDPLoopback.h"
#include "tests/support/LossySocketDriver.h"

namespace {

constexpr uint32_t kThroughputMessages = 400;
constexpr uint32_t kEchoes = 100;
constexpr uint32_t kEchoSize = 64;
constexpr uint32_t kMessagesOnTheirWay = 16;
constexpr uint32_t kLossSeed = 2026;
constexpr uint32_t kConnectTimeoutMs = 10000;
constexpr auto kGiveUp = std::chrono::seconds(20);
constexpr uint32_t kPercent = 100;

/// Numbers the messages it is handed (in their first four bytes) and, as an echo, sends each
/// back on the end point it came from.
struct Tally {
  void Take(const uint8_t* bytes, uint32_t length) {
    uint32_t number = 0;
    if (length >= sizeof(number)) std::memcpy(&number, bytes, sizeof(number));
    if (number == expected) {
      ++inOrder;
      ++expected;
    } else if (number < expected) {
      ++duplicates;
    }
    delivered.fetch_add(1, std::memory_order_release);
  }
  std::atomic<uint32_t> delivered{0};
  uint32_t inOrder = 0;
  uint32_t duplicates = 0;
  uint32_t expected = 0;
};

std::vector<uint8_t> NumberedMessage(uint32_t number, uint32_t size) {
  std::vector<uint8_t> bytes(size, 0x5A);
  std::memcpy(bytes.data(), &number, sizeof(number));
  return bytes;
}

bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

void Report(benchmark::State& state, const Tally& tally, uint64_t retransmissions, uint64_t datagrams) {
  state.counters["delivered"] = tally.delivered.load();
  state.counters["in_order"] = tally.inOrder;
  state.counters["duplicates"] = tally.duplicates;
  state.counters["retransmissions"] = static_cast<double>(retransmissions);
  state.counters["datagrams"] = static_cast<double>(datagrams);
}

// ---- PRUDP ----

class TallyingHandler : public Corvane::EndPointEventHandler {
 public:
  TallyingHandler(Tally& tally, bool echo) : tally_(tally), echo_(echo) {}
  void OnData(Corvane::EndPoint* endPoint, Corvane::Buffer* message) override {
    tally_.Take(message->GetData(), message->GetLength());
    if (!echo_) return;
    Corvane::Result result;
    static_cast<Corvane::PRUDPEndPoint*>(endPoint)->Send(result, message, Corvane::PRUDPEndPoint::kSendReliable);
  }
  void OnFault(Corvane::EndPoint*, uint32_t) override {}
  void OnDisconnect(Corvane::EndPoint*) override {}

 private:
  Tally& tally_;
  bool echo_;
};

/// Two stations on transport threads through the lossy driver, A connected to B.
class PRUDPLink {
 public:
  /// B accepts A with `atB` as its end point's handler; A's end point has `atA`.
  PRUDPLink(double loss, Corvane::EndPointEventHandler* atA, Corvane::EndPointEventHandler& atB)
      : driver_(kLossSeed), previous_(Corvane::SetSocketDriver(&driver_)) {
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(true);
    Corvane::SetThreadedMode(true);
    Corvane::BindAddress.Get() = u"127.0.0.1";
    core_ = Corvane::Core::Acquire();
    a_ = std::make_unique<prudp_test::LoopbackStation>();
    b_ = std::make_unique<prudp_test::LoopbackStation>(&atB);
    a_->transport.Start();
    b_->transport.Start();
    endPoint_ = a_->stream.CreateEndPoint(b_->URL());
    endPoint_->SetEventHandler(atA);
    Corvane::Result result;
    endPoint_->Connect(result, nullptr, nullptr, nullptr, nullptr, kConnectTimeoutMs);
    connected_ = result.IsSuccess();
    Corvane::MainLockHold hold;
    driver_.dropRate = loss;
  }
  ~PRUDPLink() {
    a_->stream.ReleaseEndPoint(endPoint_);
    a_.reset();
    b_.reset();
    Corvane::SetSocketDriver(previous_);
    Corvane::Core::ReleaseInstance();
  }
  bool IsConnected() const { return connected_; }
  bool Send(const std::vector<uint8_t>& bytes) {
    auto* message = new Corvane::Buffer(static_cast<uint32_t>(bytes.size()));
    message->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Corvane::Result result;
    endPoint_->Send(result, message, Corvane::PRUDPEndPoint::kSendReliable);
    message->Release();
    return result.IsSuccess();
  }
  uint64_t Statistic(Corvane::TransportStatistics::Index index) {
    Corvane::MainLockHold hold;
    return a_->transport.GetStatistics().Get(index).GetTotal() + b_->transport.GetStatistics().Get(index).GetTotal();
  }

 private:
  test_support::LossySocketDriver driver_;
  Corvane::SocketDriver* previous_;
  Corvane::Core* core_ = nullptr;
  std::unique_ptr<prudp_test::LoopbackStation> a_, b_;
  Corvane::PRUDPEndPoint* endPoint_ = nullptr;
  bool connected_ = false;
};

void ReportPRUDP(benchmark::State& state, PRUDPLink& link, const Tally& tally) {
  Report(state, tally, link.Statistic(Corvane::TransportStatistics::kReliableRexmit),
         link.Statistic(Corvane::TransportStatistics::kPacketsSent));
}

void BM_PRUDPThroughput(benchmark::State& state) {
  const auto size = static_cast<uint32_t>(state.range(0));
  const double loss = static_cast<double>(state.range(1)) / kPercent;
  for (auto _ : state) {
    state.PauseTiming();
    // The handlers outlive the link, whose threads may still call them.
    Tally tally;
    TallyingHandler receiver(tally, false);
    auto link = std::make_unique<PRUDPLink>(loss, nullptr, receiver);
    if (!link->IsConnected()) return state.SkipWithError("no connection");
    state.ResumeTiming();
    for (uint32_t i = 0; i < kThroughputMessages; ++i) {
      if (!WaitUntil([&] { return i - tally.delivered.load(std::memory_order_acquire) < kMessagesOnTheirWay; }))
        return state.SkipWithError("stalled");
      if (!link->Send(NumberedMessage(i, size))) return state.SkipWithError("send refused");
    }
    if (!WaitUntil([&] { return tally.delivered.load(std::memory_order_acquire) >= kThroughputMessages; }))
      return state.SkipWithError("messages lost");
    state.PauseTiming();
    ReportPRUDP(state, *link, tally);
    link.reset();
    state.ResumeTiming();
  }
}

void BM_PRUDPEcho(benchmark::State& state) {
  const double loss = static_cast<double>(state.range(0)) / kPercent;
  for (auto _ : state) {
    state.PauseTiming();
    Tally echoes, atB;
    TallyingHandler back(echoes, false), echo(atB, true);
    auto link = std::make_unique<PRUDPLink>(loss, &back, echo);
    if (!link->IsConnected()) return state.SkipWithError("no connection");
    state.ResumeTiming();
    for (uint32_t i = 0; i < kEchoes; ++i) {
      if (!link->Send(NumberedMessage(i, kEchoSize))) return state.SkipWithError("send refused");
      if (!WaitUntil([&] { return echoes.delivered.load(std::memory_order_acquire) > i; }))
        return state.SkipWithError("echo lost");
    }
    state.PauseTiming();
    ReportPRUDP(state, *link, echoes);
    link.reset();
    state.ResumeTiming();
  }
}

// ---- ENet ----

bool ENetReady() {
  static const bool ready = enet_initialize() == 0;
  return ready;
}

thread_local std::mt19937* tLossDraw = nullptr;
thread_local double tLoss = 0;

/// Drops a received datagram at the host's loss rate (returning 1 consumes it unseen).
int DropSome(ENetHost*, ENetEvent*) {
  return tLoss > 0 && std::uniform_real_distribution<double>(0, 1)(*tLossDraw) < tLoss ? 1 : 0;
}

/// Two ENet hosts on 127.0.0.1; B is serviced on a thread of its own, tallying what it
/// receives and, as an echo, sending it back; A is serviced by the benchmark's thread.
class ENetLink {
 public:
  ENetLink(double loss, bool echo, Tally& atB) : loss_(loss), echo_(echo), atB_(atB) {
    if (!ENetReady()) return;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    b_ = enet_host_create(&address, 1, 1, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(b_->socket, &bound);
    a_ = enet_host_create(nullptr, 1, 1, 0, 0);
    if (a_ == nullptr || b_ == nullptr) return;
    a_->intercept = DropSome;
    b_->intercept = DropSome;
    enet_address_set_host_ip(&bound, "127.0.0.1");
    peer_ = enet_host_connect(a_, &bound, 1, 0);
    serviceB_ = std::thread([this] { ServiceB(); });
    SetLossHere(drawA_);
    ENetEvent event;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    while (!connected_ && std::chrono::steady_clock::now() < deadline) {
      if (enet_host_service(a_, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
    }
  }
  ~ENetLink() {
    stop_ = true;
    if (serviceB_.joinable()) serviceB_.join();
    if (a_ != nullptr) enet_host_destroy(a_);
    if (b_ != nullptr) enet_host_destroy(b_);
  }
  bool IsConnected() const { return connected_; }
  void Send(const std::vector<uint8_t>& bytes) {
    enet_peer_send(peer_, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
  }
  /// One service pass of A; echoes it receives go to the tally.
  void ServiceA(Tally& echoes) {
    ENetEvent event;
    while (enet_host_service(a_, &event, 0) > 0) {
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      echoes.Take(event.packet->data, static_cast<uint32_t>(event.packet->dataLength));
      enet_packet_destroy(event.packet);
    }
  }
  /// Retransmissions are not counted by ENet's hosts; its datagrams are.
  uint64_t Datagrams() const { return a_->totalSentPackets + b_->totalSentPackets; }

 private:
  void SetLossHere(std::mt19937& draw) {
    tLossDraw = &draw;
    tLoss = loss_;
  }
  void ServiceB() {
    SetLossHere(drawB_);
    ENetEvent event;
    while (!stop_) {
      if (enet_host_service(b_, &event, 1) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      atB_.Take(event.packet->data, static_cast<uint32_t>(event.packet->dataLength));
      if (echo_) {
        enet_peer_send(event.peer, 0, event.packet);  // the peer now owns the packet
      } else {
        enet_packet_destroy(event.packet);
      }
    }
  }
  double loss_;
  bool echo_;
  Tally& atB_;
  ENetHost* a_ = nullptr;
  ENetHost* b_ = nullptr;
  ENetPeer* peer_ = nullptr;
  std::mt19937 drawA_{kLossSeed};
  std::mt19937 drawB_{kLossSeed + 1};
  std::thread serviceB_;
  std::atomic<bool> stop_{false};
  bool connected_ = false;
};

void BM_ENetThroughput(benchmark::State& state) {
  const auto size = static_cast<uint32_t>(state.range(0));
  const double loss = static_cast<double>(state.range(1)) / kPercent;
  for (auto _ : state) {
    state.PauseTiming();
    Tally tally, none;
    auto link = std::make_unique<ENetLink>(loss, false, tally);
    if (!link->IsConnected()) return state.SkipWithError("no connection");
    state.ResumeTiming();
    for (uint32_t i = 0; i < kThroughputMessages; ++i) {
      if (!WaitUntil([&] {
            link->ServiceA(none);
            return i - tally.delivered.load(std::memory_order_acquire) < kMessagesOnTheirWay;
          }))
        return state.SkipWithError("stalled");
      link->Send(NumberedMessage(i, size));
    }
    if (!WaitUntil([&] {
          link->ServiceA(none);
          return tally.delivered.load(std::memory_order_acquire) >= kThroughputMessages;
        }))
      return state.SkipWithError("messages lost");
    state.PauseTiming();
    Report(state, tally, 0, link->Datagrams());
    link.reset();
    state.ResumeTiming();
  }
}

void BM_ENetEcho(benchmark::State& state) {
  const double loss = static_cast<double>(state.range(0)) / kPercent;
  for (auto _ : state) {
    state.PauseTiming();
    Tally echoes, atB;
    auto link = std::make_unique<ENetLink>(loss, true, atB);
    if (!link->IsConnected()) return state.SkipWithError("no connection");
    state.ResumeTiming();
    for (uint32_t i = 0; i < kEchoes; ++i) {
      link->Send(NumberedMessage(i, kEchoSize));
      if (!WaitUntil([&] {
            link->ServiceA(echoes);
            return echoes.delivered.load(std::memory_order_acquire) > i;
          }))
        return state.SkipWithError("echo lost");
    }
    state.PauseTiming();
    Report(state, echoes, 0, link->Datagrams());
    link.reset();
    state.ResumeTiming();
  }
}

void ThroughputCases(benchmark::internal::Benchmark* bench) {
  for (int64_t size : {64, 900, 16384}) {
    for (int64_t loss : {0, 1, 5}) bench->Args({size, loss});
  }
  bench->ArgNames({"bytes", "loss"})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}
void EchoCases(benchmark::internal::Benchmark* bench) {
  bench->ArgName("loss")->Arg(0)->Arg(1)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_PRUDPThroughput)->Apply(ThroughputCases);
BENCHMARK(BM_ENetThroughput)->Apply(ThroughputCases);
BENCHMARK(BM_PRUDPEcho)->Apply(EchoCases);
BENCHMARK(BM_ENetEcho)->Apply(EchoCases);
BENCHMARK_MAIN();
