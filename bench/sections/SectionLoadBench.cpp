// 64 MiB of sections in CDRM containers (zlib blocks of 32 to 256 KiB) loaded through the
// section loader, the blocks inflated on the job workers; beside it, the same blocks
// inflated one after another on one thread with zlib alone. The load runs with 2 and with 5
// workers (the count of an 8-processor machine); the per-worker figure is the zlib time
// divided by workers times the load time. The load runs once more through the game's shape
// of the stack, the threaded layer over the CDRM layer, whose "FileSystem" thread updates it.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/jobs/JobSystem.h"
#include "engine/file/MSThreadedFileSystem.h"
#include "engine/resource/ResolveDecompressor.h"
#include "engine/resource/ResolveLoader.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tools/packer/archives/CdrmWriter.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace {

constexpr uint32_t kSectionBytes = 1u << 20;
constexpr uint32_t kSectionCount = 64;
constexpr uint32_t kBlockSizes[] = {32 * 1024, 64 * 1024, 128 * 1024, 256 * 1024 - 16};

// Text-like bytes that zlib packs about three to one.
std::vector<uint8_t> SectionBytes(uint32_t seed) {
  std::vector<uint8_t> bytes(kSectionBytes);
  uint32_t state = seed * 2654435761u + 1;
  for (uint32_t i = 0; i < kSectionBytes; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes[i] = static_cast<uint8_t>((state >> 28) < 5 ? 'a' + (state >> 20) % 26 : ' ' + (i / 16) % 64);
  }
  return bytes;
}

struct PackedFile {
  std::vector<uint8_t> file;                      // the CDRM-packed section file
  std::vector<std::vector<uint8_t>> zlibBlocks;   // the same blocks, for the baseline
  std::vector<uint32_t> unpackedSizes;
};

const PackedFile& Packed() {
  static const PackedFile packed = [] {
    packer::SectionFileContents contents;
    contents.primary = 0;
    for (uint32_t i = 0; i < kSectionCount; ++i) {
      packer::SectionFileSection& section = contents.sections.emplace_back();
      section.type = 0;
      section.id = i;
      section.data = SectionBytes(i);
    }
    const std::vector<uint8_t> drm = packer::WriteSectionFile(contents);
    PackedFile result;
    std::vector<packer::CdrmContainer> containers(1);
    uint32_t pick = 0;
    for (size_t at = 0; at < drm.size();) {
      const size_t size = std::min<size_t>(kBlockSizes[pick++ % 4], drm.size() - at);
      packer::CdrmBlock block;
      block.type = 2;
      block.bytes.assign(drm.begin() + static_cast<ptrdiff_t>(at), drm.begin() + static_cast<ptrdiff_t>(at + size));
      block.packed = packer::PackZlibStreams(block.bytes, 0);
      result.zlibBlocks.push_back(block.packed);
      result.unpackedSizes.push_back(static_cast<uint32_t>(size));
      containers.back().blocks.push_back(std::move(block));
      at += size;
    }
    result.file = packer::WriteCdrm(containers);
    return result;
  }();
  return packed;
}

// Loads the file through `top` (the CDRM layer over `files`, or a layer over it) each
// iteration.
void LoadThrough(benchmark::State& state, zyn::FileSystem* top) {
  zyn::test::ScopedTopFileSystem scoped(top);
  zyn::InitResolve("data\\");
  for (auto _ : state) {
    zyn::ResolveRequest request{.path = "data\\big.drm"};
    zyn::ResolveObject* object = zyn::ResolveLoad(request);
    top->Sync();
    zyn::ResolveRelease(&object);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSectionBytes * kSectionCount);
  state.counters["workers"] = zyn::JobWorkerCount();
}

void StartWorkers(benchmark::State& state) {
  const auto workers = static_cast<uint32_t>(state.range(0));
  unsetenv("VALLORN_JOB_WORKERS");
  zyn::InitJobSystemWithCounts(true, workers + 3, workers + 3, 1);
}

void BM_LoadPackedSections(benchmark::State& state) {
  StartWorkers(state);
  {
    zyn::test::MemoryFileSystem files;
    files.Add("data\\big.drm", Packed().file);
    zyn::ResolveDecompressor layer(&files);
    LoadThrough(state, &layer);
  }
  zyn::ShutdownJobSystem();
}

void BM_LoadPackedSectionsThroughTheGameStack(benchmark::State& state) {
  StartWorkers(state);
  {
    zyn::test::MemoryFileSystem files;
    files.Add("data\\big.drm", Packed().file);
    zyn::ResolveDecompressor layer(&files);
    zyn::MSThreadedFileSystem threaded(&layer);
    LoadThrough(state, &threaded);
  }
  zyn::ShutdownJobSystem();
}

void BM_ZlibInflateBlocks(benchmark::State& state) {
  const PackedFile& packed = Packed();
  std::vector<uint8_t> out(256 * 1024);
  for (auto _ : state) {
    for (size_t i = 0; i < packed.zlibBlocks.size(); ++i) {
      uLongf size = static_cast<uLongf>(out.size());
      uncompress(out.data(), &size, packed.zlibBlocks[i].data(), static_cast<uLong>(packed.zlibBlocks[i].size()));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSectionBytes * kSectionCount);
}

BENCHMARK(BM_LoadPackedSections)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadPackedSectionsThroughTheGameStack)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZlibInflateBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
