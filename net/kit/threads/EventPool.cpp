/*
 * Ties a fixed array of auto-reset events to a parallel array of waiters by slot index. Register
 * claims a slot under the lock, Signal sets that slot's event without taking it, and Wait blocks
 * on the whole event array before it takes the lock to turn the index into a waiter. Unregister
 * frees the waiter, so its pointer must not be used afterwards.
 */
#include "net/kit/threads/EventPool.h"

#include <new>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/memory/MemoryManager.h"

namespace Corvane {

EventPool::EventPool(uint16_t count) : count_(count) {
  MemoryManager* memory = MemoryManager::GetDefault();
  events_ = static_cast<platform::Event**>(MemoryManager::Allocate(memory, sizeof(platform::Event*) * count));
  waiters_ = static_cast<Waiter**>(MemoryManager::Allocate(memory, sizeof(Waiter*) * count));
  // If either array is refused the pool is left with no slots: count_ at 0 makes the destructor's
  // loop do nothing and Register answer null.
  if (events_ == nullptr || waiters_ == nullptr) {
    MemoryManager::Free(memory, events_);
    MemoryManager::Free(memory, waiters_);
    events_ = nullptr;
    waiters_ = nullptr;
    count_ = 0;
    return;
  }
  for (uint16_t i = 0; i < count_; ++i) {
    void* block = MemoryManager::Allocate(memory, sizeof(platform::Event));
    // A refused event leaves its slot null, and Register passes over such a slot.
    events_[i] = block != nullptr ? new (block) platform::Event(platform::EventReset::Auto) : nullptr;
    waiters_[i] = nullptr;
  }
}

EventPool::~EventPool() {
  MemoryManager* memory = MemoryManager::GetDefault();
  for (uint16_t i = 0; i < count_; ++i) {
    MemoryManager::Free(memory, waiters_[i]);
    if (events_[i] != nullptr) {
      // The event was built by placement new, so its destructor is called by hand before the block
      // is freed.
      events_[i]->~Event();
      MemoryManager::Free(memory, events_[i]);
    }
  }
  MemoryManager::Free(memory, events_);
  MemoryManager::Free(memory, waiters_);
}

EventPool::Waiter* EventPool::Register(uintptr_t first, uintptr_t second) {
  ScopedCS hold(lock_);
  for (uint16_t i = 0; i < count_; ++i) {
    if (waiters_[i] != nullptr || events_[i] == nullptr) continue;
    void* block = MemoryManager::Allocate(MemoryManager::GetDefault(), sizeof(Waiter));
    if (block == nullptr) return nullptr;
    waiters_[i] = new (block) Waiter{this, first, second, i};
    // An auto-reset event stays set until a wait takes it, so a signal left from the slot's last
    // use is cleared before the new waiter is handed out.
    events_[i]->Reset();
    ++registered_;
    return waiters_[i];
  }
  return nullptr;
}

void EventPool::Signal(Waiter* waiter) {
  if (waiter != nullptr) events_[waiter->slot]->Signal();
}

bool EventPool::IsSignalled(const Waiter* waiter) const {
  return waiter != nullptr && events_[waiter->slot]->IsSignalled();
}

void EventPool::ResetWaiter(Waiter* waiter) {
  if (waiter != nullptr) events_[waiter->slot]->Reset();
}

void EventPool::Unregister(Waiter* waiter) {
  if (waiter == nullptr) return;
  ScopedCS hold(lock_);
  events_[waiter->slot]->Reset();
  waiters_[waiter->slot] = nullptr;
  --registered_;
  MemoryManager::Free(MemoryManager::GetDefault(), waiter);
}

bool EventPool::Wait(uint32_t timeoutMs, Waiter*& waiter) {
  for (;;) {
    const int index = platform::WaitForAnyEvent(events_, count_, timeoutMs);
    if (index == platform::kWaitTimedOut) {
      SignalErrorCode(kErrorTimeout);
      return false;
    }
    // Taken only after the wait has ended; holding it while blocked would keep other threads out
    // of Register and Unregister.
    ScopedCS hold(lock_);
    // A signal may reach a slot whose waiter left meanwhile: wait again.
    if (waiters_[index] != nullptr) {
      waiter = waiters_[index];
      return true;
    }
  }
}

}  // namespace Corvane
