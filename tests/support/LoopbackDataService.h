#pragma once
// A fake data service on the loopback HTTPS server for the online client's tests: it
// answers "fl_GetStatus" (with a ClientIP, or a scripted answer), "$fl_metadata" with the
// metadata document it is given, and any other path with answers scripted per path (the
// last one repeated), and records each request's method, path, headers and body. Metrics
// batches posted to "AddMetrics" are answered 204 unless scripted otherwise. A path with
// nothing scripted is answered 404 with an error document.
//
//   feldra_test::LoopbackDataService service(metadataText);
//   service.Script("Players('x')", feldra_test::JsonAnswer(200, R"({"d":{...}})"));
//   ... open https://services.test:<service.Port()>/kolv/ ...
//   service.RequestsTo("fl_GetStatus");

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"

namespace feldra_test {

/// A raw answer with the status, JSON body and extra header lines ("Name: value\r\n" each).
std::string JsonAnswer(int status, const std::string& body, const std::string& extraHeaders = "");

class LoopbackDataService {
 public:
  static constexpr const char* kServiceName = "kolv";
  static constexpr const char* kDefaultHost = "services.test";
  static constexpr const char* kClientAddress = "203.0.113.7";
  static constexpr const char* kMetricsPath = "AddMetrics";
  /// The answer that never comes (the connection stays open until the deadline).
  static constexpr const char* kStaySilentAnswer = LoopbackHttpServer::kStaySilent;

  struct Request {
    std::string method;
    std::string path;  // after the service's root, query included
    std::string head;
    std::string body;
  };

  /// `host`: the name the server's certificate is made for.
  explicit LoopbackDataService(const std::string& metadataText, int deadlineSeconds = 30,
                               const std::string& host = kDefaultHost);

  /// Replaces the path's answers; the last one is repeated.
  void Script(const std::string& path, const std::vector<std::string>& answers);
  void Script(const std::string& path, const std::string& answer) { Script(path, std::vector<std::string>{answer}); }

  uint16_t Port() const { return server_.Port(); }
  const std::string& AuthorityPem() const { return server_.AuthorityPem(); }
  /// "https://<host>:<port>/kolv/".
  std::string RootUrl() const;
  std::vector<Request> Requests() const;
  std::vector<Request> RequestsTo(const std::string& path) const;
  /// The bodies posted to "AddMetrics", in order.
  std::vector<std::string> MetricsBatches() const;

 private:
  std::string Answer(const std::string& raw);

  std::string host_;
  LoopbackHttpServer server_;
  mutable std::mutex lock_;
  std::map<std::string, std::vector<std::string>> answers_;
  std::map<std::string, size_t> served_;
  std::vector<Request> requests_;
};

}  // namespace feldra_test
