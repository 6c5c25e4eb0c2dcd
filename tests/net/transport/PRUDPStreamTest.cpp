/*
 * Exercises a PRUDP stream through two peers, A and B, that share one test thread. A test either
 * connects A to B through the pair's helpers or builds a single packet and hands it to B, then
 * looks at the datagrams captured on the way out, the handler records and the end point counts.
 * Time moves only when a test advances the clock, so retransmissions happen at known moments. End
 * points are reference counted: what CreateEndPoint or Connect returns goes back through
 * ReleaseEndPoint, and one that has left the map is destroyed by a later Service call.
 */
#include "net/transport/prudp/PRUDPStream.h"

#include <gtest/gtest.h>

#include <memory>

#include "net/kit/streams/ByteStream.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/TransportEventHandler.h"
#include "platform/net/NetworkInterfaces.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/transport/PRUDPPair.h"

namespace {

using Corvane::InetAddress;
using Corvane::PacketIn;
using Corvane::PacketOut;
using Corvane::PRUDPEndPoint;
using Corvane::PRUDPStream;
using prudp_test::LinkDatagram;
using prudp_test::PRUDPPair;
using prudp_test::PacketToB;

// Widens one character at a time, which is enough because std::to_string gives only ASCII digits
// and perhaps a sign. The log lines it is compared with are UTF-16.
std::u16string Decimal(uint32_t value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

/// Reads the first packet of a datagram that B sent.
PacketIn* ReadPacket(const LinkDatagram& datagram) {
  // Returns null when the bytes do not parse. Otherwise the caller owns the packet and has to
  // Release it.
  auto* buffer = new Corvane::Buffer(static_cast<uint32_t>(datagram.bytes.size()));
  buffer->Write(datagram.bytes.data(), static_cast<uint32_t>(datagram.bytes.size()));
  auto* packet = new PacketIn();
  {
    // The inner scope ends the stream before this function gives up its own reference to the
    // buffer.
    Corvane::ByteStream stream(buffer);
    uint32_t end = 0;
    if (!packet->Extract(stream, end)) {
      packet->Release();
      packet = nullptr;
    }
  }
  buffer->Release();
  return packet;
}

// GoogleTest builds a new fixture for each test, so both streams, the handlers, the clock and the
// completion list start fresh.
class PRUDPStreamTest : public ::testing::Test, public PRUDPPair {};

TEST_F(PRUDPStreamTest, ASynFromAnUnknownAddressIsAnsweredWithItsSignatureAndLeavesNoEndPoint) {
  // The signature 0x1234 is arbitrary, since a SYN is answered whatever signature it carries.
  Hand(PacketToB(Corvane::kPacketSYN, 0, 0x1234, PRUDPPair::kStreamId));
  const std::vector<LinkDatagram> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].toA);
  PacketIn* answer = ReadPacket(sent[0]);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetType(), Corvane::kPacketSYN);
  EXPECT_TRUE(answer->HasFlag(Corvane::FLAG_ACK));
  // B can work out the signature it expects from the address alone, so it answers without storing
  // anything about the sender. The value travels in the connection signature field, while the
  // header's own signature and session id stay zero.
  EXPECT_EQ(answer->GetConnectionSignature(), streamB.GetExpectedSignature(addressA));
  EXPECT_EQ(answer->GetSignature(), 0u);
  EXPECT_EQ(answer->GetSessionId(), 0u);
  answer->Release();
  EXPECT_EQ(streamB.GetEndPointCount(), 0u);
  EXPECT_EQ(streamB.GetConnectionsGauge().GetValue(), 0u);
}

