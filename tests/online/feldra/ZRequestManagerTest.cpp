#include "online/feldra/net/ZRequestManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ZAuthTicket.h"
#include "online/feldra/core/ZStopwatch.h"
#include "online/feldra/net/IUsageTracker.h"
#include "online/feldra/net/ZRequestStatus.h"
#include "tests/online/feldra/CountingAllocator.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using feldra_test::LoopbackHttpServer;
using Feldra::ZHttpRequest;
using Feldra::ZRequestStatus;

constexpr const char* kServicesHost = "services.test";

/// What a request's completion reported.
struct Completion {
  int calls = 0;
  int32_t error = -1;
  int32_t httpStatus = 0;
  std::string body;
  Feldra::ZRequestManager* releaseFrom = nullptr;  // releases its request inside the callback
};

bool OnCompleted(void* data, ZHttpRequest* request, int32_t error) {
  auto* completion = static_cast<Completion*>(data);
  ++completion->calls;
  completion->error = error;
  completion->httpStatus = request->GetResponse().GetStatus();
  char piece[256];
  while (uint32_t got = request->GetResponseBody().Read(piece, sizeof piece)) completion->body.append(piece, got);
  if (completion->releaseFrom != nullptr) completion->releaseFrom->Release(request);
  return true;
}

class ZRequestManagerTest : public testing::Test {
 protected:
  void SetUp() override { feldra_test::MakeThreadErrorRecord(); }
  void TearDown() override {
    Feldra::Shutdown();
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
  }
  ZHttpRequest* Submit(Feldra::ZRequestManager& manager, const LoopbackHttpServer& server, const char* path,
                       Completion* completion, bool worker = false, int32_t timeoutSeconds = 30) {
    connections_.SetResolveList({std::string(kServicesHost) + ":" + std::to_string(server.Port()) + ":127.0.0.1"});
    const std::string url = std::string("http://") + kServicesHost + ":" + std::to_string(server.Port()) + path;
    ZHttpRequest* request = manager.CreateRequest(Feldra::ZUrl(url.c_str()), &owner_, true, timeoutSeconds);
    request->SetMethod("GET");
    Feldra::ZRequestCallbacks callbacks;
    callbacks.completed = {completion, &OnCompleted};
    callbacks.workerCallbacks = worker;
    manager.Submit(request, callbacks);
    return request;
  }
  /// Passes until the completion arrived (bounded), delivering queued stages as the service thread would.
  void RunUntilComplete(Feldra::ZRequestManager& manager, const Completion& completion) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (completion.calls == 0 && std::chrono::steady_clock::now() < deadline) {
      manager.Process();
      notices_.Deliver();
      connections_.Wait(10);
    }
  }

  /// Passes until the request waits for its answer (bounded).
  void RunUntilAwaitingAnswer(Feldra::ZRequestManager& manager, ZHttpRequest* request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (request->GetStatus() != ZHttpRequest::kAwaitingResponse && std::chrono::steady_clock::now() < deadline) {
      manager.Process();
      connections_.Wait(10);
    }
  }

  feldra_test::CountingAllocator allocator_;
  Feldra::ZHttpConnectionManager connections_;
  Feldra::ZNoticeQueue notices_;
  int owner_ = 0;
};

/// Remembers the traffic reported for the last completed request.
struct RecordingTracker : Feldra::IUsageTracker {
  void RecordRequest(const Feldra::ZString& host, const Feldra::ZString& path, int64_t sent, int64_t received) override {
    ++calls;
    this->host = host.CStr();
    this->path = path.CStr();
    this->sent = sent;
    this->received = received;
  }
  int calls = 0;
  std::string host;
  std::string path;
  int64_t sent = 0;
  int64_t received = 0;
};

