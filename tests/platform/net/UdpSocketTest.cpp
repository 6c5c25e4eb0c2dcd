/*
 * Sends real datagrams between sockets on the loopback and checks receiving, waiting and the guard
 * that keeps traffic on the machine. A socket is opened and then bound; binding to port 0 writes
 * the port it was given back into the endpoint, and that endpoint is what the sender aims at.
 */
#include "platform/net/UdpSocket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kLoopback = 0x7F000001u;

TEST(PlatformUdpSocket, DatagramsTravelOverTheLoopbackAndAWaitSeesThem) {
  ASSERT_TRUE(platform::IsLoopbackOnly());  // CTest and the test runs set VALLORN_TEST
  platform::UdpSocket a, b;
  ASSERT_TRUE(a.Open());
  ASSERT_TRUE(b.Open());
  platform::UdpEndpoint aAt{kLoopback, 0}, bAt{kLoopback, 0};
  ASSERT_TRUE(a.Bind(aAt));
  ASSERT_TRUE(b.Bind(bAt));
  EXPECT_NE(bAt.port, 0);  // the port given is read back
  int error = 0;
  EXPECT_TRUE(b.SetReceiveBufferSize(8192, error));

  char nothing[4];
  platform::UdpEndpoint from;
  uint32_t n = 0;
  // Nothing has been sent yet, so the read must return at once and not block, and the wait of 0 ms
  // below must find nothing ready.
  EXPECT_EQ(b.ReceiveFrom(nothing, sizeof(nothing), from, n, error), platform::UdpIo::kWouldBlock);
  platform::UdpWaitEntry idle{&b, true, false};
  EXPECT_FALSE(platform::WaitForSockets(&idle, 1, 0));

  const char hello[] = "hello";
  ASSERT_EQ(a.SendTo(hello, sizeof(hello), bAt, n, error), platform::UdpIo::kDone);
  // sizeof counts the closing zero, so 6 bytes travel and the received text brings its own end.
  EXPECT_EQ(n, sizeof(hello));
  platform::UdpWaitEntry entry{&b, true, false};
  ASSERT_TRUE(platform::WaitForSockets(&entry, 1, 5000));
  EXPECT_TRUE(entry.readable);
  char got[16] = {};
  ASSERT_EQ(b.ReceiveFrom(got, sizeof(got), from, n, error), platform::UdpIo::kDone);
  EXPECT_EQ(n, sizeof(hello));
  EXPECT_STREQ(got, "hello");
  EXPECT_EQ(from.address, kLoopback);
  EXPECT_EQ(from.port, aAt.port);
}

TEST(PlatformUdpSocket, AReceiveBufferHoldsTheBytesOfDatagramsItIsSizedFor) {
  // A transport's 8192-byte buffer must hold a sliding window of eight full-size (1000-byte)
  // datagrams that arrive before its thread reads any; the kernel's own count of each
  // datagram's memory must not drop the last ones.
  constexpr int kBufferBytes = 8192;
  constexpr uint32_t kDatagramBytes = 1000;
  // Whole-number division: 8192 / 1000 gives 8.
  constexpr uint32_t kDatagrams = kBufferBytes / kDatagramBytes;
  constexpr int kArrivalWaitMs = 200;
  platform::UdpSocket sender, receiver;
  ASSERT_TRUE(sender.Open());
  ASSERT_TRUE(receiver.Open());
  int error = 0;
  ASSERT_TRUE(receiver.SetReceiveBufferSize(kBufferBytes, error));
  platform::UdpEndpoint senderAt{kLoopback, 0}, receiverAt{kLoopback, 0};
  ASSERT_TRUE(sender.Bind(senderAt));
  ASSERT_TRUE(receiver.Bind(receiverAt));
  std::vector<uint8_t> datagram(kDatagramBytes, 0x5A);
  uint32_t n = 0;
  for (uint32_t i = 0; i < kDatagrams; ++i) {
    ASSERT_EQ(sender.SendTo(datagram.data(), kDatagramBytes, receiverAt, n, error), platform::UdpIo::kDone);
  }
  uint32_t received = 0;
  platform::UdpEndpoint from;
  std::vector<uint8_t> into(kDatagramBytes);
  for (;;) {
    platform::UdpWaitEntry entry{&receiver, true, false};
    // The loop ends when nothing arrives for 200 ms, so a lost datagram shows as a lower count and
    // not as a hang.
    if (!platform::WaitForSockets(&entry, 1, kArrivalWaitMs)) break;
    if (receiver.ReceiveFrom(into.data(), kDatagramBytes, from, n, error) != platform::UdpIo::kDone) break;
    ++received;
  }
  EXPECT_EQ(received, kDatagrams);
}

TEST(PlatformUdpSocket, SendsOutsideTheLoopbackFailWhileGuarded) {
  platform::UdpSocket socket;
  ASSERT_TRUE(socket.Open());
  const char byte = 1;
  // A start value other than 0 shows that a failed send sets the count itself.
  uint32_t n = 5;
  int error = 0;
  // The second entry is the broadcast address. The third begins with 0x80, the first byte value
  // above the loopback's 0x7F.
  const platform::UdpEndpoint away[] = {{0x0A010203u, 3074}, {0xFFFFFFFFu, 30000}, {0x80000001u, 9}};
  for (const auto& to : away) {
    EXPECT_EQ(socket.SendTo(&byte, 1, to, n, error), platform::UdpIo::kFailed) << to.address;
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(error, ENETUNREACH);
  }
  // The first byte decides: 0x7F is loopback whatever follows it, and 0x7E is not.
  EXPECT_TRUE(platform::IsLoopbackAddress(0x7F123456u));
  EXPECT_FALSE(platform::IsLoopbackAddress(0x7E000001u));
}

}  // namespace
