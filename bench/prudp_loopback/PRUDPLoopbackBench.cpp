// Reliable messages between two PRUDP stations on 127.0.0.1, each in a process of its own
// as in real play and threaded (each transport on its own thread), beside ENet carrying the
// same messages between two hosts, each in a process of its own too, in the same run.
// Throughput: 400 numbered messages of 64 B, 900 B and 16 KiB (fragmented) with at most 16
// on their way; echo: 100 round trips of a 64-byte message answered by the peer. Loss of
// 0, 1 and 5 % is drawn per datagram from a fixed seed at each end: the lossy socket driver
// for PRUDP, ENet's receive intercept for ENet. The PRUDP timers are the stream type's
// defaults. The benchmark's own process only forks the two ends (before either makes any
// state of its network library), starts and stops them over a socket pair and times the
// traffic alone: setting up, connecting and closing run with the timer paused. Counters:
// messages delivered, in order, duplicates (0), retransmissions and datagrams sent by both
// ends; compare time per message (time / delivered) across the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "bench/prudp_loopback/ENetLinkStation.h"
#include "bench/prudp_loopback/LinkStation.h"
#include "bench/prudp_loopback/PRUDPLinkStation.h"
#include "bench/prudp_loopback/PeerProcess.h"
#include "bench/prudp_loopback/SharedMapping.h"

namespace {

using namespace prudp_bench;

constexpr uint32_t kThroughputMessages = 400;
constexpr uint32_t kEchoes = 100;
constexpr uint32_t kEchoSize = 64;
constexpr uint32_t kMessagesOnTheirWay = 16;
constexpr auto kGiveUp = std::chrono::seconds(20);
constexpr uint32_t kPercent = 100;

using MakeStation = std::unique_ptr<LinkStation> (*)(LinkRole, bool, LinkShared&);
using Traffic = std::function<bool(LinkStation&, LinkShared&)>;

/// Polls the sender before each look at `done`, so a host serviced by its sender's thread
/// is serviced at least once per message, as it would be in a game's loop.
bool WaitUntil(LinkStation& station, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
  for (;;) {
    station.Poll();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
}

bool SendThroughput(LinkStation& sender, LinkShared& shared, uint32_t size) {
  const auto delivered = [&] { return shared.atReceiver.delivered.load(std::memory_order_acquire); };
  for (uint32_t i = 0; i < kThroughputMessages; ++i) {
    if (!WaitUntil(sender, [&] { return i - delivered() < kMessagesOnTheirWay; })) return false;
    if (!sender.Send(NumberedMessage(i, size))) return false;
  }
  return WaitUntil(sender, [&] { return delivered() >= kThroughputMessages; });
}

bool SendEchoes(LinkStation& sender, LinkShared& shared) {
  for (uint32_t i = 0; i < kEchoes; ++i) {
    if (!sender.Send(NumberedMessage(i, kEchoSize))) return false;
    if (!WaitUntil(sender, [&] { return shared.atSender.delivered.load(std::memory_order_acquire) > i; }))
      return false;
  }
  return true;
}

/// One end's life in its own process: set up, arm the loss, (the sender) send the traffic,
/// then write its counters and close when told.
void RunEnd(PeerChannel& channel, MakeStation make, LinkRole role, bool echo, double loss, LinkShared& shared,
            const Traffic& traffic) {
  std::unique_ptr<LinkStation> station = make(role, echo, shared);
  if (!station->Open()) return channel.Tell(kFailed);
  channel.Tell(kReady);
  if (channel.Next() != kArm) return;
  station->SetLoss(loss);
  channel.Tell(kArmed);
  if (role == kSender) {
    if (channel.Next() != kGo) return;
    channel.Tell(traffic(*station, shared) ? kDone : kFailed);
  }
  if (channel.Next() != kStop) return;
  shared.counters[role] = station->Close();
  station.reset();
  channel.Tell(kStopped);
}

/// Runs the traffic once between a receiver and a sender, each forked here, with `loss`
/// after connecting, and reports the tally `fromShared` picks with both ends' counters.
/// Times only the traffic.
void RunLink(benchmark::State& state, MakeStation make, double loss, bool echo, const Traffic& traffic,
             const Tally& (*fromShared)(const LinkShared&)) {
  for (auto _ : state) {
    state.PauseTiming();
    SharedMapping<LinkShared> shared;
    if (!shared.IsMapped()) return state.SkipWithError("no shared memory");
    const auto end = [&](LinkRole role) {
      return std::make_unique<PeerProcess>(
          [&, role](PeerChannel& channel) { RunEnd(channel, make, role, echo, loss, *shared, traffic); });
    };
    auto receiver = end(kReceiver);
    if (!receiver->Expect(kReady)) return state.SkipWithError("receiver not listening");
    auto sender = end(kSender);
    if (!sender->Expect(kReady)) return state.SkipWithError("no connection");
    for (PeerProcess* peer : {receiver.get(), sender.get()}) {
      peer->Tell(kArm);
      if (!peer->Expect(kArmed)) return state.SkipWithError("loss not set");
    }
    state.ResumeTiming();
    sender->Tell(kGo);
    const bool arrived = sender->Expect(kDone);
    state.PauseTiming();
    if (!arrived) return state.SkipWithError("messages lost");
    for (PeerProcess* peer : {receiver.get(), sender.get()}) {
      peer->Tell(kStop);
      if (!peer->Expect(kStopped)) return state.SkipWithError("no counters");
    }
    sender.reset();
    receiver.reset();
    const Tally& tally = fromShared(*shared);
    state.counters["delivered"] = tally.delivered.load();
    state.counters["in_order"] = tally.inOrder;
    state.counters["duplicates"] = tally.duplicates;
    state.counters["retransmissions"] = static_cast<double>(shared->counters[kReceiver].retransmissions +
                                                            shared->counters[kSender].retransmissions);
    state.counters["datagrams"] =
        static_cast<double>(shared->counters[kReceiver].datagrams + shared->counters[kSender].datagrams);
    state.ResumeTiming();
  }
}

const Tally& AtReceiver(const LinkShared& shared) { return shared.atReceiver; }
const Tally& AtSender(const LinkShared& shared) { return shared.atSender; }

void Throughput(benchmark::State& state, MakeStation make) {
  const auto size = static_cast<uint32_t>(state.range(0));
  const double loss = static_cast<double>(state.range(1)) / kPercent;
  RunLink(state, make, loss, false, [size](LinkStation& sender, LinkShared& shared) {
    return SendThroughput(sender, shared, size);
  }, AtReceiver);
}

void Echo(benchmark::State& state, MakeStation make) {
  RunLink(state, make, static_cast<double>(state.range(0)) / kPercent, true, SendEchoes, AtSender);
}

void BM_PRUDPThroughput(benchmark::State& state) { Throughput(state, MakePRUDPStation); }
void BM_ENetThroughput(benchmark::State& state) { Throughput(state, MakeENetStation); }
void BM_PRUDPEcho(benchmark::State& state) { Echo(state, MakePRUDPStation); }
void BM_ENetEcho(benchmark::State& state) { Echo(state, MakeENetStation); }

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
