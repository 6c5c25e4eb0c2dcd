#include "online/feldra/net/ZHttpConnection.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <string>

#include "online/feldra/core/Runtime.h"
#include "online/feldra/net/SocketErrors.h"
#include "online/feldra/net/TlsRoots.h"
#include "online/feldra/net/ZHttpConnectionManager.h"
#include "tests/online/feldra/CountingAllocator.h"
#include "tests/online/feldra/StepConnection.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using feldra_test::LoopbackHttpServer;
using Feldra::ZHttpRequest;

constexpr const char* kHost = "services.test";

/// The head as the transport writes it: the Host line straight after the request line.
std::string HostLineFirst(std::string head) {
  const size_t host = head.find("\r\nHost:") + 2;
  const size_t end = head.find("\r\n", host) + 2;
  const std::string line = head.substr(host, end - host);
  head.erase(host, end - host);
  return head.insert(head.find("\r\n") + 2, line);
}

/// Requests to a loopback server under the services' host name, stepped to their end.
class ZHttpConnectionTest : public testing::Test {
 protected:
  void SetUp() override { feldra_test::MakeThreadErrorRecord(); }
  void TearDown() override {
    Feldra::ClearRootCertificates();
    Feldra::Shutdown();
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
  }
  std::string UrlOf(const LoopbackHttpServer& server, const char* scheme, const char* path = "/kolv/Profiles") {
    return std::string(scheme) + "://" + kHost + ":" + std::to_string(server.Port()) + path;
  }
  /// Sends the request and steps it until it ends (bounded); false when it did not.
  bool Run(ZHttpRequest& request, const LoopbackHttpServer& server, Feldra::ZHttpConnectionManager& manager) {
    manager.SetResolveList({std::string(kHost) + ":" + std::to_string(server.Port()) + ":127.0.0.1"});
    Feldra::ZHttpConnection connection(&request);
    if (!manager.Open(connection)) return false;
    const bool done = feldra_test::StepUntilDone(manager, connection);
    sentHead_ = lastHead_;
    return done;
  }
  std::string Body(ZHttpRequest& request) {
    std::string body;
    char piece[512];
    while (uint32_t got = request.GetResponseBody().Read(piece, sizeof piece)) body.append(piece, got);
    return body;
  }

  feldra_test::CountingAllocator allocator_;
  std::string lastHead_;
  std::string sentHead_;
  int owner_ = 0;
};

TEST_F(ZHttpConnectionTest, AnHttpsRequestReachesTheHostWithItsOwnHeadAndReadsTheAnswer) {
  LoopbackHttpServer server({.tls = true});
  server.Answer("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=\"utf-8\"\r\nContent-Length: 2\r\n\r\n{}");
  ASSERT_TRUE(Feldra::AddRootCertificate(server.AuthorityPem().data(), static_cast<uint32_t>(server.AuthorityPem().size())));
  Feldra::ZHttpConnectionManager manager;
  {
    ZHttpRequest request(Feldra::ZUrl(UrlOf(server, "https").c_str()), &owner_, true, 30);
    request.SetMethod("GET");
    ASSERT_TRUE(Run(request, server, manager));
    EXPECT_EQ(request.GetError(), Feldra::kRequestOk);
    EXPECT_EQ(request.GetResponse().GetStatus(), 200);
    EXPECT_EQ(std::string(request.GetResponse().GetCharset().CStr()), "utf-8");
    EXPECT_EQ(Body(request), "{}");
    EXPECT_TRUE(request.GetResponseBody().AtEnd());
    const std::string expected = HostLineFirst(request.SendHead(false).CStr());  // the same head again
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], expected) << "the head on the wire is the request's, byte for byte";
  }
}

