// Symbol look-ups beside std::unordered_map<std::string, uint16_t>, and garbage objects
// made and collected beside objects of the same size made and deleted by hand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/symbols/SymbolManager.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/gc/IncrementalCollector.h"

namespace {

// Times two pairs of benchmarks, each setting an engine facility against plain C++ doing the same
// amount of work per iteration. The look-up pair fills its table before the timed loop, so only
// the finds are measured, while the allocation pair times making and freeing together. Items
// processed are set in all four, so results compare per name or per object whatever the iteration
// count.
constexpr uint32_t kNames = 8000;
constexpr uint32_t kObjects = 4096;

std::vector<std::string> Names() {
  std::vector<std::string> names;
  // The largest number is 7999 * 7919 = 63344081, well inside 32 bits, so no product wraps and the
  // names stay distinct.
  for (uint32_t i = 0; i < kNames; ++i) names.push_back("script_member_" + std::to_string(i * 7919u));
  return names;
}

void BM_SymbolFind(benchmark::State& state) {
  const std::vector<std::string> names = Names();
  zyn::SymbolManager table;
  for (const std::string& name : names) table.Add(name.c_str());
  for (auto _ : state) {
    uint32_t sum = 0;
    for (const std::string& name : names) sum += table.Find(name.c_str());
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_SymbolFind);

void BM_StdUnorderedMapFind(benchmark::State& state) {
  const std::vector<std::string> names = Names();
  std::unordered_map<std::string, uint16_t> map;
  for (uint32_t i = 0; i < kNames; ++i) map.emplace(names[i], static_cast<uint16_t>(i + 1));
  for (auto _ : state) {
    uint32_t sum = 0;
    // The result is dereferenced unchecked, which holds only because every name was inserted
    // above.
    for (const std::string& name : names) sum += map.find(name)->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_StdUnorderedMapFind);

class Leaf final : public zyn::GCObject {};

void BM_CollectGarbage(benchmark::State& state) {
  zyn::IncrementalCollector& gc = zyn::RealGarbageCollector();
  for (auto _ : state) {
    for (uint32_t i = 0; i < kObjects; ++i) benchmark::DoNotOptimize(new Leaf);
    // Runs inside the timed loop, so each iteration pays for reclaiming the leaves it has just
    // dropped.
    gc.FullCollect();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CollectGarbage);

// The baseline: as many objects of the same size, made and deleted by hand.
struct PlainLeaf {
  virtual ~PlainLeaf() = default;
  uint32_t word = 0;
};

void BM_PlainNewDelete(benchmark::State& state) {
  // Sized once before timing, so the loop measures only the objects' own allocations.
  std::vector<PlainLeaf*> leaves(kObjects);
  for (auto _ : state) {
    for (uint32_t i = 0; i < kObjects; ++i) leaves[i] = new PlainLeaf;
    for (PlainLeaf* leaf : leaves) delete leaf;
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainNewDelete);

}  // namespace

BENCHMARK_MAIN();
