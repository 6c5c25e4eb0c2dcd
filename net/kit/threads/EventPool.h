#pragma once
// A fixed set of auto-reset events with a waiter in each used slot: a thread waits for any
// of them and learns which waiter was signalled.
//
//   Corvane::EventPool pool(1);
//   Corvane::EventPool::Waiter* waiter = pool.Register(context, 0);
//   ...                                    // another thread: pool.Signal(waiter)
//   Corvane::EventPool::Waiter* woken = nullptr;
//   if (pool.Wait(100, woken)) ...          // false and 0xE000000C after 100 ms
//   pool.Unregister(waiter);

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/threads/CriticalSection.h"
#include "platform/threads/Event.h"

namespace Corvane {

class EventPool : public RootObject {
 public:
  /// A registered waiter with the two words its owner gave.
  struct Waiter {
    EventPool* pool;
    uintptr_t first;
    uintptr_t second;
    uint16_t slot;
  };
  /// Waits without a time limit.
  static constexpr uint32_t kInfinite = platform::kWaitForever;

  explicit EventPool(uint16_t count);
  ~EventPool() override;
  EventPool(const EventPool&) = delete;
  EventPool& operator=(const EventPool&) = delete;

  /// Takes the first free slot, resets its event; null when every slot is taken.
  Waiter* Register(uintptr_t first, uintptr_t second);
  void Signal(Waiter* waiter);
  void ResetWaiter(Waiter* waiter);
  /// Whether the waiter's event is set now (false for null).
  bool IsSignalled(const Waiter* waiter) const;
  /// Resets the waiter's event, frees its slot and deletes it.
  void Unregister(Waiter* waiter);
  /// Waits for any event; true with the signalled waiter, false (0xE000000C) on time-out.
  bool Wait(uint32_t timeoutMs, Waiter*& waiter);
  uint16_t GetWaiterCount() const { return registered_; }

 private:
  CriticalSection lock_{kLockLevelDefault};
  uint16_t count_;
  platform::Event** events_ = nullptr;
  Waiter** waiters_ = nullptr;
  uint16_t registered_ = 0;
};

}  // namespace Corvane