TEST_F(ZHttpConnectionTest, ACertificateThatFailsVerificationFailsTheRequestAndTheNextOneStillWorks) {
  static int32_t recordedKind;
  Feldra::SetSocketErrorHook([](int32_t kind) { recordedKind = kind; });
  const struct {
    LoopbackHttpServer::Certificate certificate;
    int32_t kind;
  } cases[] = {{LoopbackHttpServer::Certificate::kWrongHost, Feldra::kSocketCertificateInvalid},
               {LoopbackHttpServer::Certificate::kWildcardAny, Feldra::kSocketCertificateInvalid},
               {LoopbackHttpServer::Certificate::kWildcardTopLevel, Feldra::kSocketCertificateInvalid},
               {LoopbackHttpServer::Certificate::kExpired, Feldra::kSocketCertificateExpired},
               {LoopbackHttpServer::Certificate::kUntrusted, Feldra::kSocketCertificateUntrusted}};
  for (const auto& [certificate, kind] : cases) {
    recordedKind = Feldra::kSocketOk;
    LoopbackHttpServer server({.tls = true, .certificate = certificate});
    server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    Feldra::AddRootCertificate(server.AuthorityPem().data(), static_cast<uint32_t>(server.AuthorityPem().size()));
    Feldra::ZHttpConnectionManager manager;
    ZHttpRequest request(Feldra::ZUrl(UrlOf(server, "https").c_str()), &owner_, true, 30);
    request.SetMethod("GET");
    ASSERT_TRUE(Run(request, server, manager));
    EXPECT_EQ(request.GetError(), Feldra::kRequestTlsFailed) << static_cast<int>(certificate);
    EXPECT_EQ(recordedKind, kind) << static_cast<int>(certificate);
    EXPECT_TRUE(server.Requests().empty()) << "no byte of the request, nor its ticket, went out";
    Feldra::ClearRootCertificates();
  }
  Feldra::SetSocketErrorHook(nullptr);
  LoopbackHttpServer good({.tls = true});
  good.Answer("HTTP/1.1 204 No Content\r\n\r\n");
  Feldra::AddRootCertificate(good.AuthorityPem().data(), static_cast<uint32_t>(good.AuthorityPem().size()));
  Feldra::ZHttpConnectionManager manager;
  ZHttpRequest request(Feldra::ZUrl(UrlOf(good, "https").c_str()), &owner_, true, 30);
  request.SetMethod("GET");
  ASSERT_TRUE(Run(request, good, manager));
  EXPECT_EQ(request.GetError(), Feldra::kRequestOk);
  EXPECT_EQ(request.GetResponse().GetStatus(), 204);
}

TEST_F(ZHttpConnectionTest, NoSocketOpensOutsideTheLoopbackWhileTheGuardHolds) {
  // 0.0.0.0 lies outside 127.0.0.0/8 yet reaches this machine, so an unguarded socket
  // would only meet the server below.
  LoopbackHttpServer server({});
  server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  Feldra::ZHttpConnectionManager manager;
  manager.SetResolveList({std::string(kHost) + ":" + std::to_string(server.Port()) + ":0.0.0.0"});
  ZHttpRequest request(Feldra::ZUrl(UrlOf(server, "http").c_str()), &owner_, true, 30);
  request.SetMethod("GET");
  Feldra::ZHttpConnection connection(&request);
  ASSERT_TRUE(manager.Open(connection));
  feldra_test::StepUntilDone(manager, connection);
  EXPECT_EQ(request.GetError(), Feldra::kRequestNoConnection);
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(ZHttpConnectionTest, RootsAreTakenAsPemOrDerAndNothingElse) {
  LoopbackHttpServer server({.tls = true});
  const std::string& pem = server.AuthorityPem();
  EXPECT_TRUE(Feldra::AddRootCertificate(pem.data(), static_cast<uint32_t>(pem.size())));
  BIO* text = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* certificate = PEM_read_bio_X509(text, nullptr, nullptr, nullptr);
  unsigned char* der = nullptr;
  const int derLength = i2d_X509(certificate, &der);
  EXPECT_TRUE(Feldra::AddRootCertificate(der, static_cast<uint32_t>(derLength)));
  OPENSSL_free(der);
  X509_free(certificate);
  BIO_free(text);
  EXPECT_FALSE(Feldra::AddRootCertificate("not a certificate", 17));
  EXPECT_FALSE(Feldra::AddRootCertificate(nullptr, 0));
}

TEST_F(ZHttpConnectionTest, BrokenAnswersEndWithAClearError) {
  const struct {
    const char* answer;
    int32_t error;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nabc", Feldra::kRequestConnectionLost},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", Feldra::kRequestConnectionLost},
      {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nabc", Feldra::kRequestRefused},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", Feldra::kRequestStatus},
      {"HTTP/1.1 500 Oops\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", Feldra::kRequestStatusAndClose},
      {"garbage\r\n\r\n", Feldra::kRequestNoStatusLine},
      {LoopbackHttpServer::kCloseSilently, Feldra::kRequestNoStatusLine},
  };
  for (const auto& c : cases) {
    LoopbackHttpServer server({});
    server.Answer(c.answer);
    Feldra::ZHttpConnectionManager manager;
    ZHttpRequest request(Feldra::ZUrl(UrlOf(server, "http").c_str()), &owner_, true, 30);
    request.SetMethod("GET");
    ASSERT_TRUE(Run(request, server, manager)) << c.answer;
    EXPECT_EQ(request.GetError(), c.error) << c.answer;
  }
}

