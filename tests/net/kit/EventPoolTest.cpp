/*
 * Checks a fixed-size pool of waiters that one thread waits on as a group. Register takes a free
 * slot, Signal marks a waiter, Wait returns a marked one or times out, and Unregister frees the
 * slot.
 */
#include "net/kit/threads/EventPool.h"

#include <gtest/gtest.h>

#include <thread>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"

namespace {

using Corvane::EventPool;

TEST(KitEventPool, AWaitWithNothingSignalledTimesOut) {
  EventPool pool(2);
  EventPool::Waiter* waiter = pool.Register(1, 2);
  ASSERT_NE(waiter, nullptr);
  EventPool::Waiter* woken = nullptr;
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(pool.Wait(5, woken));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorTimeout);
  EXPECT_EQ(woken, nullptr);
  pool.Unregister(waiter);
}

TEST(KitEventPool, SlotsAreTakenInOrderAndFreedByUnregistering) {
  EventPool pool(2);
  EventPool::Waiter* a = pool.Register(10, 11);
  EventPool::Waiter* b = pool.Register(20, 21);
  EXPECT_EQ(pool.Register(30, 31), nullptr);  // full
  EXPECT_EQ(pool.GetWaiterCount(), 2);
  EXPECT_EQ(a->slot, 0);
  EXPECT_EQ(b->second, 21u);
  pool.Signal(b);
  pool.Signal(a);
  EventPool::Waiter* woken = nullptr;
  ASSERT_TRUE(pool.Wait(0, woken));
  EXPECT_EQ(woken, a);  // the lowest signalled slot first
  // The first wait used up the signal of a, so this one reaches b.
  ASSERT_TRUE(pool.Wait(0, woken));
  EXPECT_EQ(woken, b);
  pool.Signal(a);
  // Withdraws a signal nobody has waited for yet, so the next wait finds nothing.
  pool.ResetWaiter(a);
  EXPECT_FALSE(pool.Wait(0, woken));
  pool.Unregister(a);
  EventPool::Waiter* c = pool.Register(30, 31);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->slot, 0);
  pool.Unregister(b);
  pool.Unregister(c);
  EXPECT_EQ(pool.GetWaiterCount(), 0);
}

TEST(KitEventPool, AnotherThreadsSignalWakesTheWait) {
  EventPool pool(1);
  EventPool::Waiter* waiter = pool.Register(7, 0);
  // The signal may come before or after the wait begins; it stays pending, so neither order loses
  // it.
  std::thread signaller([&] { pool.Signal(waiter); });
  EventPool::Waiter* woken = nullptr;
  EXPECT_TRUE(pool.Wait(EventPool::kInfinite, woken));
  // The waiter may be unregistered only once the other thread can no longer touch it.
  signaller.join();
  EXPECT_EQ(woken->first, 7u);
  pool.Unregister(waiter);
}

}  // namespace
