#include "engine/core/jobs/JobWake.h"

namespace zyn {
namespace {

// A full barrier between this thread's earlier stores and later loads. ThreadSanitizer
// does not model fences, so its build uses a seq_cst read-modify-write of one shared word,
// which orders both sides the same way and which it understands.
#if defined(VALLORN_TSAN)
std::atomic<uint32_t> g_barrierWord{0};
void FullBarrier() { g_barrierWord.fetch_add(0, std::memory_order_seq_cst); }
#else
void FullBarrier() { std::atomic_thread_fence(std::memory_order_seq_cst); }
#endif

}  // namespace

void JobWake::Wake(uint32_t count) {
  // Seq_cst fence: the items just published are ordered before the look at the spinners
  // and sleepers, as a worker's end of spinning and registration are ordered before its
  // last look at the rings; so either that worker finds the items or this finds it.
  FullBarrier();
  // The sleepers first: in a busy system nobody sleeps and their line stays unchanged,
  // while the spinners' line changes with every idle moment of a worker.
  if (count == 0 || sleepers_.load(std::memory_order_relaxed) == 0) return;
  const uint32_t spinners = spinners_.load(std::memory_order_relaxed);
  if (count <= spinners) return;
  count -= spinners;
  epoch_.fetch_add(1, std::memory_order_seq_cst);
  if (count == 1) {
    epoch_.notify_one();
  } else {
    epoch_.notify_all();
  }
}

void JobWake::WakeAll() {
  FullBarrier();
  epoch_.fetch_add(1, std::memory_order_seq_cst);
  epoch_.notify_all();
}

uint32_t JobWake::PrepareToSleep() {
  sleepers_.fetch_add(1, std::memory_order_seq_cst);
  // Read after registering: a wake that comes later changes the epoch the sleep sees.
  const uint32_t epoch = epoch_.load(std::memory_order_seq_cst);
  FullBarrier();  // pairs with the fence in Wake
  return epoch;
}

void JobWake::CancelSleep() { sleepers_.fetch_sub(1, std::memory_order_relaxed); }

void JobWake::Sleep(uint32_t epoch) {
  epoch_.wait(epoch, std::memory_order_acquire);  // returns once the epoch moved on
  sleepers_.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace zyn
