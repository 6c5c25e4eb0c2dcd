/*
 * Checks how datagrams travel through a relay: the route payload's bytes, the map from
 * destinations to relays, and a transport's routing table when it sends, receives and forwards.
 * Most tests hand a finished datagram to ReceiveDatagram, run DispatchIncoming and then read what
 * the game stream or the recording driver got. A station wraps its datagram in a ROUTE packet
 * naming the destination; the relay passes it on as a DATA packet naming the source; the receiver
 * unwraps it and learns the way back. The last test runs that whole path between three transports
 * on the loopback.
 */
#include "net/transport/routing/RoutingTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/routing/RelayMap.h"
#include "net/transport/routing/RoutePayload.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/udp/UDPTransport.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/transport/TransportFixture.h"
#include "tests/support/RecordingSocketDriver.h"
#include "tests/support/RecordingStream.h"

namespace {

using Corvane::Buffer;
using Corvane::InetAddress;
using Corvane::RoutingTable;
using Corvane::UDPTransport;
using Recorder = test_support::RecordingStream;
using test_support::RecordingSocketDriver;

constexpr uint32_t kGameType = Corvane::kStreamTypeGame;
constexpr uint32_t kRoutingType = Corvane::kStreamTypeRouting;

/// One packet as a datagram of its own, with its port bytes.
Buffer* Datagram(Corvane::PacketOut* packet, uint32_t type, uint8_t sourceId, uint8_t destinationId) {
  // A port byte holds the stream type in the high four bits and the stream id in the low four.
  packet->SetSource(static_cast<uint8_t>(type << 4 | sourceId));
  packet->SetDestination(static_cast<uint8_t>(type << 4 | destinationId));
  Corvane::ByteStream stream;
  EXPECT_TRUE(packet->Serialize(stream));
  // Takes over the caller's reference to the packet. The bytes are copied next because the stream
  // goes away on return; the caller releases the copy.
  packet->Release();
  auto* bytes = new Buffer(*stream.GetBuffer());
  return bytes;
}

/// A routing-stream datagram of the type whose header names `named` around `inner`.
Buffer* RoutingDatagram(uint8_t type, const InetAddress& named, Buffer& inner) {
  // The inner datagram stays the caller's, so one can be wrapped several times. Both port bytes
  // name stream 1 of the routing type.
  return Datagram(Corvane::MakeRoutePayload(inner, type, named), kRoutingType, 1, 1);
}

// The packet's address can stay empty: it is not part of the bytes, and the tests supply the
// sender when they hand the datagram in.
Buffer* GameDatagram(uint8_t fill) {
  return Datagram(transport_test::MakePacket(Corvane::kPacketDATA, InetAddress(), 6, fill), kGameType, 1, 1);
}

class RoutingTest : public ::testing::Test {
 protected:
  // The driver is installed while previous_ is initialised, which comes after the driver's own
  // construction and before the transport's, so the transport never runs without it. The
  // declaration order of the members matters for this.
  RoutingTest() : previous_(Corvane::SetSocketDriver(&driver)) {
    // Port 0 asks for any free port; the one chosen is written to `port`, which the tests pass to
    // Send and ReceiveDatagram.
    transport.Listen(0, &port, false, 0);
    uint8_t id = 0;
    transport.GetStreamSlotTable().RegisterStream(&game, 1, id);
  }
  ~RoutingTest() override {
    // Listening stops while the recording driver is still installed, so the transport's sockets
    // are closed through the driver that made them.
    transport.StopListeningAll();
    Corvane::SetSocketDriver(previous_);
  }

  // Searches backwards past other kinds of call and returns null if nothing was sent. The result
  // points into the driver's list, so read it before further calls are recorded.
  const RecordingSocketDriver::Call* LastSend() const {
    for (auto at = driver.calls.rbegin(); at != driver.calls.rend(); ++at) {
      if (at->kind == RecordingSocketDriver::Call::kSendTo) return &*at;
    }
    return nullptr;
  }

