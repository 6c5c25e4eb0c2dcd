#include "net/kit/streams/ByteStream.h"
#include "net/transport/udp/UDPTransport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/streams/StreamSettings.h"
#include "net/transport/urls/StationURL.h"
#include "platform/net/UdpSocket.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/transport/TransportFixture.h"
#include "tests/support/RecordingSocketDriver.h"
#include "tests/support/RecordingStream.h"

namespace {

using Corvane::InetAddress;
using Corvane::UDPTransport;
using test_support::RecordingSocketDriver;
using Recorder = test_support::RecordingStream;
using transport_test::MakePacket;
using transport_test::PumpUntil;

constexpr uint32_t kGame = Corvane::kStreamTypeGame;

class UDPTransportTest : public ::testing::Test {
 protected:
  transport_test::ScopedLoopbackKit kit{false};
};

// The recording driver's sockets, for tests that look at the datagrams a transport sends.
class DriverTransportTest : public UDPTransportTest {
 protected:
  DriverTransportTest() : previous_(Corvane::SetSocketDriver(&driver)) {}
  ~DriverTransportTest() override { Corvane::SetSocketDriver(previous_); }

  std::vector<uint32_t> SentLengths() const {
    std::vector<uint32_t> lengths;
    for (const auto& call : driver.calls) {
      if (call.kind == RecordingSocketDriver::Call::kSendTo) lengths.push_back(call.length);
    }
    return lengths;
  }

  RecordingSocketDriver driver;
  kit_test::ManualTimeSource clock;
  Corvane::ScopedKitTimeSource useClock{&clock};

 private:
  Corvane::SocketDriver* previous_;
};

TEST_F(UDPTransportTest, TwoListensShareASocketAndPortZeroReusesTheOwnersLowestSocket) {
  UDPTransport transport;
  uint16_t port = 0;
  ASSERT_TRUE(transport.Listen(0, &port, false, 7));
  EXPECT_NE(port, 0);
  uint16_t again = 0;
  ASSERT_TRUE(transport.Listen(port, &again, false, 7));
  EXPECT_EQ(again, port);
  uint16_t sameOwner = 0;
  ASSERT_TRUE(transport.Listen(0, &sameOwner, false, 7));
  EXPECT_EQ(sameOwner, port);
  EXPECT_EQ(transport.GetNbListeningPorts(), 1u);
  EXPECT_NE(transport.GetSocketHandle(port), 0);
  uint16_t otherOwner = 0;
  ASSERT_TRUE(transport.Listen(0, &otherOwner, false, 8));
  EXPECT_NE(otherOwner, port);
  EXPECT_EQ(transport.GetNbListeningPorts(), 2u);
  EXPECT_EQ(transport.GetDefaultPort(), 0);  // nothing published

  // Three requests share the first socket: the third StopListening closes it.
  EXPECT_TRUE(transport.StopListening(port));
  EXPECT_TRUE(transport.StopListening(port));
  EXPECT_EQ(transport.GetNbListeningPorts(), 2u);
  EXPECT_TRUE(transport.StopListening(port));
  EXPECT_EQ(transport.GetNbListeningPorts(), 1u);
  EXPECT_FALSE(transport.StopListening(port));
  EXPECT_EQ(transport.GetSocketHandle(port), 0);
  EXPECT_TRUE(transport.StopListeningAll());
  EXPECT_EQ(transport.GetNbListeningPorts(), 0u);
}

TEST_F(UDPTransportTest, ANinthSocketIsRefusedWithTheListenWarning) {
  UDPTransport transport;
  for (uint32_t owner = 1; owner <= 8; ++owner) ASSERT_TRUE(transport.Listen(0, nullptr, false, owner)) << owner;
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  uint16_t port = 1;
  EXPECT_FALSE(transport.Listen(0, &port, false, 9));
  EXPECT_EQ(port, 1);  // untouched
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_NE(recording.Lines()[0].find(u"UDPTransport failed to listen to port 0"), std::u16string::npos);
  EXPECT_EQ(transport.GetNbListeningPorts(), 8u);
}

TEST_F(UDPTransportTest, PacketsCrossTheLoopbackToTheStreamOfTheirPortByte) {
  UDPTransport a, b;
  uint16_t aPort = 0, bPort = 0;
  ASSERT_TRUE(a.Listen(0, &aPort, false, 0));
  ASSERT_TRUE(b.Listen(0, &bPort, false, 0));
  Recorder stream(kGame), otherId(kGame);
  uint8_t id = 0;
  ASSERT_TRUE(b.GetStreamSlotTable().RegisterStream(&stream, 3, id));
  ASSERT_TRUE(b.GetStreamSlotTable().RegisterStream(&otherId, 4, id));

  Corvane::PacketOut* packet = MakePacket(Corvane::kPacketDATA, InetAddress(u"127.0.0.1", bPort), 40);
  EXPECT_FALSE(a.Send(static_cast<uint16_t>(aPort + 1), kGame, 5, 3, packet, false));  // no such socket
  ASSERT_TRUE(a.Send(aPort, kGame, 5, 3, packet, false));
  EXPECT_EQ(packet->GetSource(), kGame << 4 | 5);
  EXPECT_EQ(packet->GetDestination(), kGame << 4 | 3);
  EXPECT_EQ(packet->GetLocalPort(), aPort);
  packet->Release();

  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !stream.packets.empty(); }));
  EXPECT_EQ(stream.packets[0].localPort, bPort);
  EXPECT_EQ(stream.packets[0].sourceStreamId, 5);
  EXPECT_EQ(stream.packets[0].from, InetAddress(u"127.0.0.1", aPort));
  EXPECT_EQ(stream.packets[0].payload, std::vector<uint8_t>(40, 0xAB));
  EXPECT_TRUE(otherId.packets.empty());
  EXPECT_GT(stream.services, 0u);
  EXPECT_EQ(a.GetStatistics().Get(Corvane::TransportStatistics::kPacketsSent).GetTotal(), 1u);
  EXPECT_EQ(b.GetStatistics().Get(Corvane::TransportStatistics::kPacketsReceived).GetTotal(), 1u);
  EXPECT_EQ(b.GetStatistics().Get(Corvane::TransportStatistics::kBitsReceived).GetTotal(), (12u + 40u) * 8 + 224);
}

