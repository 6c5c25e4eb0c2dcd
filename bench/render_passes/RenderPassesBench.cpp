// 20,000 drawables of four types queued into the eight passes of a scene's pass lists,
// sorted by each pass's sort mode and drawn through the per-type draw functions, beside the
// same keys sorted with std::stable_sort and a plain loop calling the same draw functions.
// Counters: drawables drawn, and whether both drew in the same order (a hash of the order).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/passes/RenderPassTable.h"

namespace {

using zyn::IRenderDrawable;
using zyn::RenderPassTable;

constexpr uint32_t kDrawables = 20000;
constexpr uint32_t kTypes = 4;
constexpr uint32_t kPasses = 8;
constexpr uint32_t kArenaBytes = 4 * 1024 * 1024;

struct BenchDrawable final : IRenderDrawable {
  void Draw(uint32_t, IRenderDrawable*) override {}
  uint32_t id = 0;
  uint32_t passMask = 0;
};

// The draw functions: near-empty, they fold the drawn order into a hash.
uint64_t g_orderHash = 0;
uint64_t g_drawn = 0;
void DrawCounted(uint32_t, IRenderDrawable* drawable, IRenderDrawable*) {
  g_orderHash = g_orderHash * 1000003u + static_cast<BenchDrawable*>(drawable)->id;
  ++g_drawn;
}
// Types order their own drawables by ascending order word.
bool CompareByOrder(uint32_t, IRenderDrawable* a, IRenderDrawable* b) { return a->order <= b->order; }

struct PassSetup {
  uint32_t order;
  uint32_t sortMode;
  uint32_t functionSet;
};
constexpr PassSetup kPassSetups[kPasses] = {
    {0x1000, RenderPassTable::kSortByType, 1},      {0x2000, RenderPassTable::kSortByType, 4},
    {0x3000, RenderPassTable::kSortByPlacement, 5}, {0x4000, RenderPassTable::kSortByPlacement, 5},
    {0x5000, RenderPassTable::kSortByPlacement, 7}, {0x6000, RenderPassTable::kSortByType, 8},
    {0x7000, RenderPassTable::kSortByPlacement, 6}, {0x8000, RenderPassTable::kUnsorted, 2},
};

struct Scene {
  RenderPassTable table;
  std::array<int32_t, kPasses> passIds = {};
  std::vector<BenchDrawable> drawables;
  uint32_t mask = 0;

  Scene() : drawables(kDrawables) {
    table.Init();
    for (uint32_t type = 0; type <= kTypes; ++type) table.RegisterDrawableType();
    for (uint32_t p = 0; p < kPasses; ++p) {
      const PassSetup& s = kPassSetups[p];
      passIds[p] = table.RegisterPass(0, s.order, s.sortMode, s.functionSet, 0);
      mask |= 1u << passIds[p];
      for (uint32_t type = 1; type <= kTypes; ++type) {
        table.SetDrawFunction(type, s.functionSet, DrawCounted);
        table.SetCompareFunction(type, s.functionSet, CompareByOrder);
      }
    }
    uint32_t seed = 2024;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return seed >> 8;
    };
    for (uint32_t i = 0; i < kDrawables; ++i) {
      BenchDrawable& d = drawables[i];
      d.id = i;
      d.type = static_cast<uint16_t>(1 + next() % kTypes);
      d.order = static_cast<uint16_t>(next() % 64);
      d.sortValue = static_cast<float>(next() % 5000);
      if (next() % 16 == 0) d.maskA = 1u << 5;  // a few placed first in function set 5
      if (next() % 16 == 0) d.maskB = 1u << 0;  // and a few last in set 0
      // Two or three of the eight passes each.
      d.passMask = (1u << passIds[next() % kPasses]) | (1u << passIds[next() % kPasses]) |
                   (next() % 2 == 0 ? 1u << passIds[next() % kPasses] : 0u);
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// The reference's "a may stay before b", the same rules as the pass sorts, as a strict less.
bool Before(uint32_t sortMode, uint32_t bit, const IRenderDrawable* x, const IRenderDrawable* y) {
  const bool xa = x->maskA >> bit & 1u, ya = y->maskA >> bit & 1u;
  if (xa != ya) return xa;
  const bool xb = x->maskB >> bit & 1u, yb = y->maskB >> bit & 1u;
  if (xb != yb) return !xb;
  const bool depth = sortMode == RenderPassTable::kSortByPlacement || (xa && xb);
  if (depth) {
    if (x->sortValue != y->sortValue) return x->sortValue > y->sortValue;
    return x->order <= y->order;
  }
  if (x->type != y->type) return x->type < y->type;
  return x->order <= y->order;
}

void BM_PassTableQueueSortDraw(benchmark::State& state) {
  Scene& scene = TheScene();
  zyn::LinearArena arena(kArenaBytes, 0, 0, nullptr, "bench", 0);
  for (auto _ : state) {
    arena.current = arena.begin;
    g_orderHash = 0;
    g_drawn = 0;
    zyn::PassDrawableLists* lists = scene.table.CreateLists(0, scene.mask, &arena);
    for (BenchDrawable& d : scene.drawables) lists->Add(&d, d.passMask);
    scene.table.ExecutePasses(0, lists, nullptr, nullptr, lists->mask, false, false, nullptr);
    benchmark::DoNotOptimize(g_orderHash);
  }
  state.counters["drawn"] = static_cast<double>(g_drawn);
  state.counters["orderHash"] = static_cast<double>(g_orderHash % 1000000007u);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kDrawables);
}

void BM_StableSortAndPlainLoop(benchmark::State& state) {
  Scene& scene = TheScene();
  // The passes in running order, as the table keeps them.
  std::vector<uint32_t> running;
  for (const int8_t* id = scene.table.GetOrderList(0); *id != -1; ++id) running.push_back(uint32_t(*id));
  std::array<std::vector<IRenderDrawable*>, 32> keys;
  for (auto& k : keys) k.reserve(kDrawables);
  for (auto _ : state) {
    g_orderHash = 0;
    g_drawn = 0;
    for (auto& k : keys) k.clear();
    // Queued highest pass first, as the lists append.
    for (BenchDrawable& d : scene.drawables) {
      for (uint32_t passes = d.passMask; passes != 0; passes &= passes - 1) keys[__builtin_ctz(passes)].push_back(&d);
    }
    for (uint32_t pass : running) {
      std::vector<IRenderDrawable*>& list = keys[pass];
      const zyn::RenderPass& record = scene.table.GetPass(pass);
      if (record.sortMode <= RenderPassTable::kSortByType) {
        const uint32_t bit = record.sortMode == RenderPassTable::kSortByPlacement ? 0 : record.functionSet % 32;
        std::stable_sort(list.begin(), list.end(), [&](const IRenderDrawable* a, const IRenderDrawable* b) {
          return !Before(record.sortMode, bit, b, a);
        });
      }
      for (IRenderDrawable* d : list) {
        scene.table.GetDrawFunction(d->type, record.functionSet)(record.functionSet, d, nullptr);
      }
    }
    benchmark::DoNotOptimize(g_orderHash);
  }
  state.counters["drawn"] = static_cast<double>(g_drawn);
  state.counters["orderHash"] = static_cast<double>(g_orderHash % 1000000007u);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kDrawables);
}

BENCHMARK(BM_PassTableQueueSortDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StableSortAndPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
