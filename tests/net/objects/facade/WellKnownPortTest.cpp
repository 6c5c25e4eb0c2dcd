// Taking the well-known port over: of the stations on one machine only the lowest handle
// listens there; a station that cannot open it tries again every 500 ms, at most 10 more
// times; a started protocol opens it at the first run.

#include <gtest/gtest.h>

#include "net/kit/jobs/Job.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/facade/NetKit.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/session/JobListenOnWellKnown.h"
#include "net/objects/session/SessionControl.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/objects/facade/FacadeWorld.h"
#include "tests/net/objects/facade/StationWorld.h"

namespace facade_test {
namespace {

using Corvane::JobListenOnWellKnown;

class WellKnownPortTest : public StationWorld {
 protected:
  /// A station on the machine, arrived here.
  static Corvane::Station* OnMachine(uint32_t id, uint32_t machine) {
    Corvane::Station* station = Arrive(Corvane::DOHandle::Make(Corvane::Station::kClassId, id));
    station->m_dsInfo.m_uiMachineUID = machine;
    return station;
  }
};

TEST_F(WellKnownPortTest, OnlyTheLowestHandleOfAMachineListens) {
  constexpr uint32_t kMachine = 0xABCD;
  Corvane::Station::GetLocalStation()->m_dsInfo.m_uiMachineUID = kMachine;
  OnMachine(3, kMachine + 1);  // lower, another machine
  OnMachine(9, kMachine);      // same machine, higher
  EXPECT_TRUE(JobListenOnWellKnown::IsLowestOnThisMachine());
  OnMachine(4, kMachine);  // same machine, lower
  EXPECT_FALSE(JobListenOnWellKnown::IsLowestOnThisMachine());
}

TEST_F(WellKnownPortTest, AStationThatCannotListenTriesTenMoreTimesHalfASecondApart) {
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use(&source);
  Corvane::DOCoreProtocols protocols(*kit_->GetScheduler());  // never started: no port opens
  auto* job = new JobListenOnWellKnown;
  job->AddRef();
  kit_->GetScheduler()->Queue(job);
  int runs = 0;
  for (int turn = 0; turn < 100 && job->GetState() != Corvane::Job::kCompleted; ++turn) {
    const uint32_t before = job->GetRunCount();
    kit_->GetScheduler()->Dispatch(0, 0);
    runs += job->GetRunCount() != before;
    source.now += JobListenOnWellKnown::kRetryDelayMs / 5;
  }
  EXPECT_EQ(job->GetState(), Corvane::Job::kCompleted);
  EXPECT_EQ(runs, 1 + static_cast<int>(JobListenOnWellKnown::kRetries));
  EXPECT_FALSE(protocols.GetProtocol().IsOnSessionPort());
  job->Release();
}

TEST(WellKnownPortKitTest, AStartedProtocolOpensTheWellKnownPortAtOnce) {
  FacadeWorld world;
  Corvane::NetKit kit;
  ASSERT_TRUE(Corvane::SessionControl::CreateSession(u"harbour", true));
  Corvane::ObjDupProtocol* protocol = Corvane::ObjDupProtocol::GetInstance();
  ASSERT_NE(protocol, nullptr);
  EXPECT_FALSE(protocol->IsOnSessionPort());  // the test's well-known port is 0: any port was taken
  auto* job = new JobListenOnWellKnown;
  job->AddRef();
  Corvane::Core::GetInstance()->GetScheduler()->Queue(job);
  FacadeWorld::Dispatch(0);
  EXPECT_EQ(job->GetState(), Corvane::Job::kCompleted);
  EXPECT_TRUE(protocol->IsOnSessionPort());
  EXPECT_EQ(job->GetRetriesLeft(), JobListenOnWellKnown::kRetries);
  job->Release();
  EXPECT_TRUE(kit.Terminate());
}

}  // namespace
}  // namespace facade_test
