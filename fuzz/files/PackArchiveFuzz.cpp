// Arbitrary bytes as a content pack archive, as the content system mounts one: the archive is
// checked first and opened only when the check passes, so a broken pack is refused without a
// fatal error. A fatal error after a passed check is the fault this target looks for: it
// aborts. A pack that opens has its paths read through the archive reader.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/FatalError.h"
#include "engine/file/VerodArchiveFileSystem.h"
#include "fuzz/files/MemoryArchiveFiles.h"

namespace {

const bool kHandlerInstalled = [] {
  zyn::SetFatalErrorHandler([](const char* message) {
    std::fprintf(stderr, "fatal after a passed check: %s\n", message);
    std::abort();
  });
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.shrink_to_fit();
  std::unique_ptr<fuzz_files::Native>& native = fuzz_files::NativeFiles();
  if (!native) native = std::make_unique<fuzz_files::Native>();
  native->source->Serve(bytes.data(), bytes.size());
  if (zyn::VerodArchiveFileSystem::CheckArchive(&native->files, "F.000") != zyn::VerodCheck::Ok) return 0;
  zyn::VerodArchiveFileSystem pack(&native->files);
  if (!pack.OpenArchive("F.000")) return 0;
  for (const char* path : {"a", "pc-w\\x.drm", "B"}) fuzz_files::ReadSome(pack, path);
  return 0;
}
