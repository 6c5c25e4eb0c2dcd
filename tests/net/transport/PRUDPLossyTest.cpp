// Reliable delivery over real loopback sockets that drop, duplicate, reorder and delay
// datagrams from a seed, pumped on the test's thread, straight and through a relay that
// knows the peers by route number; and a peer that vanishes.

#include <gtest/gtest.h>

#include <chrono>

#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/routing/RoutingTable.h"
#include "net/transport/sockets/SocketDriver.h"
#include "tests/net/transport/PRUDPLoopback.h"
#include "tests/support/LossySocketDriver.h"

namespace {

using Corvane::PRUDPEndPoint;
using prudp_test::LoopbackStation;

// Runs stations a and b, and a relay, over real loopback sockets behind a driver seeded by the
// test parameter. A test sets the driver's rates, connects, sends, and lets PumpUntil do the
// receiving and the timers on its own thread.
class PRUDPLossyTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  // The driver is installed while the members are being initialised, before the stations, which
  // open their sockets as they are constructed. The timers are shortened before a test creates its
  // first end point.
  PRUDPLossyTest() : driver(GetParam()), previous_(Corvane::SetSocketDriver(&driver)) {
    prudp_test::ShortenTimers(Corvane::StreamSettings::ForType(Corvane::kStreamTypeGame));
  }
  ~PRUDPLossyTest() override { Corvane::SetSocketDriver(previous_); }

  /// Pumps both stations until the condition holds; false after 20 s without.
  bool PumpUntil(const std::function<bool()>& done) {
    // Real time, not a manual clock: the sockets and the delays are real.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // The relay is pumped as well, since forwarded packets move only when its transport runs. A
      // condition that already holds returns without pumping at all.
      for (LoopbackStation* station : {&a, &b, &relay}) {
        station->transport.ProcessReceives();
        station->transport.RunJob();
      }
    }
    return true;
  }
  // The caller must release the end point. A failed connect is only noted here, because a function
  // that returns a value cannot use ASSERT, so each test checks connectResult itself.
  PRUDPEndPoint* ConnectAToB() {
    PRUDPEndPoint* endPoint = a.stream.CreateEndPoint(b.URL());
    endPoint->SetEventHandler(&a.handler);
    Corvane::Result result;
    // The context is the address of connectResult, which stays 0 until Completed writes the result
    // code there; waiting for a nonzero value is waiting for the answer.
    endPoint->Connect(result, nullptr, nullptr, &Completed, &connectResult, 10000);
    EXPECT_TRUE(PumpUntil([&] { return connectResult != 0; }));
    return endPoint;
  }
  static void Completed(PRUDPEndPoint*, const Corvane::Result& result, void* context) {
    *static_cast<uint32_t*>(context) = result.GetCode();
  }

  // The order of these members matters: the driver and previous_ come before the stations, so that
  // the stations listen through the lossy driver.
  transport_test::ScopedLoopbackKit kit{false};
  test_support::LossySocketDriver driver;
  Corvane::SocketDriver* previous_;
  LoopbackStation a, b;
  LoopbackStation relay;  // idle unless a test routes through it
  uint32_t connectResult = 0;
};

TEST_P(PRUDPLossyTest, EveryReliableMessageArrivesOnceAndInOrderThroughLossDuplicatesAndReordering) {
  driver.dropRate = 0.08;
  driver.duplicateRate = 0.05;
  driver.reorderRate = 0.1;
  driver.delayMs = 1;
  PRUDPEndPoint* endPoint = ConnectAToB();
  ASSERT_EQ(connectResult, 0x00010001u);
  constexpr uint32_t kMessages = 150;
  // The planned sizes include 16384 bytes, which at 963 bytes a packet take 18 fragments, so a
  // single lost datagram can hold up a whole message.
  for (uint32_t i = 0; i < kMessages; ++i) {
    Corvane::Buffer* message = prudp_test::PlannedMessage(i);
    Corvane::Result result;
    endPoint->Send(result, message, PRUDPEndPoint::kSendReliable);
    message->Release();
    ASSERT_TRUE(result.IsSuccess()) << i;
    if (i % 10 == 9) {
      // Keeps the backlog short: after ten sends at i = 9 it waits for more than 4 messages, so at
      // most five are still on their way. As i is at least 9 here, i - 5 cannot wrap below zero.
      ASSERT_TRUE(PumpUntil([&] { return b.handler.messages.size() > i - 5; })) << i;
    }
  }
  ASSERT_TRUE(PumpUntil([&] { return b.handler.messages.size() >= kMessages; }));
  // The wait above also ends with too many messages, but this check demands the exact count, so a
  // duplicate delivery fails it.
  EXPECT_TRUE(prudp_test::ArrivedOnceInOrder(b.handler.messages, kMessages));
  EXPECT_GT(driver.dropped, 0u);
  // Together with the drop count this shows that losses happened and were repaired by sending
  // again.
  EXPECT_GT(a.transport.GetStatistics().Get(Corvane::TransportStatistics::kReliableRexmit).GetTotal(), 0u);
  EXPECT_TRUE(a.handler.faults.empty());

  // Unreliable messages are delivered as they come, late ones too (no retransmission: some
  // are lost, duplicates arrive twice).
  for (uint32_t i = 0; i < 40; ++i) {
    Corvane::Buffer* message = prudp_test::PlannedMessage(i * 7);  // 64-byte ones
    Corvane::Result result;
    endPoint->Send(result, message, 0);
    message->Release();
  }
  const size_t before = b.handler.messages.size();
  // Thirty of forty leaves room for loss: at a drop rate of 0.08 about three are expected to go
  // missing.
  EXPECT_TRUE(PumpUntil([&] { return b.handler.messages.size() >= before + 30; }));
  a.stream.ReleaseEndPoint(endPoint);
}

