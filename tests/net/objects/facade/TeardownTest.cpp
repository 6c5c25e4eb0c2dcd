// The kit's teardown: a hosted session is ended and the store emptied before the call
// context succeeds; without a session the store job passes its session steps at once;
// while jobs remain the component tree is traced every 10 s; a station object that is
// still referenced makes the last sub-step time out with "UnfreedReferences" naming it,
// and the teardown still ends.

#include <gtest/gtest.h>

#include <string>

#include "net/kit/calls/CallContext.h"
#include "net/kit/components/SystemComponent.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/jobs/Job.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/Log.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/MasterStationRef.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/SessionTimeHooks.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/facade/JobTerminateDOCore.h"
#include "net/objects/facade/KitDOCore.h"
#include "net/objects/facade/NetKit.h"
#include "net/objects/session/SessionControl.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/facade/FacadeWorld.h"

namespace facade_test {
namespace {

using Corvane::CallContext;
using Corvane::JobTerminateDOCore;
using Corvane::NetKit;
using Corvane::SystemComponent;

/// A component that counts the traces of the tree it stands in.
class TracedComponent final : public Corvane::SystemComponent {
 public:
  TracedComponent() : SystemComponent(u"Traced") {}
  void Trace(uint32_t /*level*/) override { ++traces; }
  int traces = 0;
};

/// A job that stays queued until told to finish.
class LingeringJob final : public Corvane::Job {
 public:
  LingeringJob() : Job(u"Lingering") {}
  void Execute() override {
    if (done) {
      Complete();
    } else {
      Delay(1000);
    }
  }
  bool done = false;
};

bool Contains(const std::vector<std::u16string>& lines, const char16_t* text) {
  for (const std::u16string& line : lines) {
    if (line.find(text) != std::u16string::npos) return true;
  }
  return false;
}

TEST(TeardownTest, AHostedSessionEndsAndTheStoreEmptiesBeforeTheTerminationSucceeds) {
  FacadeWorld world;
  NetKit kit;
  ASSERT_TRUE(kit.IsValid());
  ASSERT_TRUE(Corvane::SessionControl::CreateSession(u"harbour", true));
  ASSERT_NE(Corvane::Session::GetInstance(), nullptr);
  size_t objects = 0;
  for (Corvane::DuplicatedObject* object : Corvane::DOCore::GetInstance()->GetStore().GetAll()) objects += object != nullptr;
  EXPECT_GT(objects, 3u);  // session, referee, clock, station, generators
  // The clock's time stamps the session's updates now.
  EXPECT_GT(Corvane::GetDataSetUpdateTime().value, 0u);
  EXPECT_EQ(Corvane::GetStationStateTime().value, Corvane::GetDataSetUpdateTime().value);

  EXPECT_TRUE(kit.Terminate());
  EXPECT_EQ(Corvane::Session::GetInstance(), nullptr);
  EXPECT_EQ(Corvane::DOCore::GetInstance(), nullptr);
}

TEST(TeardownTest, WithoutASessionTheStoreJobRunsEverySubStepAtOnce) {
  FacadeWorld world;
  NetKit kit;
  {
    kit_test::ManualTimeSource source;
    Corvane::ScopedKitTimeSource use(&source);
    auto* job = new JobTerminateDOCore(&kit.GetKitDOCore()->GetProtocols().GetStationManager());
    job->AddRef();
    Corvane::Core::GetInstance()->GetScheduler()->Queue(job);
    FacadeWorld::Dispatch(0);  // one pass, with the time standing still
    EXPECT_EQ(job->GetState(), Corvane::Job::kCompleted);
    EXPECT_EQ(job->GetSubStep(), JobTerminateDOCore::kStStoreIsCleared);
    EXPECT_EQ(Corvane::DOCore::GetInstance()->GetCoreState().GetSetState(), Corvane::SystemComponent::kTerminated);
    job->Release();
  }
  EXPECT_TRUE(kit.Terminate());
}

TEST(TeardownTest, WhileJobsRemainTheTreeIsTracedEveryTenSecondsAndTheEndFollowsTheLast) {
  FacadeWorld world;
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use(&source);
  NetKit kit;
  Corvane::Core* core = Corvane::Core::GetInstance();
  auto* traced = new TracedComponent;
  core->GetSystemComponents()->GetCoreGroup()->AddComponent(traced);
  auto* lingering = new LingeringJob;
  lingering->AddRef();
  core->GetScheduler()->Queue(lingering);

  auto* context = new CallContext;
  ASSERT_TRUE(kit.Terminate(context));
  auto* second = new CallContext;
  EXPECT_FALSE(kit.Terminate(second));  // a second request is refused
  second->Release();
  for (int turn = 0; turn < 50; ++turn) {        // 2.5 s: the store is empty by then
    FacadeWorld::Dispatch(0);
    source.now += 50;
  }
  ASSERT_EQ(context->GetState(), CallContext::kCallInProgress);
  const int before = traced->traces;
  for (int turn = 0; turn < 400; ++turn) {  // 20 s more
    FacadeWorld::Dispatch(0);
    source.now += 50;
  }
  EXPECT_EQ(traced->traces - before, 2);
  EXPECT_EQ(context->GetState(), CallContext::kCallInProgress);

  lingering->done = true;
  for (int turn = 0; turn < 60 && context->GetState() == CallContext::kCallInProgress; ++turn) {
    FacadeWorld::Dispatch(0);
    source.now += 50;
  }
  EXPECT_EQ(context->GetState(), CallContext::kSucceeded);
  EXPECT_EQ(Corvane::DOCore::GetInstance(), nullptr);
  context->Release();
  lingering->Release();
  core->GetSystemComponents()->GetCoreGroup()->RemoveComponent(traced);
  traced->Release();
}

TEST(TeardownTest, AReferencedStationMakesTheLastSubStepTimeOutNamingIt) {
  FacadeWorld world;
  kit_test::ScopedLogRecording log(Corvane::EventLog::GetInstance(), Corvane::kLogWarning);
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use(&source);
  NetKit kit;
  const Corvane::DOHandle remote = Corvane::DOHandle::Make(Corvane::Station::kClassId, 7);
  Corvane::DuplicatedObject* station = Corvane::DuplicatedObject::MakeDuplica(remote, Corvane::MasterStationRef(remote, 1));
  Corvane::AddToStoreOperation arrive(station, remote, false);
  Corvane::ExecuteOperation(*station, arrive);
  Corvane::DORef held(station);

  auto* context = new CallContext;
  ASSERT_TRUE(kit.Terminate(context));
  for (int turn = 0; turn < 800 && context->GetState() == CallContext::kCallInProgress; ++turn) {
    FacadeWorld::Dispatch(0);
    source.now += 50;
  }
  EXPECT_TRUE(Contains(log.Lines(), u"UnfreedReferences (0x8006000F)")) << log.Lines().size();
  EXPECT_TRUE(Contains(log.Lines(), u"JobTerminateDOCore timed out in step StClearAllStations"));
  EXPECT_TRUE(Contains(log.Lines(), u"An error has been detected in the DOCore."));
  EXPECT_EQ(context->GetState(), CallContext::kSucceeded);
  held.Release();
  context->Release();
}

TEST(TeardownTest, ACorruptionIsReportedOnlyOnceTheStepHasTimedOutAndLeavesTheDOCoreFaulty) {
  FacadeWorld world;
  kit_test::ScopedLogRecording log(Corvane::EventLog::GetInstance(), Corvane::kLogWarning);
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use(&source);
  NetKit kit;
  Corvane::DOCore* core = Corvane::DOCore::GetInstance();
  ASSERT_NE(core, nullptr);
  auto* job = new JobTerminateDOCore(nullptr);
  const uint64_t timeout = JobTerminateDOCore::GetSubStepTimeout();
  source.now += timeout;  // at the time-out, not past it
  EXPECT_FALSE(job->ReportDOCoreCorruption());
  EXPECT_FALSE(Contains(log.Lines(), u"JobTerminateDOCore timed out"));
  EXPECT_EQ(std::u16string(job->GetCurrentStep().name), u"JobTerminateDOCore::WaitUntilReadyToTerminate");

  source.now += 1;
  EXPECT_TRUE(job->ReportDOCoreCorruption());
  EXPECT_TRUE(Contains(log.Lines(), u"JobTerminateDOCore timed out"));
  EXPECT_EQ(std::u16string(job->GetCurrentStep().name), u"JobTerminateDOCore::ReportDOCoreCorruption");
  EXPECT_NE(core->GetCoreState().GetSetState(), SystemComponent::kFaulty);  // marked when the step runs

  job->AddRef();
  Corvane::Core::GetInstance()->GetScheduler()->Queue(job);
  for (int turn = 0; turn < 10 && job->GetState() != Corvane::Job::kCompleted; ++turn) FacadeWorld::Dispatch(0);
  EXPECT_EQ(job->GetState(), Corvane::Job::kCompleted);
  EXPECT_EQ(core->GetCoreState().GetSetState(), SystemComponent::kFaulty);
  EXPECT_TRUE(Contains(log.Lines(), u"An error has been detected in the DOCore."));
  job->Release();

  // A faulty DOCore still comes down.
  auto* context = new CallContext;
  ASSERT_TRUE(kit.Terminate(context));
  for (int turn = 0; turn < 800 && context->GetState() == CallContext::kCallInProgress; ++turn) {
    FacadeWorld::Dispatch(0);
    source.now += 50;
  }
  EXPECT_EQ(context->GetState(), CallContext::kSucceeded);
  context->Release();
}

TEST(TeardownTest, TheSubStepsAreNamedAndTheirTimeOutFollowsTheSettings) {
  EXPECT_EQ(std::u16string(JobTerminateDOCore::GetSubStepName(12)), u"StClearAllStations");
  EXPECT_EQ(std::u16string(JobTerminateDOCore::GetSubStepName(1)), u"StNotGeneric");
  EXPECT_EQ(std::u16string(JobTerminateDOCore::GetSubStepName(2)), u"<UNKNOWN JobStep>");
  FacadeWorld world;
  const uint32_t connection = Corvane::GetConnectionTimeout();
  Corvane::SetConnectionTimeout(10000);  // the engine's
  EXPECT_EQ(JobTerminateDOCore::GetSubStepTimeout(), 30000u);
  Corvane::SetConnectionTimeout(30000);  // the default
  EXPECT_EQ(JobTerminateDOCore::GetSubStepTimeout(), 35000u);
  Corvane::SetTerminationTimeout(0);
  EXPECT_EQ(JobTerminateDOCore::GetSubStepTimeout(), 0u);
  Corvane::SetConnectionTimeout(connection);
}

}  // namespace
}  // namespace facade_test
