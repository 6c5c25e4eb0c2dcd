// libFuzzer target: section files handed to the loader in pieces of random sizes, as the
// file system delivers them. Input: 4 bytes that pick the piece sizes and the language mask,
// then the file. A fatal error is an expected answer to a broken file; a crash, a hang
// (the memory file system aborts) or a write outside a section (ASan) is a finding.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/FatalError.h"
#include "engine/resource/ResolveLoader.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/engine/resource/RecordingSection.h"

namespace {

struct FatalThrown {};
void ThrowFatal(const char*) { throw FatalThrown{}; }

zyn::test::RecordingSection& DesignData() {
  static zyn::test::RecordingSection section;
  return section;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    zyn::SetFatalErrorHandler(&ThrowFatal);
    zyn::InitResolve("data\\");
    zyn::SetResolveSection(7, &DesignData());
    return true;
  }();
  (void)ready;
  if (size < 4) return 0;
  uint32_t seed;
  memcpy(&seed, data, 4);
  static uint32_t counter = 0;
  // A fresh path each run: a file cut off by a fatal error stays behind in the path map.
  const std::string path = "data\\f" + std::to_string(counter++) + ".drm";

  zyn::test::MemoryFileSystem files;
  files.SetLanguageMask(1u << (seed & 15));
  uint32_t state = seed | 1;
  const uint32_t largest = 1u << ((seed >> 4) % 13);
  files.pieceSizes = [&state, largest] {
    state = state * 1664525u + 1013904223u;
    return 1 + (state >> 8) % largest;
  };
  files.Add(path, std::vector<uint8_t>(data + 4, data + size));
  zyn::test::ScopedTopFileSystem top(&files);
  try {
    zyn::ResolveRequest request{.path = path.c_str()};
    zyn::ResolveObject* object = zyn::ResolveLoad(request);
    files.Sync();
    zyn::ResolveRelease(&object);
  } catch (const FatalThrown&) {
  }
  return 0;
}