TEST_F(UDPTransportTest, ADatagramWithoutAPacketIsRejectedWithOneWarningNamingItsSizeAndSender) {
  UDPTransport transport;
  uint16_t port = 0;
  ASSERT_TRUE(transport.Listen(0, &port, false, 0));
  Recorder stream(kGame);
  uint8_t id = 0;
  transport.GetStreamSlotTable().RegisterStream(&stream, 1, id);

  platform::UdpSocket sender;
  platform::UdpEndpoint local{0x7F000001, 0};
  ASSERT_TRUE(sender.Open());
  ASSERT_TRUE(sender.Bind(local));
  const uint8_t bytes[4] = {0x91, 0x91, 0x02, 0x00};
  uint32_t sent = 0;
  int error = 0;
  ASSERT_EQ(sender.SendTo(bytes, 4, {0x7F000001, port}, sent, error), platform::UdpIo::kDone);

  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  ASSERT_TRUE(PumpUntil({&transport}, [&] { return !recording.Lines().empty(); }));
  std::vector<std::u16string> warnings;
  for (const std::u16string& line : recording.Lines()) {
    if (line.find(u"(Warning)") != std::u16string::npos) warnings.push_back(line);
  }
  ASSERT_EQ(warnings.size(), 1u);
  const std::u16string expected = u"Received Invalid Packet of size 4 from 127.0.0.1:" +
                                  std::u16string(InetAddress(u"127.0.0.1", local.port).GetPortString().GetText()) +
                                  u",  Rejecting !";
  EXPECT_NE(warnings[0].find(expected), std::u16string::npos);
  EXPECT_TRUE(stream.packets.empty());

  Corvane::Buffer datagram(4);
  datagram.Write(bytes, 4);
  EXPECT_FALSE(transport.ReceiveDatagram(port, datagram, InetAddress(u"127.0.0.9", 1)));
  EXPECT_FALSE(transport.ReceiveDatagram(static_cast<uint16_t>(port + 1), datagram, InetAddress(u"127.0.0.9", 1)));
}

TEST_F(UDPTransportTest, ReadablePacketsOfADatagramAreKeptAndItsUnreadableTailDropped) {
  UDPTransport transport;
  uint16_t port = 0;
  ASSERT_TRUE(transport.Listen(0, &port, false, 0));
  Recorder stream(kGame);
  uint8_t id = 0;
  transport.GetStreamSlotTable().RegisterStream(&stream, 1, id);
  Corvane::StreamSettings& settings = Corvane::StreamSettings::ForType(kGame);
  settings.bundling.Enable(0);
  Corvane::ByteStream written;
  for (uint8_t fill : {1, 2}) {
    Corvane::PacketOut* packet = MakePacket(Corvane::kPacketDATA, InetAddress(), 8, fill);
    packet->SetSource(kGame << 4 | 1);
    packet->SetDestination(kGame << 4 | 1);
    Corvane::ByteStream one;  // each packet's checksum covers its own bytes
    ASSERT_TRUE(packet->Serialize(one));
    written.GetBuffer()->Append(*one.GetBuffer());
    packet->Release();
  }
  const uint8_t tail[3] = {1, 2, 3};
  written.Append(tail, 3);
  settings = Corvane::StreamSettings();
  settings.bundling.Enable(0);
  ASSERT_TRUE(transport.ReceiveDatagram(port, *written.GetBuffer(), InetAddress(u"127.0.0.5", 77)));
  transport.DispatchIncoming();
  settings = Corvane::StreamSettings();
  ASSERT_EQ(stream.packets.size(), 2u);
  EXPECT_EQ(stream.packets[1].payload, std::vector<uint8_t>(8, 2));
  EXPECT_EQ(stream.packets[1].from, InetAddress(u"127.0.0.5", 77));
}

