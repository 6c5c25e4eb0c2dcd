// 100,000 packets of 64 and of 900 payload bytes from one UDP transport to another on
// 127.0.0.1, threaded (each transport on its "Transport Thread"), with stream bundling on
// (sends deferred and flushed a datagram's worth at a time) and off, beside a plain POSIX loop written here (sendto on the benchmark's thread,
// poll and recvfrom on a receiving thread) that carries as many datagrams of the same size
// as the transport sent. Both are paced alike: at most four datagrams in flight, so the
// 8192-byte socket buffers never overflow; a window that makes no progress for 200 ms
// counts its datagrams as lost and moves on.
// Counters: packets and datagrams sent and received, packets per datagram, datagrams lost;
// compare the time per datagram (time / datagrams_sent).
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/streams/Stream.h"
#include "net/transport/streams/StreamSettings.h"
#include "net/transport/udp/UDPTransport.h"

namespace {

constexpr uint32_t kDatagramsInFlight = 4;
constexpr auto kStall = std::chrono::milliseconds(200);
constexpr uint32_t kSocketBuffer = 8192;
constexpr uint32_t kStreamType = Corvane::kStreamTypeGame;
// DATA header, part number, size field and checksum around each payload.
constexpr uint32_t kPacketOverhead = 14;

/// Counts what reaches it (on the receiving transport's thread).
class CountingStream : public Corvane::Stream {
 public:
  CountingStream() : Stream(kStreamType) {}
  // The benchmark thread polls this count while packets arrive, so it is atomic: the release
  // increment pairs with the acquire loads in the send loop. The stream gives the packet back
  // itself.
  bool ReceivePacket(uint16_t, uint8_t, Corvane::PacketIn* packet) override {
    received.fetch_add(1, std::memory_order_release);
    packet->Release();
    return true;
  }
  void Service() override {}
  std::atomic<uint64_t> received{0};
};

struct Traffic {
  uint64_t datagrams = 0;
  uint64_t bytes = 0;
};
// What each transport case sent, for the plain loop of the same case.
std::map<std::pair<int64_t, int64_t>, Traffic>& SentByCase() {
  static std::map<std::pair<int64_t, int64_t>, Traffic> sent;
  return sent;
}

/// The kit threaded with its core, no scheduler thread, sockets on the loopback.
class ThreadedKit {
 public:
  // The switches and the bind address are set before the core is acquired. The destructor gives
  // back only the core, so they stay as set here.
  ThreadedKit() {
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(true);
    Corvane::SetThreadedMode(true);
    Corvane::BindAddress.Get() = u"127.0.0.1";
    core_ = Corvane::Core::Acquire();
  }
  ~ThreadedKit() { Corvane::Core::ReleaseInstance(); }

