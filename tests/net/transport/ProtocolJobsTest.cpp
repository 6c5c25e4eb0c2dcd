/*
 * Drives one protocol message job by hand through both of its runs, and checks the counters and
 * the record kept beside protocol traffic. A broker written for the test answers the job's first
 * run with a rerun request and the second with success, so the job's state, delay and references
 * can be read between the runs. The remaining tests cover the per-protocol counter pairs and the
 * ID range record's text form. Gauges and live counts outlast a single test, so they are compared
 * with a value read at the start.
 */
#include "net/transport/protocol/JobProcessProtocolMessage.h"

#include <gtest/gtest.h>

#include "net/kit/statistics/KitGauges.h"
#include "net/transport/protocol/ProtocolMethodOperation.h"
#include "net/transport/protocol/ProtocolTrafficCounters.h"
#include "tests/net/transport/PRUDPPair.h"

namespace {

using Corvane::ProtocolCounterTable;
using Corvane::ProtocolTrafficCounter;

/// A broker whose operation wants one more run after a delay, then completes.
class RerunningBroker : public Corvane::ProtocolMessageProcessor {
 public:
  // Records the length before branching, so the size of the list is the number of the current run:
  // 1 asks for a rerun, 2 completes.
  void ProcessMessage(Corvane::Buffer& message, Corvane::EndPoint&, Corvane::ProtocolMethodOperation& operation) override {
    operation.PrepareForUse();
    sizes.push_back(message.GetLength());
    if (sizes.size() == 1) {
      operation.RequestRerun(40);
    } else {
      operation.SetCompleted(Corvane::Result(Corvane::kOutcomeSuccess));
    }
  }
  std::vector<uint32_t> sizes;
};

class ProtocolJobsTest : public ::testing::Test, public prudp_test::PRUDPPair {};

TEST_F(ProtocolJobsTest, AMessageJobHoldsItsEndPointRunsAgainWhenAskedAndCountsWhileItExists) {
  Corvane::PRUDPEndPoint* endPoint = streamA.CreateEndPoint(URLOf(addressB));
  RerunningBroker broker;
  auto* operation = new Corvane::ProtocolMethodOperation;
  Corvane::Buffer* message = prudp_test::MakeMessage(9);
  // Baseline for the gauge: the job should add exactly one to it while it exists and take that one
  // away again when released.
  const uint32_t inProgress = Corvane::GetProtocolMessagesInProgress().GetValue();
  auto* job = new Corvane::JobProcessProtocolMessage(broker, *endPoint, operation, message);
  EXPECT_EQ(std::u16string(job->GetName()), u"ProcessProtocoMessage");
  // One reference belongs to the creator and one to the job, which keeps the end point alive until
  // the job has gone.
  EXPECT_EQ(endPoint->GetRefCount(), 2u);
  EXPECT_EQ(Corvane::GetProtocolMessagesInProgress().GetValue(), inProgress + 1);

  // Execute is called directly, with no scheduler between, so the delay of 40 is only reported and
  // never waited for.
  job->Execute();
  EXPECT_EQ(job->GetState(), Corvane::Job::kDelayed);
  EXPECT_EQ(job->GetDelay(), 40u);
  job->Execute();
  EXPECT_EQ(job->GetState(), Corvane::Job::kCompleted);
  EXPECT_EQ(broker.sizes, (std::vector<uint32_t>{9, 9}));
  // The broker prepares the operation once in each run, hence two uses for one message.
  EXPECT_EQ(operation->GetUseCount(), 2u);

  // Gone: the end point is released in its stream and the gauge goes back.
  streamA.ReleaseEndPoint(endPoint);
  // The creator's reference is gone, yet the stream still counts the end point because the job
  // holds the other one. Releasing the job brings the count to 0.
  EXPECT_EQ(streamA.GetEndPointCount(), 1u);
  job->Release();
  EXPECT_EQ(streamA.GetEndPointCount(), 0u);
  EXPECT_EQ(Corvane::GetProtocolMessagesInProgress().GetValue(), inProgress);
  message->Release();
  operation->Release();
  streamA.Service();
}

TEST(ProtocolTrafficCounters, SamplesAndPairsAreMadeOnceAndUnlinkedWithTheirTable) {
  // The live count covers counters of other tables too, so the test checks the change: two more
  // for one pair, and none left once the inner block destroys the table.
  const uint32_t live = ProtocolTrafficCounter::GetLiveCount();
  {
    ProtocolCounterTable table(u"Protocol");
    Corvane::ProtocolCounterPair& pair = table.GetPair(5);
    EXPECT_EQ(&table.GetPair(5), &pair);
    EXPECT_EQ(table.GetCount(), 1u);
    EXPECT_EQ(pair.incoming.GetName(), u"Protocol 5/Incoming");
    EXPECT_EQ(pair.outgoing.GetName(), u"Protocol 5/Outgoing");
    // An unsampled counter starts with its minimum at the largest 32-bit value and its maximum at
    // 0, so the first sample replaces both.
    EXPECT_EQ(pair.outgoing.GetMinimum(), 0xFFFFFFFFu);  // never sampled
    EXPECT_EQ(pair.outgoing.GetMaximum(), 0u);
    // The last sample, 20, is neither the smallest nor the largest, so a counter that merely kept
    // the latest value would not pass.
    pair.incoming.AddSample(30);
    pair.incoming.AddSample(10);
    pair.incoming.AddSample(20);
    EXPECT_EQ(pair.incoming.GetMinimum(), 10u);
    EXPECT_EQ(pair.incoming.GetMaximum(), 30u);
    EXPECT_EQ(pair.incoming.GetTotal(), 60u);
    EXPECT_EQ(pair.incoming.GetCount(), 3u);
    EXPECT_EQ(ProtocolTrafficCounter::GetLiveCount(), live + 2);
  }
  EXPECT_EQ(ProtocolTrafficCounter::GetLiveCount(), live);
}

TEST(ProtocolTrafficCounters, TheIDRangeRecordPrintsItsTwoMembersByName) {
  const Corvane::IDRangeRecord range{100, 4000000000u};
  std::string text;
  EXPECT_TRUE(range.GetMemberText("m_uiFirst", text));
  EXPECT_EQ(text, "100");
  EXPECT_TRUE(range.GetMemberText("m_uiLast", text));
  // 4000000000 does not fit a signed 32-bit integer: 4000000000 − 4294967296 = −294967296.
  EXPECT_EQ(text, "-294967296");  // printed as a signed decimal, as the record does
  EXPECT_FALSE(range.GetMemberText("m_uiNext", text));
}

}  // namespace