TEST_F(DriverTransportTest, BundledPacketsForOnePeerShareADatagramUpToItsLimit) {
  Corvane::StreamSettings& settings = Corvane::StreamSettings::ForType(kGame);
  settings.bundling.Enable(0);
  UDPTransport transport;
  uint16_t port = 0;
  ASSERT_TRUE(transport.Listen(0, &port, false, 0));
  const InetAddress peer(u"127.0.0.2", 5000);
  // 10 header bytes, the part number, the size, 286 payload bytes and the checksum: 300.
  for (int i = 0; i < 4; ++i) {
    Corvane::PacketOut* packet = MakePacket(Corvane::kPacketDATA, peer, 286);
    ASSERT_TRUE(transport.Send(port, kGame, 1, 1, packet, true));
    packet->Release();
  }
  EXPECT_TRUE(SentLengths().empty());  // deferred
  transport.FlushOutgoing();
  // The fourth would pass 1000 bytes: it leaves in the next datagram.
  EXPECT_EQ(SentLengths(), (std::vector<uint32_t>{900, 300}));
  EXPECT_EQ(transport.GetOutgoingQueue().GetCount(), 0u);
  EXPECT_EQ(transport.GetStatistics().Get(Corvane::TransportStatistics::kBitsSent).GetTotal(), 1200u * 8 + 2 * 224);
  settings = Corvane::StreamSettings();
}

TEST_F(DriverTransportTest, WithoutBundlingEveryPacketLeavesInADatagramOfItsOwn) {
  UDPTransport transport;
  uint16_t port = 0;
  ASSERT_TRUE(transport.Listen(0, &port, false, 0));
  const InetAddress peer(u"127.0.0.2", 5000);
  for (int i = 0; i < 3; ++i) {
    Corvane::PacketOut* packet = MakePacket(Corvane::kPacketDATA, peer, 100);
    ASSERT_TRUE(transport.Send(port, kGame, 1, 1, packet, false));
    packet->Release();
  }
  EXPECT_EQ(SentLengths(), (std::vector<uint32_t>{112, 112, 112}));  // no size field: 10 + 1 + 100 + 1
}

TEST_F(DriverTransportTest, WhileASendIsInFlightTheQueueWaitsAndGathersBehindIt) {
  Corvane::StreamSettings& settings = Corvane::StreamSettings::ForType(kGame);
  settings.bundling.Enable(0);
  UDPTransport transport;
  uint16_t port = 0;
  ASSERT_TRUE(transport.Listen(0, &port, false, 0));
  const InetAddress peer(u"127.0.0.2", 5000);
  driver.sendStatus = Corvane::SocketDriver::kInProgress;  // the socket is full
  for (int i = 0; i < 3; ++i) {
    Corvane::PacketOut* packet = MakePacket(Corvane::kPacketDATA, peer, 86);
    ASSERT_TRUE(transport.Send(port, kGame, 1, 1, packet, false));
    packet->Release();
  }
  EXPECT_EQ(SentLengths(), (std::vector<uint32_t>{100}));  // one send outstanding
  EXPECT_EQ(transport.GetOutgoingQueue().GetCount(), 2u);
  driver.sendStatus = Corvane::SocketDriver::kDone;
  driver.writable = true;
  transport.RunJob();  // the wait completes the send; the two waiting ones share a datagram
  EXPECT_EQ(SentLengths(), (std::vector<uint32_t>{100, 100, 200}));
  EXPECT_EQ(transport.GetOutgoingQueue().GetCount(), 0u);
}

TEST_F(DriverTransportTest, AJobRunEndsThoughTheDriverReportsEverySocketWritable) {
  UDPTransport transport;
  ASSERT_TRUE(transport.Listen(0, nullptr, false, 0));
  driver.writable = true;  // as the store's driver does: each wait completes an empty receive
  transport.RunJob();
  EXPECT_LE(driver.selects, 2);
  EXPECT_EQ(transport.GetJobProfile().GetCount(), 1u);
}

