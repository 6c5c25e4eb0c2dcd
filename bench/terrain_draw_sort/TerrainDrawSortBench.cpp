// The building side's terrain entries: 50,000 main entries sorted by the low 20 bits of
// their keys with the terrain lists' stable radix sort (RadixSortDrawRecords) and grouped
// into drawable runs, beside a reference that sorts the same keys with std::stable_sort
// (std::sort by (low key, place), which is the same order) and groups them with a plain
// loop written here.
//
// Counters: entries (sorted per iteration), runs (built per iteration) and same order (1
// when both orders and run counts agree).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/dx11/terrain/TerrainBlockLayout.h"
#include "engine/render/dx11/terrain/TerrainDrawEntries.h"
#include "engine/render/terrain/RadixSortDrawRecords.h"

namespace {

using zyn::TerrainBatch;
using zyn::TerrainDrawEntry;
using zyn::TerrainDrawRun;

constexpr uint32_t kEntries = 50000;
constexpr uint32_t kGroups = 256;
constexpr uint32_t kBatches = 600;
constexpr uint32_t kLightSets = 40;
constexpr uint32_t kNodes = 400;
constexpr uint32_t kSeed = 177;

// Entries hold raw pointers into batches, so batches must not be resized once entries are filled,
// and a copied Workload would still point into the original's batches.
struct Workload {
  std::vector<TerrainBatch> batches;
  std::vector<uint16_t> positions;
  std::vector<TerrainDrawEntry> entries;
};

// The workload is built on the first call and kept until the process ends, so both benchmarks read
// the same entries and neither may change them.
const Workload& GetWorkload() {
  static const Workload* workload = [] {
    auto* w = new Workload;
    std::mt19937 random(kSeed);
    w->batches.resize(kGroups);
    w->positions.resize(kGroups);
    for (uint32_t g = 0; g < kGroups; ++g) {
      w->batches[g] = TerrainBatch{static_cast<uint16_t>(g), 3, 0, 0, 0, 0, 0, 0};
      // Neighbouring groups share a position (6 and 7 both get 3), so a batched run can stretch
      // over more than one group.
      w->positions[g] = static_cast<uint16_t>(g / 2);
    }
    // One entry more than is sorted; it stays value-initialized, and both sorts are given
    // kEntries.
    w->entries.resize(kEntries + 1);
    for (uint32_t i = 0; i < kEntries; ++i) {
      const uint32_t group = random() % kGroups;
      // Scales the group up to the batch range, keeping group order: group 3 gives 3 * 600 / 256 =
      // 7, and group 255 gives 597.
      const uint32_t batch = group * kBatches / kGroups;
      const uint32_t mask = (random() % 2 == 0 ? 0x2u : 0x0u) | 0x1u | (random() % 4 == 0 ? 0x40u : 0u);
      w->entries[i] = {&w->batches[group], nullptr, mask,
                       zyn::MainTerrainKey(batch, random() % kNodes, random() % kLightSets, random() % 16 == 0)};
    }
    return w;
  }();
  return *workload;
}

// The whole key is compared, not just the sorted bits, so a swap between entries with equal low
// keys shows up whenever their other key bits, batch or mask differ.
bool SameEntry(const TerrainDrawEntry& a, const TerrainDrawEntry& b) {
  return a.key == b.key && a.batch == b.batch && a.passMask == b.passMask;
}

/// The reference grouping: runs of equal low keys, then each stretch's batched run.
uint32_t ReferenceRuns(const TerrainDrawEntry* sorted, uint32_t count, const uint16_t* positions,
                       TerrainDrawRun* runs) {
  // Each distinct low key writes at most one unbatched run and opens at most one stretch, so 2 *
  // count slots in runs are enough. A count of zero writes nothing.
  uint32_t written = 0;
  uint32_t i = 0;
  bool open = false;
  TerrainDrawRun stretch{};
  uint32_t stretchPosition = 0;
  while (i < count) {
    const uint32_t low = sorted[i].key & zyn::kTerrainSortMask;
    uint32_t j = i;
    uint32_t mask = 0;
    for (; j < count && (sorted[j].key & zyn::kTerrainSortMask) == low; ++j) mask |= sorted[j].passMask;
    const bool immediate = (low & zyn::kTerrainMirroredKey) != 0;
    // Passes outside the batched set get a run for this low key alone, written before any stretch
    // that this key closes.
    if ((mask & ~zyn::kTerrainBatchedPasses) != 0) {
      runs[written++] = {i, j - i, mask & ~zyn::kTerrainBatchedPasses, immediate, false};
    }
    const uint32_t batched = mask & zyn::kTerrainBatchedPasses;
    // The first entry's group gives the position for the whole run of equal low keys.
    const uint32_t position = positions[sorted[i].batch->group];
    // A key without batched passes also ends the stretch; otherwise the stretch's entry range
    // would take in entries that have none.
    if (open && (batched == 0 || position != stretchPosition || immediate != stretch.immediate)) {
      runs[written++] = stretch;
      open = false;
    }
    if (batched != 0) {
      if (!open) {
        stretch = {i, 0, 0, immediate, true};
        stretchPosition = position;
        open = true;
      }
      // Counted from the stretch's start, so it grows over several keys: two entries of one key
      // and then one of the next give 2, then 3.
      stretch.count = j - stretch.first;
      stretch.passMask |= batched;
    }
    i = j;
  }
  // The loop closes a stretch only when a later key breaks it, so the last one is written here.
  if (open) runs[written++] = stretch;
  return written;
}

void BM_RadixSortAndRuns(benchmark::State& state) {
  const Workload& w = GetWorkload();
  std::vector<TerrainDrawEntry> entries(w.entries.size());
  std::vector<TerrainDrawEntry> scratch(kEntries);
  std::vector<TerrainDrawRun> runs(2 * kEntries);
  uint32_t runCount = 0;
  for (auto _ : state) {
    // The sort works in place, so each iteration must start again from the unsorted entries; this
    // copy is part of the measured time.
    std::copy(w.entries.begin(), w.entries.end(), entries.begin());
    zyn::RadixSortDrawRecords(entries.data(), kEntries, scratch.data());
    runCount = zyn::BuildMainTerrainRuns(entries.data(), kEntries, w.positions.data(), runs.data(),
                                         static_cast<uint32_t>(runs.size()));
    benchmark::DoNotOptimize(runs.data());
  }
  // The same order as the reference's, checked once outside the timing.
  std::vector<TerrainDrawEntry> reference(w.entries.begin(), w.entries.begin() + kEntries);
  std::stable_sort(reference.begin(), reference.end(), [](const TerrainDrawEntry& a, const TerrainDrawEntry& b) {
    return (a.key & zyn::kTerrainSortMask) < (b.key & zyn::kTerrainSortMask);
  });
  std::vector<TerrainDrawRun> referenceRuns(2 * kEntries);
  const uint32_t referenceCount = ReferenceRuns(reference.data(), kEntries, w.positions.data(), referenceRuns.data());
  // Run counts are compared, not the runs themselves; entries still holds the sorted result of the
  // last iteration.
  bool same = referenceCount == runCount;
  for (uint32_t i = 0; same && i < kEntries; ++i) same = SameEntry(reference[i], entries[i]);
  state.counters["entries"] = kEntries;
  state.counters["runs"] = runCount;
  state.counters["same order"] = same ? 1 : 0;
}
BENCHMARK(BM_RadixSortAndRuns)->Unit(benchmark::kMicrosecond);

void BM_StdSortAndRuns(benchmark::State& state) {
  const Workload& w = GetWorkload();
  // Each entry's place breaks ties, so std::sort gives the radix sort's stable order.
  struct Keyed {
    uint64_t order;
    TerrainDrawEntry entry;
  };
  std::vector<Keyed> keyed(kEntries);
  std::vector<TerrainDrawEntry> entries(kEntries);
  std::vector<TerrainDrawRun> runs(2 * kEntries);
  uint32_t runCount = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < kEntries; ++i) {
      // The low key is widened before the shift and fills the upper half, with the place below it:
      // low key 5 at place 7 gives 0x500000007, which sorts before the same key at place 9.
      keyed[i] = {(uint64_t{w.entries[i].key & zyn::kTerrainSortMask} << 32) | i, w.entries[i]};
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.order < b.order; });
    // Grouping reads plain entries, so the sorted ones are copied out of their keyed form; filling
    // and unpacking are both timed.
    for (uint32_t i = 0; i < kEntries; ++i) entries[i] = keyed[i].entry;
    runCount = ReferenceRuns(entries.data(), kEntries, w.positions.data(), runs.data());
    benchmark::DoNotOptimize(runs.data());
  }
  // The radix sort runs here on its own copy, after the timed loop, so that it adds nothing to the
  // measured time.
  std::vector<TerrainDrawEntry> radix(w.entries.begin(), w.entries.end());
  std::vector<TerrainDrawEntry> scratch(kEntries);
  zyn::RadixSortDrawRecords(radix.data(), kEntries, scratch.data());
  bool same = true;
  for (uint32_t i = 0; same && i < kEntries; ++i) same = SameEntry(radix[i], entries[i]);
  state.counters["entries"] = kEntries;
  state.counters["runs"] = runCount;
  state.counters["same order"] = same ? 1 : 0;
}
BENCHMARK(BM_StdSortAndRuns)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
