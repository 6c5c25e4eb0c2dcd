#include "platform/threads/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace platform {
namespace {
// All events share one lock and one condition: a wait for any of several events then
// needs no registration with each of them. Event traffic is light (file, window and
// save threads), so waking every waiter on a signal is cheap enough. Both are never
// destroyed: a thread may still be waiting while the process exits.
template <typename T>
T& Immortal() {
  alignas(T) static unsigned char storage[sizeof(T)];
  static T* object = new (storage) T();
  return *object;
}
std::mutex& EventLock() { return Immortal<std::mutex>(); }
std::condition_variable& EventChanged() { return Immortal<std::condition_variable>(); }
}  // namespace

Event::Event(EventReset reset, bool initiallySignalled) : reset_(reset), signalled_(initiallySignalled) {}

void Event::Signal() {
  {
    std::lock_guard<std::mutex> lock(EventLock());
    signalled_ = true;
  }
  EventChanged().notify_all();
}

void Event::Reset() {
  std::lock_guard<std::mutex> lock(EventLock());
  signalled_ = false;
}

bool Event::IsSignalled() const {
  std::lock_guard<std::mutex> lock(EventLock());
  return signalled_;
}

bool Event::Wait(uint32_t timeoutMs) {
  Event* self = this;
  return WaitForAnyEvent(&self, 1, timeoutMs) == 0;
}

int WaitForAnyEvent(Event* const* events, int count, uint32_t timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock<std::mutex> lock(EventLock());
  for (;;) {
    for (int index = 0; index < count; ++index) {
      Event* event = events[index];
      if (event != nullptr && event->signalled_) {
        if (event->reset_ == EventReset::Auto) event->signalled_ = false;
        return index;
      }
    }
    if (timeoutMs == kWaitForever) {
      EventChanged().wait(lock);
    } else if (EventChanged().wait_until(lock, deadline) == std::cv_status::timeout) {
      // One last look: a signal may have arrived together with the time-out.
      for (int index = 0; index < count; ++index) {
        Event* event = events[index];
        if (event != nullptr && event->signalled_) {
          if (event->reset_ == EventReset::Auto) event->signalled_ = false;
          return index;
        }
      }
      return kWaitTimedOut;
    }
  }
}

}  // namespace platform
