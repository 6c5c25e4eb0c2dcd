#include "platform/net/UdpSocket.h"

#include <gtest/gtest.h>

#include <cerrno>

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
  EXPECT_EQ(b.ReceiveFrom(nothing, sizeof(nothing), from, n, error), platform::UdpIo::kWouldBlock);
  platform::UdpWaitEntry idle{&b, true, false};
  EXPECT_FALSE(platform::WaitForSockets(&idle, 1, 0));

  const char hello[] = "hello";
  ASSERT_EQ(a.SendTo(hello, sizeof(hello), bAt, n, error), platform::UdpIo::kDone);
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

TEST(PlatformUdpSocket, SendsOutsideTheLoopbackFailWhileGuarded) {
  platform::UdpSocket socket;
  ASSERT_TRUE(socket.Open());
  const char byte = 1;
  uint32_t n = 5;
  int error = 0;
  const platform::UdpEndpoint away[] = {{0x0A010203u, 3074}, {0xFFFFFFFFu, 30000}, {0x80000001u, 9}};
  for (const auto& to : away) {
    EXPECT_EQ(socket.SendTo(&byte, 1, to, n, error), platform::UdpIo::kFailed) << to.address;
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(error, ENETUNREACH);
  }
  EXPECT_TRUE(platform::IsLoopbackAddress(0x7F123456u));
  EXPECT_FALSE(platform::IsLoopbackAddress(0x7E000001u));
}

}  // namespace