TEST_F(ZHttpConnectionTest, ASilentServerIsGivenUpAfterTheStallLimit) {
  LoopbackHttpServer server({.deadlineSeconds = 8});
  server.Answer(LoopbackHttpServer::kStaySilent);
  Feldra::ZHttpConnectionManager manager;
  manager.SetStallSeconds(1);
  ZHttpRequest request(Feldra::ZUrl(UrlOf(server, "http").c_str()), &owner_, true, 30);
  request.SetMethod("GET");
  ASSERT_TRUE(Run(request, server, manager));
  EXPECT_EQ(request.GetError(), Feldra::kRequestTimedOut);
}

TEST_F(ZHttpConnectionTest, BodiesGoOutWholePacedOrChunkedAndChunkedAnswersAreUndone) {
  LoopbackHttpServer server({});
  server.Answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n");
  server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  Feldra::ZHttpConnectionManager manager;
  const std::string body(600, 'b');
  {
    ZHttpRequest request(Feldra::ZUrl(UrlOf(server, "http").c_str()), &owner_, true, 30);
    request.SetMethod("POST");
    request.SetContentType("text/plain");
    request.SetContentLength(600);
    request.SetSendRate(1000);
    ASSERT_TRUE(request.WriteBody(body.data(), 600));
    ASSERT_TRUE(Run(request, server, manager));
    EXPECT_EQ(request.GetError(), Feldra::kRequestOk);
    EXPECT_EQ(Body(request), "hello");
    EXPECT_EQ(request.GetResponseBody().GetContentLength(), 5);
  }
  {
    ZHttpRequest request(Feldra::ZUrl(UrlOf(server, "http").c_str()), &owner_, true, 30);
    request.SetMethod("PUT");
    request.SetChunked(true);
    ASSERT_TRUE(request.WriteBody("abc", 3));
    Feldra::ZHttpConnection connection(&request);
    manager.SetResolveList({std::string(kHost) + ":" + std::to_string(server.Port()) + ":127.0.0.1"});
    ASSERT_TRUE(manager.Open(connection));
    ASSERT_TRUE(request.WriteBody("def", 3));
    ASSERT_TRUE(request.FinishChunked());
    feldra_test::StepUntilDone(manager, connection);
    EXPECT_EQ(request.GetError(), Feldra::kRequestOk);
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].substr(requests[0].find("\r\n\r\n") + 4), body);
  EXPECT_NE(requests[0].find("Content-Length:600\r\n"), std::string::npos);
  EXPECT_EQ(requests[1].substr(requests[1].find("\r\n\r\n") + 4), "6\r\nabcdef\r\n0\r\n\r\n");
  EXPECT_EQ(server.Connections(), 1) << "the second request reused the kept connection";
}

}  // namespace
