#include "online/OLWebServiceClient.h"

#include <gtest/gtest.h>

#include "online/OLMetricsContext.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/TestRequests.h"

namespace online_test {
namespace {

using feldra_test::JsonAnswer;
using feldra_test::LoopbackDataService;
using zyn::OLRequest;
using zyn::OLWebServiceClient;
using zyn::RCObjectRef;
namespace zynOL = zyn::zynOL;

constexpr const char* kStatusDown = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n";

class OLWebServiceClientTest : public OnlineFixture {};

TEST_F(OLWebServiceClientTest, OfTwoQueuedRequestsOnlyTheFirstGoesOutUntilItCompletes) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script("Players", {LoopbackDataService::kStaySilentAnswer, JsonAnswer(201, kCreatedPlayer)});
  CompletionLog log;
  RCObjectRef<PlayerCreate> first(new PlayerCreate(&log));
  RCObjectRef<PlayerCreate> second(new PlayerCreate(&log));
  ASSERT_TRUE(OLRequest::Submit(first.Get(), OLRequest::kCreateEntity));
  ASSERT_TRUE(OLRequest::Submit(second.Get(), OLRequest::kCreateEntity));
  RunBriefly();
  EXPECT_EQ(first->GetState(), OLRequest::kInProgress);
  EXPECT_EQ(second->GetState(), OLRequest::kQueued);
  clock_.Advance(OLRequest::kTimeoutSeconds);
  layer_->Update();  // the first times out and is delivered
  EXPECT_EQ(first->GetResult(), zynOL::kResultTimedOut);
  EXPECT_EQ(second->GetState(), OLRequest::kQueued) << "the step that finished the first sends nothing more";
  layer_->Update();
  EXPECT_EQ(second->GetState(), OLRequest::kInProgress);
  ASSERT_TRUE(RunUntil([&] { return log.results.size() == 2; }));
  EXPECT_EQ(log.requests[1], second.Get());
  EXPECT_EQ(log.results[1], zynOL::kResultSuccess);
}

TEST_F(OLWebServiceClientTest, ARequestOfASignedOutUserCompletesWithNotSignedInAndLeavesAStepLater) {
  zyn::OLAPIWin32 signedOut(&config_);
  zyn::ScopedService<zyn::OLAPI> use(zyn::OLAPISlot(), signedOut);
  CompletionLog log;
  RCObjectRef<PlayerCreate> request(new PlayerCreate(&log));
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCreateEntity));
  signedOut.Update();
  ASSERT_EQ(log.results.size(), 1u) << "its completion runs in the same step";
  EXPECT_EQ(log.results[0], zynOL::kResultUserNotSignedIn);
  EXPECT_EQ(signedOut.GetWebServiceClient().QueuedCount(), 1u);
  signedOut.Update();
  EXPECT_EQ(signedOut.GetWebServiceClient().QueuedCount(), 0u);
  EXPECT_EQ(signedOut.GetWebServiceClient().GetCounts().failed, 1u);
}

TEST_F(OLWebServiceClientTest, ARequestWaitsForTheOpeningServiceAndGoesOutOnceItIsOpen) {
  fake_.Script("Players", JsonAnswer(201, kCreatedPlayer));
  ASSERT_TRUE(StartLayer());
  CompletionLog log;
  RCObjectRef<PlayerCreate> request(new PlayerCreate(&log));
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCreateEntity));
  layer_->Update();
  if (!Client().IsServiceAvailable()) {
    EXPECT_EQ(request->GetState(), OLRequest::kWaiting);
  }
  ASSERT_TRUE(RunUntil([&] { return !log.results.empty(); }));
  EXPECT_EQ(log.results[0], zynOL::kResultSuccess);
}

TEST_F(OLWebServiceClientTest, AFailedOpenDiscardsTheQueueClosesTheServiceAndReopensAfter120Seconds) {
  fake_.Script("fl_GetStatus", {kStatusDown, JsonAnswer(200, R"({"d":{"fl_GetStatus":{"ClientIP":"1.2.3.4"}}})")});
  ASSERT_TRUE(StartLayer());
  CompletionLog log;
  RCObjectRef<PlayerCreate> request(new PlayerCreate(&log));
  request->DelayRetry(1000.0f);  // kept queued while the open runs
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCreateEntity));
  ASSERT_TRUE(RunUntil([&] { return Client().GetState() == OLWebServiceClient::kUnavailable; }));
  layer_->Update();
  ASSERT_EQ(log.results.size(), 1u);
  EXPECT_EQ(log.results[0], zynOL::kResultDiscarded);
  EXPECT_EQ(Client().GetDataService(), nullptr);
  EXPECT_EQ(layer_->GetMetricsContext()->GetChannel(), nullptr);
  clock_.Advance(119.0);
  RunBriefly(10);
  EXPECT_EQ(fake_.RequestsTo("fl_GetStatus").size(), 1u) << "not yet due";
  clock_.Advance(1.0);
  ASSERT_TRUE(RunUntil([&] { return Client().IsServiceAvailable(); }));
  EXPECT_EQ(fake_.RequestsTo("fl_GetStatus").size(), 2u);
  EXPECT_NE(layer_->GetMetricsContext()->GetChannel(), nullptr);
}

