// Serves arbitrary bytes as the whole raw answer of a loopback plain-HTTP server and runs
// one request through the request manager to its completion: head lines, redirects, the
// body through the reader (read as it arrives and at the end) and the completion status.
// No crash, no hang (the request's own time-out bounds it to about a second), no read
// outside the input; the completion comes exactly once with a request error of the table
// and never more body than the server sent.
//
//   cmake --build build/fuzz --target fuzz_http_response
//   build/fuzz/fuzz/fuzz_http_response -max_total_time=120 -timeout=10 -detect_leaks=0 /tmp/corpus-http-response

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/net/ZHttpConnectionManager.h"
#include "online/feldra/net/ZRequestManager.h"
#include "online/feldra/net/ZRequestStatus.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

constexpr size_t kLargestAnswer = 256 * 1024;
constexpr int32_t kTimeoutSeconds = 1;
constexpr long kStallSeconds = 1;
constexpr int kServerSeconds = 5;
constexpr int kPassWaitMilliseconds = 5;
constexpr int32_t kLargestRequestError = 17;
constexpr auto kHangLimit = std::chrono::seconds(4);  // well past the request's own time-out

struct Outcome {
  int completions = 0;
  int32_t error = -1;
  size_t bodyBytes = 0;
};

size_t Drain(Feldra::IInputStream* body) {
  char piece[4096];
  size_t total = 0;
  while (uint32_t got = body->Read(piece, sizeof piece)) total += got;
  return total;
}

bool OnData(void* data, Feldra::ZHttpRequest*, Feldra::IInputStream* body) {
  static_cast<Outcome*>(data)->bodyBytes += Drain(body);
  return true;
}

bool OnCompleted(void* data, Feldra::ZHttpRequest* request, int32_t error) {
  auto* outcome = static_cast<Outcome*>(data);
  ++outcome->completions;
  outcome->error = error;
  outcome->bodyBytes += Drain(&request->GetResponseBody());
  Feldra::ZRequestStatus status;
  Feldra::FillStatus(&status, *request, error);
  if (status.state < Feldra::ZRequestStatus::kPending || status.state > Feldra::ZRequestStatus::kCancelled) std::abort();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size > kLargestAnswer) return 0;
  feldra_test::LoopbackHttpServer server({.deadlineSeconds = kServerSeconds, .closeAfterAnswer = true});
  server.Answer(std::string(reinterpret_cast<const char*>(data), size));
  Feldra::ZHttpConnectionManager connections;
  connections.SetResolveList({"services.test:" + std::to_string(server.Port()) + ":127.0.0.1"});
  connections.SetStallSeconds(kStallSeconds);
  Outcome outcome;
  {
    Feldra::ZRequestManager manager(&connections, nullptr);
    static int owner = 0;
    const std::string url = "http://services.test:" + std::to_string(server.Port()) + "/kolv/Profiles";
    Feldra::ZHttpRequest* request = manager.CreateRequest(Feldra::ZUrl(url.c_str()), &owner, true, kTimeoutSeconds);
    request->SetMethod("GET");
    Feldra::ZRequestCallbacks callbacks;
    callbacks.headReceived = {&outcome, &OnData};
    callbacks.completed = {&outcome, &OnCompleted};
    manager.Submit(request, callbacks);
    const auto giveUp = std::chrono::steady_clock::now() + kHangLimit;
    while (outcome.completions == 0) {
      if (std::chrono::steady_clock::now() >= giveUp) std::abort();  // the time-out did not hold
      manager.Process();
      connections.Wait(kPassWaitMilliseconds);
    }
    manager.Process();
    if (!request->IsResponseComplete()) std::abort();
    manager.Release(request);
    manager.Process();
    manager.Process();
    if (outcome.completions != 1) std::abort();
  }
  if (outcome.error < 0 || outcome.error > kLargestRequestError) std::abort();
  if (outcome.bodyBytes > size) std::abort();
  return 0;
}
