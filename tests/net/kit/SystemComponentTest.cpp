#include "net/kit/components/SystemComponent.h"

#include <gtest/gtest.h>

#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/StepSequenceJob.h"
#include "net/kit/threads/SpinTest.h"
#include "net/kit/threads/ThreadedMode.h"
#include "platform/threads/Thread.h"

namespace {

using Corvane::SystemComponent;
using Corvane::SystemComponentGroup;

SystemComponent* Forced(SystemComponent::State state) {
  auto* component = new SystemComponent(u"member");
  component->SetState(state, true);
  return component;
}

TEST(KitSystemComponents, TheStateMachineAllowsItsChangesOnly) {
  SystemComponent c(u"c");
  struct Case {
    SystemComponent::State from;
    SystemComponent::State to;
    bool allowed;
  };
  const Case cases[] = {
      {SystemComponent::kUninitialized, SystemComponent::kInitializing, true},
      {SystemComponent::kUninitialized, SystemComponent::kReady, false},
      {SystemComponent::kInitializing, SystemComponent::kReady, true},
      {SystemComponent::kReady, SystemComponent::kTerminated, false},
      {SystemComponent::kInUse, SystemComponent::kTerminationPending, true},
      {SystemComponent::kTerminationPending, SystemComponent::kTerminating, true},  // use count 0
      {SystemComponent::kTerminated, SystemComponent::kInitializing, true},
      {SystemComponent::kTerminated, SystemComponent::kReady, false},
      {SystemComponent::kReady, SystemComponent::kFaulty, true},
      {SystemComponent::kFaulty, SystemComponent::kReady, true},
  };
  for (const Case& k : cases) {
    c.SetState(k.from, true);
    EXPECT_EQ(c.CanSwitchTo(k.to), k.allowed) << k.from << " -> " << k.to;
    EXPECT_EQ(c.SetState(k.to), k.allowed);
  }
}

TEST(KitSystemComponents, AComponentInitialisesTerminatesAndWaitsForItsLastUser) {
  SystemComponent c(u"c");
  EXPECT_EQ(c.Initialize(), SystemComponent::kReady);
  {
    Corvane::SystemComponentUse use(&c, u"test");
    ASSERT_TRUE(use.IsAcquired());
    EXPECT_EQ(c.GetState(), SystemComponent::kInUse);
    Corvane::SystemComponentUse second(&c, u"test");
    EXPECT_EQ(c.GetUseCount(), 2u);
    EXPECT_EQ(c.Terminate(), SystemComponent::kTerminationPending);
    EXPECT_EQ(c.Terminate(), SystemComponent::kTerminationPending);  // still used
  }
  EXPECT_EQ(c.GetState(), SystemComponent::kTerminating);  // the last user went
  EXPECT_EQ(c.Terminate(), SystemComponent::kTerminated);
  Corvane::SystemComponentUse late(&c, u"test");
  EXPECT_FALSE(late.IsAcquired());  // not ready
  EXPECT_EQ(c.Initialize(), SystemComponent::kReady);  // again from Terminated
}

TEST(KitSystemComponents, AGroupsStateIsTheAggregateOfItsMembers) {
  using S = SystemComponent;
  struct Case {
    std::vector<S::State> members;
    S::State aggregate;
  };
  const Case cases[] = {
      {{S::kReady, S::kFaulty}, S::kFaulty},
      {{S::kReady, S::kInconsistent}, S::kInconsistent},
      {{S::kUninitialized, S::kUninitialized}, S::kUninitialized},
      {{S::kTerminated}, S::kTerminated},
      {{S::kReady, S::kInUse}, S::kReady},
      {{S::kUninitialized, S::kReady}, S::kInitializing},
      {{S::kReady, S::kTerminated}, S::kTerminating},
      {{S::kTerminating, S::kTerminated}, S::kTerminating},
      {{S::kUninitialized, S::kTerminated}, S::kInconsistent},
  };
  for (const Case& c : cases) {
    SystemComponentGroup group(u"g");
    for (S::State state : c.members) {
      S* member = Forced(state);
      group.AddComponent(member);
      member->Release();
    }
    EXPECT_EQ(group.GetAggregateState(), c.aggregate);
  }
  // A group in use maps its aggregate.
  SystemComponentGroup used(u"used");
  S* member = Forced(S::kReady);
  used.AddComponent(member);
  member->Release();
  used.Initialize();
  EXPECT_EQ(used.GetState(), S::kReady);
  Corvane::SystemComponentUse use(&used, u"test");
  EXPECT_EQ(used.GetAggregateState(), S::kInUse);
}

TEST(KitSystemComponents, AGroupDrivesItsMembersThroughInitialisationAndTermination) {
  SystemComponentGroup group(u"g");
  auto* a = new SystemComponent(u"a");
  auto* b = new SystemComponent(u"b");
  group.AddComponent(a);
  group.AddComponent(b);
  EXPECT_EQ(a->GetParent(), &group);
  EXPECT_EQ(group.Initialize(), SystemComponent::kInitializing);
  EXPECT_EQ(group.GetState(), SystemComponent::kInitializing);  // the members initialise now
  EXPECT_EQ(a->GetState(), SystemComponent::kReady);
  EXPECT_EQ(group.GetState(), SystemComponent::kReady);
  EXPECT_TRUE(group.TestState(0).IsSuccess());
  EXPECT_EQ(b->GetState(), SystemComponent::kTerminated);
  EXPECT_TRUE(group.RemoveComponent(a));
  EXPECT_FALSE(group.RemoveComponent(a));
  EXPECT_EQ(group.GetComponentCount(), 1u);
  a->Release();
  b->Release();
}

// A job that waits for its own scheduler's component from inside the dispatch.
class WaitingInside : public Corvane::StepSequenceJob {
 public:
  explicit WaitingInside(SystemComponentGroup* group) : group_(group) {
    SetNextStep(Step(&WaitingInside::Wait, u"WaitingInside::Wait"));
  }
  void Wait() {
    Corvane::SignalErrorCode(0);
    result = group_->TestState(1000).GetCode();
    error = Corvane::GetLastErrorCode();
    SetNextStep(Step(&WaitingInside::Stop, u"WaitingInside::Stop"));
  }
  void Stop() { TerminateGroupThen(group_, Step(&WaitingInside::Done, u"WaitingInside::Done")); }
  void Done() { Finish(); }
  uint32_t result = 0;
  uint32_t error = 0;