TEST_F(OLWebServiceClientTest, AnUnavailableServiceIsCheckedOnlyWhenDueOrForced) {
  ASSERT_TRUE(StartAndOpen());
  clock_.Advance(10.0);  // past the data service's own five-second spacing
  Client().MarkUnavailable();
  EXPECT_EQ(Client().GetState(), OLWebServiceClient::kUnavailable);
  RunBriefly(10);
  EXPECT_EQ(fake_.RequestsTo("fl_GetStatus").size(), 1u) << "the retry interval has not passed";
  Client().ForceCheck();
  EXPECT_EQ(Client().GetState(), OLWebServiceClient::kChecking);
  ASSERT_TRUE(RunUntil([&] { return Client().GetState() == OLWebServiceClient::kAvailable; }));
  EXPECT_EQ(fake_.RequestsTo("fl_GetStatus").size(), 2u);
  EXPECT_DOUBLE_EQ(Client().RetryTimerSeconds(), 0.0);
}

TEST_F(OLWebServiceClientTest, WhileUnavailableARequestActsAsTheCheckAndAnotherBesideItIsDiscarded) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script("Players", {LoopbackDataService::kStaySilentAnswer, JsonAnswer(201, kCreatedPlayer)});
  Client().MarkUnavailable();
  CompletionLog log;
  RCObjectRef<PlayerCreate> first(new PlayerCreate(&log));
  RCObjectRef<PlayerCreate> second(new PlayerCreate(&log));
  ASSERT_TRUE(OLRequest::Submit(first.Get(), OLRequest::kCreateEntity));
  layer_->Update();
  EXPECT_EQ(first->GetState(), OLRequest::kInProgress) << "sent anyway";
  ASSERT_TRUE(OLRequest::Submit(second.Get(), OLRequest::kCreateEntity));
  clock_.Advance(OLRequest::kTimeoutSeconds);
  layer_->Update();
  EXPECT_EQ(second->GetResult(), zynOL::kResultNone) << "the step that timed the first out sent nothing";
  Client().MarkUnavailable();
  RCObjectRef<PlayerCreate> third(new PlayerCreate(&log));
  ASSERT_TRUE(OLRequest::Submit(third.Get(), OLRequest::kCreateEntity));
  ASSERT_TRUE(RunUntil([&] { return second->GetState() == OLRequest::kFinished && third->GetState() == OLRequest::kFinished; }));
  EXPECT_EQ(second->GetResult(), zynOL::kResultSuccess);
  EXPECT_EQ(Client().GetState(), OLWebServiceClient::kAvailable) << "its success made the service available";
}

TEST_F(OLWebServiceClientTest, ARequestHeldBackByItsRetryTimeStaysQueuedUntilThen) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script("Players", JsonAnswer(201, kCreatedPlayer));
  CompletionLog log;
  RCObjectRef<PlayerCreate> request(new PlayerCreate(&log));
  request->DelayRetry(10.0f);
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCreateEntity));
  RunBriefly(10);
  EXPECT_EQ(request->GetState(), OLRequest::kQueued);
  clock_.Advance(10.0);
  ASSERT_TRUE(RunUntil([&] { return !log.results.empty(); }));
  EXPECT_EQ(log.results[0], zynOL::kResultSuccess);
}

TEST_F(OLWebServiceClientTest, ARequestWithoutCompletionLeavesTheQueueInTheStepThatCompletesIt) {
  ASSERT_TRUE(StartAndOpen());
  RCObjectRef<PlayerCreate> request(new PlayerCreate(nullptr));
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCompleteOnly));
  layer_->Update();
  EXPECT_EQ(request->GetState(), OLRequest::kFinished);
  EXPECT_EQ(Client().QueuedCount(), 0u);
  EXPECT_EQ(request->GetRefCount(), 1u) << "the queue let go of its reference";
}

TEST_F(OLWebServiceClientTest, DestroyingTheLayerReleasesEveryQueuedRequest) {
  ASSERT_TRUE(StartAndOpen());
  RCObjectRef<PlayerCreate> request(new PlayerCreate(nullptr));
  request->DelayRetry(100.0f);
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCreateEntity));
  EXPECT_EQ(request->GetRefCount(), 2u);
  useLayer_.reset();
  layer_.reset();
  EXPECT_EQ(request->GetRefCount(), 1u);
}

}  // namespace
}  // namespace online_test
