// Reads every entry of a 256 MiB ".verod" archive (entries of 16 KiB to 4 MiB) through the
// file stack (threaded layer over the base multi file system over the archive over the native
// file system) and through the game's own shape of it (threaded layer over the CDRM layer
// over the archive over the native file system), beside plain pread of the same byte ranges.
// The entries are stored, not packed. The page cache is warm: the archive is read once before
// timing.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/file/FileSystemStack.h"
#include "engine/file/FileUserBufferReceiver.h"
#include "engine/file/MSThreadedFileSystem.h"
#include "engine/file/VerodArchiveFileSystem.h"
#include "engine/resource/ResolveDecompressor.h"
#include "tools/packer/archives/ArchiveWriters.h"

namespace {

constexpr uint64_t kArchiveBytes = 256ull << 20;
constexpr uint32_t kSmallest = 16 << 10;
constexpr uint32_t kLargest = 4 << 20;

struct Range {
  uint64_t offset;
  uint32_t size;
};

// The archive on disk, its entry paths and their byte ranges in the part file.
struct Fixture {
  Fixture() {
    char pattern[] = "/tmp/vallorn-bench-files-XXXXXX";
    folder = mkdtemp(pattern);
    std::mt19937 random(1234);
    std::uniform_int_distribution<uint32_t> sizes(kSmallest, kLargest);
    packer::VerodArchiveContents contents{.baseName = "BIGFILE.000", .headerName = "pc-w", .archiveId = 0,
                                          .partCount = 1, .files = {}};
    uint64_t total = 0;
    while (total < kArchiveBytes) {
      char path[64];
      snprintf(path, sizeof(path), "pc-w\\bench\\file%04zu.bin", contents.files.size());
      const uint32_t size = sizes(random);
      contents.files.push_back({.path = path, .bytes = std::vector<uint8_t>(size, static_cast<uint8_t>(total))});
      paths.push_back(path);
      total += size;
    }
    totalBytes = total;
    if (!packer::WriteVerodArchive(folder, contents)) abort();
    if (chdir(folder.c_str()) != 0) abort();
    zyn::MountBaseFileSystems();
    zyn::MountGameArchives();
    // An archive over a native file system of its own, read without the threaded layer; its
    // entries give the byte ranges of the baseline.
    unthreadedNative.AddSource("local", folder.c_str());
    unthreadedNative.SetDefaultSource("local");
    unthreaded.OpenArchive("BIGFILE.000");
    for (const std::string& path : paths) {
      const zyn::VerodEntry* entry = unthreaded.FindEntry(path.c_str());
      ranges.push_back({zyn::LocationOffset(entry->location), entry->size});
    }
    zyn::PushThreadedFileSystem();
    gameNative.AddSource("local", folder.c_str());
    gameNative.SetDefaultSource("local");
    gameArchive.OpenArchive("BIGFILE.000");
    gameStack = new zyn::MSThreadedFileSystem(&gameCdrm);
    destination.resize(kLargest);
    descriptor = open((folder + "/BIGFILE.000.verod").c_str(), O_RDONLY);
    for (const Range& range : ranges) (void)!pread(descriptor, destination.data(), range.size, range.offset);
  }
  ~Fixture() {
    delete gameStack;  // its thread ends before the layers below go
    close(descriptor);
    zyn::ShutdownFileSystems();
    nftw(folder.c_str(), [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
         FTW_DEPTH | FTW_PHYS);
  }
  std::string folder;
  zyn::MSFileSystem unthreadedNative;
  zyn::VerodArchiveFileSystem unthreaded{&unthreadedNative};
  // The game's shape, on layers of its own: its "FileSystem" thread updates them.
  zyn::MSFileSystem gameNative;
  zyn::VerodArchiveFileSystem gameArchive{&gameNative};
  zyn::ResolveDecompressor gameCdrm{&gameArchive};
  zyn::MSThreadedFileSystem* gameStack = nullptr;
  std::vector<std::string> paths;
  std::vector<Range> ranges;
  std::vector<uint8_t> destination;
  uint64_t totalBytes = 0;
  int descriptor = -1;
};

Fixture& GetFixture() {
  static Fixture fixture;
  return fixture;
}

// Copies each block to the destination as it comes, like a parser that takes a stream: it
// offers no memory of its own, so the bytes pass through the file systems' buffers.
class StreamingReceiver final : public zyn::FileReceiver {
 public:
  explicit StreamingReceiver(uint8_t* destination) : destination_(destination) {}
  uint32_t Receive(zyn::FileRequest*, const uint8_t* data, uint32_t count, uint32_t streamOffset, bool*) override {
    memcpy(destination_ + streamOffset, data, count);
    return count;
  }
  void Cancelled(zyn::FileRequest*) override { delete this; }
  void Done(zyn::FileRequest*) override { delete this; }

 private:
  uint8_t* destination_;
};

zyn::FileReceiver* NewUserBufferReceiver(uint8_t* destination) { return new zyn::FileUserBufferReceiver(destination); }
zyn::FileReceiver* NewStreamingReceiver(uint8_t* destination) { return new StreamingReceiver(destination); }

// Submits a read of every entry into the one destination buffer and waits for them all.
void ReadEveryEntry(benchmark::State& state, zyn::FileSystem* top,
                    zyn::FileReceiver* (*newReceiver)(uint8_t*) = NewUserBufferReceiver) {
  Fixture& fixture = GetFixture();
  for (auto _ : state) {
    for (const std::string& path : fixture.paths) {
      zyn::FileRequest* request = top->RequestRead(newReceiver(fixture.destination.data()), path.c_str(), 0);
      request->Submit(3);
      request->Release();
    }
    top->Sync();
    benchmark::DoNotOptimize(fixture.destination.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.totalBytes));
}

void BM_ReadArchiveThroughTheStack(benchmark::State& state) {
  GetFixture();  // builds the stack
  ReadEveryEntry(state, zyn::GetFileSystem());
}
BENCHMARK(BM_ReadArchiveThroughTheStack)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same through a receiver that takes the bytes as they come: every byte passes the native
// file system's ring and the threaded layer's staging buffer.
void BM_ReadArchiveThroughTheStackIntoAStreamingReceiver(benchmark::State& state) {
  GetFixture();
  ReadEveryEntry(state, zyn::GetFileSystem(), NewStreamingReceiver);
}
BENCHMARK(BM_ReadArchiveThroughTheStackIntoAStreamingReceiver)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's shape: every request passes the CDRM layer, which learns from the first bytes
// that an entry is stored and passes the rest through.
void BM_ReadArchiveThroughTheGameStack(benchmark::State& state) { ReadEveryEntry(state, GetFixture().gameStack); }
BENCHMARK(BM_ReadArchiveThroughTheGameStack)->Unit(benchmark::kMillisecond)->UseRealTime();

// The archive and native layers alone, on the calling thread: the cost of the threaded layer
// is the difference to the stack.
void BM_ReadArchiveWithoutTheThreadedLayer(benchmark::State& state) { ReadEveryEntry(state, &GetFixture().unthreaded); }
BENCHMARK(BM_ReadArchiveWithoutTheThreadedLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreadTheSameRanges(benchmark::State& state) {
  Fixture& fixture = GetFixture();
  for (auto _ : state) {
    for (const Range& range : fixture.ranges)
      if (pread(fixture.descriptor, fixture.destination.data(), range.size, static_cast<off_t>(range.offset)) < 0)
        state.SkipWithError("pread failed");
    benchmark::DoNotOptimize(fixture.destination.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.totalBytes));
}
BENCHMARK(BM_PreadTheSameRanges)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace


BENCHMARK_MAIN();
