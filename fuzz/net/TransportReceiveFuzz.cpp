// Hands arbitrary datagrams to a UDP transport as if they had arrived on its socket: the
// transport runs over the recording socket driver (no real socket is opened), with routing
// on, the LAN discovery stream and a recording stream registered, and a route number known
// so that route headers naming virtual addresses are followed as well as real ones. Each
// input is one datagram; the transport dispatches its packets and flushes what they make it
// send. No crash, no hang, no access outside the buffers.
//   cmake --build build/fuzz --target fuzz_transport_receive
//   build/fuzz/fuzz/fuzz_transport_receive -max_total_time=300 -detect_leaks=0 /tmp/corpus-transport

#include <cstdint>
#include <cstdlib>

#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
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

class DiscardingDevice : public Corvane::LogDevice {
 public:
  void Output(const Corvane::String&) override {}
};

class AcceptingDiscovery : public Corvane::DiscoveryMessageHandler {
 public:
  bool HandleDiscoveryMessage(Corvane::Buffer*, const Corvane::StationURL& sender) override { return sender.IsValid(); }
};

// Datagrams are at most the transport's receive size; a few more cover the limits.
constexpr size_t kMaxDatagram = 1100;
constexpr uint16_t kKnownRoute = 7;

struct Station {
  Station() {
    Corvane::EventLog::GetInstance().SetDevice(new DiscardingDevice, true);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Station* station = new Station;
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
