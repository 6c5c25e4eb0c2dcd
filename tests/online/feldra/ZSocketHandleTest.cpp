#include "online/feldra/net/ZSocketHandle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/net/ProxyConnect.h"
#include "online/feldra/net/ProxySettings.h"
#include "online/feldra/net/RelayDatagrams.h"
#include "online/feldra/net/ResolveHost.h"
#include "online/feldra/net/SocketErrors.h"
#include "platform/net/Resolver.h"
#include "tests/online/feldra/CountingAllocator.h"
#include "tests/online/feldra/FakeEnvironment.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackTunnelProxy.h"

namespace {

using Feldra::ZSocketHandle;

constexpr uint32_t kLoopback = 0x7F000001;

/// A datagram peer on the loopback that the test reads and answers from.
struct Peer {
  Peer() {
    socket.Open();
    socket.Bind(endpoint = {kLoopback, 0});
  }
  /// The next datagram (bounded wait); empty when none came.
  std::string Receive(platform::UdpEndpoint* from) {
    platform::UdpWaitEntry entry{&socket, true, false, false, false};
    char buffer[2048];
    uint32_t got = 0;
    int error = 0;
    if (!platform::WaitForSockets(&entry, 1, 5000)) return "";
    if (socket.ReceiveFrom(buffer, sizeof buffer, *from, got, error) != platform::UdpIo::kDone) return "";
    return std::string(buffer, got);
  }
  void Send(const std::string& text, const platform::UdpEndpoint& to) {
    uint32_t sent = 0;
    int error = 0;
    socket.SendTo(text.data(), static_cast<uint32_t>(text.size()), to, sent, error);
  }
  platform::UdpSocket socket;
  platform::UdpEndpoint endpoint;
};

/// Receives on the handle until a datagram arrives (bounded); empty when none came.
std::string ReceiveOn(ZSocketHandle& handle) {
  char buffer[2048];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (handle.WaitReadable(50) != 0) continue;
    if (const uint32_t got = handle.ReceiveRaw(buffer, sizeof buffer)) return std::string(buffer, got);
  }
  return "";
}

class ZSocketHandleTest : public testing::Test {
 protected:
  void SetUp() override { feldra_test::MakeThreadErrorRecord(); }
  void TearDown() override {
    Feldra::ClearProxySettings();
    Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultOk, Feldra::ZString());  // lets go of a kind's text
    Feldra::Shutdown();
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
  }
  feldra_test::CountingAllocator allocator_;
};

TEST_F(ZSocketHandleTest, HostsResolveThroughTheScriptedResolverElseByTheirDottedForm) {
  platform::ScopedResolverTable names({{"services.test", 0x7F000005}});
  const struct {
    const char* host;
    bool found;
    Feldra::ZNetAddress::Bytes bytes;
  } cases[] = {{"services.test", true, {127, 0, 0, 5}},
               {"127.0.0.9", true, {127, 0, 0, 9}},
               {"nowhere.test", false, {}},
               {"127.0.0", false, {}},
               {"", false, {}}};
  for (const auto& c : cases) {
    Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultOk);
    Feldra::ZNetAddress address;
    EXPECT_EQ(Feldra::ResolveHost(&address, c.host), c.found) << c.host;
    EXPECT_EQ(Feldra::ZErrorContext::Get().GetLastError().code, Feldra::kResultOk) << "no kind recorded: " << c.host;
    if (!c.found) continue;
    EXPECT_EQ(address.bytes, c.bytes) << c.host;
    EXPECT_EQ(address.kind, Feldra::ZNetAddress::kIpv4);
    EXPECT_EQ(address.marker, Feldra::ZNetAddress::kFilled);
  }
}

