// References and operations from a scheduler worker thread while the main thread resolves
// and releases references to the same object: every count comes back to where it was.

#include <gtest/gtest.h>

#include <atomic>

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/jobs/Scheduler.h"
#include "platform/threads/Thread.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

constexpr int kRounds = 2000;
// Bounded: a job that never runs fails instead of hanging.
constexpr int kMaxWaitMs = 20000;

struct ChurnJob : Corvane::Job {
  ChurnJob(DOHandle object, DOHandle station) : object(object), station(station) {}
  void Execute() override {
    for (int i = 0; i < kRounds; ++i) {
      Corvane::RefTemplate<> ref(object);
      Corvane::ChangeDupSetOperation change(ref.Get(), station, i % 2 == 0, 0, false);
      Corvane::ExecuteOperation(*ref.Get(), change);
    }
    done.store(true, std::memory_order_release);
  }
  DOHandle object;
  DOHandle station;
  std::atomic<bool> done{false};
};

TEST(ObjectThreads, AWorkersOperationsAndTheMainThreadsReferencesLeaveTheCountsWhole) {
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::Core* core = Corvane::Core::Acquire();
  ASSERT_TRUE(core->GetScheduler()->HasRunningWorkers());
  {
    ObjectWorld world;
    DuplicatedObject* station = world.AddStation(2);
    DuplicatedObject* object = world.AddThing(1);
    uint16_t stationTotal = station->GetTotalReferences();
    auto* job = new ChurnJob(object->PeekHandle(), station->PeekHandle());
    job->AddRef();
    core->GetScheduler()->Queue(job);
    for (int i = 0; i < kRounds; ++i) {
      Corvane::RefTemplate<> user(object->PeekHandle(), Corvane::DORef::kUser);
      Corvane::RefTemplate<> system(station->PeekHandle());
    }
    for (int waited = 0; !job->done.load(std::memory_order_acquire) && waited < kMaxWaitMs; ++waited) platform::SleepMs(1);
    ASSERT_TRUE(job->done.load());
    job->Release();
    Corvane::MainLockHold hold;
    EXPECT_EQ(object->GetTotalReferences(), 1);
    EXPECT_EQ(object->GetSystemReferences(), 0);
    EXPECT_EQ(station->GetTotalReferences(), stationTotal);
    EXPECT_TRUE(object->GetDuplicationSet().IsEmpty());
    EXPECT_EQ(world.outbox.sent.size(), static_cast<size_t>(kRounds / 2));
  }
  Corvane::Core::ReleaseInstance();
  Corvane::SetSchedulerThreadEnabled(false);
}

}  // namespace
}  // namespace objects_test
