#include "online/OLRequest.h"

#include <gtest/gtest.h>

#include "online/OLWebServiceClient.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/TestRequests.h"

namespace online_test {
namespace {

using feldra_test::JsonAnswer;
using zyn::OLRequest;
using zyn::RCObjectRef;
namespace zynOL = zyn::zynOL;

constexpr const char* kOptionsPath = "GetOptionsSet?s_Set='default'";

class OLRequestTest : public OnlineFixture {};

TEST(OLRequestStates, EnteringAStateFollowsTheLifeCycle) {
  SettableClock clock;
  zyn::ScopedService<zyn::OnlineClock> useClock(zyn::OnlineClockSlot(), clock);
  CompletionLog log;
  RCObjectRef<PlayerCreate> request(new PlayerCreate(&log));
  EXPECT_EQ(request->GetId(), OLRequest::kNoId);
  EXPECT_EQ(request->GetHttpStatus(), -1);
  request->SetState(OLRequest::kInProgress);
  clock.Advance(2.5);
  EXPECT_DOUBLE_EQ(request->GetElapsedSeconds(), 2.5);
  request->DelayRetry(5.0f);
  request->SetState(OLRequest::kCompleted);
  EXPECT_TRUE(request->IsRetryDue()) << "completing clears the retry expiry";
  EXPECT_EQ(request->GetState(), OLRequest::kCompleted) << "it has a completion";
  RCObjectRef<PlayerCreate> silent(new PlayerCreate(nullptr));
  silent->SetState(OLRequest::kCompleted);
  EXPECT_EQ(silent->GetState(), OLRequest::kFinished) << "no completion: straight to finished";
  EXPECT_EQ(silent->GetOperation(), OLRequest::kNoOperation);
}

TEST(OLRequestStates, TheDisplayNameIsTheSetThenTheOperationThenUnknown) {
  struct Bare final : OLRequest {
    Bare() : OLRequest(0, nullptr) {}
  };
  RCObjectRef<Bare> bare(new Bare);
  RCObjectRef<PlayerCreate> create(new PlayerCreate(nullptr));
  RCObjectRef<OptionsCall> call(new OptionsCall(nullptr));
  EXPECT_STREQ(bare->DisplayName(), "Unknown request");
  EXPECT_STREQ(create->DisplayName(), "Players");
  EXPECT_STREQ(call->DisplayName(), "GetOptionsSet");
}

TEST(OLRequestStates, ParseInt16TruncatesToSixteenBits) {
  int16_t value = 0;
  EXPECT_TRUE(OLRequest::ParseInt16("70000", &value));
  EXPECT_EQ(value, static_cast<int16_t>(70000));
  EXPECT_TRUE(OLRequest::ParseInt16("-12", &value));
  EXPECT_EQ(value, -12);
  EXPECT_FALSE(OLRequest::GetPropertyText(nullptr, "s_Name", nullptr, 0));
}

TEST_F(OLRequestTest, ACreateGoesOutAndItsCompletionHearsSuccessOnTheNextSteps) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script("Players", JsonAnswer(201, kCreatedPlayer));
  CompletionLog log;
  RCObjectRef<PlayerCreate> request(new PlayerCreate(&log));
  const uint32_t firstId = zyn::PeekNextRequestId();
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCreateEntity));
  EXPECT_EQ(request->GetId(), firstId);
  EXPECT_EQ(request->GetState(), OLRequest::kQueued);
  ASSERT_TRUE(RunUntil([&] { return !log.results.empty(); }));
  EXPECT_EQ(log.results[0], zynOL::kResultSuccess);
  EXPECT_EQ(request->GetHttpStatus(), 201);
  EXPECT_EQ(request->GetState(), OLRequest::kFinished);
  ASSERT_EQ(fake_.RequestsTo("Players").size(), 1u);
  EXPECT_EQ(fake_.RequestsTo("Players")[0].method, "POST");
  layer_->Update();
  EXPECT_EQ(Client().QueuedCount(), 0u);
}

TEST_F(OLRequestTest, ASecondSubmissionWhileQueuedIsRefusedAndLeavesTheFirstAlone) {
  ASSERT_TRUE(StartAndOpen());
  CompletionLog log;
  RCObjectRef<PlayerCreate> request(new PlayerCreate(&log));
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCreateEntity));
  const uint32_t id = request->GetId();
  EXPECT_FALSE(OLRequest::Submit(request.Get(), OLRequest::kDeleteEntity));
  EXPECT_EQ(request->GetId(), id);
  EXPECT_EQ(request->GetOperation(), OLRequest::kCreateEntity);
  EXPECT_EQ(Client().QueuedCount(), 1u);
}

