/*
 * Drives two PRUDP stations in one process over a link the test moves by hand, checking the
 * handshake, fragment numbering, retransmission, faults, disconnecting and tracing. A test acts
 * through A's end point, then Exchange carries datagrams and their answers between the stations
 * until the link is quiet, while the filter drops or merely watches them. Time passes only in
 * Advance, which also services both streams, so a timer never fires in a test that does not call
 * it. Results are read from the recording handlers, from the completion codes and from each
 * transport's statistics. TakeSent and Exchange share one cursor over the sent datagrams, so
 * whatever TakeSent returns is lost to the other station unless the test hands it over.
 */
#include "net/transport/prudp/PRUDPEndPoint.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/kit/statistics/KitGauges.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/transport/PRUDPPair.h"

namespace {

using Corvane::PRUDPEndPoint;
using Corvane::Result;
using Corvane::TransportStatistics;
using prudp_test::Bytes;
using prudp_test::LinkDatagram;
using prudp_test::MakeMessage;
using prudp_test::PRUDPPair;
using prudp_test::PacketToB;

constexpr uint32_t kReliable = PRUDPEndPoint::kSendReliable;

// Masks off the flag bits that share the byte with the type. Only the datagram's first packet is
// looked at, and a datagram shorter than three bytes reads as 0.
uint8_t TypeOf(const LinkDatagram& datagram) { return datagram.TypeAndFlags() & Corvane::Packet::kTypeMask; }
/// The part number byte of a DATA datagram (after the 10-byte header).
uint8_t PartOf(const LinkDatagram& datagram) { return datagram.bytes[Corvane::Packet::kHeaderBytes]; }

// The pair is a base class, so its link, clock and handlers are used as if they were the test's
// own. A new fixture is built for each test, which is why message, fault and completion counts
// start from zero.
class PRUDPEndPointTest : public ::testing::Test, public PRUDPPair {
 protected:
  /// Sends the message from A and hands over what follows.
  Result SendFromA(PRUDPEndPoint* endPoint, uint32_t size, uint32_t options, uint8_t seed = 0) {
    // The test owns the buffer MakeMessage returns and drops its reference after Send, whether the
    // send was accepted or refused.
    Corvane::Buffer* message = MakeMessage(size, seed);
    Result result;
    endPoint->Send(result, message, options);
    message->Release();
    return result;
  }
  // Takes a plain number and casts it to the index type; the total covers the whole transport
  // since the fixture was built, handshake included.
  uint32_t Statistic(Corvane::UDPTransport& transport, uint32_t index) {
    return transport.GetStatistics().Get(static_cast<TransportStatistics::Index>(index)).GetTotal();
  }
};

TEST_F(PRUDPEndPointTest, TheHandshakeConnectsAndAcceptsAndCarriesThePayloadBack) {
  PRUDPEndPoint* endPoint = streamA.CreateEndPoint(URLOf(addressB));
  Corvane::Buffer* payload = MakeMessage(12, 7);
  // Room for 16 bytes, more than the 12 expected, so the comparison below also checks that the
  // length is that of the payload and not of the buffer.
  auto* reply = new Corvane::Buffer(16);
  Result result;
  endPoint->Connect(result, payload, reply, &PRUDPPair::Completed, CompletionContext(), 5000);
  payload->Release();
  // Success here means only that the attempt has begun. Its outcome arrives later through
  // Completed, once Exchange has carried the handshake.
  EXPECT_TRUE(result.IsSuccess());
  EXPECT_TRUE(endPoint->IsConnecting());
  Exchange();
  EXPECT_TRUE(endPoint->IsConnected());
  EXPECT_EQ(completions, std::vector<uint32_t>{0x00010001u});
  EXPECT_EQ(std::vector<uint8_t>(reply->GetData(), reply->GetData() + reply->GetLength()), Bytes(12, 7));
  reply->Release();
  PRUDPEndPoint* peer = PeerOfA();
  ASSERT_NE(peer, nullptr);
  EXPECT_TRUE(peer->IsAccepted());
  // The signatures cross over: each end must hold the value that the opposite stream expects on
  // packets from this end's address.
  EXPECT_EQ(peer->GetPeerSignature(), streamA.GetExpectedSignature(addressB));
  EXPECT_EQ(endPoint->GetPeerSignature(), streamB.GetExpectedSignature(addressA));

  // Connecting again while connected is refused and sends nothing.
  endPoint->Connect(result, nullptr, nullptr, &PRUDPPair::Completed, CompletionContext(), 5000);
  EXPECT_EQ(result.GetCode(), PRUDPEndPoint::kNotAllowedInState);
  // Exchange above has already consumed the handshake, so any datagram found here would come from
  // the refused Connect.
  EXPECT_TRUE(TakeSent().empty());
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, MessagesOfMAndMPlusOneBytesGoAsOneAndTwoPackets) {
  PRUDPEndPoint* endPoint = Connect();
  const uint32_t m = endPoint->GetMaxPayload();
  EXPECT_EQ(m, 963u);
  struct Case {
    uint32_t size;
    std::vector<uint8_t> parts;
  };
  // Part 0 marks the last or only fragment and the ones before it count up from 1. With m = 963,
  // 963 bytes go as {0}, 964 as {1, 0} and 2889 as {1, 2, 0}.
  const Case cases[] = {{m, {0}}, {m + 1, {1, 0}}, {3 * m, {1, 2, 0}}};
  for (const Case& c : cases) {
    // The size cut to a byte serves as seed: 195, 196 and 73 for the three sizes, so no message
    // can pass for another.
    ASSERT_TRUE(SendFromA(endPoint, c.size, kReliable, static_cast<uint8_t>(c.size)).IsSuccess());
    std::vector<uint8_t> parts;
    // The fragments are taken before Exchange so that their part bytes can be read, and each is
    // then handed over by hand. Exchange afterwards carries the answers.
    for (const LinkDatagram& datagram : TakeSent()) {
      if (TypeOf(datagram) == Corvane::kPacketDATA) parts.push_back(PartOf(datagram));
      Hand(datagram);
    }
    Exchange();
    EXPECT_EQ(parts, c.parts) << c.size;
    ASSERT_FALSE(handlerB.messages.empty());
    EXPECT_EQ(handlerB.messages.back(), Bytes(c.size, static_cast<uint8_t>(c.size))) << c.size;
  }
  EXPECT_EQ(handlerB.messages.size(), 3u);
  // An unreliable message longer than a packet is refused.
  EXPECT_EQ(SendFromA(endPoint, m + 1, 0).GetCode(), PRUDPEndPoint::kMessageTooLarge);
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, TwoHundredFiftySevenFragmentsNumberOneTo255ThenOneThenZero) {
  PRUDPEndPoint* endPoint = Connect();
  const uint32_t m = endPoint->GetMaxPayload();
  // 256 * 963 + 1 = 246529 bytes fill 256 packets and leave one byte for the 257th.
  ASSERT_TRUE(SendFromA(endPoint, 256 * m + 1, kReliable).IsSuccess());
  std::vector<uint8_t> parts;
  // The filter only listens here: it lets everything through and notes the part bytes on their way
  // to B. Exchange works in rounds, so fragments sent in a later round are noted too. The clock
  // stands still, so no retransmission adds to the count of 257.
  filter = [&parts](const LinkDatagram& datagram) {
    if (!datagram.toA && TypeOf(datagram) == Corvane::kPacketDATA) parts.push_back(PartOf(datagram));
    return true;
  };
  Exchange();
  ASSERT_EQ(parts.size(), 257u);
  for (uint32_t i = 0; i < 255; ++i) EXPECT_EQ(parts[i], i + 1);
  // The 256th fragment follows part 255 and wraps to 1, not 0, because 0 would end the message one
  // packet early.
  EXPECT_EQ(parts[255], 1);
  EXPECT_EQ(parts[256], 0);
  ASSERT_EQ(handlerB.messages.size(), 1u);
  EXPECT_EQ(handlerB.messages[0], Bytes(256 * m + 1));
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, AMisnumberedFragmentDiscardsThePartialMessage) {
  PRUDPEndPoint* endPoint = Connect();
  // Handmade packets need the signature B expects from A's address and the session of the live
  // connection to count as part of it.
  const uint32_t signature = streamB.GetExpectedSignature(addressA);
  const uint8_t session = endPoint->GetOwnSessionId();
  constexpr uint8_t kFlags = Corvane::FLAG_RELIABLE | Corvane::FLAG_ACK_WANTED;
  // Sequence 1 was the CONNECT: fragments 1 and 3 (2 is missing), 4, then the last one.
  Hand(PacketToB(Corvane::kPacketDATA, kFlags, signature, kStreamId, 10, session, kStreamId, 2, 1));
  // The sequence ids run on without a gap (2, 3, 4, 5) and only the part numbers skip. B therefore
  // has no packet to wait for, and the error shows up in the assembly of the message.
  Hand(PacketToB(Corvane::kPacketDATA, kFlags, signature, kStreamId, 10, session, kStreamId, 3, 3));
  Hand(PacketToB(Corvane::kPacketDATA, kFlags, signature, kStreamId, 10, session, kStreamId, 4, 4));
  Hand(PacketToB(Corvane::kPacketDATA, kFlags, signature, kStreamId, 6, session, kStreamId, 5, 0));
  EXPECT_TRUE(handlerB.messages.empty());  // no part of the broken message is delivered
  // The next message assembles afresh.
  Hand(PacketToB(Corvane::kPacketDATA, kFlags, signature, kStreamId, 10, session, kStreamId, 6, 1));
  Hand(PacketToB(Corvane::kPacketDATA, kFlags, signature, kStreamId, 6, session, kStreamId, 7, 0));
  ASSERT_EQ(handlerB.messages.size(), 1u);
  // The two fragments of 10 and 6 bytes make 16, all of the value PacketToB fills payloads with.
  EXPECT_EQ(handlerB.messages[0], std::vector<uint8_t>(16, 0x5C));
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, AFragmentedMessageGrowingPastTheLimitIsDiscardedWithAWarning) {
  // The limit is lowered before Connect creates the end points. The message of 3 * 963 = 2889
  // bytes passes it at the second fragment, 1926 bytes, while the later one of 964 bytes stays
  // below.
  Corvane::StreamSettings::ForType(Corvane::kStreamTypeGame).maxMessageSize = 1500;
  PRUDPEndPoint* endPoint = Connect();
  const uint32_t m = endPoint->GetMaxPayload();
  // Recording starts after the handshake, so the first line caught belongs to the oversized
  // message.
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  // Sending still succeeds: the limit is enforced where the fragments are assembled, at B.
  ASSERT_TRUE(SendFromA(endPoint, 3 * m, kReliable).IsSuccess());
  Exchange();
  EXPECT_TRUE(handlerB.messages.empty());
  ASSERT_FALSE(recording.Lines().empty());
  EXPECT_NE(recording.Lines()[0].find(u"growing past 1500 bytes"), std::u16string::npos);
  // The next message assembles afresh.
  ASSERT_TRUE(SendFromA(endPoint, m + 1, kReliable, 3).IsSuccess());
  Exchange();
  ASSERT_EQ(handlerB.messages.size(), 1u);
  EXPECT_EQ(handlerB.messages[0], Bytes(m + 1, 3));
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, ALateUnreliablePacketIsDeliveredAndLowersTheLossCount) {
  PRUDPEndPoint* endPoint = Connect();
  for (uint8_t i = 0; i < 3; ++i) ASSERT_TRUE(SendFromA(endPoint, 4, 0, i).IsSuccess());
  std::vector<LinkDatagram> sent = TakeSent();  // sequence ids 0, 1, 2
  ASSERT_EQ(sent.size(), 3u);
  Hand(sent[0]);
  Hand(sent[2]);  // 1 counted lost
  // The loss is counted by the receiver, which sees the gap between ids 0 and 2, hence the
  // statistics of b.
  EXPECT_EQ(Statistic(b, TransportStatistics::kPacketsLost), 1u);
  Hand(sent[1]);  // late: delivered, and no longer lost
  EXPECT_EQ(Statistic(b, TransportStatistics::kPacketsLost), 0u);
  ASSERT_EQ(handlerB.messages.size(), 3u);
  // Unreliable messages are delivered in the order they arrive, here 0, 2, 1, so the late one with
  // seed 1 comes last.
  EXPECT_EQ(handlerB.messages[2], Bytes(4, 1));
  EXPECT_EQ(Statistic(a, TransportStatistics::kUnreliableXmit), 3u);
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, TwoStationsConnectingAtOnceBothEndConnectedAndAccepted) {
  PRUDPEndPoint* fromA = streamA.CreateEndPoint(URLOf(addressB));
  PRUDPEndPoint* fromB = streamB.CreateEndPoint(URLOf(addressA));
  Result result;
  fromA->Connect(result, nullptr, nullptr, &PRUDPPair::Completed, CompletionContext(), 5000);
  // Both attempts start before Exchange hands anything over, so the two requests cross on the
  // link. Each station must then accept on the same end point with which it is connecting.
  fromB->Connect(result, nullptr, nullptr, &PRUDPPair::Completed, CompletionContext(), 5000);
  Exchange();
  EXPECT_TRUE(fromA->IsConnected());
  EXPECT_TRUE(fromB->IsConnected());
  EXPECT_TRUE(fromA->IsAccepted());
  EXPECT_TRUE(fromB->IsAccepted());
  // Both attempts record into the same list, which shows that each completed once but not which
  // came first.
  EXPECT_EQ(completions, (std::vector<uint32_t>{0x00010001u, 0x00010001u}));
  streamA.ReleaseEndPoint(fromA);
  streamB.ReleaseEndPoint(fromB);
}

TEST_F(PRUDPEndPointTest, ADisconnectFromThePeerCallsOnDisconnectOnceAndReleasesTheEndPoint) {
  PRUDPEndPoint* endPoint = Connect();
  Result result;
  endPoint->Disconnect(result, &PRUDPPair::Completed, CompletionContext(), 5000);
  EXPECT_TRUE(result.IsSuccess());
  EXPECT_TRUE(endPoint->IsDisconnecting());
  Exchange();
  EXPECT_TRUE(endPoint->IsNotConnected());
  // The first code is from Connect, the second from Disconnect; completions add up over the whole
  // test.
  EXPECT_EQ(completions, (std::vector<uint32_t>{0x00010001u, 0x00010001u}));
  EXPECT_EQ(handlerB.disconnects, 1u);
  EXPECT_EQ(PeerOfA(), nullptr);  // out of the map, destroyed at the next service
  EXPECT_EQ(streamB.GetConnectionsGauge().GetValue(), 0u);
  // Services B's stream once more, so that the end point already out of the map is destroyed while
  // the test still runs.
  Advance(30);
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, ADisconnectWaitsBehindUnacknowledgedDataReArmedEvery500Ms) {
  PRUDPEndPoint* endPoint = Connect();
  filter = [](const LinkDatagram& datagram) { return datagram.toA; };  // A's data is lost for now
  ASSERT_TRUE(SendFromA(endPoint, 8, kReliable).IsSuccess());
  Result result;
  // The time-out of 20 s is far above the 4.6 s or so of clock time used below, so the disconnect
  // cannot end by expiring.
  endPoint->Disconnect(result, &PRUDPPair::Completed, CompletionContext(), 20000);
  std::vector<uint8_t> typesSent;
  for (const LinkDatagram& datagram : TakeSent()) typesSent.push_back(TypeOf(datagram));
  EXPECT_EQ(typesSent, std::vector<uint8_t>{Corvane::kPacketDATA});  // the DISCONNECT is held
  // The first service only notes the time; without it the steps below would not count from here.
  Advance(0);
  for (int step = 0; step < 4; ++step) {
    // Each step goes just past one 500 ms wait, and four of them pass about 2 s. The datagrams are
    // looked at and never handed on, so the data stays unacknowledged and the DISCONNECT must stay
    // held.
    Advance(501);
    for (const LinkDatagram& datagram : TakeSent()) EXPECT_NE(TypeOf(datagram), Corvane::kPacketDISCONNECT);
  }
  // Once the data arrives and is acknowledged, the next timer sends the DISCONNECT.
  filter = nullptr;
  // Long enough for the data to be sent again, which Exchange then delivers along with its
  // acknowledgement. The 600 ms after that pass one more 500 ms wait, and the DISCONNECT goes out.
  Advance(2000);
  Exchange();
  Advance(600);
  Exchange();
  EXPECT_TRUE(endPoint->IsNotConnected());
  EXPECT_EQ(handlerB.messages.size(), 1u);
  EXPECT_EQ(handlerB.disconnects, 1u);
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, TheEleventhTransmissionBacksOffAndTheTwentiethTimeOutFaultsAtTheNextKeepAlive) {
  PRUDPEndPoint* endPoint = Connect();
  // With the silence limit off, the fault can come only from the retransmissions running out.
  endPoint->SetMaxSilence(PRUDPEndPoint::kDisabled);
  filter = [](const LinkDatagram& datagram) { return datagram.toA; };  // B hears nothing more
  ASSERT_TRUE(SendFromA(endPoint, 8, kReliable).IsSuccess());
  // The packet just queued has the id before the next one. The cast brings the int result back to
  // 16 bits, so a next id of 0 gives 65535.
  const uint16_t id = static_cast<uint16_t>(endPoint->GetWindow().GetNextId() - 1);
  const Corvane::PacketOut* data = endPoint->GetWindow().Find(id);
  ASSERT_NE(data, nullptr);
  const uint32_t base = endPoint->GetRoundTripEstimator().GetBaseTimeOut();
  Advance(0);
  bool checkedEleventh = false;
  for (int step = 0; step < 20000 && handlerA.faults.empty(); ++step) {
    Advance(10);
    Exchange();
    if (data->GetTransmissionCount() == 11 && !checkedEleventh) {
      // The time-out grows with the transmission count once past ten: with a base of 100 ms the
      // eleventh would wait 11 * 100 * 1.25 = 1375 ms. The expected value uses the same float
      // arithmetic and truncation.
      EXPECT_EQ(data->GetTimeoutRecord()->GetRetransmitTimeOut(), static_cast<uint32_t>(11 * base * 1.25f));
      checkedEleventh = true;
    }
    // The packet is read only while no fault has been reported, since it belongs to the window and
    // need not outlive the fault.
    if (handlerA.faults.empty()) {
      EXPECT_LE(data->GetTransmissionCount(), 20u);
    }
  }
  EXPECT_TRUE(checkedEleventh);
  EXPECT_EQ(handlerA.faults, std::vector<uint32_t>{Corvane::NET_FAULT_TIMEOUT});
  EXPECT_TRUE(endPoint->IsFaulty());
  // Twenty transmissions are one first send and 19 repeats.
  EXPECT_EQ(Statistic(a, TransportStatistics::kReliableRexmit), 19u);
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, RoundTripsUnderAMillisecondKeepTheBackOffSoAPausedPeerIsNotGivenUp) {
  PRUDPEndPoint* endPoint = Connect();
  // Acknowledged with the clock standing still: every sample is 0 and so, in time, is the
  // estimate.
  for (uint8_t n = 0; n < 100; ++n) {
    ASSERT_TRUE(SendFromA(endPoint, 8, kReliable, n).IsSuccess());
    Exchange();
  }
  // Confirms the premise: the estimate alone would now call for a resend sooner than the stream is
  // serviced.
  ASSERT_LT(endPoint->GetRoundTripEstimator().GetBaseTimeOut(), Corvane::PRUDPStream::kServicePeriodMs);
  // B pauses for two seconds, well within the silence limit.
  filter = [](const LinkDatagram& datagram) { return datagram.toA; };
  ASSERT_TRUE(SendFromA(endPoint, 8, kReliable, 0xA0).IsSuccess());
  // Everything earlier has been acknowledged, so the lowest id in the window is that of the
  // message just sent.
  const Corvane::PacketOut* data = endPoint->GetWindow().Find(endPoint->GetWindow().GetLowId());
  ASSERT_NE(data, nullptr);
  Advance(0);  // the first service only notes the time
  Advance(Corvane::PRUDPStream::kServicePeriodMs + 5);
  Exchange();
  EXPECT_EQ(data->GetTransmissionCount(), 1u) << "resent within a service period";
  for (int step = 0; step < 200; ++step) {
    Advance(10);
    Exchange();
  }
  // Twenty transmissions would use up the packet's attempts, so a pause of 200 * 10 ms must stay
  // under that count.
  EXPECT_LT(data->GetTransmissionCount(), 20u);
  EXPECT_EQ(endPoint->GetPendingFaultReason(), Corvane::NET_FAULT_NONE);
  filter = nullptr;
  // The paused packet may be waiting on a long back-off, so up to 10 s are allowed for the 101st
  // message.
  for (int step = 0; step < 100 && handlerB.messages.size() < 101; ++step) {
    Advance(100);
    Exchange();
  }
  EXPECT_TRUE(endPoint->IsConnected());
  EXPECT_TRUE(handlerA.faults.empty());
  ASSERT_EQ(handlerB.messages.size(), 101u);
  // Seed 0xA0 is 160, outside the 0 to 99 used before, so this can only be the message sent during
  // the pause.
  EXPECT_EQ(handlerB.messages.back(), Bytes(8, 0xA0));
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, ASecondConnectOnOneEndPointSendsItsSynsAfresh) {
  filter = [](const LinkDatagram& datagram) { return datagram.toA; };  // B hears nothing
  PRUDPEndPoint* endPoint = Connect(PRUDPEndPoint::kNoTimeout);
  // No connect time-out is given, so the attempt has to end through its own unanswered SYNs; the
  // loop allows 100 s for it.
  for (int step = 0; step < 1000 && endPoint->IsConnecting(); ++step) {
    Advance(100);
    Exchange();
  }
  ASSERT_TRUE(endPoint->IsNotConnected());
  ASSERT_EQ(completions, std::vector<uint32_t>{PRUDPEndPoint::kConnectionFailed});
  // The next attempt loses its first SYN: it is sent again, as the first attempt's were.
  uint32_t synsLost = 0;
  // The counter is also the latch: the first SYN to B is dropped, and from then on everything
  // passes. The connection can succeed only if a second SYN is sent.
  filter = [&synsLost](const LinkDatagram& datagram) {
    if (datagram.toA || TypeOf(datagram) != Corvane::kPacketSYN || synsLost != 0) return true;
    ++synsLost;
    return false;
  };
  Result result;
  endPoint->Connect(result, nullptr, nullptr, &PRUDPPair::Completed, CompletionContext(), 5000);
  ASSERT_TRUE(result.IsSuccess());
  Exchange();
  for (int step = 0; step < 100 && endPoint->IsConnecting(); ++step) {
    Advance(100);
    Exchange();
  }
  // Shows that a SYN really was lost, without which the test would prove nothing about resending.
  EXPECT_EQ(synsLost, 1u);
  EXPECT_TRUE(endPoint->IsConnected());
  EXPECT_EQ(completions, (std::vector<uint32_t>{PRUDPEndPoint::kConnectionFailed, 0x00010001u}));
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, AConnectInheritsTheSynsExpirationSoASlowHandshakeEndsAtTheConnectTimeout) {
  // B hears only SYNs while A hears everything, so the handshake gets past its first step and
  // stops at the CONNECT.
  filter = [](const LinkDatagram& datagram) { return datagram.toA || TypeOf(datagram) == Corvane::kPacketSYN; };
  PRUDPEndPoint* endPoint = Connect(2000);  // the CONNECT never reaches B
  EXPECT_TRUE(endPoint->IsConnecting());
  // The loop covers 3 s, enough to pass the 2 s limit counted from the start of the attempt.
  for (int step = 0; step < 300 && endPoint->IsConnecting(); ++step) Advance(10);
  EXPECT_TRUE(endPoint->IsNotConnected());
  EXPECT_EQ(completions, std::vector<uint32_t>{PRUDPEndPoint::kConnectionFailed});
  EXPECT_EQ(endPoint->GetPendingFaultReason(), Corvane::NET_FAULT_TIMEOUT);
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, APeerSilentPastTheLimitFaultsAndPingsKeepAQuietConnectionAlive) {
  PRUDPEndPoint* endPoint = Connect();
  // Both sides ping each other every second: ten quiet seconds keep the connection.
  for (int step = 0; step < 100; ++step) {
    Advance(100);
    Exchange();
  }
  EXPECT_TRUE(endPoint->IsConnected());
  EXPECT_TRUE(handlerA.faults.empty());
  // B vanishes: A faults once the silence limit (5 s) has passed.
  filter = [](const LinkDatagram& datagram) { return !datagram.toA; };
  // Only the way from B to A is cut, so A faults for what it no longer hears although its own
  // packets still arrive. The loop allows 10 s, twice the limit.
  for (int step = 0; step < 100 && handlerA.faults.empty(); ++step) {
    Advance(100);
    Exchange();
  }
  EXPECT_EQ(handlerA.faults, std::vector<uint32_t>{Corvane::NET_FAULT_TIMEOUT});
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, WithPingsAndSilenceDisabledNoPingIsSentAndSilenceNeverFaults) {
  PRUDPEndPoint* endPoint = Connect();
  endPoint->SetMaxSilence(PRUDPEndPoint::kDisabled);
  endPoint->DisablePing();
  PRUDPEndPoint* peer = PeerOfA();
  // B's end needs the same settings, since its pings would appear among the sent datagrams and its
  // own silence limit could end the connection.
  peer->SetMaxSilence(PRUDPEndPoint::kDisabled);
  peer->DisablePing();
  TakeSent();
  // Twenty seconds pass without an exchange, four times the usual silence limit.
  for (int step = 0; step < 200; ++step) Advance(100);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_TRUE(endPoint->IsConnected());
  EXPECT_TRUE(handlerA.faults.empty());
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, ACONNECTOfANewSessionResetsTheOldConnection) {
  PRUDPEndPoint* endPoint = Connect();
  // The cast wraps 255 + 1 to 0, which the call below replaces by 1, so the session is never 0 and
  // still differs from the old one.
  const uint8_t newSession = static_cast<uint8_t>(endPoint->GetOwnSessionId() + 1);
  Hand(PacketToB(Corvane::kPacketCONNECT, Corvane::FLAG_RELIABLE | Corvane::FLAG_ACK_WANTED,
                 streamB.GetExpectedSignature(addressA), kStreamId, 0, newSession == 0 ? 1 : newSession, kStreamId, 1));
  EXPECT_EQ(handlerB.faults, std::vector<uint32_t>{Corvane::NET_FAULT_CONNRESET});
  EXPECT_EQ(PeerOfA(), nullptr);
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, AWindowThatRefusesAPacketReportsCongestionAndFaultsAtTheKeepAlive) {
  // One packet in flight: the others wait in the window until its 65536 ids are all taken.
  Corvane::StreamSettings::ForType(Corvane::kStreamTypeGame).windowSize = 1;
  PRUDPEndPoint* endPoint = Connect();
  endPoint->SetMaxSilence(PRUDPEndPoint::kDisabled);
  filter = [](const LinkDatagram&) { return false; };
  Result result;
  // 70000 tries are more than the 65536 ids, so the window must refuse one before the loop runs
  // out.
  for (uint32_t n = 0; n < 70000 && result.GetCode() != PRUDPEndPoint::kCongested; ++n) {
    result = SendFromA(endPoint, 1, kReliable);
    if (n % 4096 == 0) TakeSent();
  }
  TakeSent();
  EXPECT_EQ(result.GetCode(), PRUDPEndPoint::kCongested);
  // The refusal only marks the fault as pending; the handler hears of it when the clock moves and
  // the end point is serviced.
  EXPECT_EQ(endPoint->GetPendingFaultReason(), Corvane::NET_FAULT_TIMEOUT);
  for (int step = 0; step < 30 && handlerA.faults.empty(); ++step) {
    Advance(100);
    TakeSent();
  }
  EXPECT_EQ(handlerA.faults, std::vector<uint32_t>{Corvane::NET_FAULT_TIMEOUT});
  streamA.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPEndPointTest, AnEndPointsTraceGivesItsURLIdsStateAndPendingFaultOnlyWhenEveryAskedFlagIsTraced) {
  PRUDPEndPoint* endPoint = Connect();
  endPoint->SetConnectionID(0xC00002);
  constexpr uint32_t kAsked = 0x201;
  {
    // The inner scope ends this recording before the next one, with other flags, begins.
    kit_test::ScopedLogRecording traces(Corvane::TraceLog::GetInstance(), kAsked);
    endPoint->Trace(kAsked);
    // Leaves the fault pending, which is what the second trace line must show and the first must
    // not.
    endPoint->SignalFault(Corvane::NET_FAULT_SIMULATED, false);
    endPoint->Trace(kAsked);
    const std::vector<std::u16string>& lines = traces.Lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::u16string url(endPoint->GetURL().GetURL().GetText());
    EXPECT_NE(lines[0].find(u"EndPoint " + url + u" references "), std::u16string::npos);
    EXPECT_NE(lines[0].find(u" connection 0xc00002 principal 0x0 state Connected round trip "), std::u16string::npos);
    EXPECT_EQ(lines[0].find(u"pending fault"), std::u16string::npos);
    EXPECT_NE(lines[1].find(u" ms pending fault NET_FAULT_SIMULATED"), std::u16string::npos);
  }
  // Only one of the two asked bits is on: 0x201 needs both 0x200 and 0x1, so a partial match must
  // write nothing.
  kit_test::ScopedLogRecording traces(Corvane::TraceLog::GetInstance(), 0x200);
  endPoint->Trace(kAsked);  // bit 0x1 is not traced
  EXPECT_TRUE(traces.Lines().empty());
  streamA.ReleaseEndPoint(endPoint);
}

}  // namespace