TEST_F(ZRequestManagerTest, ASameHostRedirectStartsTheRequestOverAtItsTarget) {
  RecordingTracker tracker;
  Feldra::SetUsageTracker(&tracker);
  LoopbackHttpServer server({});
  server.Answer("HTTP/1.1 302 Found\r\nLocation: /kolv/Next\r\nContent-Length: 0\r\n\r\n");
  server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
  Completion completion;
  {
    Feldra::ZRequestManager manager(&connections_, &notices_);
    ZHttpRequest* request = Submit(manager, server, "/kolv/First", &completion);
    RunUntilComplete(manager, completion);
    EXPECT_EQ(completion.calls, 1);
    EXPECT_EQ(completion.error, Feldra::kRequestOk);
    EXPECT_EQ(completion.httpStatus, 200);
    EXPECT_EQ(completion.body, "done");
    EXPECT_EQ(std::string(request->GetUrl().Path().CStr()), "/kolv/Next");
    EXPECT_EQ(tracker.calls, 1) << "counted once, at the completion";
    EXPECT_EQ(tracker.host, kServicesHost);
    EXPECT_EQ(tracker.path, "/kolv/Next");
    EXPECT_EQ(tracker.received, 4) << "the body's bytes";
    manager.Release(request);
    manager.Process();
    manager.Process();
    EXPECT_EQ(manager.ActiveCount(), 0);
  }
  Feldra::SetUsageTracker(nullptr);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].rfind("GET /kolv/Next HTTP/1.1\r\n", 0), 0u);
}

TEST_F(ZRequestManagerTest, RedirectsElsewhereOrPastFiveEndWithError10) {
  const struct {
    const char* location;
    size_t answers;
    size_t sent;
  } cases[] = {{"http://elsewhere.test/steal", 1, 1},
               {"https://services.test/kolv/Next", 1, 1},  // another scheme and port
               {"/kolv/Loop", 7, 6}};  // each answer names the next of /kolv/Loop1, /kolv/Loop2, ...
  for (const auto& c : cases) {
    LoopbackHttpServer server({});
    for (size_t i = 0; i < c.answers; ++i)
      server.Answer(std::string("HTTP/1.1 302 Found\r\nLocation: ") + c.location +
                    (c.answers > 1 ? std::to_string(i + 1) : "") + "\r\nContent-Length: 0\r\n\r\n");
    Completion completion;
    Feldra::ZRequestManager manager(&connections_, &notices_);
    Submit(manager, server, "/kolv/First", &completion);
    RunUntilComplete(manager, completion);
    EXPECT_EQ(completion.error, Feldra::kRequestStatus) << c.location;
    EXPECT_EQ(server.Requests().size(), c.sent) << c.location;
  }
}