TEST_F(OLRequestTest, ACreateThatFillsNothingEndsWithNoService) {
  ASSERT_TRUE(StartAndOpen());
  CompletionLog log;
  RCObjectRef<PlayerCreate> request(new PlayerCreate(&log, false));
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCreateEntity));
  layer_->Update();
  ASSERT_EQ(log.results.size(), 1u);
  EXPECT_EQ(log.results[0], zynOL::kResultNoService);
  EXPECT_TRUE(fake_.RequestsTo("Players").empty());
}

TEST_F(OLRequestTest, ACallNotSetUpEndsWithNotSetUp) {
  ASSERT_TRUE(StartAndOpen());
  CompletionLog log;
  RCObjectRef<OptionsCall> request(new OptionsCall(&log, false));
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCallServiceOperation));
  layer_->Update();
  ASSERT_EQ(log.results.size(), 1u);
  EXPECT_EQ(log.results[0], zynOL::kResultNotSetUp);
}

TEST_F(OLRequestTest, ACallReadsItsValueInOnCompletedAndTheResultsAreReleasedAfter) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script(kOptionsPath, JsonAnswer(200, R"({"d":{"GetOptionsSet":{"b_Subtitles":true,"i32_Volume":7}}})"));
  CompletionLog log;
  RCObjectRef<OptionsCall> request(new OptionsCall(&log));
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCallServiceOperation));
  ASSERT_TRUE(RunUntil([&] { return !log.results.empty(); }));
  EXPECT_EQ(log.results[0], zynOL::kResultSuccess);
  EXPECT_EQ(request->completions, 1);
  EXPECT_TRUE(request->hadValueResult);
  EXPECT_EQ(request->volume, "7");
  EXPECT_EQ(request->GetValueResult(), nullptr) << "released once OnCompleted has run";
}

TEST_F(OLRequestTest, AFailedResponseCompletesWithFailedAndItsCodes) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script(kOptionsPath, JsonAnswer(500, R"({"error":{"code":"","message":{"value":"x"}}})"));
  CompletionLog log;
  RCObjectRef<OptionsCall> request(new OptionsCall(&log));
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCallServiceOperation));
  ASSERT_TRUE(RunUntil([&] { return !log.results.empty(); }));
  EXPECT_EQ(log.results[0], zynOL::kResultFailed);
  EXPECT_EQ(request->GetHttpStatus(), 500);
  EXPECT_NE(request->GetResultCode(), 0);
}

TEST_F(OLRequestTest, ARequestInProgressTimesOutAfter180SecondsWithAndWithoutCompletion) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script(kOptionsPath, feldra_test::LoopbackDataService::kStaySilentAnswer);
  CompletionLog log;
  RCObjectRef<OptionsCall> heard(new OptionsCall(&log));
  ASSERT_TRUE(OLRequest::Submit(heard.Get(), OLRequest::kCallServiceOperation));
  layer_->Update();
  ASSERT_EQ(heard->GetState(), OLRequest::kInProgress);
  clock_.Advance(179.9);
  layer_->Update();
  EXPECT_TRUE(log.results.empty());
  clock_.Advance(0.1);
  layer_->Update();
  ASSERT_EQ(log.results.size(), 1u);
  EXPECT_EQ(log.results[0], zynOL::kResultTimedOut);
  layer_->Update();
  EXPECT_EQ(Client().QueuedCount(), 0u);

  RCObjectRef<OptionsCall> silent(new OptionsCall(nullptr));
  ASSERT_TRUE(OLRequest::Submit(silent.Get(), OLRequest::kCallServiceOperation));
  layer_->Update();
  ASSERT_EQ(silent->GetState(), OLRequest::kInProgress);
  clock_.Advance(180.0);
  layer_->Update();
  EXPECT_EQ(silent->GetState(), OLRequest::kFinished);
  EXPECT_EQ(silent->GetResult(), zynOL::kResultTimedOut);
  EXPECT_EQ(Client().QueuedCount(), 0u) << "without a completion it leaves the queue in the same step";
}

TEST_F(OLRequestTest, AFinishedRequestCanBeSubmittedAgainFromItsCompletion) {
  ASSERT_TRUE(StartAndOpen());
  CompletionLog log;
  RCObjectRef<PlayerCreate> request(new PlayerCreate(&log));
  log.onCall = [&](OLRequest* finished) {
    if (log.results.size() == 1) {
      finished->SetCompletion(&log);
      EXPECT_TRUE(OLRequest::Submit(finished, OLRequest::kCompleteOnly));
    }
  };
  ASSERT_TRUE(OLRequest::Submit(request.Get(), OLRequest::kCompleteOnly));
  layer_->Update();
  ASSERT_EQ(log.results.size(), 1u);
  layer_->Update();
  ASSERT_EQ(log.results.size(), 2u);
  EXPECT_EQ(log.results[1], zynOL::kResultNone) << "a completion-only run sends nothing";
  layer_->Update();
  EXPECT_EQ(Client().QueuedCount(), 0u);
  EXPECT_TRUE(fake_.RequestsTo("Players").empty());
}

}  // namespace
}  // namespace online_test
