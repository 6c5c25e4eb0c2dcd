#include <gtest/gtest.h>

#include <string>

#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ZAuthTicket.h"
#include "online/feldra/net/ProxySettings.h"
#include "online/feldra/net/TlsRoots.h"
#include "online/feldra/net/ZHttpConnection.h"
#include "online/feldra/net/ZHttpConnectionManager.h"
#include "tests/online/feldra/CountingAllocator.h"
#include "tests/online/feldra/StepConnection.h"
#include "tests/online/feldra/FakeEnvironment.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackTunnelProxy.h"

namespace {

using feldra_test::LoopbackHttpServer;
using feldra_test::LoopbackTunnelProxy;

/// HTTPS requests through a loopback proxy named by the environment.
class ProxyTunnelTest : public testing::Test {
 protected:
  void SetUp() override { feldra_test::MakeThreadErrorRecord(); }
  void TearDown() override {
    Feldra::ClearProxySettings();
    Feldra::ClearRootCertificates();
    Feldra::Shutdown();
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
  }
  /// Sends a GET to the server under the services' name and steps it to its end (bounded).
  int32_t Get(const LoopbackHttpServer& server, std::string* body) {
    Feldra::AddRootCertificate(server.AuthorityPem().data(), static_cast<uint32_t>(server.AuthorityPem().size()));
    Feldra::ZHttpConnectionManager manager;
    manager.SetResolveList({"services.test:" + std::to_string(server.Port()) + ":127.0.0.1"});
    const std::string url = "https://services.test:" + std::to_string(server.Port()) + "/kolv/Profiles";
    Feldra::ZHttpRequest request(Feldra::ZUrl(url.c_str()), &owner_, true, 30);
    request.SetMethod("GET");
    Feldra::ZHttpConnection connection(&request);
    if (!manager.Open(connection)) return request.GetError();
    const bool done = feldra_test::StepUntilDone(manager, connection);
    manager.Close(connection);  // one that never ended leaves the manager before it goes
    char piece[256];
    while (uint32_t got = request.GetResponseBody().Read(piece, sizeof piece)) body->append(piece, got);
    return done ? request.GetError() : -1;
  }

  feldra_test::CountingAllocator allocator_;
  int owner_ = 0;
};

TEST_F(ProxyTunnelTest, HttpsGoesThroughTheNamedProxysTunnelWithTheTicketNeverInTheClear) {
  const std::string kTicket = "U0VDUkVUVElDS0VU";
  const struct {
    const char* variable;
    const char* scheme;
    const char* tunnelStart;
  } cases[] = {{"https_proxy", "http://", "CONNECT services.test:"}, {"all_proxy", "socks5://", "SOCKS5 services.test:"}};
  for (const auto& c : cases) {
    LoopbackHttpServer server({.tls = true});
    server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nthrough");
    LoopbackTunnelProxy proxy({});
    feldra_test::FakeEnvironment() = {{c.variable, std::string(c.scheme) + "127.0.0.1:" + std::to_string(proxy.Port())}};
    ASSERT_TRUE(Feldra::ReadProxySettings(&feldra_test::ReadFakeEnvironment)) << c.variable;
    Feldra::ZAuthTicket::Get()->OnTicket(Feldra::ZAuthTicket::kHeld, {"76561", Feldra::ZString(kTicket.c_str()), 1, 12});
    std::string body;
    EXPECT_EQ(Get(server, &body), Feldra::kRequestOk) << c.variable;
    EXPECT_EQ(body, "through") << c.variable;
    const auto tunnels = proxy.Tunnels();
    ASSERT_EQ(tunnels.size(), 1u) << c.variable;
    EXPECT_EQ(tunnels[0].request.rfind(std::string(c.tunnelStart) + std::to_string(server.Port()), 0), 0u)
        << tunnels[0].request;
    EXPECT_EQ(tunnels[0].sent.find(kTicket), std::string::npos) << "the proxy saw the ticket";
    EXPECT_EQ(tunnels[0].sent.find("/kolv/Profiles"), std::string::npos) << "the proxy saw the request";
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("FL-AuthTicketData:" + kTicket + "\r\n"), std::string::npos);
    Feldra::ZAuthTicket::Get()->Invalidate();
  }
}

TEST_F(ProxyTunnelTest, HostsTheBypassNamesGoDirect) {
  LoopbackHttpServer server({.tls = true});
  server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\ndirect");
  LoopbackTunnelProxy proxy({});
  feldra_test::FakeEnvironment() = {{"https_proxy", "http://127.0.0.1:" + std::to_string(proxy.Port())}, {"no_proxy", "services.test"}};
  ASSERT_TRUE(Feldra::ReadProxySettings(&feldra_test::ReadFakeEnvironment));
  std::string body;
  EXPECT_EQ(Get(server, &body), Feldra::kRequestOk);
  EXPECT_EQ(body, "direct");
  EXPECT_TRUE(proxy.Tunnels().empty());
}

TEST_F(ProxyTunnelTest, AProxyThatRefusesTheTunnelFailsTheRequestWithoutSendingIt) {
  LoopbackHttpServer server({.tls = true});
  LoopbackTunnelProxy proxy({});
  // A port nobody listens on: the proxy cannot open the tunnel and refuses it.
  feldra_test::FakeEnvironment() = {{"https_proxy", "http://127.0.0.1:" + std::to_string(proxy.Port())}};
  ASSERT_TRUE(Feldra::ReadProxySettings(&feldra_test::ReadFakeEnvironment));
  Feldra::ZHttpConnectionManager manager;
  Feldra::ZHttpRequest request(Feldra::ZUrl("https://services.test:1/kolv/Profiles"), &owner_, true, 30);
  request.SetMethod("GET");
  Feldra::ZHttpConnection connection(&request);
  ASSERT_TRUE(manager.Open(connection));
  const bool done = feldra_test::StepUntilDone(manager, connection);
  manager.Close(connection);
  ASSERT_TRUE(done);
  EXPECT_NE(request.GetError(), Feldra::kRequestOk);
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
