// Compaction of the saved-state record and the save file's compression, each beside a
// baseline doing the same byte work in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveFiles.h"
#include "game/shell/save/SavedState.h"

namespace {

using namespace zyn;

// Times compaction, copying, compression and decompression of records that one helper prepares,
// with plain memmove and memcpy loops as yardsticks for the first two. The helper leaves every
// other entry freed; compaction is timed on that state directly, while the compression and
// decompression runs compact it first and place it in a file-sized buffer. Preparing the records
// stays outside the measured time, and each run reports throughput in bytes.
constexpr uint32_t kEntryBytes = 256;

// Fills the entry area with entries and frees every other one.
void FillWithHoles(SavedState& record, uint32_t entries) {
  record.Reset();
  std::vector<uint8_t*> allocated;
  for (uint32_t i = 0; i < entries; ++i) {
    uint8_t* entry = record.Alloc(kSaveEntryPlacedInstance, kEntryBytes);
    StoreSaveU32(entry, 16, i);
    allocated.push_back(entry);
  }
  // Freeing waits until all entries exist, so no later entry can land in a hole. Entries 0, 2, 4
  // and so on go, leaving the odd ones: 256 of 512.
  for (uint32_t i = 0; i < entries; i += 2) record.Free(allocated[i]);
}

void BM_CompactRecordWithHoles(benchmark::State& state) {
  auto record = std::make_unique<SavedState>();
  const uint32_t entries = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Compacting uses up the holes, so they are made anew before each timed call.
    FillWithHoles(*record, entries);
    state.ResumeTiming();
    record->Compact(0);
    benchmark::DoNotOptimize(record->stored.usedBytes);
  }
  // Only the kept half counts: 512 entries give 256 * 256 = 65536 bytes per iteration.
  state.SetBytesProcessed(int64_t(state.iterations()) * entries / 2 * kEntryBytes);
}
BENCHMARK(BM_CompactRecordWithHoles)->Arg(512)->Arg(4096);

// Baseline: the same entries closed up by one memmove each into a separate block.
void BM_BaselineMemmoveOfTheKeptEntries(benchmark::State& state) {
  const uint32_t entries = static_cast<uint32_t>(state.range(0));
  std::vector<uint8_t> area(size_t{entries} * kEntryBytes, 1);
  for (auto _ : state) {
    for (uint32_t i = 1; i < entries; i += 2) {
      // Entry 1 goes to slot 0, 3 to 1, 5 to 2. The target is always below the source, so going
      // upwards never overwrites an entry still to be moved.
      memmove(area.data() + size_t{i / 2} * kEntryBytes, area.data() + size_t{i} * kEntryBytes, kEntryBytes);
    }
    benchmark::DoNotOptimize(area.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * entries / 2 * kEntryBytes);
}
BENCHMARK(BM_BaselineMemmoveOfTheKeptEntries)->Arg(512)->Arg(4096);

// A checkpoint copies the whole record once.
void BM_CheckpointCopy(benchmark::State& state) {
  auto working = std::make_unique<SavedState>();
  auto saved = std::make_unique<SavedState>();
  FillWithHoles(*working, 2048);
  for (auto _ : state) {
    saved->CopyFrom(*working);
    benchmark::DoNotOptimize(saved->stored.usedBytes);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * sizeof(SavedStateRecord));
}
BENCHMARK(BM_CheckpointCopy);

void BM_BaselineMemcpyOfARecord(benchmark::State& state) {
  std::vector<uint8_t> from(sizeof(SavedStateRecord), 1), to(sizeof(SavedStateRecord));
  for (auto _ : state) {
    memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * sizeof(SavedStateRecord));
}
BENCHMARK(BM_BaselineMemcpyOfARecord);

// The save file's compression of a typical game file: a record half full of entries.
void BM_CompressGameFile(benchmark::State& state) {
  auto record = std::make_unique<SavedState>();
  FillWithHoles(*record, 2048);
  record->Compact(0);
  // The buffer starts zeroed, so whatever the stored record does not cover is compressed as zeros.
  std::vector<uint8_t> file(kGameFileBytes);
  memcpy(file.data(), &record->stored, kSavedStateStoredSize);
  for (auto _ : state) {
    uint32_t size = 0;
    uint8_t* stream = CompressSaveBytes(file.data(), kGameFileBytes, &size);
    benchmark::DoNotOptimize(stream);
    // Each call's stream is the caller's to release, and doing so is part of the measured time.
    free(stream);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kGameFileBytes);
}
BENCHMARK(BM_CompressGameFile);

void BM_DecompressGameFile(benchmark::State& state) {
  auto record = std::make_unique<SavedState>();
  FillWithHoles(*record, 2048);
  record->Compact(0);
  std::vector<uint8_t> file(kGameFileBytes), out(kGameFileBytes);
  memcpy(file.data(), &record->stored, kSavedStateStoredSize);
  uint32_t size = 0;
  uint8_t* stream = CompressSaveBytes(file.data(), kGameFileBytes, &size);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecompressSaveBytes(stream, size, out.data(), kGameFileBytes));
  }
  free(stream);
  // Counts the unpacked size, not the stream's, so the rate compares directly with compression.
  state.SetBytesProcessed(int64_t(state.iterations()) * kGameFileBytes);
}
BENCHMARK(BM_DecompressGameFile);

}  // namespace

BENCHMARK_MAIN();
