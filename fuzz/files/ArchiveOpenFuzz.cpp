// Opens arbitrary bytes as a ".verod" archive and as a legacy archive through the real
// archive layers over a native file system whose source serves the input from memory, then
// reads every path the archive was built to hold. Fatal errors are the expected answer to a
// broken archive: the handler turns them into an exception so the next input can run.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FatalError.h"
#include "engine/file/ArchiveFileSystem.h"
#include "engine/file/FileUserBufferReceiver.h"
#include "engine/file/MSFileSystem.h"
#include "engine/file/VerodArchiveFileSystem.h"
#include "fuzz/files/MemoryArchiveFiles.h"

namespace {

using fuzz_files::FatalStop;
using fuzz_files::Native;
using fuzz_files::NativeFiles;
using fuzz_files::ReadSome;

template <typename Archive>
void OpenAndRead(const uint8_t* data, size_t size, const char* name) {
  std::unique_ptr<Native>& native = NativeFiles();
  if (!native) native = std::make_unique<Native>();
  native->source->Serve(data, size);
  bool cutShort = false;
  {
    Archive archive(&native->files);
    try {
      if (archive.OpenArchive(name)) {
        for (const char* path : {"a", "pc-w\\x.drm", "B"}) ReadSome(archive, path);
      }
    } catch (const FatalStop&) {
      cutShort = true;
    }
  }
  // A cut-short read may still be in flight below: only then is the file system made again.
  if (cutShort && native->files.IsBusy()) native.reset();
}

const bool kHandlerInstalled = [] {
  zyn::SetFatalErrorHandler([](const char*) { throw FatalStop{}; });
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.shrink_to_fit();
  OpenAndRead<zyn::VerodArchiveFileSystem>(bytes.data(), bytes.size(), "F.000");
  OpenAndRead<zyn::ArchiveFileSystem>(bytes.data(), bytes.size(), "L.000");
  return 0;
}