TEST_F(ZSocketHandleTest, ADatagramHandleConnectsInStepsAndHearsOnlyItsPeer) {
  Peer peer;
  Peer stranger;
  ZSocketHandle* handle = ZSocketHandle::Open(ZSocketHandle::kDatagram, true);
  ASSERT_NE(handle, nullptr);
  const Feldra::ZNetAddress address = Feldra::AddressFromHostOrder(kLoopback);
  EXPECT_TRUE(handle->Connect(address, peer.endpoint.port));
  EXPECT_EQ(handle->GetConnectState(), ZSocketHandle::kReadyToConnect);
  EXPECT_EQ(handle->GetLastError(), Feldra::kSocketWouldBlock) << "one step a call: under way";
  EXPECT_TRUE(handle->Connect(address, peer.endpoint.port));
  EXPECT_EQ(handle->GetConnectState(), ZSocketHandle::kConnected);
  EXPECT_EQ(handle->GetLastError(), Feldra::kSocketOk);

  EXPECT_EQ(handle->SendRaw("ping", 4), 4u);
  platform::UdpEndpoint from;
  EXPECT_EQ(peer.Receive(&from), "ping");
  uint16_t localPort = 0;
  ASSERT_TRUE(handle->LocalAddress(nullptr, &localPort));
  EXPECT_EQ(from.port, localPort);
  stranger.Send("intruder", {kLoopback, localPort});
  peer.Send("pong", {kLoopback, localPort});
  EXPECT_EQ(ReceiveOn(*handle), "pong") << "the stranger's datagram is passed over";

  EXPECT_TRUE(handle->Close());
  EXPECT_EQ(handle->GetConnectState(), ZSocketHandle::kClosed);
  EXPECT_EQ(handle->SendRaw("late", 4), 0u);
  EXPECT_EQ(handle->GetLastError(), Feldra::kSocketClosed);
  EXPECT_FALSE(handle->Connect(address, peer.endpoint.port));
  ZSocketHandle::Free(handle);
}

TEST_F(ZSocketHandleTest, AnAddressOfAnotherKindIsAnArgumentErrorAndUnknownKindsGiveNoHandle) {
  EXPECT_EQ(ZSocketHandle::Open(1, true), nullptr);
  ZSocketHandle* handle = ZSocketHandle::Open(ZSocketHandle::kStream, true);
  ASSERT_NE(handle, nullptr);
  Feldra::ZNetAddress address = Feldra::AddressFromHostOrder(kLoopback);
  address.kind = 1;
  EXPECT_FALSE(handle->Connect(address, 80));
  EXPECT_EQ(handle->GetLastError(), Feldra::kSocketBadArgument);
  EXPECT_EQ(Feldra::ZErrorContext::Get().GetLastError().code, Feldra::SocketErrorResult(Feldra::kSocketBadArgument));
  EXPECT_EQ(handle->GetConnectState(), ZSocketHandle::kCreated);
  ZSocketHandle::Free(handle);
}

TEST_F(ZSocketHandleTest, UnderASocks5ProxyDatagramsTravelWrappedThroughItsRelay) {
  feldra_test::LoopbackTunnelProxy proxy({});
  feldra_test::FakeEnvironment() = {{"all_proxy", "socks5://127.0.0.1:" + std::to_string(proxy.Port())}};
  ASSERT_TRUE(Feldra::ReadProxySettings(&feldra_test::ReadFakeEnvironment));
  Peer peer;
  ZSocketHandle* handle = ZSocketHandle::Open(ZSocketHandle::kDatagram, true);
  ASSERT_NE(handle, nullptr);
  const Feldra::ZNetAddress address = Feldra::AddressFromHostOrder(kLoopback);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool going = true;
  while (going && handle->GetConnectState() != ZSocketHandle::kConnected && std::chrono::steady_clock::now() < deadline) {
    going = Feldra::SecureConnect(*handle, address, peer.endpoint.port);
    if (handle->relay != nullptr) handle->relay->WaitReadable(10);
  }
  ASSERT_TRUE(going) << "kind " << handle->GetLastError();
  ASSERT_EQ(handle->GetConnectState(), ZSocketHandle::kConnected);
  ASSERT_NE(handle->relay, nullptr);
  EXPECT_EQ(handle->relay->proxyState, ZSocketHandle::kProxyDone);
  uint16_t localPort = 0;
  ASSERT_TRUE(handle->LocalAddress(nullptr, &localPort));
  const auto tunnels = proxy.Tunnels();
  ASSERT_EQ(tunnels.size(), 1u);
  EXPECT_EQ(tunnels[0].request, "SOCKS5 UDP 127.0.0.1:" + std::to_string(localPort))
      << "the association names the port the datagrams come from";

  EXPECT_EQ(handle->SendRaw("ping", 4), 4u) << "the header is not counted";
  platform::UdpEndpoint from;
  EXPECT_EQ(peer.Receive(&from), "ping") << "unwrapped by the relay";
  EXPECT_EQ(from.port, handle->relay->relayPort);
  peer.Send("pong", from);
  EXPECT_EQ(ReceiveOn(*handle), "pong") << "the relay's header is taken off";
  EXPECT_EQ(proxy.Tunnels()[0].sent, "ping");
  ZSocketHandle::Free(handle);  // frees its relay too
}

