#include "platform/threads/Event.h"
#include "platform/threads/Semaphore.h"
#include "platform/threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace platform {
namespace {

TEST(EventTest, WaitForAnyReturnsTheLowestSignalledIndexAndConsumesOnlyIt) {
  Event quit(EventReset::Auto), wake(EventReset::Auto), other(EventReset::Auto);
  Event* events[] = {&quit, &wake, &other};
  wake.Signal();
  quit.Signal();
  EXPECT_EQ(WaitForAnyEvent(events, 3, kWaitForever), 0);
  EXPECT_TRUE(wake.IsSignalled());
  EXPECT_EQ(WaitForAnyEvent(events, 3, kWaitForever), 1);
  EXPECT_EQ(WaitForAnyEvent(events, 3, 0), kWaitTimedOut);
}

TEST(EventTest, ManualResetStaysSignalledUntilReset) {
  Event gate(EventReset::Manual);
  gate.Signal();
  EXPECT_TRUE(gate.Wait(0));
  EXPECT_TRUE(gate.Wait(0));
  gate.Reset();
  EXPECT_FALSE(gate.Wait(0));
}

TEST(EventTest, WaitTimesOutWhenNothingSignals) {
  Event never(EventReset::Auto);
  EXPECT_FALSE(never.Wait(5));
}

TEST(EventTest, AutoResetReleasesOneWaiterPerSignal) {
  Event ready(EventReset::Auto);
  std::atomic<int> woken{0};
  struct Context {
    Event* event;
    std::atomic<int>* woken;
  } context{&ready, &woken};
  auto waiter = [](void* raw) -> uint32_t {
    auto* c = static_cast<Context*>(raw);
    c->event->Wait();
    c->woken->fetch_add(1);
    return 0;
  };
  Thread first, second;
  ASSERT_TRUE(first.Start("waiter1", waiter, &context));
  ASSERT_TRUE(second.Start("waiter2", waiter, &context));
  ready.Signal();
  while (woken.load() < 1) YieldThread();
  SleepMs(10);
  EXPECT_EQ(woken.load(), 1);
  ready.Signal();
  first.Join();
  second.Join();
  EXPECT_EQ(woken.load(), 2);
}

TEST(SemaphoreTest, ReleaseBeyondTheMaximumFailsWithoutChange) {
  Semaphore slots(1, 2);
  EXPECT_TRUE(slots.Release());
  EXPECT_FALSE(slots.Release());
  EXPECT_EQ(slots.GetCount(), 2);
  EXPECT_TRUE(slots.Acquire(0));
  EXPECT_TRUE(slots.Acquire(0));
  EXPECT_FALSE(slots.Acquire(1));
}

}  // namespace
}  // namespace platform
