// Array and hash-map work beside std::vector and std::unordered_map.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/containers/Array.h"
#include "engine/core/containers/HashTable.h"
#include "engine/core/hash/NameHash.h"

namespace {

// Gives an engine container and its standard counterpart the same elements in the same order. The
// container is created inside the timed loop, so allocation, growth and destruction count towards
// the result. Keys are made beforehand and do not.
constexpr uint32_t kElements = 4096;

void BM_ArrayPushBack(benchmark::State& state) {
  for (auto _ : state) {
    // No capacity is reserved here or in the vector version, so both pay for growing to 4096
    // elements.
    zyn::Array<uint32_t> array;
    for (uint32_t i = 0; i < kElements; ++i) array.PushBack(i);
    benchmark::DoNotOptimize(array.Data());
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ArrayPushBack);

void BM_StdVectorPushBack(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<uint32_t> vector;
    for (uint32_t i = 0; i < kElements; ++i) vector.push_back(i);
    benchmark::DoNotOptimize(vector.data());
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_StdVectorPushBack);

// Keys spread like name hashes.
std::vector<uint32_t> Keys() {
  std::vector<uint32_t> keys;
  // The multiplier is odd, so multiplying modulo 2^32 never maps two indices to one key: 0, 1, 2
  // give 0, 2654435761, 1013904226. The lookups rely on all 4096 being distinct.
  for (uint32_t i = 0; i < kElements; ++i) keys.push_back(i * 2654435761u);
  return keys;
}

void BM_HashMapInsertFind(benchmark::State& state) {
  const std::vector<uint32_t> keys = Keys();
  for (auto _ : state) {
    zyn::HashMap<uint32_t, uint32_t> map;
    for (uint32_t key : keys) map.Insert(key, key);
    uint32_t sum = 0;
    // Dereferenced without a check, which holds because every key was inserted just above.
    for (uint32_t key : keys) sum += *map.FindValue(key);
    benchmark::DoNotOptimize(sum);
  }
  // An insert and a find count as two items, so 8192 per pass.
  state.SetItemsProcessed(state.iterations() * kElements * 2);
}
BENCHMARK(BM_HashMapInsertFind);

void BM_StdUnorderedMapInsertFind(benchmark::State& state) {
  const std::vector<uint32_t> keys = Keys();
  for (auto _ : state) {
    std::unordered_map<uint32_t, uint32_t> map;
    for (uint32_t key : keys) map.emplace(key, key);
    uint32_t sum = 0;
    for (uint32_t key : keys) sum += map.find(key)->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kElements * 2);
}
BENCHMARK(BM_StdUnorderedMapInsertFind);

void BM_HashStringNoCase(benchmark::State& state) {
  const char* names[] = {"PlayerCharacter", "event", "GameRulesComponent", "weapon_bow_longbow_01"};
  for (auto _ : state) {
    uint32_t h = 0;
    for (const char* name : names) h += zyn::NameHash("event", name).Value();
    benchmark::DoNotOptimize(h);
  }
  // The 4 is the number of names and must change with the array.
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_HashStringNoCase);

}  // namespace

BENCHMARK_MAIN();