TEST_F(ZSocketHandleTest, UnderASocks5ProxyAStreamHandleReachesItsTargetThroughTheProxy) {
  feldra_test::LoopbackHttpServer server({});
  server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  feldra_test::LoopbackTunnelProxy proxy({});
  feldra_test::FakeEnvironment() = {{"all_proxy", "socks5://127.0.0.1:" + std::to_string(proxy.Port())}};
  ASSERT_TRUE(Feldra::ReadProxySettings(&feldra_test::ReadFakeEnvironment));
  ZSocketHandle* handle = ZSocketHandle::Open(ZSocketHandle::kStream, true);
  ASSERT_NE(handle, nullptr);
  const Feldra::ZNetAddress target = Feldra::AddressFromHostOrder(kLoopback);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool going = true;
  while (going && handle->proxyState != ZSocketHandle::kProxyDone && std::chrono::steady_clock::now() < deadline) {
    going = Feldra::SecureConnect(*handle, target, server.Port());
    handle->WaitReadable(10);
  }
  ASSERT_TRUE(going) << "kind " << handle->GetLastError();
  ASSERT_EQ(handle->proxyState, ZSocketHandle::kProxyDone);
  const std::string ask = "GET /kolv/Profiles HTTP/1.1\r\nHost: services.test\r\n\r\n";
  EXPECT_EQ(handle->SendRaw(ask.data(), static_cast<uint32_t>(ask.size())), ask.size());
  std::string answer;
  while (answer.find("ok") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    char piece[256];
    if (handle->WaitReadable(50) == 0) answer.append(piece, handle->ReceiveRaw(piece, sizeof piece));
  }
  EXPECT_EQ(answer, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  ASSERT_EQ(proxy.Tunnels().size(), 1u);
  EXPECT_EQ(proxy.Tunnels()[0].request, "SOCKS5 127.0.0.1:" + std::to_string(server.Port()));
  ZSocketHandle::Free(handle);
}

TEST_F(ZSocketHandleTest, AProxyThatRefusesTheConnectFailsTheHandle) {
  feldra_test::LoopbackTunnelProxy proxy({});
  feldra_test::FakeEnvironment() = {{"all_proxy", "socks5://127.0.0.1:" + std::to_string(proxy.Port())}};
  ASSERT_TRUE(Feldra::ReadProxySettings(&feldra_test::ReadFakeEnvironment));
  ZSocketHandle* handle = ZSocketHandle::Open(ZSocketHandle::kStream, true);
  ASSERT_NE(handle, nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool going = true;
  while (going && handle->proxyState != ZSocketHandle::kProxyDone && std::chrono::steady_clock::now() < deadline) {
    going = Feldra::SecureConnect(*handle, Feldra::AddressFromHostOrder(kLoopback), 1);  // nobody listens there
    handle->WaitReadable(10);
  }
  EXPECT_FALSE(going);
  EXPECT_EQ(handle->GetLastError(), Feldra::kSocketFailed);
  EXPECT_NE(handle->proxyState, ZSocketHandle::kProxyDone);
  ZSocketHandle::Free(handle);
}

TEST_F(ZSocketHandleTest, ABlockingStreamWaitsOnlyAsLongAsItsTimeOutsAndOnlyItTakesThem) {
  feldra_test::LoopbackHttpServer server({});
  server.Answer(feldra_test::LoopbackHttpServer::kStaySilent);
  ZSocketHandle* quick = ZSocketHandle::Open(ZSocketHandle::kStream, true);
  ASSERT_NE(quick, nullptr);
  EXPECT_FALSE(quick->SetTimeouts(100, 100, 100)) << "a non-blocking handle has none";
  ZSocketHandle::Free(quick);
  ZSocketHandle* handle = ZSocketHandle::Open(ZSocketHandle::kStream, false);
  ASSERT_NE(handle, nullptr);
  ASSERT_TRUE(handle->SetTimeouts(1000, 50, 0));
  ASSERT_TRUE(handle->Connect(Feldra::AddressFromHostOrder(kLoopback), server.Port()));
  EXPECT_EQ(handle->GetConnectState(), ZSocketHandle::kConnected);
  const std::string ask = "GET / HTTP/1.1\r\n\r\n";
  EXPECT_EQ(handle->SendRaw(ask.data(), static_cast<uint32_t>(ask.size())), ask.size());
  char piece[64];
  EXPECT_EQ(handle->ReceiveRaw(piece, sizeof piece), 0u) << "the silent server gives nothing";
  EXPECT_EQ(handle->GetLastError(), Feldra::kSocketWouldBlock);
  EXPECT_EQ(handle->GetConnectState(), ZSocketHandle::kConnected) << "a time-out does not close it";
  ZSocketHandle::Free(handle);
}

TEST_F(ZSocketHandleTest, AStreamThePeerClosedStaysClosedForEveryLaterReceive) {
  feldra_test::LoopbackHttpServer server({});
  server.Answer(feldra_test::LoopbackHttpServer::kCloseSilently);
  ZSocketHandle* handle = ZSocketHandle::Open(ZSocketHandle::kStream, false);
  ASSERT_NE(handle, nullptr);
  ASSERT_TRUE(handle->SetTimeouts(1000, 5000, 0));
  ASSERT_TRUE(handle->Connect(Feldra::AddressFromHostOrder(kLoopback), server.Port()));
  const std::string ask = "GET / HTTP/1.1\r\n\r\n";
  EXPECT_EQ(handle->SendRaw(ask.data(), static_cast<uint32_t>(ask.size())), ask.size());
  char piece[64];
  EXPECT_EQ(handle->ReceiveRaw(piece, sizeof piece), 0u);
  EXPECT_EQ(handle->GetConnectState(), ZSocketHandle::kClosed);
  EXPECT_EQ(handle->GetLastError(), Feldra::kSocketClosed);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(handle->ReceiveRaw(piece, sizeof piece), 0u);
    EXPECT_EQ(handle->GetLastError(), Feldra::kSocketClosed);
  }
  EXPECT_EQ(handle->SendRaw("x", 1), 0u);
  ZSocketHandle::Free(handle);
}

TEST(RelayDatagramsTest, TheHeaderNamesTheDestinationAndOnlyWholeIpv4DatagramsAreRead) {
  uint8_t wrapped[Feldra::kRelayHeaderBytes + 2];
  const Feldra::ZNetAddress destination = Feldra::AddressFromHostOrder(0x7F000102);
  ASSERT_EQ(Feldra::WrapRelayDatagram(destination, 0x1234, "hi", 2, wrapped), 12u);
  const uint8_t expected[] = {0, 0, 0, 1, 127, 0, 1, 2, 0x12, 0x34, 'h', 'i'};
  EXPECT_EQ(std::memcmp(wrapped, expected, sizeof expected), 0);
  const struct {
    std::basic_string<uint8_t> datagram;
    Feldra::RelayDatagram result;
  } cases[] = {
      {{0, 0, 0, 1, 127, 0, 0, 1, 0, 80, 'x'}, Feldra::RelayDatagram::kPayload},
      {{0, 0, 0, 1, 127, 0, 0, 1, 0, 80}, Feldra::RelayDatagram::kPayload},  // an empty payload
      {{0, 0, 0, 1, 127, 0, 0, 1, 0}, Feldra::RelayDatagram::kTooShort},
      {{0, 0, 1, 1, 127, 0, 0, 1, 0, 80, 'x'}, Feldra::RelayDatagram::kDropped},  // a fragment
      {{0, 0, 0, 3, 127, 0, 0, 1, 0, 80, 'x'}, Feldra::RelayDatagram::kDropped},  // a name, not IPv4
  };
  for (const auto& c : cases) {
    uint32_t offset = 0;
    EXPECT_EQ(Feldra::UnwrapRelayDatagram(c.datagram.data(), static_cast<uint32_t>(c.datagram.size()), &offset),
              c.result)
        << c.datagram.size();
    if (c.result == Feldra::RelayDatagram::kPayload) {
      EXPECT_EQ(offset, Feldra::kRelayHeaderBytes);
    }
  }
}

}  // namespace
