#pragma once
// Events that threads wait on, auto-reset or manual-reset.
//
//   platform::Event quit(platform::EventReset::Auto), wake(platform::EventReset::Auto);
//   platform::Event* events[] = {&quit, &wake};
//   int index = platform::WaitForAnyEvent(events, 2, platform::kWaitForever);
//   if (index == 0) return;  // the quit event wins when both are signalled
//
// An auto-reset event releases one wait and clears itself; a manual-reset event stays
// signalled until Reset. A signal wakes only the threads waiting for that event: each
// waiting thread registers with the events it waits for and sleeps on a word of its own.

#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {

enum class EventReset { Auto, Manual };

/// Wait without a time limit.
constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
/// Returned by the waits when the time limit passed first.
constexpr int kWaitTimedOut = -1;

struct EventWaiterLink;

class Event {
 public:
  explicit Event(EventReset reset, bool initiallySignalled = false);
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Signals the event; wakes the threads waiting for it.
  void Signal();
  /// Clears the event.
  void Reset();
  /// Waits until the event is signalled; false on time-out.
  bool Wait(uint32_t timeoutMs = kWaitForever);
  /// True while signalled (does not consume an auto-reset signal).
  bool IsSignalled() const;

 private:
  friend int WaitForAnyEvent(Event* const* events, int count, uint32_t timeoutMs);
  friend class EventWaitRegistration;
  /// Takes the signal (auto-reset) or looks at it (manual-reset); true when signalled.
  bool TryConsume();

  const EventReset reset_;
  std::atomic<bool> signalled_;
  std::mutex waitersLock_;               // guards the waiter list
  EventWaiterLink* waiters_ = nullptr;   // threads in a wait for this event
};

/// Waits until one of the events is signalled and returns the lowest signalled index
/// (consuming that event when it is auto-reset), or kWaitTimedOut. Null entries are
/// never signalled.
int WaitForAnyEvent(Event* const* events, int count, uint32_t timeoutMs);

}  // namespace platform