TEST_P(PRUDPLossyTest, ThroughARelayAPeerKnownByRouteNumberGetsEveryReliableMessageOnceAndInOrder) {
  driver.dropRate = 0.05;
  driver.delayMs = 1;
  constexpr uint16_t kRouteOfA = 2;
  constexpr uint16_t kRouteOfB = 3;
  const auto addressOf = [](const LoopbackStation& station) { return Corvane::InetAddress(u"127.0.0.1", station.port); };
  // Routing has to be on at all three stations, since A and B send routed packets and the relay
  // forwards them.
  for (LoopbackStation* station : {&a, &b, &relay}) ASSERT_TRUE(station->transport.GetRoutingTable()->SetEnabled(true));
  // The relay knows both peers by number; A reaches B at B's virtual address through it.
  Corvane::RoutingTable& routes = *relay.transport.GetRoutingTable();
  routes.AddRoute(kRouteOfA, addressOf(a));
  Corvane::InetAddress virtualB;
  // Fills virtualB with the address that stands for route 3, under which the relay reaches B's
  // real address.
  routes.MakeVirtualAddress(kRouteOfB, addressOf(b), virtualB);
  // Tells A to send whatever is meant for virtualB to the relay's real address.
  a.transport.GetRoutingTable()->GetStream().GetRelays().Add(virtualB, addressOf(relay), true);

  // ConnectAToB would use B's real address and bypass the relay, so the end point is made here for
  // the virtual one.
  PRUDPEndPoint* endPoint = a.stream.CreateEndPoint(prudp_test::PRUDPPair::URLOf(virtualB));
  endPoint->SetEventHandler(&a.handler);
  Corvane::Result connecting;
  endPoint->Connect(connecting, nullptr, nullptr, &Completed, &connectResult, 10000);
  ASSERT_TRUE(PumpUntil([&] { return connectResult != 0; }));
  ASSERT_EQ(connectResult, 0x00010001u);
  constexpr uint32_t kMessages = 60;
  for (uint32_t i = 0; i < kMessages; ++i) {
    Corvane::Buffer* message = prudp_test::PlannedMessage(i);
    Corvane::Result result;
    endPoint->Send(result, message, PRUDPEndPoint::kSendReliable);
    message->Release();
    ASSERT_TRUE(result.IsSuccess()) << i;
    if (i % 10 == 9) {
      ASSERT_TRUE(PumpUntil([&] { return b.handler.messages.size() > i - 5; })) << i;
    }
  }
  ASSERT_TRUE(PumpUntil([&] { return b.handler.messages.size() >= kMessages; }));
  EXPECT_TRUE(prudp_test::ArrivedOnceInOrder(b.handler.messages, kMessages));
  // B knows A only as A's virtual address, reached through the relay too.
  Corvane::InetAddress virtualA;
  virtualA.SetAddress(Corvane::RoutingTable::GetRoutingNetwork());
  // A virtual address is the routing network with the route number as its port, here 2 for A.
  virtualA.SetPort(kRouteOfA);
  EXPECT_NE(b.stream.FindEndPoint(virtualA, prudp_test::PRUDPPair::kStreamId), nullptr);
  EXPECT_TRUE(b.transport.GetRoutingTable()->IsRouted(virtualA));
  using Corvane::TransportStatistics;
  // These counters prove the path: the relay forwarded packets, and both A and B sent routed ones,
  // so the answers took the relay too.
  EXPECT_GT(relay.transport.GetStatistics().Get(TransportStatistics::kForwardedPacketsXmit).GetTotal(), 0u);
  EXPECT_GT(a.transport.GetStatistics().Get(TransportStatistics::kRoutedPacketsXmit).GetTotal(), 0u);
  EXPECT_GT(b.transport.GetStatistics().Get(TransportStatistics::kRoutedPacketsXmit).GetTotal(), 0u);
  EXPECT_GT(driver.dropped, 0u);
  a.stream.ReleaseEndPoint(endPoint);
}

TEST_P(PRUDPLossyTest, APeerThatVanishesFaultsAfterTheSilenceLimit) {
  PRUDPEndPoint* endPoint = ConnectAToB();
  ASSERT_EQ(connectResult, 0x00010001u);
  // B is cut off by its port while its station goes on being pumped, so A gets no DISCONNECT and
  // has only the silence to go by.
  driver.vanished.insert(b.port);
  // ShortenTimers sets the silence limit to 1.5 s, well inside the 20 s that PumpUntil allows.
  ASSERT_TRUE(PumpUntil([&] { return !a.handler.faults.empty(); }));
  EXPECT_EQ(a.handler.faults, std::vector<uint32_t>{Corvane::NET_FAULT_TIMEOUT});
  EXPECT_TRUE(endPoint->IsFaulty());
  a.stream.ReleaseEndPoint(endPoint);
}

// Each test above runs once for every seed, nine runs in all.
INSTANTIATE_TEST_SUITE_P(Seeds, PRUDPLossyTest, ::testing::Values(2026u, 7u, 31337u));

}  // namespace
