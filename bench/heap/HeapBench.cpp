// An engine-like allocation pattern: mostly small blocks (8 B to 4 KiB), freed in random
// order, some resized. Every allocator replays the same trace. mimalloc takes over the
// process's malloc once linked, its own `__libc_malloc` names included, so glibc's
// allocator is looked up inside the C library itself.
#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/memory/ThreadSafeMemHeapAllocator.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <mimalloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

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

// The bound of a heap that serves one thread at a time: the four threads' traces replayed
// by one thread in turns of kTurnSteps steps, all four sets of blocks live in one heap.
// Compare items per second with the four-thread runs.
void ReplayInTurns(benchmark::State& state, zyn::GameHeapAllocator& heap) {
  constexpr uint32_t kTurnSteps = 1024;
  constexpr int kTraces = 4;
  std::vector<std::vector<void*>> slots(kTraces, std::vector<void*>(kSlots, nullptr));
  for (auto _ : state) {
    for (uint32_t turn = 0; turn < kSteps; turn += kTurnSteps) {
      for (int thread = 0; thread < kTraces; ++thread) {
        const std::vector<Step>& trace = Trace(thread);
        for (uint32_t step = turn; step < turn + kTurnSteps && step < trace.size(); ++step) {
          void*& slot = slots[thread][trace[step].slot];
          const uint32_t size = trace[step].size;
          if (size == 0) {
            heap.Free(slot);
            slot = nullptr;
          } else if (slot != nullptr) {
            slot = heap.Realloc(slot, size);
            static_cast<unsigned char*>(slot)[size - 1] = 1;
          } else {
            slot = heap.Alloc(size, zyn::kMemMisc);
            static_cast<unsigned char*>(slot)[0] = 1;
          }
        }
      }
    }
    for (std::vector<void*>& threadSlots : slots) {
      for (void*& slot : threadSlots) {
        heap.Free(slot);
        slot = nullptr;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kTraces) * int64_t(kSteps));
}

struct GameHeapCalls {
  zyn::GameHeapAllocator& heap;
  void* Alloc(size_t size) { return heap.Alloc(size, zyn::kMemMisc); }
  void* Realloc(void* block, size_t size) { return heap.Realloc(block, size); }
  void Free(void* block) { heap.Free(block); }
};

struct GlibcFunctions {
  void* (*malloc)(size_t);
  void* (*realloc)(void*, size_t);
  void (*free)(void*);
};

// A lookup through the C library's own handle searches that library first, past the
// definitions the executable's other libraries put in front of it.
template <class Function>
Function LibcFunction(void* libc, const char* name) {
  void* function = libc != nullptr ? dlsym(libc, name) : nullptr;
  if (function == nullptr) {
    fprintf(stderr, "glibc's %s not found\n", name);
    abort();
  }
  return reinterpret_cast<Function>(function);
}

const GlibcFunctions& Glibc() {
  static const GlibcFunctions functions = [] {
    void* libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return GlibcFunctions{LibcFunction<void* (*)(size_t)>(libc, "malloc"),
                          LibcFunction<void* (*)(void*, size_t)>(libc, "realloc"),
                          LibcFunction<void (*)(void*)>(libc, "free")};
  }();
  return functions;
}

struct GlibcCalls {
  const GlibcFunctions& glibc = Glibc();
  void* Alloc(size_t size) { return glibc.malloc(size); }
  void* Realloc(void* block, size_t size) { return glibc.realloc(block, size); }
  void Free(void* block) { glibc.free(block); }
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
void BM_ThreadSafeHeapFourTracesInTurns(benchmark::State& state) { ReplayInTurns(state, SharedThreadSafeHeap()); }

BENCHMARK(BM_GameHeap);
BENCHMARK(BM_GlibcMalloc);
BENCHMARK(BM_Mimalloc);
BENCHMARK(BM_ThreadSafeHeap)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_ThreadSafeHeapFourTracesInTurns);
BENCHMARK(BM_GlibcMalloc)->Threads(4)->UseRealTime();
BENCHMARK(BM_Mimalloc)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