 private:
  Corvane::Core* core_;
};

void BM_TransportPackets(benchmark::State& state) {
  const auto payload = static_cast<uint32_t>(state.range(0));
  const bool bundling = state.range(1) != 0;
  const auto packets = static_cast<uint64_t>(state.range(2));
  ThreadedKit kit;
  Corvane::StreamSettings& settings = Corvane::StreamSettings::ForType(kStreamType);
  // ForType hands out a reference, so enabling bundling would carry over into the next case of
  // this stream type; the copy is put back after the loop.
  const Corvane::StreamSettings saved = settings;
  if (bundling) settings.bundling.Enable(0);
  // Whole packets that fit one datagram: the divisor is 78 for 64 payload bytes and 914 for 900,
  // and the integer division drops a partial packet. The minimum of 1 keeps the window above zero
  // and the modulo in the send loop defined.
  const uint64_t perDatagram = bundling ? std::max<uint64_t>(1, Corvane::RootTransport::kMaxDatagramSize /
                                                                     (payload + kPacketOverhead))
                                        : 1;
  // Counted in packets, because the stream counts packets and not datagrams: 4 with bundling off,
  // and 32 if eight packets fit a datagram.
  const uint64_t window = kDatagramsInFlight * perDatagram;
  uint64_t sent = 0, received = 0, lostPackets = 0;
  uint64_t datagramsSent = 0, datagramsReceived = 0, bytesSent = 0;
  for (auto _ : state) {
    Corvane::UDPTransport a, b;
    a.Start();
    b.Start();
    uint16_t aPort = 0, bPort = 0;
    a.Listen(0, &aPort, false, 0);
    b.Listen(0, &bPort, false, 0);
    CountingStream stream;
    uint8_t id = 0;
    b.GetStreamSlotTable().RegisterStream(&stream, 1, id);
    auto* body = new Corvane::Buffer(payload);
    for (uint32_t i = 0; i < payload; ++i) body->Write("x", 1);
    const Corvane::InetAddress toB(u"127.0.0.1", bPort);
    auto progress = std::chrono::steady_clock::now();
    uint64_t seen = 0;
    sent = lostPackets = 0;
    while (sent < packets) {
      const uint64_t arrived = stream.received.load(std::memory_order_acquire);
      if (arrived != seen) {
        seen = arrived;
        progress = std::chrono::steady_clock::now();
      }
      // In flight is what was sent, less what was seen, less what was given up. With a window of
      // 4, sent 10 and seen 6 give 4, so the loop waits; one more arrival gives 3 and lets a
      // packet out.
      if (sent - seen - lostPackets < window) {
        auto* packet = new Corvane::PacketOut(nullptr, Corvane::kPacketDATA, 0, body);
        packet->SetPeerAddress(toB);
        // Bundled packets are deferred and flushed a datagram's worth at a time.
        const bool defer = bundling && (sent + 1) % perDatagram != 0;
        // The packet's number is sent + 1, so with eight to a datagram packets 1 to 7 are deferred
        // and packet 8 is not, which flushes the group. Without bundling nothing is deferred.
        a.Send(aPort, kStreamType, 1, 1, packet, defer);
        packet->Release();
        ++sent;
      } else if (std::chrono::steady_clock::now() - progress > kStall) {
        // Assigned, not added, because sent - seen already contains earlier losses. Sent 10 and
        // seen 6 make it 4, which leaves nothing in flight and opens a full window; if four more
        // go out and none arrives, it becomes 8.
        lostPackets = sent - seen;
        progress = std::chrono::steady_clock::now();
      } else {
        std::this_thread::yield();
      }
    }
    // The send loop ends when the last packet is sent, not received, so the tail gets this long to
    // arrive. Arrivals do not extend the deadline.
    const auto deadline = std::chrono::steady_clock::now() + kStall;
    while (stream.received.load(std::memory_order_acquire) < sent && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    body->Release();
    received = stream.received.load(std::memory_order_acquire);
    {
      // The statistics are read under the main lock because the transports are still running; the
      // inner braces end the hold before the stream is unregistered.
      Corvane::MainLockHold hold;
      datagramsSent = a.GetStatistics().Get(Corvane::TransportStatistics::kPacketsSent).GetTotal();
      datagramsReceived = b.GetStatistics().Get(Corvane::TransportStatistics::kPacketsReceived).GetTotal();
      // The bit total includes header bits for each datagram, which are not data to the plain
      // loop's sendto. Two datagrams of 100 bytes count 1600 bits plus two headers; without the
      // headers and divided by 8 that is 200 bytes.
      bytesSent = (a.GetStatistics().Get(Corvane::TransportStatistics::kBitsSent).GetTotal() -
                   datagramsSent * Corvane::UDPTransport::kHeaderBits) / 8;
    }
    // The stream is declared after the transports and so is destroyed before them; it has to leave
    // the table while it still exists.
    b.GetStreamSlotTable().UnregisterStream(kStreamType, 1);
  }
  settings = saved;
  SentByCase()[{state.range(0), state.range(1)}] = {datagramsSent, bytesSent};
  state.counters["packets_sent"] = static_cast<double>(sent);
  state.counters["packets_received"] = static_cast<double>(received);
  state.counters["datagrams_sent"] = static_cast<double>(datagramsSent);
  state.counters["datagrams_received"] = static_cast<double>(datagramsReceived);
  state.counters["packets_per_datagram"] = datagramsSent != 0 ? static_cast<double>(sent) / datagramsSent : 0.0;
  state.counters["datagrams_lost"] = static_cast<double>(datagramsSent - datagramsReceived);
  // Rate with invert gives elapsed seconds divided by the value, which is one pass's datagrams
  // times the passes: 100,000 datagrams in one second show as 10 microseconds.
  state.counters["time_per_datagram"] = benchmark::Counter(static_cast<double>(datagramsSent) * state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Binds with port 0, so the kernel picks a free port, which getsockname then reads back into
// `port` in host byte order. The caller owns the returned handle and closes it.
int LoopbackSocket(uint16_t& port) {
  const int handle = ::socket(AF_INET, SOCK_DGRAM, 0);
  const int size = kSocketBuffer;
  ::setsockopt(handle, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
  ::setsockopt(handle, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(handle, reinterpret_cast<sockaddr*>(&local), sizeof(local));
  socklen_t length = sizeof(local);
  ::getsockname(handle, reinterpret_cast<sockaddr*>(&local), &length);
  port = ntohs(local.sin_port);
  return handle;
}

// Sends equal datagrams of the recorded average size, paced like the transport case but counted in
// datagrams. With no record, each packet becomes one datagram: 64 payload bytes make 78 with
// bundling and 76 without.
void BM_PlainSockets(benchmark::State& state) {
  const auto payload = static_cast<uint32_t>(state.range(0));
  const bool bundling = state.range(1) != 0;
  const auto packets = static_cast<uint64_t>(state.range(2));
  // The transport case's datagrams when it ran before; otherwise one packet a datagram.
  Traffic traffic{packets, packets * (payload + kPacketOverhead - (bundling ? 0 : 2))};
  const auto recorded = SentByCase().find({state.range(0), state.range(1)});
  // A record with zero datagrams is passed over, since the average size below divides by that
  // number.
  if (recorded != SentByCase().end() && recorded->second.datagrams != 0) traffic = recorded->second;
  const uint64_t datagrams = traffic.datagrams;
  const auto size = static_cast<uint32_t>(traffic.bytes / traffic.datagrams);
  uint64_t received = 0, lost = 0;
  for (auto _ : state) {
    uint16_t senderPort = 0, receiverPort = 0;
    const int sender = LoopbackSocket(senderPort);
    const int receiver = LoopbackSocket(receiverPort);
    std::atomic<uint64_t> arrived{0};
    std::atomic<bool> stop{false};
    std::thread receiving([&] {
      std::vector<uint8_t> buffer(Corvane::RootTransport::kMaxDatagramSize);
      pollfd wait{receiver, POLLIN, 0};
      while (!stop.load(std::memory_order_acquire)) {
        // The 10 ms timeout brings the thread back to the stop flag when nothing arrives; with an
        // endless wait the join below could hang.
        if (::poll(&wait, 1, 10) <= 0) continue;
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        if (::recvfrom(receiver, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length) > 0) {
          arrived.fetch_add(1, std::memory_order_release);
        }
      }
    });
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(receiverPort);
    std::vector<uint8_t> datagram(size, 'x');
    uint64_t sent = 0, seen = 0;
    lost = 0;
    auto progress = std::chrono::steady_clock::now();
    while (sent < datagrams) {
      const uint64_t now = arrived.load(std::memory_order_acquire);
      if (now != seen) {
        seen = now;
        progress = std::chrono::steady_clock::now();
      }
      if (sent - seen - lost < kDatagramsInFlight) {
        ::sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
        ++sent;
      } else if (std::chrono::steady_clock::now() - progress > kStall) {
        lost = sent - seen;
        progress = std::chrono::steady_clock::now();
      } else {
        std::this_thread::yield();
      }
    }
    const auto deadline = std::chrono::steady_clock::now() + kStall;
    while (arrived.load(std::memory_order_acquire) < sent && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    // Stop is set only after the wait for the tail. The join comes before the final count is read,
    // before the receiver's handle is closed and before the atomics captured by reference go out
    // of scope.
    stop.store(true, std::memory_order_release);
    receiving.join();
    received = arrived.load(std::memory_order_acquire);
    ::close(sender);
    ::close(receiver);
  }
  state.counters["datagrams_sent"] = static_cast<double>(datagrams);
  state.counters["datagrams_received"] = static_cast<double>(received);
  state.counters["datagram_bytes"] = static_cast<double>(size);
  state.counters["datagrams_lost"] = static_cast<double>(datagrams - received);
  state.counters["time_per_datagram"] = benchmark::Counter(static_cast<double>(datagrams) * state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Cases(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"payload", "bundling", "packets"});
  for (int64_t payload : {64, 900}) {
    for (int64_t bundling : {0, 1}) bench->Args({payload, bundling, 100000});
  }
  bench->Args({64, 1, 1000});
  // One pass per case, since a pass already sends all its packets. Real time is used because
  // receiving happens on other threads, whose work the benchmark thread's CPU time would leave
  // out.
  bench->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Registered first and so run first by default: the plain loop looks up what these cases recorded,
// and run alone it uses its own estimate.
BENCHMARK(BM_TransportPackets)->Apply(Cases);
BENCHMARK(BM_PlainSockets)->Apply(Cases);

}  // namespace

BENCHMARK_MAIN();
