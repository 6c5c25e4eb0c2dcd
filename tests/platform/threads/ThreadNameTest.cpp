/*
 * Names a running thread through its id, and the calling thread through kCurrentThreadId, then
 * reads the result back from /proc, where the kernel keeps it.
 */
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>

namespace platform {
namespace {

std::string ThreadComm(uint32_t threadId) {
  std::ifstream file("/proc/self/task/" + std::to_string(threadId) + "/comm");
  std::string name;
  std::getline(file, name);
  return name;
}

TEST(ThreadNameTest, AnotherThreadIsNamedByItsIdAndTheCallerByTheCurrentId) {
  struct Context {
    std::atomic<uint32_t> id{0};
    // Holds the thread in its function until its name has been set and read; once it ended, its
    // /proc entry would be gone.
    Event done{EventReset::Manual};
  } context;
  Thread thread;
  ASSERT_TRUE(thread.Start("unnamed", [](void* raw) -> uint32_t {
    auto* c = static_cast<Context*>(raw);
    c->id = GetCurrentThreadId();
    c->done.Wait();
    return 0;
  }, &context));
  while (context.id.load() == 0) YieldThread();

  EXPECT_TRUE(SetThreadNameById(context.id, "MSFileSource Read Helper"));
  // The kernel keeps 15 characters and a terminator, so the name is cut after "Re".
  EXPECT_EQ(ThreadComm(context.id), "MSFileSource Re");
  context.done.Signal();
  thread.Join();

  // The runner's own thread is renamed below, so its name is saved here and put back afterwards.
  char original[16] = {};
  pthread_getname_np(pthread_self(), original, sizeof(original));
  EXPECT_TRUE(SetThreadNameById(kCurrentThreadId, "zynMulticore"));
  EXPECT_EQ(ThreadComm(GetCurrentThreadId()), "zynMulticore");
  SetCurrentThreadName(original);

  // This id is above the largest that Linux hands out, so no thread can have it.
  EXPECT_FALSE(SetThreadNameById(0x7FFFFFF0u, "nobody"));
}

}  // namespace
}  // namespace platform