  transport_test::ScopedLoopbackKit kit{false};
  kit_test::ManualTimeSource clock;
  Corvane::ScopedKitTimeSource useClock{&clock};
  RecordingSocketDriver driver;
  Corvane::SocketDriver* previous_;
  UDPTransport transport;
  Recorder game{kGameType};
  uint16_t port = 0;
};

TEST(RoutePayload, TheHeaderIsTheHostOrderAddressAndThePortLittleEndian) {
  Buffer inner(4);
  inner.Write("abcd", 4);
  Corvane::PacketOut* packet = Corvane::MakeRoutePayload(inner, Corvane::kPacketROUTE, InetAddress(u"10.0.0.5", 3074));
  ASSERT_NE(packet, nullptr);
  EXPECT_EQ(packet->GetType(), Corvane::kPacketROUTE);
  Buffer& payload = *packet->GetPayload();
  EXPECT_EQ(std::vector<uint8_t>(payload.GetData(), payload.GetData() + payload.GetLength()),
            (std::vector<uint8_t>{5, 0, 0, 10, 0x02, 0x0C, 'a', 'b', 'c', 'd'}));
  InetAddress named;
  Buffer out(16);
  ASSERT_TRUE(Corvane::ParseRoutePayload(payload, named, out));
  EXPECT_EQ(named, InetAddress(u"10.0.0.5", 3074));
  EXPECT_EQ(out.GetLength(), 4u);
  packet->Release();
  // One byte short of the header, so there is no complete address and port to read.
  Buffer shortPayload(5);
  shortPayload.Write("12345", 5);
  EXPECT_FALSE(Corvane::ParseRoutePayload(shortPayload, named, out));
}

TEST(RelayMap, EntriesRefuseTheDestinationAsRelayReplaceOnlyWhenAskedAndExpireUnlessLookedUp) {
  kit_test::ManualTimeSource clock;
  Corvane::ScopedKitTimeSource useClock(&clock);
  Corvane::RelayMap relays;
  relays.Construct(3000);
  const InetAddress d(u"10.0.0.5", 3074), r(u"10.0.0.1", 9103), r2(u"10.0.0.2", 9103);
  // A destination that is its own relay would lead nowhere, and a relay without an address cannot
  // be reached, so both are refused.
  EXPECT_FALSE(relays.Add(d, d, false));
  EXPECT_FALSE(relays.Add(d, InetAddress(u"0.0.0.0", 9103), false));
  EXPECT_TRUE(relays.Add(d, r, false));
  EXPECT_FALSE(relays.Add(d, r2, false));
  InetAddress relay;
  ASSERT_TRUE(relays.Lookup(d, relay));
  EXPECT_EQ(relay, r);
  EXPECT_TRUE(relays.Add(d, r2, true));
  // Entries live for 3000. The second lookup comes 5000 after the entry was added and succeeds
  // only because the first one renewed it; 3001 without a lookup is then just too long.
  clock.now += 2500;
  ASSERT_TRUE(relays.Lookup(d, relay));  // renewed for another 3 s
  EXPECT_EQ(relay, r2);
  clock.now += 2500;
  EXPECT_TRUE(relays.Lookup(d, relay));
  clock.now += 3001;
  EXPECT_FALSE(relays.Lookup(d, relay));  // expired and purged
  EXPECT_EQ(relays.GetCount(), 0u);
  // The failed lookup already removed the entry, so nothing is left to remove.
  EXPECT_FALSE(relays.Remove(d));
}

TEST_F(RoutingTest, TheStreamIsRegisteredOnlyWhileRoutingIsOnAndADisabledTableNeverRoutes) {
  RoutingTable& table = *transport.GetRoutingTable();
  EXPECT_FALSE(table.IsEnabled());
  EXPECT_EQ(transport.GetStreamSlotTable().FindStream(kRoutingType << 4 | 1), nullptr);
  const InetAddress d(u"10.0.0.5", 3074);
  // Relays can be entered while routing is off. The entry is kept, but IsRouted answers false
  // until the table is enabled, and false again after it is disabled.
  ASSERT_TRUE(table.GetStream().GetRelays().Add(d, InetAddress(u"127.0.0.3", 9103), false));
  EXPECT_FALSE(table.IsRouted(d));
  EXPECT_TRUE(table.SetEnabled(true));
  EXPECT_EQ(transport.GetStreamSlotTable().FindStream(kRoutingType << 4 | 1), &table.GetStream());
  EXPECT_TRUE(table.IsRouted(d));
  EXPECT_TRUE(table.SetEnabled(false));
  EXPECT_EQ(transport.GetStreamSlotTable().FindStream(kRoutingType << 4 | 1), nullptr);
  EXPECT_FALSE(table.IsRouted(d));
  EXPECT_EQ(RoutingTable::GetRoutingNetwork(), 0xFF000000u);
  EXPECT_EQ(table.GetMaxDatagramSize(), 1000u);
  // This table belongs to no transport, so it has nowhere to register its stream and cannot be
  // enabled.
  RoutingTable detached;
  EXPECT_FALSE(detached.SetEnabled(true));
}

TEST_F(RoutingTest, ADataPacketFromARelayTeachesTheSendersRelayAndDeliversTheInnerPackets) {
  RoutingTable& table = *transport.GetRoutingTable();
  table.SetEnabled(true);
  const InetAddress relay(u"127.0.0.3", 9103), sender(u"10.0.0.5", 3074);
  Buffer* inner = GameDatagram(0x42);
  // The inner buffer is a complete game datagram with its own port bytes. The outer one arrives
  // from the relay's address and names the real sender.
  Buffer* data = RoutingDatagram(Corvane::kPacketDATA, sender, *inner);
  ASSERT_TRUE(transport.ReceiveDatagram(port, *data, relay));
  transport.DispatchIncoming();
  ASSERT_EQ(game.packets.size(), 1u);
  // The game stream sees the named sender as the origin, not the relay that delivered the
  // datagram.
  EXPECT_EQ(game.packets[0].from, sender);
  EXPECT_EQ(game.packets[0].payload, std::vector<uint8_t>(6, 0x42));
  EXPECT_TRUE(table.IsRouted(sender));

  // What this station sends to the sender now goes to the relay inside a ROUTE packet.
  Corvane::PacketOut* reply = transport_test::MakePacket(Corvane::kPacketDATA, sender, 6, 0x43);
  // The reply is addressed to the sender itself; the table swaps in the relay it has learned. The
  // statistic counts at once, while the datagram leaves in RunJob.
  ASSERT_TRUE(transport.Send(port, kGameType, 1, 1, reply, false));
  reply->Release();
  EXPECT_EQ(transport.GetStatistics().Get(Corvane::TransportStatistics::kRoutedPacketsXmit).GetTotal(), 1u);
  transport.RunJob();  // the deferred ROUTE packet leaves
  const RecordingSocketDriver::Call* sent = LastSend();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->address.address, 0x7F000003u);
  EXPECT_EQ(sent->address.port, 9103);
  // Ten packet header bytes come before the 6-byte route header. The first byte is the source port
  // byte, and the low three bits of the third hold the packet type.
  ASSERT_GE(sent->bytes.size(), 10u + 6u);
  EXPECT_EQ(sent->bytes[0], kRoutingType << 4 | 1);
  EXPECT_EQ(sent->bytes[2] & 7, Corvane::kPacketROUTE);
  EXPECT_EQ(std::vector<uint8_t>(sent->bytes.begin() + 10, sent->bytes.begin() + 16),
            (std::vector<uint8_t>{5, 0, 0, 10, 0x02, 0x0C}));  // names the destination
  inner->Release();
  data->Release();
}

