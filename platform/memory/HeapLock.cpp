#include "platform/memory/HeapLock.h"

#include <immintrin.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {
// The longest pause between two looks at a held lock word.
constexpr int kMaxPausesBetweenLooks = 512;

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "the futex sleeps on the atomic word itself");

// Returns at a wake-up, or at once when the word no longer holds `expected`.
void FutexWait(std::atomic<uint32_t>& word, uint32_t expected) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void FutexWakeOne(std::atomic<uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
}  // namespace

bool SpinThenSleepLock::TryTake(uint32_t& word) {
  while ((word & kHeld) == 0) {
    if (word_.compare_exchange_weak(word, word | kHeld, std::memory_order_acquire, std::memory_order_relaxed)) {
      return true;
    }
  }
  return false;
}

// The pause between looks doubles, so a holder that takes the lock again and again
// mostly finds the word's line still its own.
bool SpinThenSleepLock::Spin() {
  int pauses = 1;
  for (int spent = 0; spent < spinCount_; spent += pauses) {
    for (int pause = 0; pause < pauses; ++pause) _mm_pause();
    uint32_t word = word_.load(std::memory_order_relaxed);
    if (TryTake(word)) return true;
    if (pauses < kMaxPausesBetweenLooks) pauses *= 2;
  }
  return false;
}

void SpinThenSleepLock::LockSlow() {
  if (Spin()) return;
  for (;;) {
    uint32_t word = word_.load(std::memory_order_relaxed);
    if (TryTake(word)) return;
    // Sequentially consistent from here to the waker's count of wake-ups: a waker that
    // saw this sleeper counted has its wake-up counted after the read below.
    const uint32_t wakeUps = wakeUps_.load(std::memory_order_seq_cst);
    // Counted in only while the lock is held, so its unlock sees the count.
    if (!word_.compare_exchange_weak(word, word + kSleeper, std::memory_order_seq_cst, std::memory_order_relaxed)) {
      continue;
    }
    FutexWait(wakeUps_, wakeUps);
    // Woken or not, this thread counts out and clears the waking bit: once one sleeper
    // is back, the next unlock may wake another. It then tries once more before it
    // sleeps again, rather than spinning against the running holder.
    word = word_.load(std::memory_order_relaxed);
    while (!word_.compare_exchange_weak(word, (word - kSleeper) & ~kWaking, std::memory_order_acquire,
                                        std::memory_order_relaxed)) {
    }
  }
}

void SpinThenSleepLock::WakeOne(uint32_t word) {
  while (word >= kSleeper && (word & kWaking) == 0) {
    if (word_.compare_exchange_weak(word, word | kWaking, std::memory_order_seq_cst, std::memory_order_relaxed)) {
      wakeUps_.fetch_add(1, std::memory_order_seq_cst);
      FutexWakeOne(wakeUps_);
      return;
    }
  }
}

}  // namespace platform
