// zyn::Crc32 beside zlib's crc32 over the same bytes: short archive paths and 64 KiB blocks.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "engine/core/Crc32.h"

namespace {

// Fills a buffer from a fixed-seed generator, so both checksums read identical bytes on every run.
// It is built before the timed loop, and the throughput counts only the bytes hashed. Each byte is
// the state's top eight bits, which vary more than its low ones.
std::vector<uint8_t> MakeBytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t state = 12345;
  for (uint8_t& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

void BM_EngineCrc32(benchmark::State& state) {
  const std::vector<uint8_t> bytes = MakeBytes(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(zyn::Crc32(bytes.data(), bytes.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_ZlibCrc32(benchmark::State& state) {
  const std::vector<uint8_t> bytes = MakeBytes(static_cast<size_t>(state.range(0)));
  // Zero is zlib's starting value for a new checksum.
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_EngineCrc32)->Arg(40)->Arg(64 * 1024);
BENCHMARK(BM_ZlibCrc32)->Arg(40)->Arg(64 * 1024);

}  // namespace

BENCHMARK_MAIN();
