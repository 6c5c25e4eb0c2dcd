#pragma once
// A full barrier between this thread's earlier stores and later loads, for hand-offs where a
// flag written here must be seen before a word read next (a sleeper's registration, a done
// word before its semaphore). ThreadSanitizer does not model fences, so its build uses a
// seq_cst read-modify-write of one shared word, which orders both sides the same way and
// which it understands.
//
//   done.store(1, std::memory_order_relaxed);
//   zyn::FullBarrier();
//   if (sleepers.load(std::memory_order_relaxed) != 0) Wake();

#include <atomic>
#include <cstdint>

namespace zyn {

#if defined(VALLORN_TSAN)
inline std::atomic<uint32_t> g_fullBarrierWord{0};
inline void FullBarrier() { g_fullBarrierWord.fetch_add(0, std::memory_order_seq_cst); }
#else
inline void FullBarrier() { std::atomic_thread_fence(std::memory_order_seq_cst); }
#endif

}  // namespace zyn
