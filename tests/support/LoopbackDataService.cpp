#include "tests/support/LoopbackDataService.h"

#include <algorithm>
#include <utility>

namespace feldra_test {
namespace {

std::string ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    default: return "Status";
  }
}

/// Splits the raw request into its parts; the path is what follows "/kolv/".
LoopbackDataService::Request Parse(const std::string& raw) {
  LoopbackDataService::Request request;
  const size_t headEnd = raw.find("\r\n\r\n");
  request.head = raw.substr(0, headEnd);
  if (headEnd != std::string::npos) request.body = raw.substr(headEnd + 4);
  const size_t space = raw.find(' ');
  const size_t secondSpace = raw.find(' ', space + 1);
  request.method = raw.substr(0, space);
  std::string target = raw.substr(space + 1, secondSpace - space - 1);
  const std::string root = std::string("/") + LoopbackDataService::kServiceName + "/";
  request.path = target.rfind(root, 0) == 0 ? target.substr(root.size()) : target;
  return request;
}

}  // namespace

std::string JsonAnswer(int status, const std::string& body, const std::string& extraHeaders) {
  return "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
         extraHeaders + "\r\n" + body;
}

LoopbackDataService::LoopbackDataService(const std::string& metadataText, int deadlineSeconds, const std::string& host)
    : host_(host), server_({.tls = true, .host = host, .deadlineSeconds = deadlineSeconds}) {
  Script("fl_GetStatus", JsonAnswer(200, std::string(R"({"d":{"fl_GetStatus":{"ClientIP":")") + kClientAddress + "\"}}}"));
  Script("$fl_metadata", JsonAnswer(200, metadataText));
  Script(kMetricsPath, JsonAnswer(204, ""));
  server_.Respond([this](const std::string& raw) { return Answer(raw); });
}

void LoopbackDataService::Script(const std::string& path, const std::vector<std::string>& answers) {
  std::lock_guard<std::mutex> guard(lock_);
  answers_[path] = answers;
  served_[path] = 0;
}

std::string LoopbackDataService::RootUrl() const {
  return std::string("https://") + host_ + ":" + std::to_string(Port()) + "/" + kServiceName + "/";
}

std::vector<LoopbackDataService::Request> LoopbackDataService::Requests() const {
  std::lock_guard<std::mutex> guard(lock_);
  return requests_;
}

std::vector<LoopbackDataService::Request> LoopbackDataService::RequestsTo(const std::string& path) const {
  std::vector<Request> matching;
  for (Request& request : Requests())
    if (request.path == path) matching.push_back(std::move(request));
  return matching;
}

std::vector<std::string> LoopbackDataService::MetricsBatches() const {
  std::vector<std::string> batches;
  for (Request& request : RequestsTo(kMetricsPath)) batches.push_back(std::move(request.body));
  return batches;
}

std::string LoopbackDataService::Answer(const std::string& raw) {
  Request request = Parse(raw);
  std::lock_guard<std::mutex> guard(lock_);
  requests_.push_back(request);
  const auto found = answers_.find(request.path);
  if (found == answers_.end() || found->second.empty())
    return JsonAnswer(404, R"({"error":{"code":"","message":{"lang":"en-US","value":"Resource not found."}}})");
  size_t& next = served_[request.path];
  const std::string& answer = found->second[std::min(next, found->second.size() - 1)];
  ++next;
  return answer;
}

}  // namespace feldra_test
