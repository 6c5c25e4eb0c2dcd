// The kit's runtime from several threads at once, in threaded mode.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "net/kit/memory/MemoryManager.h"
#include "net/kit/memory/RefCountedObject.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/CriticalSection.h"
#include "net/kit/threads/ThreadVariable.h"
#include "net/kit/threads/ThreadedMode.h"

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 2000;

// The threaded mode is global to the process, so the fixture remembers it and puts it back after
// each test.
class KitThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wasThreaded_ = Corvane::IsThreadedMode();
    Corvane::SetThreadedMode(true);
  }
  void TearDown() override { Corvane::SetThreadedMode(wasThreaded_); }

  template <typename Body>
  static void RunOnThreads(Body body) {
    std::vector<std::thread> threads;
    // The body is captured by reference, which holds because all threads are joined before this
    // returns; t is copied because the loop goes on changing it.
    for (int t = 0; t < kThreads; ++t) threads.emplace_back([&body, t] { body(t); });
    for (std::thread& thread : threads) thread.join();
  }

  bool wasThreaded_ = true;
};

TEST_F(KitThreadsTest, ACriticalSectionExcludesAndNests) {
  Corvane::CriticalSection lock(Corvane::kLockLevelDefault);
  int counter = 0;  // guarded by the lock
  RunOnThreads([&](int) {
    for (int i = 0; i < kRounds; ++i) {
      Corvane::ScopedCS outer(lock);
      Corvane::ScopedCS inner(lock);  // re-entrant for its holder
      ++counter;
    }
  });
  // 4 threads times 2000 rounds gives 8000; a lower count would mean lost increments.
  EXPECT_EQ(counter, kThreads * kRounds);
  EXPECT_EQ(lock.GetLevel(), Corvane::kLockLevelDefault);
}

TEST_F(KitThreadsTest, ALockTakenBeforeTheKitWentSingleThreadedIsStillLeft) {
  Corvane::CriticalSection lock(0);
  lock.Enter();
  Corvane::SetThreadedMode(false);
  lock.Enter();  // inert
  lock.Leave();  // inert
  // The mode is still off here, yet this Leave must release the lock, because the first Enter
  // really took it.
  lock.Leave();  // releases the real hold
  Corvane::SetThreadedMode(true);
  // Only another thread can show that the lock is free, as its holder could simply enter again. If
  // it were still held, the join would hang.
  std::thread other([&] {
    lock.Enter();
    lock.Leave();
  });
  other.join();
}

TEST_F(KitThreadsTest, ReferencesAndKitBlocksFromSeveralThreads) {
  auto* shared = new Corvane::Buffer(64);
  RunOnThreads([&](int t) {
    for (int i = 0; i < kRounds; ++i) {
      shared->AddRef();
      // Sizes run from 16 to 16 + 24 + 63 = 103 bytes, so the threads mix different block sizes.
      void* block = Corvane::MemoryManager::Allocate(Corvane::MemoryManager::GetDefault(), 16 + t * 8 + i % 64);
      ASSERT_NE(block, nullptr);
      static_cast<unsigned char*>(block)[0] = static_cast<unsigned char>(i);
      Corvane::MemoryManager::Free(Corvane::MemoryManager::GetDefault(), block);
      shared->Release();
    }
  });
  EXPECT_EQ(shared->GetRefCount(), 1);
  EXPECT_EQ(shared->Release(), 0u);
}

TEST_F(KitThreadsTest, ThreadVariablesKeepOneValuePerThread) {
  Corvane::ThreadVariable<int> value(0);
  std::atomic<int> wrong{0};
  RunOnThreads([&](int t) {
    for (int i = 0; i < kRounds; ++i) {
      value.Get() += t + 1;
    }
    // Thread 3 adds 4 in each round and must end at 8000; a shared value would mix the sums.
    if (value.Get() != kRounds * (t + 1)) ++wrong;
    // Has to run on the thread whose values it drops, hence the call before the body ends.
    Corvane::ThreadVariableRegistry::ReleaseCurrentThread();
  });
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(value.GetThreadCount(), 0u);
}

}  // namespace