TEST_F(DriverTransportTest, APacketThatCanNeverFitADatagramIsDroppedAndTheQueueGoesOn) {
  UDPTransport transport;
  uint16_t port = 0;
  ASSERT_TRUE(transport.Listen(0, &port, false, 0));
  const InetAddress peer(u"127.0.0.2", 5000);
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  Corvane::PacketOut* huge = MakePacket(Corvane::kPacketDATA, peer, 1200);
  Corvane::PacketOut* small = MakePacket(Corvane::kPacketDATA, peer, 10);
  ASSERT_TRUE(transport.Send(port, kGame, 1, 1, huge, true));
  ASSERT_TRUE(transport.Send(port, kGame, 1, 1, small, false));
  huge->Release();
  small->Release();
  EXPECT_EQ(SentLengths(), (std::vector<uint32_t>{22}));
  EXPECT_EQ(transport.GetOutgoingQueue().GetCount(), 0u);
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_NE(recording.Lines()[0].find(u"UDPTransport dropped a packet of 1212 bytes"), std::u16string::npos);
}

TEST_F(DriverTransportTest, RawSendsNeedAUdpURLAndABufferAndLeaveBareAtTheNextFlush) {
  UDPTransport transport;
  uint16_t port = 0;
  ASSERT_TRUE(transport.Listen(0, &port, true, 0));  // published: the default port
  EXPECT_EQ(transport.GetDefaultPort(), port);
  auto* bytes = new Corvane::Buffer(16);
  bytes->Write("raw!", 4);
  EXPECT_EQ(transport.SendRaw(Corvane::StationURL(u"prudp:/address=127.0.0.2;port=9"), bytes).GetCode(),
            UDPTransport::kInvalidStationURL);
  EXPECT_EQ(transport.SendRaw(Corvane::StationURL(u"udp:/address=127.0.0.2;port=9"), nullptr).GetCode(),
            Corvane::kOutcomeErrorInvalidParameters);
  EXPECT_EQ(transport.GetOutgoingQueue().GetCount(), 0u);
  EXPECT_EQ(transport.SendRaw(Corvane::StationURL(u"udp:/address=127.0.0.2;port=9"), bytes).GetCode(),
            Corvane::kOutcomeSuccess);
  bytes->Release();
  EXPECT_EQ(transport.GetOutgoingQueue().GetCount(), 1u);
  EXPECT_TRUE(SentLengths().empty());
  transport.FlushOutgoing();
  ASSERT_EQ(SentLengths(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(driver.calls.back().bytes, (std::vector<uint8_t>{'r', 'a', 'w', '!'}));
  EXPECT_EQ(driver.calls.back().address.port, 9);
}

TEST_F(DriverTransportTest, AQueuedPacketWhoseSocketWentIsDroppedAtTheNextFlush) {
  UDPTransport transport;
  uint16_t port = 0;
  ASSERT_TRUE(transport.Listen(0, &port, false, 0));
  Corvane::PacketOut* packet = MakePacket(Corvane::kPacketDATA, InetAddress(u"127.0.0.2", 5000), 10);
  ASSERT_TRUE(transport.Send(port, kGame, 1, 1, packet, true));
  packet->Release();
  ASSERT_TRUE(transport.StopListening(port));
  transport.FlushOutgoing();
  EXPECT_EQ(transport.GetOutgoingQueue().GetCount(), 0u);
  EXPECT_TRUE(SentLengths().empty());
}

TEST_F(DriverTransportTest, OutputEmulationHoldsDatagramsForTheLatency) {
  UDPTransport transport;
  transport.GetOutputEmulation().SetLatency(100);
  transport.GetOutputEmulation().Enable();
  uint16_t port = 0;
  ASSERT_TRUE(transport.Listen(0, &port, false, 0));
  Corvane::PacketOut* packet = MakePacket(Corvane::kPacketDATA, InetAddress(u"127.0.0.2", 5000), 10);
  ASSERT_TRUE(transport.Send(port, kGame, 1, 1, packet, false));
  packet->Release();
  EXPECT_TRUE(SentLengths().empty());
  clock.now += 99;
  transport.RunJob();
  EXPECT_TRUE(SentLengths().empty());
  clock.now += 1;
  transport.RunJob();
  EXPECT_EQ(SentLengths(), (std::vector<uint32_t>{22}));
  ASSERT_EQ(driver.calls.back().kind, RecordingSocketDriver::Call::kSendTo);
  EXPECT_EQ(driver.calls.back().address.address, 0x7F000002u);
  EXPECT_EQ(driver.calls.back().address.port, 5000);
}

TEST_F(DriverTransportTest, TheJobRecordsItsRunsOnlyWhileASocketExists) {
  UDPTransport transport;
  transport.RunJob();
  EXPECT_EQ(transport.GetJobProfile().GetCount(), 0u);
  ASSERT_TRUE(transport.Listen(0, nullptr, false, 0));
  transport.RunJob();
  EXPECT_EQ(transport.GetJobProfile().GetCount(), 1u);
  EXPECT_EQ(transport.GetJobProfile().GetName(), Corvane::String(u"Transport Job"));
}

}  // namespace
