#pragma once
// A loopback HTTP or HTTPS server for the online client's tests: listens on 127.0.0.1 at
// an ephemeral port, answers each request it reads with the next scripted raw answer,
// records every raw request (head and body as they arrived) and stops by itself after
// its deadline. HTTPS serves a certificate from a test-made authority: for the right
// host, another host, expired, or signed by an authority nobody trusts.
//
//   feldra_test::LoopbackHttpServer server({.tls = true});
//   server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
//   Feldra::AddRootCertificate(server.AuthorityPem().data(), server.AuthorityPem().size());
//   ... request https://services.test:<server.Port()>/ resolved to 127.0.0.1 ...
//   server.Requests()[0];                       // the raw request

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace feldra_test {

class LoopbackHttpServer {
 public:
  // The wildcard kinds are made for "*" and for "*.test": neither may stand for a host name.
  enum class Certificate { kGood, kWrongHost, kExpired, kUntrusted, kWildcardAny, kWildcardTopLevel };
  struct Options {
    bool tls = false;
    Certificate certificate = Certificate::kGood;
    std::string host = "services.test";  // the name the good certificate is made for
    int deadlineSeconds = 20;            // the server stops by itself then
    bool closeAfterAnswer = false;       // each answer ends its connection, as a body read to the close needs
  };
  /// The answer that sends nothing and closes the connection.
  static constexpr const char* kCloseSilently = "";
  /// The answer that sends nothing and keeps the connection open until the deadline.
  static constexpr const char* kStaySilent = "\x01silent";

  explicit LoopbackHttpServer(const Options& options);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  /// Queues a raw answer for the next request.
  void Answer(const std::string& raw);
  /// Answers every request with what the responder makes of the raw request (on the
  /// connection's thread), in place of the queued answers.
  void Respond(std::function<std::string(const std::string& raw)> responder);
  uint16_t Port() const { return port_; }
  /// The test-made authority, PEM, for the client's trust.
  const std::string& AuthorityPem() const { return authorityPem_; }
  std::vector<std::string> Requests() const;
  int Connections() const { return connections_.load(); }

 private:
  void Serve();
  void ServeConnection(int socket);
  std::string NextAnswer(const std::string& raw);

  Options options_;
  int listener_ = -1;
  uint16_t port_ = 0;
  void* tlsContext_ = nullptr;
  std::string authorityPem_;
  mutable std::mutex lock_;
  std::vector<std::string> answers_;
  std::function<std::string(const std::string&)> responder_;
  size_t nextAnswer_ = 0;
  std::vector<std::string> requests_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

}  // namespace feldra_test