TEST_F(PRUDPStreamTest, AWrongSignatureDropsDataWhileSynAndUserPassWithAnySignature) {
  PRUDPEndPoint* endPoint = Connect();
  ASSERT_TRUE(endPoint->IsConnected());
  const uint32_t good = streamB.GetExpectedSignature(addressA);
  // Recording starts after the connect, so the first recorded line belongs to the bad packet and
  // not to the handshake.
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogDebug);
  // Flipping the lowest bit gives a value that differs from the right one whatever that happens to
  // be.
  Hand(PacketToB(Corvane::kPacketDATA, 0, good ^ 1, PRUDPPair::kStreamId, 4));
  EXPECT_TRUE(handlerB.messages.empty());
  ASSERT_FALSE(recording.Lines().empty());
  const std::u16string& line = recording.Lines().front();
  const std::u16string expected = u"4242: Bad Signature (" + Decimal(good ^ 1) + u"," + Decimal(good) + u"), Packet size 33 from 10.0.0.1, Dropped !";
  EXPECT_NE(line.find(expected), std::u16string::npos);

  Hand(PacketToB(Corvane::kPacketUSER, 0, good ^ 1, PRUDPPair::kStreamId, 3));
  ASSERT_EQ(managerB.senders.size(), 1u);
  EXPECT_EQ(managerB.senders[0].GetInetAddress(), addressA);
  // Empties the captured datagrams, so that the count below covers only the answer to the SYN.
  TakeSent();
  Hand(PacketToB(Corvane::kPacketSYN, 0, good ^ 1, PRUDPPair::kStreamId));
  EXPECT_EQ(TakeSent().size(), 1u);  // answered

  // The right signature on an unreliable DATA packet reaches the handler.
  Hand(PacketToB(Corvane::kPacketDATA, 0, good, PRUDPPair::kStreamId, 4, endPoint->GetOwnSessionId()));
  EXPECT_EQ(handlerB.messages.size(), 1u);
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPStreamTest, AUserPacketWithoutPayloadReachesTheHandlerAsNull) {
  Hand(PacketToB(Corvane::kPacketUSER, 0, 0, PRUDPPair::kStreamId, 0));
  ASSERT_EQ(managerB.userPayloads.size(), 1u);
  EXPECT_EQ(managerB.userPayloads[0], nullptr);
  // The contrast to the case above: two payload bytes give the handler a real buffer, recorded as
  // the second entry.
  Hand(PacketToB(Corvane::kPacketUSER, 0, 0, PRUDPPair::kStreamId, 2));
  EXPECT_NE(managerB.userPayloads[1], nullptr);
}

TEST_F(PRUDPStreamTest, PeersBehindOneAddressAndOnePeersTwoStreamIdsGetTheirOwnEndPoints) {
  Corvane::StationURL first = URLOf(addressB), second = URLOf(addressB);
  second.SetStreamID(2);
  // An end point is keyed by host, port and stream id together. The two URLs here differ only in
  // stream id and the third only in port, and each difference alone is enough for a separate end
  // point.
  PRUDPEndPoint* one = streamA.CreateEndPoint(first);
  PRUDPEndPoint* two = streamA.CreateEndPoint(second);
  EXPECT_NE(one, two);
  EXPECT_EQ(streamA.CreateEndPoint(first), one);  // found again, referenced once more
  EXPECT_EQ(one->GetRefCount(), 2u);
  Corvane::StationURL otherPort = URLOf(InetAddress(u"10.0.0.2", 4243));
  PRUDPEndPoint* three = streamA.CreateEndPoint(otherPort);
  EXPECT_NE(three, one);
  EXPECT_EQ(streamA.GetEndPointCount(), 3u);
  EXPECT_EQ(streamA.GetConnectionsGauge().GetValue(), 3u);

  // Unreferenced and never accepted: out of the map now, destroyed at the next service.
  streamA.ReleaseEndPoint(one);
  // The first URL was asked for twice, so its end point holds two references and leaves the map
  // only at this second release.
  streamA.ReleaseEndPoint(one);
  streamA.ReleaseEndPoint(two);
  streamA.ReleaseEndPoint(three);
  EXPECT_EQ(streamA.GetEndPointCount(), 0u);
  EXPECT_EQ(streamA.GetConnectionsGauge().GetValue(), 0u);
  streamA.Service();
}

