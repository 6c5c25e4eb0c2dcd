// libFuzzer target: section files in archive form, as the section layer reads them in
// archive mode: the file's fixed part names each section by location, the scheduler reads
// the sections (batched, in random-sized pieces) from the archive part, applies their
// relocation blocks and builds them. Input: 4 bytes that pick the piece sizes, 4 bytes with
// the length of the file's fixed part, that part, then the bytes of archive part 0. A fatal
// error is an expected answer to a broken file; a crash, a hang or a write outside a section
// is a finding. With VALLORN_FUZZ_SEEDS naming a folder, a packed seed is written there.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FatalError.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/resource/VerodSectionFSLayer.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tests/engine/resource/ResolveTestSupport.h"
#include "tools/packer/archives/ArchiveSectionWriter.h"

namespace {

constexpr uint32_t kArchiveId = 3;

struct FatalThrown {};
void ThrowFatal(const char*) { throw FatalThrown{}; }

zyn::test::RecordingSection& Resources() {
  static zyn::test::RecordingSection section;
  return section;
}

void Put32(std::string* out, uint32_t word) { out->append(reinterpret_cast<const char*>(&word), 4); }

// A file of a primary section with a relocation into a second section, both in part 0.
void WriteSeed(const char* folder) {
  packer::ArchiveSectionFile file{.path = "data\\seed.drm", .contents = {}, .places = {}, .languageMask = 0xFFFF};
  packer::SectionFileSection primary;
  primary.type = 0;
  primary.data = zyn::test::TestBytes(256, 7);
  primary.relocations.crossSection = {{.section = 1, .wordIndex = 2, .targetOffset = 12}};
  file.contents.sections = {primary, zyn::test::RenderSection(1, zyn::test::TestBytes(900, 3))};
  file.contents.primary = 0;
  packer::VerodArchiveContents archive{.baseName = "BIGFILE.000", .headerName = "data", .archiveId = kArchiveId,
                                       .partCount = 1, .files = {}, .extents = {}};
  packer::AddArchiveSectionFiles(archive, {file});
  std::vector<uint8_t> part;
  for (const packer::VerodArchiveExtent& extent : archive.extents) {
    if (part.size() < extent.offset + extent.bytes.size()) part.resize(extent.offset + extent.bytes.size());
    std::copy(extent.bytes.begin(), extent.bytes.end(), part.begin() + static_cast<ptrdiff_t>(extent.offset));
  }
  const std::vector<uint8_t>& fixed = archive.files.back().bytes;
  std::string seed;
  Put32(&seed, 0x12345678u);
  Put32(&seed, static_cast<uint32_t>(fixed.size()));
  seed.append(fixed.begin(), fixed.end());
  seed.append(part.begin(), part.end());
  std::ofstream(std::string(folder) + "/archive-section-seed", std::ios::binary) << seed;
}

bool g_stateReliable = true;  // no fatal error has cut a load short in this process
constexpr int kMostSyncSteps = 200000;

// Sync with a bound: past it, a process whose loader state is whole has found a hang.
void SyncBounded(zyn::VerodSectionFSLayer& layer) {
  for (int step = 0; layer.IsBusy(); ++step) {
    if (step == kMostSyncSteps) {
      if (g_stateReliable) __builtin_trap();
      return;
    }
    layer.Update();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteSeed(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    zyn::SetFatalErrorHandler(&ThrowFatal);
    zyn::InitResolve("data\\");
    zyn::SetResolveSection(12, &Resources());
    return true;
  }();
  (void)ready;
  if (size < 8) return 0;
  uint32_t seed;
  uint32_t fixedLength;
  memcpy(&seed, data, 4);
  memcpy(&fixedLength, data + 4, 4);
  if (fixedLength > size - 8) return 0;
  static uint32_t counter = 0;
  // A fresh path each run: a file cut off by a fatal error stays behind in the path map.
  const std::string path = "data\\f" + std::to_string(counter++) + ".drm";

  zyn::test::MemoryFileSystem files;
  uint32_t state = seed | 1;
  const uint32_t largest = 1u << ((seed >> 4) % 13);
  files.pieceSizes = [&state, largest] {
    state = state * 1664525u + 1013904223u;
    return 1 + (state >> 8) % largest;
  };
  files.Add(path, std::vector<uint8_t>(data + 8, data + 8 + fixedLength));
  files.AddPart(kArchiveId, 0, std::vector<uint8_t>(data + 8 + fixedLength, data + size));
  zyn::VerodSectionFSLayer layer(&files);
  zyn::test::ScopedTopFileSystem top(&layer);
  try {
    zyn::ResolveRequest request{.path = path.c_str()};
    zyn::ResolveObject* object = zyn::ResolveLoad(request);
    SyncBounded(layer);
    zyn::ResolveRelease(&object);
    SyncBounded(layer);
  } catch (const FatalThrown&) {
    // The program would have ended here: what the loader keeps of this file may be half
    // done, so later inputs can no longer tell a hang of their own from this leftover.
    g_stateReliable = false;
  }
  return 0;
}
