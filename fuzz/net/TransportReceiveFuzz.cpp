// Hands arbitrary datagrams to a UDP transport as if they had arrived on its socket: the
// transport runs over the recording socket driver (no real socket is opened), with routing
// on, the LAN discovery stream and a recording stream registered, and a route number known
// so that route headers naming virtual addresses are followed as well as real ones. Each
// input is one datagram; the transport dispatches its packets and flushes what they make it
// send. No crash, no hang, no access outside the buffers. With VALLORN_FUZZ_SEEDS naming a
// folder, the target first writes seeds there: a game DATA packet, routing DATA naming a
// sender, ROUTE packets naming a virtual and a real address, and a discovery USER packet.
//   cmake --build build/fuzz --target fuzz_transport_receive
//   mkdir -p /tmp/corpus-transport && VALLORN_FUZZ_SEEDS=/tmp/corpus-transport build/fuzz/fuzz/fuzz_transport_receive -runs=0
//   build/fuzz/fuzz/fuzz_transport_receive -max_total_time=300 -max_len=1100 -detect_leaks=0 /tmp/corpus-transport

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/net/DiscardedEventLog.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/routing/RoutePayload.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/transport/discovery/DiscoveryStream.h"
#include "net/transport/routing/RoutingTable.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/streams/StreamSettings.h"
#include "net/transport/udp/UDPTransport.h"
#include "net/transport/urls/StationURL.h"
#include "tests/support/RecordingSocketDriver.h"
#include "tests/support/RecordingStream.h"

namespace {

class AcceptingDiscovery : public Corvane::DiscoveryMessageHandler {
 public:
  bool HandleDiscoveryMessage(Corvane::Buffer*, const Corvane::StationURL& sender) override { return sender.IsValid(); }
};

// Datagrams are at most the transport's receive size; a few more cover the limits.
constexpr size_t kMaxDatagram = 1100;
constexpr uint16_t kKnownRoute = 7;

struct Station {
  Station() {
    fuzz_net::DiscardEventLog();
    Corvane::SetThreadedMode(false);
    Corvane::SetSocketDriver(&driver);
    transport.Listen(0, &port, false, 0);
    transport.GetRoutingTable()->SetEnabled(true);
    Corvane::InetAddress virtualAddress;
    transport.GetRoutingTable()->MakeVirtualAddress(kKnownRoute, Corvane::InetAddress(u"127.0.0.9", 5000), virtualAddress);
    transport.GetRoutingTable()->AddRoute(3, Corvane::InetAddress(u"127.0.0.4", 4000));
    uint8_t id = 0;
    transport.GetStreamSlotTable().RegisterStream(&discoveryStream, Corvane::DiscoveryStream::kStreamId, id);
    transport.GetStreamSlotTable().RegisterStream(&recorder, 1, id);
    Corvane::StreamSettings::ForType(Corvane::kStreamTypeGame).bundling.Enable(0);
  }

  test_support::RecordingSocketDriver driver;
  Corvane::UDPTransport transport;
  AcceptingDiscovery discovery;
  Corvane::DiscoveryStream discoveryStream{discovery};
  test_support::RecordingStream recorder{Corvane::kStreamTypeGame};
  uint16_t port = 0;
};

/// One packet as a datagram of its own, from and to stream id 1 of the type.
Corvane::Buffer* Datagram(Corvane::PacketOut* packet, uint32_t type) {
  packet->SetSource(static_cast<uint8_t>(type << 4 | 1));
  packet->SetDestination(static_cast<uint8_t>(type << 4 | 1));
  Corvane::ByteStream stream;
  packet->Serialize(stream);
  packet->Release();
  return new Corvane::Buffer(*stream.GetBuffer());
}

void WriteSeed(const char* folder, const char* name, uint8_t sender, Corvane::Buffer* datagram) {
  std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
  out.put(static_cast<char>(sender));
  out.write(reinterpret_cast<const char*>(datagram->GetData()), datagram->GetLength());
  datagram->Release();
}

void WriteSeeds(const char* folder) {
  auto* payload = new Corvane::Buffer(8);
  payload->Write("payload!", 8);
  Corvane::Buffer* game =
      Datagram(new Corvane::PacketOut(nullptr, Corvane::kPacketDATA, 0, payload), Corvane::kStreamTypeGame);
  Corvane::InetAddress virtualAddress(u"255.0.0.0", kKnownRoute, Corvane::InetAddress::Lookup::kDottedOnly);
  const struct {
    const char* name;
    uint8_t type;
    Corvane::InetAddress named;
  } routed[] = {{"transport-routed-data", Corvane::kPacketDATA, Corvane::InetAddress(u"10.0.0.5", 3074)},
                {"transport-route-virtual", Corvane::kPacketROUTE, virtualAddress},
                {"transport-route-real", Corvane::kPacketROUTE, Corvane::InetAddress(u"127.0.0.9", 5000)}};
  for (const auto& seed : routed) {
    WriteSeed(folder, seed.name, 1,
              Datagram(Corvane::MakeRoutePayload(*game, seed.type, seed.named), Corvane::kStreamTypeRouting));
  }
  WriteSeed(folder, "transport-discovery-user", 0,
            Datagram(new Corvane::PacketOut(nullptr, Corvane::kPacketUSER, 0, payload),
                     Corvane::kStreamTypeSessionDiscovery));
  WriteSeed(folder, "transport-game-data", 0, game);
  payload->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Station* station = [] {
    auto* made = new Station;
    if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteSeeds(folder);
    return made;
  }();
  if (size < 1 || size > kMaxDatagram) return 0;
  // The first byte picks the sender: the known route's relay side or a stranger.
  const Corvane::InetAddress source(data[0] & 1 ? u"127.0.0.4" : u"127.0.0.5", data[0] & 1 ? 4000 : 6000);
  Corvane::Buffer datagram(static_cast<uint32_t>(size));
  if (size > 1) datagram.Write(data + 1, static_cast<uint32_t>(size - 1));
  station->transport.ReceiveDatagram(station->port, datagram, source);
  station->transport.DispatchIncoming();
  station->transport.RunJob();
  station->transport.ProcessReceives();
  station->recorder.packets.clear();
  station->driver.calls.clear();
  // Relays learned from one input do not carry over to the next.
  station->transport.GetRoutingTable()->GetStream().GetRelays().Clear();
  return 0;
}
