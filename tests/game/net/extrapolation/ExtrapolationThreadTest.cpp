// An extrapolated update pass on a scheduler worker while the main thread reads the same
// dataset's model under the store lock: the pass sends its samples and the model ends with
// the last of them.

#include <gtest/gtest.h>

#include <atomic>

#include "game/net/instances/NetInstance.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/objects/DDLDeclarations.h"
#include "platform/threads/Thread.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/net/objects/ObjectWorld.h"

namespace {

constexpr uint32_t kNetObjectClass = 39;
constexpr uint32_t kNetInstanceClass = 45;
constexpr int kPasses = 200;
// Bounded: a job that never runs fails instead of hanging.
constexpr int kMaxWaitMs = 20000;
constexpr uint64_t kFirstPassTime = 1000;
// Past the shortest interval, so every position off the model's line goes out.
constexpr uint64_t kPassSpacingMs = 200;

struct PassesJob : Corvane::Job {
  explicit PassesJob(Corvane::DOHandle object) : object(object) {}
  void Execute() override {
    Corvane::RefTemplate<> ref(object);
    auto* instance = static_cast<zyn::NetInstance*>(ref.Get());
    for (int pass = 0; pass < kPasses; ++pass) {
      {
        Corvane::MainLockHold hold;
        // A zigzag: never where the model extrapolates the last samples to.
        instance->m_dsPos.m_x = static_cast<float>(pass % 2 == 0 ? pass : -pass);
      }
      instance->UpdateDataSet(&instance->m_dsPos, Corvane::Time{kFirstPassTime + pass * kPassSpacingMs});
    }
    done.store(true, std::memory_order_release);
  }
  Corvane::DOHandle object;
  std::atomic<bool> done{false};
};

TEST(ExtrapolationThreads, AnUpdatePassOnAWorkerSendsItsSamplesWhileTheMainThreadReadsTheModel) {
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::SetThreadSafetyEnabled(true);
  Corvane::Core* core = Corvane::Core::Acquire();
  ASSERT_TRUE(core->GetScheduler()->HasRunningWorkers());
  {
    objects_test::ObjectWorld world;
    world.AddStation(2);
    world.AddStation(3);
    test::DeclaredClasses classes;
    classes.InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kNetObjectClass);
    classes.InitFileAt(Corvane::GetNetInstance_DDLDeclarations(), kNetInstanceClass - 1);
    auto* instance = static_cast<zyn::NetInstance*>(
        Corvane::DuplicatedObject::CreateWithID(world.local, kNetInstanceClass, 7));
    instance->m_dsPos.m_y = instance->m_dsPos.m_z = 0.0f;
    instance->Publish(0);
    objects_test::ObjectWorld::Duplicate(*instance, objects_test::StationHandle(2));
    objects_test::ObjectWorld::Duplicate(*instance, objects_test::StationHandle(3));
    world.outbox.sent.clear();

    auto* job = new PassesJob(instance->PeekHandle());
    job->AddRef();
    core->GetScheduler()->Queue(job);
    uint64_t lastSeen = 0;
    bool ordered = true;
    for (int waited = 0; !job->done.load(std::memory_order_acquire) && waited < kMaxWaitMs; ++waited) {
      {
        Corvane::MainLockHold hold;
        const uint64_t time = instance->m_dsPos.GetModel().GetLastSampleTime().value;
        ordered = ordered && time >= lastSeen;
        lastSeen = time;
      }
      platform::SleepMs(1);
    }
    ASSERT_TRUE(job->done.load());
    job->Release();
    Corvane::MainLockHold hold;
    EXPECT_TRUE(ordered);
    EXPECT_EQ(instance->m_dsPos.GetModel().GetLastSampleTime().value, kFirstPassTime + (kPasses - 1) * kPassSpacingMs);
    EXPECT_EQ(world.outbox.Sent("UPDATE").size(), static_cast<size_t>(kPasses) * 2);
    EXPECT_EQ(instance->m_dsPos.GetExtrapolationState(), 0);
    instance->DeleteMain();
  }
  Corvane::Core::ReleaseInstance();
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::SetSchedulerThreadEnabled(false);
}

}  // namespace