TEST_F(RoutingTest, ARefusedInnerDatagramForgetsTheRelayAndShortPayloadsAreIgnored) {
  RoutingTable& table = *transport.GetRoutingTable();
  table.SetEnabled(true);
  const InetAddress relay(u"127.0.0.3", 9103), sender(u"10.0.0.5", 3074);
  Buffer garbage(7);
  garbage.Write("garbage", 7);
  Buffer* data = RoutingDatagram(Corvane::kPacketDATA, sender, garbage);
  // Reading succeeds because the outer packet is well formed; the garbage inside is met only when
  // the routing stream unwraps it during the dispatch.
  ASSERT_TRUE(transport.ReceiveDatagram(port, *data, relay));  // the routing packet itself reads
  transport.DispatchIncoming();
  EXPECT_FALSE(table.IsRouted(sender));
  EXPECT_TRUE(game.packets.empty());
  data->Release();

  Buffer sixBytes(6);  // a 12-byte payload: the header and 6 bytes
  sixBytes.Write("123456", 6);
  Buffer* twelve = RoutingDatagram(Corvane::kPacketDATA, sender, sixBytes);
  ASSERT_TRUE(transport.ReceiveDatagram(port, *twelve, relay));
  transport.DispatchIncoming();
  // The payload has a complete header naming the sender, yet at this length it is ignored and
  // teaches no relay.
  EXPECT_FALSE(table.IsRouted(sender));
  twelve->Release();
}

