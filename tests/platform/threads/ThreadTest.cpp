/*
 * Covers the life of a thread from Start through Resume to Join, the name it carries, its id, and
 * re-entry of a critical section. The threads write into variables on the test's stack; the plain
 * ones are read only after Join, which orders the writes before the reads.
 */
#include "platform/threads/CriticalSection.h"
#include "platform/threads/Thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstring>

namespace platform {
namespace {

TEST(ThreadTest, SuspendedThreadRunsOnlyAfterResumeAndCarriesItsName) {
  struct Context {
    std::atomic<bool> ran{false};
    // Sixteen bytes are what the kernel keeps for a name, terminator included.
    char name[16] = {};
  } context;
  Thread thread;
  ASSERT_TRUE(thread.Start(
      "FileSystem",
      [](void* raw) -> uint32_t {
        auto* c = static_cast<Context*>(raw);
        pthread_getname_np(pthread_self(), c->name, sizeof(c->name));
        c->ran = true;
        return 7;
      },
      &context, {.stackBytes = 64 * 1024, .startSuspended = true}));
  // Gives the thread time to run if the suspended start did not hold.
  SleepMs(10);
  EXPECT_FALSE(context.ran.load());
  thread.Resume();
  // Join hands back the thread function's return value.
  EXPECT_EQ(thread.Join(), 7u);
  EXPECT_TRUE(context.ran.load());
  EXPECT_STREQ(context.name, "FileSystem");
}

TEST(ThreadTest, LongNamesAreCutToWhatTheKernelKeeps) {
  char name[16] = {};
  Thread thread;
  ASSERT_TRUE(thread.Start(
      "MSFileSource Read Helper",
      [](void* raw) -> uint32_t {
        pthread_getname_np(pthread_self(), static_cast<char*>(raw), 16);
        return 0;
      },
      name));
  thread.Join();
  EXPECT_STREQ(name, "MSFileSource Re");
}

TEST(CriticalSectionTest, TheSameThreadMayEnterAgain) {
  CriticalSection section;
  section.Enter();
  EXPECT_TRUE(section.TryEnter());
  // Two successful enters need two leaves before another thread could get in.
  section.Leave();
  section.Leave();
}

TEST(ThreadTest, ThreadIdsDifferBetweenThreads) {
  // Starts at 0 so that the check below also shows that the thread ran and got a nonzero id.
  uint32_t other = 0;
  Thread thread;
  thread.Start("ids", [](void* raw) -> uint32_t {
    *static_cast<uint32_t*>(raw) = GetCurrentThreadId();
    return 0;
  }, &other);
  thread.Join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, GetCurrentThreadId());
}

}  // namespace
}  // namespace platform