TEST_F(ZRequestManagerTest, ARequestReleasedInItsOwnCompletionIsDestroyedInTheNextPass) {
  LoopbackHttpServer server({});
  server.Answer("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  Completion completion;
  Feldra::ZRequestManager manager(&connections_, &notices_);
  completion.releaseFrom = &manager;
  Submit(manager, server, "/kolv/Missing", &completion);
  RunUntilComplete(manager, completion);
  EXPECT_EQ(completion.calls, 1);
  EXPECT_EQ(completion.error, Feldra::kRequestStatus);
  EXPECT_EQ(manager.ActiveCount(), 1) << "still there after the pass that completed it";
  manager.Process();  // moves it to the closing list
  manager.Process();  // destroys it
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(ZRequestManagerTest, StagesHandedToTheServiceQueueRunThereAndACancelledRequestGoesQuietly) {
  LoopbackHttpServer server({});
  server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  Feldra::ZRequestManager manager(&connections_, &notices_);
  Completion queued;
  ZHttpRequest* request = Submit(manager, server, "/kolv/Queued", &queued, true);
  manager.Process();
  EXPECT_EQ(request->GetStatus(), ZHttpRequest::kHandedToService);
  RunUntilComplete(manager, queued);
  EXPECT_EQ(queued.error, Feldra::kRequestOk);
  EXPECT_EQ(queued.body, "ok");
  manager.Release(request);

  Completion cancelled;
  ZHttpRequest* doomed = Submit(manager, server, "/kolv/Never", &cancelled);
  manager.Cancel(doomed);
  EXPECT_EQ(doomed->GetError(), Feldra::kRequestAborted);
  for (int i = 0; i < 3; ++i) manager.Process();
  EXPECT_EQ(cancelled.calls, 0);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(ZRequestManagerTest, AnAbortedRequestClosesItsTransferAndCompletesWithError11) {
  LoopbackHttpServer server({});
  server.Answer(LoopbackHttpServer::kStaySilent);
  Feldra::ZRequestManager manager(&connections_, &notices_);
  Completion completion;
  ZHttpRequest* request = Submit(manager, server, "/kolv/Slow", &completion);
  EXPECT_TRUE(request->IsResponseComplete()) << "no transfer yet: nothing will come";
  RunUntilAwaitingAnswer(manager, request);
  ASSERT_EQ(request->GetStatus(), ZHttpRequest::kAwaitingResponse);
  EXPECT_FALSE(request->IsResponseComplete()) << "the server has not answered";
  EXPECT_TRUE(request->Abort());
  EXPECT_EQ(request->GetError(), Feldra::kRequestAborted);
  EXPECT_TRUE(request->IsResponseComplete());
  RunUntilComplete(manager, completion);
  EXPECT_EQ(completion.calls, 1);
  EXPECT_EQ(completion.error, Feldra::kRequestAborted);
  manager.Release(request);
  EXPECT_FALSE(request->Abort()) << "a released request is finished";
  manager.Process();
  manager.Process();
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(ZRequestManagerTest, AbortAndFailGoesStraightToTheCompletionWithoutSending) {
  LoopbackHttpServer server({});
  server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  Feldra::ZRequestManager manager(&connections_, &notices_);
  Completion completion;
  ZHttpRequest* request = Submit(manager, server, "/kolv/Never", &completion);
  request->AbortAndFail();
  EXPECT_EQ(request->GetStatus(), ZHttpRequest::kAborted);
  manager.Process();
  EXPECT_EQ(completion.calls, 1) << "delivered in the first pass";
  EXPECT_EQ(completion.error, Feldra::kRequestAborted);
  EXPECT_EQ(request->GetStatus(), ZHttpRequest::kCompleted);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ZRequestManagerTest, AnAnswerFullyReadIsComplete) {
  LoopbackHttpServer server({});
  server.Answer("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
  Feldra::ZRequestManager manager(&connections_, &notices_);
  Completion completion;
  ZHttpRequest* request = Submit(manager, server, "/kolv/Quick", &completion);
  RunUntilComplete(manager, completion);
  EXPECT_EQ(completion.body, "done");
  EXPECT_TRUE(request->IsResponseComplete());
}

int64_t g_testNow = 0;
int64_t TestNow() { return g_testNow; }

/// Runs the library's clock from a value the test sets.
class TestClock {
 public:
  TestClock() {
    g_testNow = 1000;
    Feldra::ZStopwatch::SetClock(&TestNow);
  }
  ~TestClock() { Feldra::ZStopwatch::SetClock(nullptr); }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;
  void Advance(int64_t milliseconds) { g_testNow += milliseconds; }
};

TEST_F(ZRequestManagerTest, ARequestPastItsTimeOutOnTheLibrarysClockEndsWithError16) {
  LoopbackHttpServer server({});
  server.Answer(LoopbackHttpServer::kStaySilent);
  TestClock clock;
  Feldra::ZRequestManager manager(&connections_, &notices_);
  Completion completion;
  ZHttpRequest* request = Submit(manager, server, "/kolv/Slow", &completion, false, 5);
  RunUntilAwaitingAnswer(manager, request);
  ASSERT_EQ(request->GetStatus(), ZHttpRequest::kAwaitingResponse);
  clock.Advance(4999);
  for (int i = 0; i < 3; ++i) manager.Process();
  EXPECT_EQ(completion.calls, 0) << "a millisecond short of its time-out";
  EXPECT_EQ(request->GetStatus(), ZHttpRequest::kAwaitingResponse);
  clock.Advance(1);
  manager.Process();
  EXPECT_EQ(request->GetStatus(), ZHttpRequest::kEnded);
  EXPECT_TRUE(request->IsResponseComplete()) << "its transfer is closed";
  manager.Process();
  EXPECT_EQ(completion.calls, 1);
  EXPECT_EQ(completion.error, Feldra::kRequestTimedOut);
}

TEST_F(ZRequestManagerTest, ARequestWithoutATimeOutWaitsOnAnyClock) {
  LoopbackHttpServer server({});
  server.Answer(LoopbackHttpServer::kStaySilent);
  TestClock clock;
  Feldra::ZRequestManager manager(&connections_, &notices_);
  Completion completion;
  ZHttpRequest* request = Submit(manager, server, "/kolv/Slow", &completion, false, 0);
  RunUntilAwaitingAnswer(manager, request);
  clock.Advance(int64_t{24} * 3600 * 1000);
  manager.Process();
  EXPECT_EQ(request->GetStatus(), ZHttpRequest::kAwaitingResponse);
  EXPECT_EQ(completion.calls, 0);
}

TEST_F(ZRequestManagerTest, FillStatusReadsTheCompletionStateAndTheServersError) {
  const struct {
    const char* head;  // empty: no answer
    int32_t error;
    int32_t state;
    int32_t httpStatus;
    int32_t serverError;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\n\r\n", 0, ZRequestStatus::kDone, 200, 0},
      {"HTTP/1.1 403 Forbidden\r\nFL-Error: 2\r\n\r\n", 10, ZRequestStatus::kForbidden, 403, 2},
      {"HTTP/1.1 403 Forbidden\r\nfl-error: 7\r\n\r\n", 10, ZRequestStatus::kForbidden, 403, 0},
      {"HTTP/1.1 404 Not Found\r\nFL-Error: 2\r\n\r\n", 10, ZRequestStatus::kRefused, 404, 0},
      {"HTTP/1.1 500 Oops\r\n\r\n", 10, ZRequestStatus::kFailed, 500, 0},
      {"", 11, ZRequestStatus::kCancelled, -1, 0},
      {"", 16, ZRequestStatus::kDone, -1, 0},
      {"", 3, ZRequestStatus::kRefused, -1, 0},
      {"", 8, ZRequestStatus::kFailed, -1, 0},
      {"", 99, ZRequestStatus::kDone, -1, 0},
  };
  for (const auto& c : cases) {
    ZHttpRequest request(Feldra::ZUrl("https://services.test/kolv/Profiles"), &owner_, true, 30);
    request.SendHead(false);
    const std::string head = c.head;
    for (size_t start = 0; start < head.size();) {
      const size_t end = head.find('\n', start) + 1;
      request.GetResponse().AddLine(head.data() + start, static_cast<uint32_t>(end - start));
      start = end;
    }
    ZRequestStatus status;
    Feldra::FillStatus(&status, request, c.error);
    EXPECT_EQ(status.state, c.state) << c.head << c.error;
    EXPECT_EQ(status.httpStatus, c.httpStatus) << c.head << c.error;
    EXPECT_EQ(status.serverError, c.serverError) << c.head << c.error;
    EXPECT_EQ(status.result, c.error);
    EXPECT_TRUE(status.url.Equals(request.GetUrl()));
  }
}

TEST_F(ZRequestManagerTest, AForbiddenAnswerWithServerError2ForgetsTheHeldTicket) {
  Feldra::ZAuthTicket* ticket = Feldra::ZAuthTicket::Get();
  ticket->OnTicket(Feldra::ZAuthTicket::kHeld, {"76561", "QUJD", 1, 4});
  ASSERT_TRUE(ticket->IsHeld());
  ZHttpRequest request(Feldra::ZUrl("https://services.test/kolv/Profiles"), &owner_, true, 30);
  request.SendHead(false);
  for (const char* line : {"HTTP/1.1 403 Forbidden\r\n", "FL-Error: 7\r\n", "\r\n"})
    request.GetResponse().AddLine(line, static_cast<uint32_t>(std::char_traits<char>::length(line)));
  ZRequestStatus status;
  Feldra::FillStatus(&status, request, Feldra::kRequestStatus);
  EXPECT_TRUE(ticket->IsHeld()) << "another server error keeps it";
  request.SendHead(false);
  for (const char* line : {"HTTP/1.1 403 Forbidden\r\n", "FL-Error: 2\r\n", "\r\n"})
    request.GetResponse().AddLine(line, static_cast<uint32_t>(std::char_traits<char>::length(line)));
  Feldra::FillStatus(&status, request, Feldra::kRequestStatus);
  EXPECT_FALSE(ticket->IsHeld());
}

}  // namespace