TEST_F(RoutingTest, ARelayForwardsByRouteNumberAndDropsWhatNamesAnUnknownNumber) {
  RoutingTable& table = *transport.GetRoutingTable();
  table.SetEnabled(true);
  const InetAddress source(u"127.0.0.4", 4000), target(u"127.0.0.9", 5000);
  InetAddress virtualTarget;
  table.MakeVirtualAddress(7, target, virtualTarget);
  EXPECT_EQ(virtualTarget.GetAddress(), 0xFF000000u);
  EXPECT_EQ(virtualTarget.GetPort(), 7);
  Buffer* inner = GameDatagram(0x10);

  // The source has no route number yet: the forward would name nobody.
  Buffer* route = RoutingDatagram(Corvane::kPacketROUTE, virtualTarget, *inner);
  ASSERT_TRUE(transport.ReceiveDatagram(port, *route, source));
  transport.DispatchIncoming();
  // The relay knows the target but has no number for the source, so it could not tell the receiver
  // whom to answer, and drops the packet.
  EXPECT_EQ(LastSend(), nullptr);
  route->Release();

  // With number 3 given to the source, the same datagram can be forwarded.
  table.AddRoute(3, source);
  uint16_t number = 0;
  ASSERT_TRUE(table.GetRouteNumber(source, number));
  EXPECT_EQ(number, 3);
  route = RoutingDatagram(Corvane::kPacketROUTE, virtualTarget, *inner);
  ASSERT_TRUE(transport.ReceiveDatagram(port, *route, source));
  transport.DispatchIncoming();
  const RecordingSocketDriver::Call* sent = LastSend();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->address.address, 0x7F000009u);
  EXPECT_EQ(sent->address.port, 5000);
  EXPECT_EQ(sent->bytes[2] & 7, Corvane::kPacketDATA);
  // DATA: 10 header bytes and the part number, then the header naming 255.0.0.0:3.
  EXPECT_EQ(std::vector<uint8_t>(sent->bytes.begin() + 11, sent->bytes.begin() + 17),
            (std::vector<uint8_t>{0, 0, 0, 0xFF, 3, 0}));
  EXPECT_EQ(transport.GetStatistics().Get(Corvane::TransportStatistics::kForwardedPacketsXmit).GetTotal(), 1u);
  route->Release();
  transport.ProcessReceives();  // the send completes

  // Route 8 is unknown: nothing is sent to an empty address.
  const size_t calls = driver.calls.size();
  InetAddress unknown;
  table.MakeVirtualAddress(7, target, unknown);
  // The network part is still the routing network, but no route was ever filed under number 8.
  unknown.SetPort(8);
  route = RoutingDatagram(Corvane::kPacketROUTE, unknown, *inner);
  ASSERT_TRUE(transport.ReceiveDatagram(port, *route, source));
  transport.DispatchIncoming();
  for (size_t i = calls; i < driver.calls.size(); ++i) EXPECT_NE(driver.calls[i].kind, RecordingSocketDriver::Call::kSendTo);
  route->Release();
  inner->Release();
}