 private:
  SystemComponentGroup* group_;
};

TEST(KitSystemComponents, TheCoreKeepsTheRootAndAWaitInsideTheDispatchIsRefused) {
  Corvane::SetSchedulerThreadEnabled(false);
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::Core* core = Corvane::Core::Acquire();
  Corvane::SystemComponents* root = core->GetSystemComponents();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->GetCoreGroup(), nullptr);
  EXPECT_EQ(root->GetName(), u"System Components");
  EXPECT_EQ(root->GetCoreGroup()->GetName(), u"Core");
  // A group settles one step each time its state is read: its members were initialised
  // as the core was built, the group follows now.
  EXPECT_EQ(root->GetCoreGroup()->GetState(), SystemComponent::kReady);
  ASSERT_NE(core->GetCallContextRegister(), nullptr);
  EXPECT_EQ(core->GetCallContextRegister()->GetState(), SystemComponent::kReady);
  EXPECT_EQ(core->GetScheduler()->CountJobs(), 1u);  // its expiry job

  SystemComponentGroup group(u"Session");
  SystemComponent* busy = Forced(SystemComponent::kReady);
  group.AddComponent(busy);
  group.Initialize();
  group.GetState();
  auto* use = new Corvane::SystemComponentUse(busy, u"test");
  auto* job = new WaitingInside(&group);
  job->AddRef();
  core->GetScheduler()->Queue(job);
  core->GetScheduler()->Dispatch(Corvane::Scheduler::kNoTimeout, 0);
  EXPECT_EQ(job->result, Corvane::kOutcomeExpired);
  EXPECT_EQ(job->error, Corvane::kErrorInvalidWait);
  EXPECT_EQ(job->GetState(), Corvane::Job::kDelayed);  // the group is still in use: again in 50 ms
  delete use;
  busy->Release();
  for (int i = 0; i < 100 && job->GetState() != Corvane::Job::kCompleted; ++i) {
    platform::SleepMs(10);
    Corvane::Scheduler::DispatchCurrent(0);
  }
  EXPECT_EQ(job->GetState(), Corvane::Job::kCompleted);
  job->Release();
  Corvane::Core::ReleaseInstance();  // terminates the root and waits for it
  EXPECT_EQ(Corvane::Core::GetLiveCount(), 0u);
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::SetThreadSafetyEnabled(true);
  Corvane::SetThreadedMode(true);
}

}  // namespace
