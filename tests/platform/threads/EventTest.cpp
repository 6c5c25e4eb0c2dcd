/*
 * Covers events and semaphores, first from one thread, where each result is determined, then
 * across threads, where lost or misdirected wakes would show. Threads get their shared state
 * through the void pointer given to Start, and that state lives on the test's stack, so each
 * thread is joined before the test returns. Counts that must stay unchanged are checked while the
 * waiters still sleep, and only then are those waiters released.
 */
#include "platform/threads/Event.h"
#include "platform/threads/Semaphore.h"
#include "platform/threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace platform {
namespace {

TEST(EventTest, WaitForAnyReturnsTheLowestSignalledIndexAndConsumesOnlyIt) {
  // wake is signalled before quit, yet the first wait gives 0: position in the array decides, not
  // the order of signals. wake keeps its signal for the second wait, which gives 1, and the third
  // finds nothing left.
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
  // The second wait succeeds because the first took nothing from a manual-reset event.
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
  // Both waiters share one context, as the test counts how many were released and not which.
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
  // The signal holds even if neither waiter has reached Wait yet: an auto-reset event stays
  // signalled until a wait consumes it.
  ready.Signal();
  while (woken.load() < 1) YieldThread();
  // Gives a second waiter, released by mistake, time to show in the count.
  SleepMs(10);
  EXPECT_EQ(woken.load(), 1);
  // Releases the remaining waiter; without it one of the joins would never return.
  ready.Signal();
  first.Join();
  second.Join();
  EXPECT_EQ(woken.load(), 2);
}

// Threads bounce two auto-reset events while others wait on events of their own: every
// signal must reach its waiter, and no idle waiter may take a signal it was not given.
TEST(EventThreadsTest, PingPongReachesItsPartnerWhileOtherWaitersSleep) {
  constexpr int kRounds = 2000;
  constexpr int kIdleWaiters = 3;
  Event ping(EventReset::Auto), pong(EventReset::Auto);
  Event idle[kIdleWaiters] = {Event(EventReset::Auto), Event(EventReset::Auto), Event(EventReset::Auto)};
  std::atomic<int> idleReturns{0};
  struct Idle {
    Event* event;
    std::atomic<int>* returns;
  } idleContexts[kIdleWaiters];
  Thread idleThreads[kIdleWaiters];
  for (int i = 0; i < kIdleWaiters; ++i) {
    idleContexts[i] = {&idle[i], &idleReturns};
    ASSERT_TRUE(idleThreads[i].Start("idle", [](void* raw) -> uint32_t {
      auto* c = static_cast<Idle*>(raw);
      c->event->Wait();
      c->returns->fetch_add(1);
      return 0;
    }, &idleContexts[i]));
  }
  struct Pair {
    Event* ping;
    Event* pong;
  } pair{&ping, &pong};
  Thread partner;
  // The main thread signals ping again only after pong has come back, so two signals of one event
  // never merge into one and both loops run the same 2000 rounds.
  ASSERT_TRUE(partner.Start("partner", [](void* raw) -> uint32_t {
    auto* p = static_cast<Pair*>(raw);
    for (int round = 0; round < kRounds; ++round) {
      p->ping->Wait();
      p->pong->Signal();
    }
    return 0;
  }, &pair));
  for (int round = 0; round < kRounds; ++round) {
    ping.Signal();
    // The bound turns a lost wake into a failed test instead of a hang.
    ASSERT_TRUE(pong.Wait(10000));
  }
  partner.Join();
  // Checked before the idle events are signalled, so any return counted here took a signal meant
  // for ping or pong.
  EXPECT_EQ(idleReturns.load(), 0);
  for (Event& event : idle) event.Signal();
  for (Thread& thread : idleThreads) thread.Join();
  EXPECT_EQ(idleReturns.load(), kIdleWaiters);
}

// A sleeping wait for several events (more than fit on its stack) returns the index of
// the one signalled from another thread; a timed wait returns by its deadline.
TEST(EventThreadsTest, SleepingWaitForManyEventsWakesForTheOneSignalled) {
  constexpr int kEvents = 20;
  constexpr int kSignalled = 13;
  std::unique_ptr<Event> owned[kEvents];
  Event* events[kEvents];
  for (int i = 0; i < kEvents; ++i) {
    // Even indices are auto-reset and odd ones manual-reset, so number 13 is manual and keeps its
    // signal after the wait has returned.
    owned[i] = std::make_unique<Event>(i % 2 == 0 ? EventReset::Auto : EventReset::Manual);
    events[i] = owned[i].get();
  }
  events[4] = nullptr;  // null entries are skipped
  Thread signaller;
  ASSERT_TRUE(signaller.Start("signaller", [](void* raw) -> uint32_t {
    // The delay lets the main thread fall asleep in its wait, so that the signal has to wake it
    // and is not simply found set.
    SleepMs(20);
    static_cast<Event*>(raw)->Signal();
    return 0;
  }, events[kSignalled]));
  EXPECT_EQ(WaitForAnyEvent(events, kEvents, kWaitForever), kSignalled);
  signaller.Join();
  EXPECT_TRUE(events[kSignalled]->IsSignalled());  // manual-reset: still signalled
  // Without the reset the next wait would return 13 at once instead of timing out.
  events[kSignalled]->Reset();
  EXPECT_EQ(WaitForAnyEvent(events, kEvents, 15), kWaitTimedOut);
}

TEST(SemaphoreTest, ReleaseBeyondTheMaximumFailsWithoutChange) {
  // Starts at 1 of at most 2: the first Release makes 2, the second is refused and the count stays
  // 2. Two acquires then empty it and the third runs into its time limit.
  Semaphore slots(1, 2);
  EXPECT_TRUE(slots.Release());
  EXPECT_FALSE(slots.Release());
  EXPECT_EQ(slots.GetCount(), 2);
  EXPECT_TRUE(slots.Acquire(0));
  EXPECT_TRUE(slots.Acquire(0));
  EXPECT_FALSE(slots.Acquire(1));
}

TEST(SemaphoreTest, TryAcquireTakesOnlyWhatIsThere) {
  Semaphore slots(2, 4);
  EXPECT_TRUE(slots.TryAcquire());
  EXPECT_TRUE(slots.TryAcquire());
  EXPECT_FALSE(slots.TryAcquire()) << "none left: no wait, no change";
  EXPECT_EQ(slots.GetCount(), 0);
  EXPECT_TRUE(slots.Release());
  EXPECT_TRUE(slots.TryAcquire());
}

TEST(SemaphoreTest, HandoffsBetweenTwoThreadsLoseNoWake) {
  // Each side releases the other and waits on its own, so a release that missed a waiter
  // would leave both waiting (the bounded waits then fail the test instead of hanging it).
  constexpr int kHandoffs = 20000;
  // Each semaphore holds at most 1. The strict turns keep the count at 0 or 1, so no Release in
  // the loops meets the maximum.
  struct Pair {
    Semaphore ping{0, 1};
    Semaphore pong{0, 1};
    std::atomic<int> failures{0};
  } pair;
  Thread other;
  ASSERT_TRUE(other.Start("pong", [](void* raw) -> uint32_t {
    auto* shared = static_cast<Pair*>(raw);
    for (int i = 0; i < kHandoffs; ++i) {
      // A timeout is counted and the loop goes on, so that the other side still gets its release
      // and both threads reach their end.
      if (!shared->ping.Acquire(5000)) shared->failures.fetch_add(1);
      shared->pong.Release();
    }
    return 0;
  }, &pair));
  int failures = 0;
  for (int i = 0; i < kHandoffs; ++i) {
    pair.ping.Release();
    if (!pair.pong.Acquire(5000)) ++failures;
  }
  other.Join();
  // The other thread's count is complete only after Join.
  EXPECT_EQ(failures + pair.failures.load(), 0);
  EXPECT_EQ(pair.ping.GetCount(), 0);
  EXPECT_EQ(pair.pong.GetCount(), 0);
  // With a count of 0 and a maximum of 1, releasing 2 is refused as a whole.
  EXPECT_FALSE(pair.ping.Release(2)) << "the maximum still holds";
}

}  // namespace
}  // namespace platform
