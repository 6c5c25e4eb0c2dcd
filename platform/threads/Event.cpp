#include "platform/threads/Event.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>

namespace platform {

// One waiting thread's entry in an event's waiter list; a wait for several events has
// one per event, all pointing at the same wake word.
struct EventWaiterLink {
  std::atomic<uint32_t>* wakeWord;
  EventWaiterLink* previous;
  EventWaiterLink* next;
};

namespace {

constexpr uint32_t kAsleep = 0;
constexpr uint32_t kWoken = 1;
// Links of a wait kept on the stack; waits for more events take them from the heap.
constexpr int kInlineLinks = 8;

using Clock = std::chrono::steady_clock;

void WakeWord(std::atomic<uint32_t>& word) {
  // Seq_cst: ordered after the signal's store, so a waiter that resets the word later
  // and then re-checks its events sees the signal (see WaitForAnyEvent).
  word.store(kWoken, std::memory_order_seq_cst);
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// Sleeps while the word is still kAsleep, until the deadline (none when timed is false).
void SleepOnWord(std::atomic<uint32_t>& word, bool timed, Clock::time_point deadline) {
  timespec relative{};
  timespec* limit = nullptr;
  if (timed) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    relative.tv_sec = static_cast<time_t>(left.count() / 1000000000);
    relative.tv_nsec = static_cast<long>(left.count() % 1000000000);
    limit = &relative;
  }
  // Returns at once when the word already changed; spurious returns are re-checked.
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, kAsleep, limit, nullptr, 0);
}

int ConsumeLowestSignalled(Event* const* events, int count, bool (*consume)(Event&)) {
  for (int index = 0; index < count; ++index) {
    if (events[index] != nullptr && consume(*events[index])) return index;
  }
  return kWaitTimedOut;
}

}  // namespace

// Links a waiting thread to its events for the scope of one wait.
class EventWaitRegistration {
 public:
  EventWaitRegistration(Event* const* events, int count, std::atomic<uint32_t>& wakeWord)
      : events_(events), count_(count) {
    links_ = count <= kInlineLinks ? inlineLinks_ : (heapLinks_ = std::make_unique<EventWaiterLink[]>(count)).get();
    for (int index = 0; index < count; ++index) {
      Event* event = events[index];
      if (event == nullptr) continue;
      EventWaiterLink& link = links_[index];
      std::lock_guard<std::mutex> lock(event->waitersLock_);
      link = EventWaiterLink{&wakeWord, nullptr, event->waiters_};
      if (event->waiters_ != nullptr) event->waiters_->previous = &link;
      event->waiters_ = &link;
    }
  }

  ~EventWaitRegistration() {
    for (int index = 0; index < count_; ++index) {
      Event* event = events_[index];
      if (event == nullptr) continue;
      EventWaiterLink& link = links_[index];
      // Under the event's lock: a signaller walking the list is done with this link
      // (and with the wake word on this stack) once the lock is ours.
      std::lock_guard<std::mutex> lock(event->waitersLock_);
      if (link.previous != nullptr) {
        link.previous->next = link.next;
      } else {
        event->waiters_ = link.next;
      }
      if (link.next != nullptr) link.next->previous = link.previous;
    }
  }

  EventWaitRegistration(const EventWaitRegistration&) = delete;
  EventWaitRegistration& operator=(const EventWaitRegistration&) = delete;

 private:
  Event* const* events_;
  const int count_;
  EventWaiterLink inlineLinks_[kInlineLinks];
  std::unique_ptr<EventWaiterLink[]> heapLinks_;
  EventWaiterLink* links_;
};

Event::Event(EventReset reset, bool initiallySignalled) : reset_(reset), signalled_(initiallySignalled) {}

void Event::Signal() {
  // Seq_cst: a waiter that registered before this and then looked at the event either
  // saw this store or is in the list walked below.
  signalled_.store(true, std::memory_order_seq_cst);
  std::lock_guard<std::mutex> lock(waitersLock_);
  // Every waiter of this event wakes: with wait-for-any, the one woken for an auto-reset
  // signal may take another event instead and leave this one signalled.
  for (EventWaiterLink* link = waiters_; link != nullptr; link = link->next) WakeWord(*link->wakeWord);
}

void Event::Reset() { signalled_.store(false, std::memory_order_seq_cst); }

bool Event::IsSignalled() const { return signalled_.load(std::memory_order_seq_cst); }

bool Event::TryConsume() {
  if (reset_ == EventReset::Manual) return signalled_.load(std::memory_order_seq_cst);
  bool expected = true;
  // Acquire (seq_cst): the signaller's writes before Signal are visible to the consumer.
  return signalled_.compare_exchange_strong(expected, false, std::memory_order_seq_cst);
}

bool Event::Wait(uint32_t timeoutMs) {
  Event* self = this;
  return WaitForAnyEvent(&self, 1, timeoutMs) == 0;
}

int WaitForAnyEvent(Event* const* events, int count, uint32_t timeoutMs) {
  auto consume = [](Event& event) { return event.TryConsume(); };
  int index = ConsumeLowestSignalled(events, count, consume);
  if (index != kWaitTimedOut || timeoutMs == 0) return index;

  const bool timed = timeoutMs != kWaitForever;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timed ? timeoutMs : 0);
  std::atomic<uint32_t> wakeWord{kAsleep};
  EventWaitRegistration registration(events, count, wakeWord);
  for (;;) {
    // Seq_cst: reset before looking, so a signal after the look finds the word woken
    // and the sleep below returns at once.
    wakeWord.store(kAsleep, std::memory_order_seq_cst);
    index = ConsumeLowestSignalled(events, count, consume);
    if (index != kWaitTimedOut) return index;
    if (timed && Clock::now() >= deadline) return kWaitTimedOut;
    SleepOnWord(wakeWord, timed, deadline);
  }
}

}  // namespace platform