TEST_F(PRUDPStreamTest, ARefusedConnectLeavesNoEndPointTheGaugeWhereItWasAndNoAcknowledgement) {
  managerB.accept = false;
  PRUDPEndPoint* endPoint = Connect();
  // B sends nothing back on a refusal, so A cannot tell it from a lost packet and is still
  // connecting.
  EXPECT_TRUE(endPoint->IsConnecting());
  EXPECT_EQ(managerB.requests.size(), 1u);
  EXPECT_EQ(streamB.GetEndPointCount(), 0u);
  EXPECT_EQ(streamB.GetConnectionsGauge().GetValue(), 0u);
  EXPECT_EQ(streamB.GetConnectionsGauge().GetMaximum(), 1u);  // it existed while asked
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPStreamTest, ABaseClassHandlerRefusesEveryConnection) {
  // The base class is used without overrides, so its default answer to a connection request is
  // what gets tested.
  Corvane::TransportEventHandler refusing;
  Corvane::PRUDPStream stream(Corvane::kStreamTypeGame, &b);
  ASSERT_TRUE(stream.SetEventHandler(&refusing).IsSuccess());
  // A second call is refused even with the very same handler; the first one stays in place.
  EXPECT_EQ(stream.SetEventHandler(&refusing).GetCode(), Corvane::PRUDPStream::kHandlerAlreadySet);
  uint8_t id = 0;
  ASSERT_TRUE(stream.Register(2, id).IsSuccess());
  // The signature is the one this stream expects from A, so the packet is not turned away for a
  // bad signature and the handler's refusal is what counts.
  Hand(PacketToB(Corvane::kPacketCONNECT, Corvane::FLAG_RELIABLE | Corvane::FLAG_ACK_WANTED,
                 stream.GetExpectedSignature(addressA), PRUDPPair::kStreamId, 0, 9, 2));
  EXPECT_EQ(stream.GetEndPointCount(), 0u);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(PRUDPStreamTest, ServiceRunsTheTimeoutQueueAtMostEvery25Ms) {
  PRUDPEndPoint* endPoint = streamA.CreateEndPoint(URLOf(addressB));
  Corvane::Result result;
  endPoint->Connect(result, nullptr, nullptr, &PRUDPPair::Completed, CompletionContext(), 60000);
  ASSERT_EQ(TakeSent().size(), 1u);  // the SYN, which B never answers; due after 312 ms
  streamA.Service();                  // the first call only notes the time
  clock.now += 300;
  streamA.Service();                  // runs: nothing due yet
  clock.now += 20;                    // the SYN is due, but the last run was 20 ms ago
  streamA.Service();
  EXPECT_TRUE(TakeSent().empty());
  // Now 326 ms have passed since the SYN went out and 26 ms since the last run, so both the 312 ms
  // timer and the 25 ms gap are satisfied.
  clock.now += 6;
  streamA.Service();
  EXPECT_EQ(TakeSent().size(), 1u);   // the retransmission
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPStreamTest, ABroadcastWithoutLocalURLsGoesToTheLoopbackAtTheDefaultPort) {
  // Replaces the interface list with an empty one for the length of the test, which leaves the
  // broadcast no local address to go out on.
  platform::ScopedInterfaceList none({});
  Corvane::Buffer* payload = prudp_test::MakeMessage(3);
  EXPECT_TRUE(streamA.SendBroadcast(payload).IsSuccess());
  payload->Release();
  // Without this flag the loop would also pass when nothing had been sent at all.
  bool found = false;
  for (const auto& call : driver.calls) {
    if (call.kind != test_support::RecordingSocketDriver::Call::kSendTo) continue;
    EXPECT_EQ(call.address.address, PRUDPStream::kLoopbackAddress);
    EXPECT_EQ(call.address.port, Corvane::DefaultPort.Get());
    found = true;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(streamA.SendUser(Corvane::StationURL(u"nonsense"), payload).GetCode(), PRUDPStream::kInvalidURL);
  EXPECT_EQ(streamA.SendUser(URLOf(addressB), nullptr).GetCode(), PRUDPStream::kNoPayload);
}

TEST_F(PRUDPStreamTest, TheIndexesFindEndPointsByConnectionAndPrincipalId) {
  PRUDPEndPoint* endPoint = streamA.CreateEndPoint(URLOf(addressB));
  endPoint->SetConnectionID(77);
  endPoint->SetPrincipalID(1001);
  EXPECT_EQ(streamA.FindByConnectionID(77), endPoint);
  EXPECT_EQ(streamA.FindByPrincipalID(1001), endPoint);
  EXPECT_EQ(streamA.GetConnectionIDCount(), 1u);
  // Setting a new id has to take the old one out of the index as well, or 77 would still lead to
  // this end point.
  endPoint->SetConnectionID(78);
  EXPECT_EQ(streamA.FindByConnectionID(77), nullptr);
  // This lookup adds a reference that the caller must release. FindByConnectionID and
  // FindByPrincipalID add none, which is why the count is 2 here and not higher.
  PRUDPEndPoint* found = streamA.FindEndPointByConnectionID(78);
  EXPECT_EQ(found, endPoint);
  EXPECT_EQ(endPoint->GetRefCount(), 2u);
  streamA.ReleaseEndPoint(found);
  streamA.ReleaseEndPoint(endPoint);  // the removal clears both ids
  EXPECT_EQ(streamA.GetConnectionIDCount(), 0u);
  EXPECT_EQ(streamA.FindByPrincipalID(1001), nullptr);
  streamA.Service();
}

TEST_F(PRUDPStreamTest, ConnectionPacketTypesAndTheScheme) {
  const bool expected[] = {false, true, true, true, true, false, true, true, false};
  // The index is the packet type: 0, 5 and 8 do not belong to a connection. The cast to int makes
  // a failure print a number, since a uint8_t would be streamed as a character.
  for (uint8_t type = 0; type < 9; ++type) EXPECT_EQ(PRUDPStream::IsConnectionPacketType(type), expected[type]) << int(type);
  EXPECT_TRUE(streamA.AcceptsURL(Corvane::StationURL(u"prudp:/address=10.0.0.2;port=1")));
  EXPECT_FALSE(streamA.AcceptsURL(Corvane::StationURL(u"udp:/address=10.0.0.2;port=1")));
}

TEST_F(PRUDPStreamTest, UnregisteringMakesEveryEndPointFaulty) {
  PRUDPEndPoint* endPoint = Connect();
  ASSERT_TRUE(endPoint->IsConnected());
  // Unregistering does not take the caller's reference away, so the end point can still be
  // inspected and must still be released.
  streamA.Unregister();
  EXPECT_TRUE(endPoint->IsFaulty());
  EXPECT_FALSE(streamA.IsRegistered());
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPStreamTest, DestroyingTheStreamFailsAPendingConnectSoItsCallerGetsItsReferenceBack) {
  // Held by pointer so that the test can destroy the stream while the connect is outstanding.
  auto stream = std::make_unique<PRUDPStream>(Corvane::kStreamTypeGame, &a);
  stream->SetLocalPortOverride(portA);
  PRUDPEndPoint* endPoint = stream->CreateEndPoint(URLOf(addressB));
  ASSERT_NE(endPoint, nullptr);
  Corvane::Result result;
  endPoint->Connect(result, nullptr, nullptr, &PRUDPPair::Completed, CompletionContext(), 5000);
  ASSERT_TRUE(result.IsSuccess());
  // Proves that the connect is still pending, so the completion seen later can only come from the
  // destruction.
  ASSERT_TRUE(completions.empty());
  // The end point must not be used after this. Only the recorded completion code is looked at.
  stream.reset();
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], PRUDPEndPoint::kConnectionFailed);
}