TEST_F(RoutingTest, ARealDestinationIsForwardedUnlessTheFilterRefuses) {
  RoutingTable& table = *transport.GetRoutingTable();
  table.SetEnabled(true);
  const InetAddress source(u"127.0.0.4", 4000), target(u"127.0.0.9", 5000);
  int asked = 0;
  // Refuses the first packet and allows the second. It is asked with the datagram's source and the
  // named target, so both ends can be judged.
  table.GetStream().SetForwardFilter([&](const InetAddress& from, const InetAddress& to, const Corvane::PacketIn&) {
    ++asked;
    EXPECT_EQ(from, source);
    EXPECT_EQ(to, target);
    return asked > 1;
  });
  Buffer* inner = GameDatagram(0x10);
  for (int i = 0; i < 2; ++i) {
    Buffer* route = RoutingDatagram(Corvane::kPacketROUTE, target, *inner);
    ASSERT_TRUE(transport.ReceiveDatagram(port, *route, source));
    transport.DispatchIncoming();
    route->Release();
    // The driver has recorded no send after the refused round, and one after the allowed round.
    EXPECT_EQ(LastSend() != nullptr, i == 1) << i;
  }
  EXPECT_EQ(std::vector<uint8_t>(LastSend()->bytes.begin() + 11, LastSend()->bytes.begin() + 17),
            (std::vector<uint8_t>{4, 0, 0, 127, 0xA0, 0x0F}));  // names the source itself
  inner->Release();
}

}  // namespace

namespace {

TEST(RoutingLoopback, ThreeStationsCarryAPacketThroughTheRelayAndBack) {
  transport_test::ScopedLoopbackKit kit(false);
  UDPTransport sender, relay, destination;
  uint16_t sPort = 0, rPort = 0, dPort = 0;
  ASSERT_TRUE(sender.Listen(0, &sPort, false, 0));
  ASSERT_TRUE(relay.Listen(0, &rPort, false, 0));
  ASSERT_TRUE(destination.Listen(0, &dPort, false, 0));
  // Each station plays a part: the sender wraps, the relay forwards and the destination unwraps,
  // so all three need their routing stream registered.
  for (UDPTransport* t : {&sender, &relay, &destination}) ASSERT_TRUE(t->GetRoutingTable()->SetEnabled(true));
  Recorder atDestination(kGameType), atSender(kGameType);
  uint8_t id = 0;
  destination.GetStreamSlotTable().RegisterStream(&atDestination, 1, id);
  sender.GetStreamSlotTable().RegisterStream(&atSender, 1, id);
  // All three share one IP address, so the port alone tells the stations apart.
  const InetAddress s(u"127.0.0.1", sPort), r(u"127.0.0.1", rPort), d(u"127.0.0.1", dPort);
  // The sender cannot reach the destination directly: it goes through the relay.
  ASSERT_TRUE(sender.GetRoutingTable()->GetStream().GetRelays().Add(d, r, false));

  Corvane::PacketOut* packet = transport_test::MakePacket(Corvane::kPacketDATA, d, 20, 0x61);
  ASSERT_TRUE(sender.Send(sPort, kGameType, 1, 1, packet, false));
  packet->Release();
  // Runs all three transports until the packet arrives. The assertion also guards the access to
  // packets[0] below.
  ASSERT_TRUE(transport_test::PumpUntil({&sender, &relay, &destination}, [&] { return !atDestination.packets.empty(); }));
  EXPECT_EQ(atDestination.packets[0].from, s);  // as if straight from the sender
  EXPECT_EQ(atDestination.packets[0].payload, std::vector<uint8_t>(20, 0x61));
  EXPECT_TRUE(destination.GetRoutingTable()->IsRouted(s));

  // The answer takes the learned way back.
  Corvane::PacketOut* answer = transport_test::MakePacket(Corvane::kPacketDATA, s, 8, 0x62);
  // Nobody entered a relay at the destination; the DATA packet that came through the relay taught
  // it this way back.
  ASSERT_TRUE(destination.Send(dPort, kGameType, 1, 1, answer, false));
  answer->Release();
  ASSERT_TRUE(transport_test::PumpUntil({&sender, &relay, &destination}, [&] { return !atSender.packets.empty(); }));
  EXPECT_EQ(atSender.packets[0].from, d);
  // One forward for the packet and one for the answer, which shows that neither went directly.
  EXPECT_EQ(relay.GetStatistics().Get(Corvane::TransportStatistics::kForwardedPacketsXmit).GetTotal(), 2u);
}

}  // namespace
