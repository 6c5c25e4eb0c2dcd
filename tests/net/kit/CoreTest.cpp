/*
 * Checks the lifetime of the shared Core and what depends on it. The first Acquire creates the
 * core and later ones add a reference; the release that matches the first destroys it. The
 * scheduler and the per-thread security contexts work only in between, and calls made without a
 * core do nothing. Without a scheduler thread, queued jobs run when the test dispatches them.
 */
#include "net/kit/core/Core.h"

#include <gtest/gtest.h>

#include <thread>

#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/SecurityContexts.h"
#include "net/kit/jobs/Job.h"
#include "net/kit/threads/ThreadedMode.h"

namespace {

struct CountedJob : Corvane::Job {
  void Execute() override { ++runs; }
  int runs = 0;
};

// The game's settings: no scheduler thread, no locks.
class CoreTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the settings are in place before the first Acquire reads them.
  CoreTest() {
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(false);
  }
  ~CoreTest() override {
    Corvane::SetSchedulerThreadEnabled(true);
    Corvane::SetThreadSafetyEnabled(true);
    Corvane::SetThreadedMode(true);
  }
};

TEST_F(CoreTest, TheCoreIsSharedBySlotThreeAndItsLastReleaseDestroysIt) {
  // The core is shared by the whole process, so this fails if an earlier test forgot a release.
  ASSERT_EQ(Corvane::Core::GetInstance(), nullptr);
  Corvane::Core* core = Corvane::Core::Acquire();
  ASSERT_NE(core, nullptr);
  EXPECT_FALSE(Corvane::IsThreadedMode());  // locks skipped
  EXPECT_EQ(Corvane::Core::GetInstance(), core);
  EXPECT_EQ(Corvane::InstanceControl::GetInstance(Corvane::Core::kSlot, 0)->GetObject(), core);
  EXPECT_EQ(Corvane::Core::GetLiveCount(), 1u);
  ASSERT_NE(core->GetScheduler(), nullptr);
  EXPECT_FALSE(core->GetScheduler()->HasRunningWorkers());
  EXPECT_EQ(Corvane::Core::Acquire(), core);
  EXPECT_EQ(core->GetRefCount(), 2u);

  auto* job = new CountedJob;
  // Keeps the job alive past its run, so the counter can still be read.
  job->AddRef();
  core->GetScheduler()->Queue(job);
  Corvane::Scheduler::DispatchCurrent(Corvane::Scheduler::kNoTimeout);
  EXPECT_EQ(job->runs, 1);
  job->Release();

  Corvane::Core::ReleaseInstance();
  EXPECT_EQ(Corvane::Core::GetInstance(), core);
  Corvane::Core::ReleaseInstance();
  EXPECT_EQ(Corvane::Core::GetInstance(), nullptr);
  EXPECT_EQ(Corvane::Core::GetLiveCount(), 0u);
  Corvane::Scheduler::DispatchCurrent(0);  // no core: nothing
}

TEST_F(CoreTest, EachThreadKeepsItsOwnStackOfSecurityContexts) {
  using Corvane::SecurityContexts;
  SecurityContexts::Push(1, 2);  // no core: nothing
  EXPECT_EQ(SecurityContexts::TopFirst(), 0u);
  Corvane::Core::Acquire();
  SecurityContexts::Push(1, 2);
  SecurityContexts::Push(3, 4);
  EXPECT_EQ(SecurityContexts::TopFirst(), 3u);
  EXPECT_EQ(SecurityContexts::TopSecond(), 4u);
  // Starts at a value no push uses, so the 0 below must have been read by the other thread.
  uint32_t seenElsewhere = 99;
  std::thread other([&] { seenElsewhere = SecurityContexts::TopFirst(); });
  other.join();
  EXPECT_EQ(seenElsewhere, 0u);
  SecurityContexts::Pop();
  // The pop uncovers the pair (1, 2) pushed first; both values leave the stack together.
  EXPECT_EQ(SecurityContexts::TopSecond(), 2u);
  SecurityContexts::Pop();
  SecurityContexts::Pop();  // empty: nothing
  EXPECT_EQ(SecurityContexts::TopFirst(), 0u);
  Corvane::Core::ReleaseInstance();
}

TEST(KitCoreSettings, TheConnectionModeRemembersWhetherItIsNotZero) {
  Corvane::SetConnectionMode(2);
  EXPECT_EQ(Corvane::GetConnectionMode(), 2u);
  EXPECT_TRUE(Corvane::IsConnectionModeNonZero());
  Corvane::SetConnectionMode(0);
  EXPECT_FALSE(Corvane::IsConnectionModeNonZero());
}

}  // namespace
