// An engine-like allocation pattern: mostly small blocks (8 B to 4 KiB), freed in random
// order, some resized. Every allocator replays the same trace. mimalloc takes over the
// process's malloc once linked, so glibc's allocator is called by its own names.
#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/memory/ThreadSafeMemHeapAllocator.h"

#include <benchmark/benchmark.h>
#include <mimalloc.h>

#include <cstdint>
#include <random>
#include <vector>

extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* block);
void* __libc_realloc(void* block, size_t size);
}

namespace {

constexpr uint32_t kSlots = 4096;
constexpr uint32_t kSteps = 1 << 16;

struct Step {
  uint32_t slot;
  uint32_t size;  // 0: free the slot; otherwise allocate, or resize when the slot is taken
};

// Sizes lean small as game objects do: most under 128 bytes, a tail up to 4 KiB.
std::vector<Step> MakeTrace(uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Step> trace;
  std::vector<bool> taken(kSlots, false);
  trace.reserve(kSteps);
  for (uint32_t i = 0; i < kSteps; ++i) {
    const uint32_t slot = random() % kSlots;
    uint32_t size = 0;
    const uint32_t roll = random() % 100;
    if (!taken[slot] || roll < 15) {
      const uint32_t bucket = random() % 100;
      size = bucket < 60 ? 8 + random() % 121 : bucket < 90 ? 128 + random() % 897 : 1024 + random() % 3073;
    }
    taken[slot] = size != 0;
    trace.push_back({slot, size});
  }
  return trace;
}

const std::vector<Step>& Trace(int thread) {
  static const std::vector<Step> traces[4] = {MakeTrace(1), MakeTrace(2), MakeTrace(3), MakeTrace(4)};
  return traces[thread % 4];
}

template <class Heap>
void Replay(benchmark::State& state, Heap heap) {
  const std::vector<Step>& trace = Trace(state.thread_index());
  std::vector<void*> slots(kSlots, nullptr);
  for (auto _ : state) {
    for (const Step& step : trace) {
      void*& slot = slots[step.slot];
      if (step.size == 0) {
        heap.Free(slot);
        slot = nullptr;
      } else if (slot != nullptr) {
        slot = heap.Realloc(slot, step.size);
        static_cast<unsigned char*>(slot)[step.size - 1] = 1;
      } else {
        slot = heap.Alloc(step.size);
        static_cast<unsigned char*>(slot)[0] = 1;
      }
    }
    for (void*& slot : slots) {
      heap.Free(slot);
      slot = nullptr;
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(trace.size()));
}

struct GameHeapCalls {
  zyn::GameHeapAllocator& heap;
  void* Alloc(size_t size) { return heap.Alloc(size, zyn::kMemMisc); }
  void* Realloc(void* block, size_t size) { return heap.Realloc(block, size); }
  void Free(void* block) { heap.Free(block); }
};

struct GlibcCalls {
  void* Alloc(size_t size) { return __libc_malloc(size); }
  void* Realloc(void* block, size_t size) { return __libc_realloc(block, size); }
  void Free(void* block) { __libc_free(block); }
};

struct MimallocCalls {
  void* Alloc(size_t size) { return mi_malloc(size); }
  void* Realloc(void* block, size_t size) { return mi_realloc(block, size); }
  void Free(void* block) { mi_free(block); }
};

zyn::ThreadSafeMemHeapAllocator& SharedThreadSafeHeap() {
  constexpr uint32_t kSize = 64 << 20;
  static zyn::ThreadSafeMemHeapAllocator heap(zyn::GameHeap().Alloc(kSize, zyn::kMemMisc), kSize, 16,
                                              "ThreadSafeMemHeapAllocator");
  return heap;
}

void BM_GameHeap(benchmark::State& state) { Replay(state, GameHeapCalls{zyn::GameHeap()}); }
void BM_GlibcMalloc(benchmark::State& state) { Replay(state, GlibcCalls{}); }
void BM_Mimalloc(benchmark::State& state) { Replay(state, MimallocCalls{}); }
void BM_ThreadSafeHeap(benchmark::State& state) { Replay(state, GameHeapCalls{SharedThreadSafeHeap()}); }

BENCHMARK(BM_GameHeap);
BENCHMARK(BM_GlibcMalloc);
BENCHMARK(BM_Mimalloc);
BENCHMARK(BM_ThreadSafeHeap)->Threads(4)->UseRealTime();
BENCHMARK(BM_GlibcMalloc)->Threads(4)->UseRealTime();
BENCHMARK(BM_Mimalloc)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