TEST_F(PRUDPStreamTest, FailingPendingOperationsCompletesAConnectAsFailedAndKeepsTheEndPoint) {
  PRUDPEndPoint* endPoint = streamA.CreateEndPoint(URLOf(addressB));
  Corvane::Result result;
  endPoint->Connect(result, nullptr, nullptr, &PRUDPPair::Completed, CompletionContext(), 5000);
  // Unlike the destruction of the stream, this leaves the end point in the map. It is faulty but
  // alive until its owner releases it.
  streamA.FailPendingOperations();
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], PRUDPEndPoint::kConnectionFailed);
  EXPECT_TRUE(endPoint->IsFaulty());
  EXPECT_EQ(streamA.GetEndPointCount(), 1u);
  streamA.FailPendingOperations();  // nothing pending any more
  EXPECT_EQ(completions.size(), 1u);
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPStreamTest, AnEndPointWithNothingPendingIsDestroyedWithoutACallback) {
  auto stream = std::make_unique<PRUDPStream>(Corvane::kStreamTypeGame, &a);
  PRUDPEndPoint* endPoint = stream->CreateEndPoint(URLOf(addressB));
  ASSERT_NE(endPoint, nullptr);
  // With no connect under way the call changes nothing: the end point stays not connected, where a
  // pending one would have turned faulty.
  endPoint->FailPendingOperation();
  EXPECT_TRUE(endPoint->IsNotConnected());
  stream.reset();
  EXPECT_TRUE(completions.empty());
}

}  // namespace
