#include "net/transport/udp/UDPTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/transport/sockets/SocketDriver.h"
#include "tests/net/transport/TransportFixture.h"
#include "tests/support/RecordingSocketDriver.h"
#include "tests/support/RecordingStream.h"

namespace {

using Corvane::InetAddress;
using Corvane::UDPTransport;
using transport_test::MakePacket;

constexpr uint32_t kGame = Corvane::kStreamTypeGame;

// The kit threaded, with its core (whose scheduler lock is the kit's main lock).
class UDPTransportThreadTest : public ::testing::Test {
 protected:
  UDPTransportThreadTest() { core_ = Corvane::Core::Acquire(); }
  ~UDPTransportThreadTest() override { Corvane::Core::ReleaseInstance(); }

  /// Waits (5 s at most) until the condition, read under the main lock, holds.
  static bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      {
        Corvane::MainLockHold hold;
        if (done()) return true;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  transport_test::ScopedLoopbackKit kit{true};
  Corvane::Core* core_ = nullptr;
};

TEST_F(UDPTransportThreadTest, WithoutASocketTheThreadSleepsAndNeverWaitsOnTheSocketSet) {
  test_support::RecordingSocketDriver driver;
  Corvane::SocketDriver* previous = Corvane::SetSocketDriver(&driver);
  {
    UDPTransport transport;
    ASSERT_TRUE(transport.Start().IsSuccess());
    EXPECT_TRUE(transport.HasThread());
    EXPECT_EQ(transport.GetJob(), nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (transport.GetIdlePasses() < 3 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(transport.GetIdlePasses(), 3u);
  }  // the thread is stopped and joined
  EXPECT_EQ(driver.selects, 0);
  Corvane::SetSocketDriver(previous);
}

TEST_F(UDPTransportThreadTest, TheThreadsExchangeDatagramsWhileTheMainThreadSendsAndInjects) {
  UDPTransport a, b;
  ASSERT_TRUE(a.Start().IsSuccess());
  ASSERT_TRUE(b.Start().IsSuccess());
  uint16_t aPort = 0, bPort = 0;
  ASSERT_TRUE(a.Listen(0, &aPort, false, 0));
  ASSERT_TRUE(b.Listen(0, &bPort, false, 0));
  test_support::RecordingStream stream(kGame);
  uint8_t id = 0;
  ASSERT_TRUE(b.GetStreamSlotTable().RegisterStream(&stream, 1, id));

  // A datagram the main thread hands to B as if it had arrived.
  Corvane::ByteStream injected;
  {
    Corvane::PacketOut* packet = MakePacket(Corvane::kPacketDATA, InetAddress(), 8, 0x11);
    packet->SetSource(kGame << 4 | 2);
    packet->SetDestination(kGame << 4 | 1);
    ASSERT_TRUE(packet->Serialize(injected));
    packet->Release();
  }

  constexpr uint32_t kBatches = 20, kBatch = 4;
  const InetAddress toB(u"127.0.0.1", bPort);
  for (uint32_t batch = 0; batch < kBatches; ++batch) {
    for (uint32_t i = 0; i < kBatch; ++i) {
      Corvane::PacketOut* packet = MakePacket(Corvane::kPacketDATA, toB, 32, static_cast<uint8_t>(batch));
      ASSERT_TRUE(a.Send(aPort, kGame, 1, 1, packet, false));
      packet->Release();
    }
    Corvane::Buffer copy(*injected.GetBuffer());
    EXPECT_TRUE(b.ReceiveDatagram(bPort, copy, InetAddress(u"127.0.0.7", 7)));
    // Paced: the next batch waits for this one, so the socket buffers never overflow.
    const size_t expected = (batch + 1) * (kBatch + 1);
    ASSERT_TRUE(WaitFor([&] { return stream.packets.size() >= expected; })) << batch;
  }
  Corvane::MainLockHold hold;
  uint32_t fromA = 0, injectedCount = 0;
  for (const auto& received : stream.packets) {
    if (received.from == InetAddress(u"127.0.0.1", aPort)) ++fromA;
    if (received.from == InetAddress(u"127.0.0.7", 7)) ++injectedCount;
  }
  EXPECT_EQ(fromA, kBatches * kBatch);
  EXPECT_EQ(injectedCount, kBatches);
  b.GetStreamSlotTable().UnregisterStream(kGame, 1);
}

TEST_F(UDPTransportThreadTest, PortsOpenAndCloseFromTheMainThreadWhileTheThreadWaitsOnThem) {
  UDPTransport a, b;
  ASSERT_TRUE(a.Start().IsSuccess());
  ASSERT_TRUE(b.Start().IsSuccess());
  uint16_t aPort = 0, bPort = 0;
  ASSERT_TRUE(a.Listen(0, &aPort, false, 0));
  ASSERT_TRUE(b.Listen(0, &bPort, false, 0));
  test_support::RecordingStream stream(kGame);
  uint8_t id = 0;
  ASSERT_TRUE(b.GetStreamSlotTable().RegisterStream(&stream, 1, id));
  const InetAddress toB(u"127.0.0.1", bPort);
  for (uint32_t round = 0; round < 20; ++round) {
    uint16_t extra = 0;
    ASSERT_TRUE(b.Listen(0, &extra, false, round + 1));  // another owner: a socket of its own
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(b.StopListening(extra));
    Corvane::PacketOut* packet = MakePacket(Corvane::kPacketDATA, toB, 16, static_cast<uint8_t>(round));
    ASSERT_TRUE(a.Send(aPort, kGame, 1, 1, packet, false));
    packet->Release();
    ASSERT_TRUE(WaitFor([&] { return stream.packets.size() == round + 1; })) << round;
  }
  EXPECT_EQ(b.GetNbListeningPorts(), 1u);
  b.GetStreamSlotTable().UnregisterStream(kGame, 1);
}

}  // namespace
