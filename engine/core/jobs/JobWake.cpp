#include "engine/core/jobs/JobWake.h"

#include "platform/processor/Pause.h"

namespace zyn {
namespace {
// About 20 to 50 microseconds of polling before a waiter sleeps.
constexpr int kSpinsBeforeSleep = 400;
}  // namespace

bool JobWake::Release(int32_t count) {
  int32_t current = count_.load(std::memory_order_relaxed);
  do {
    if (count <= 0 || count > kMaximum - current) return false;
    // Release: the items put in the rings before this are visible to whoever takes a unit.
  } while (!count_.compare_exchange_weak(current, current + count, std::memory_order_release,
                                         std::memory_order_relaxed));
  if (count == 1) {
    count_.notify_one();
  } else {
    count_.notify_all();
  }
  return true;
}

void JobWake::Acquire() {
  for (int spins = 0;; ++spins) {
    int32_t current = count_.load(std::memory_order_relaxed);
    while (current > 0) {
      // Acquire: pairs with the release in Release.
      if (count_.compare_exchange_weak(current, current - 1, std::memory_order_acquire,
                                       std::memory_order_relaxed)) {
        return;
      }
    }
    if (spins < kSpinsBeforeSleep) {
      platform::SpinPause();
    } else {
      count_.wait(0, std::memory_order_relaxed);  // returns once the count may have changed
    }
  }
}

}  // namespace zyn
