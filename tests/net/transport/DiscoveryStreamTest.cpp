/*
 * Feeds serialized user packets to a UDP transport and checks what a discovery stream passes on to
 * its handler, then checks separately how the discovery key is derived. The fixture swaps in a
 * recording socket driver, listens on a port the transport picks and registers the stream in the
 * transport's slot table. A test hands a datagram to ReceiveDatagram, which queues it, and
 * DispatchIncoming then carries it through the slot table to the stream and its handler. The
 * handler keeps senders and payloads in step, and its accept flag decides the answer the slot
 * table sees.
 */
#include "net/transport/discovery/DiscoveryStream.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/transport/ciphers/TwofishEncryption.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/udp/UDPTransport.h"
#include "net/transport/urls/StationURL.h"
#include "tests/net/transport/TransportFixture.h"
#include "tests/support/RecordingSocketDriver.h"
#include "tests/support/RecordingStream.h"

namespace {

using Corvane::InetAddress;

class RecordingDiscovery : public Corvane::DiscoveryMessageHandler {
 public:
  bool HandleDiscoveryMessage(Corvane::Buffer* payload, const Corvane::StationURL& sender) override {
    senders.push_back(sender);
    // The bytes are copied so that they outlive the buffer; a null payload adds an empty entry,
    // which keeps payloads[i] paired with senders[i].
    payloads.emplace_back(payload != nullptr ? std::vector<uint8_t>(payload->GetData(), payload->GetData() + payload->GetLength())
                                             : std::vector<uint8_t>());
    return accept;
  }
  std::vector<Corvane::StationURL> senders;
  std::vector<std::vector<uint8_t>> payloads;
  bool accept = true;
};

// Serializes a user packet with a payload of five 0x33 bytes and returns it as a new buffer. The
// caller owns that buffer and must release it.
Corvane::Buffer* UserDatagram(uint8_t sourceByte, uint8_t destinationByte) {
  Corvane::PacketOut* packet = transport_test::MakePacket(Corvane::kPacketUSER, InetAddress(), 5, 0x33);
  packet->SetSource(sourceByte);
  packet->SetDestination(destinationByte);
  Corvane::ByteStream stream;
  EXPECT_TRUE(packet->Serialize(stream));
  packet->Release();
  // The serialized bytes sit in the local stream's buffer, so a copy has to leave the function.
  return new Corvane::Buffer(*stream.GetBuffer());
}

class DiscoveryStreamTest : public ::testing::Test {
 protected:
  DiscoveryStreamTest() : previous_(Corvane::SetSocketDriver(&driver)) {
    transport.Listen(0, &port, false, 0);
    uint8_t id = 0;
    EXPECT_TRUE(transport.GetStreamSlotTable().RegisterStream(&stream, Corvane::DiscoveryStream::kStreamId, id));
  }
  ~DiscoveryStreamTest() override {
    // Sockets opened under the recording driver are closed before the previous driver comes back.
    transport.StopListeningAll();
    Corvane::SetSocketDriver(previous_);
  }

  transport_test::ScopedLoopbackKit kit{false};
  test_support::RecordingSocketDriver driver;
  // Its place in the order matters: the initializer installs driver, which is already built, and
  // transport is built after the switch.
  Corvane::SocketDriver* previous_;
  Corvane::UDPTransport transport;
  RecordingDiscovery discovery;
  // Must follow discovery, which it is built from; it is then also destroyed before it.
  Corvane::DiscoveryStream stream{discovery};
  uint16_t port = 0;
};

TEST_F(DiscoveryStreamTest, AUserPacketReachesTheOwnerWithItsSendersAddressAndPort) {
  // The shift binds tighter than the OR, so the type fills the high four bits and the stream id
  // the low ones: type 3 with id 1 would give 0x31.
  constexpr uint8_t kDiscoveryByte = Corvane::kStreamTypeSessionDiscovery << 4 | 1;
  Corvane::Buffer* datagram = UserDatagram(kDiscoveryByte, kDiscoveryByte);
  ASSERT_TRUE(transport.ReceiveDatagram(port, *datagram, InetAddress(u"10.0.0.9", 9103)));
  transport.DispatchIncoming();
  datagram->Release();
  ASSERT_EQ(discovery.senders.size(), 1u);
  EXPECT_EQ(discovery.senders[0].GetAddress(), Corvane::String(u"10.0.0.9"));
  EXPECT_EQ(discovery.senders[0].GetPortNumber(), 9103);
  EXPECT_EQ(discovery.payloads[0], std::vector<uint8_t>(5, 0x33));

  // Refused by the owner: the slot table warns and releases it.
  discovery.accept = false;
  datagram = UserDatagram(kDiscoveryByte, kDiscoveryByte);
  ASSERT_TRUE(transport.ReceiveDatagram(port, *datagram, InetAddress(u"10.0.0.9", 9103)));
  transport.DispatchIncoming();
  datagram->Release();
  // The handler records before it answers, so a refused message still counts as a second call.
  EXPECT_EQ(discovery.senders.size(), 2u);
}

TEST_F(DiscoveryStreamTest, AnotherStreamIdOfTheTypeReachesNoStream) {
  Corvane::Buffer* datagram = UserDatagram(Corvane::kStreamTypeSessionDiscovery << 4 | 1,
                                           Corvane::kStreamTypeSessionDiscovery << 4 | 2);
  // Receipt succeeds although no stream matches; the wrong id, 2 in the destination's low bits,
  // matters only at dispatch.
  ASSERT_TRUE(transport.ReceiveDatagram(port, *datagram, InetAddress(u"10.0.0.9", 9103)));
  transport.DispatchIncoming();
  datagram->Release();
  EXPECT_TRUE(discovery.senders.empty());
}

TEST(DiscoveryKey, TheDerivedKeyIsSixtyFourHexCharactersThatKeyTwofishAndDependOnlyOnTheSeed) {
  Corvane::Key first, second, other;
  Corvane::DeriveDiscoveryKey(Corvane::DiscoverySeedKey(), first);
  Corvane::DeriveDiscoveryKey(Corvane::DiscoverySeedKey(), second);
  ASSERT_EQ(first.GetLength(), 64u);
  EXPECT_EQ(std::vector<uint8_t>(first.GetData(), first.GetData() + 64),
            std::vector<uint8_t>(second.GetData(), second.GetData() + 64));
  // A different seed must change the key, while the two derivations above from the same seed must
  // agree byte for byte.
  const uint8_t otherSeed[] = {1, 2, 3};
  Corvane::DeriveDiscoveryKey(Corvane::Key(otherSeed, 3), other);
  EXPECT_NE(std::vector<uint8_t>(first.GetData(), first.GetData() + 64),
            std::vector<uint8_t>(other.GetData(), other.GetData() + 64));
  Corvane::TwofishEncryption twofish;
  EXPECT_TRUE(twofish.SetKey(first));
  EXPECT_EQ(twofish.GetCipherState(), Corvane::TwofishEncryption::kReady);
}

}  // namespace
