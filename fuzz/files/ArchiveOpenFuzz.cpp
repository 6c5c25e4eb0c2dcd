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

namespace {

struct FatalStop {};

// Files in memory: part 0 of each archive is the input, later parts are zeros of a size taken
// from the input's last byte.
class MemorySource : public zyn::MSFileSource {
 public:
  /// Serves this input from now on.
  void Serve(const uint8_t* data, size_t size) {
    data_ = data;
    size_ = size;
    otherSize_ = size == 0 ? 0 : static_cast<uint64_t>(data[size - 1]) << 12;
  }
  zyn::FileHandle Open(const char* path) override {
    const std::string name = path;
    if (name == "F.000.verod" || name == "L.000") return 1;
    if (name.rfind("F.0", 0) == 0 || name.rfind("L.0", 0) == 0) return 2;
    return 0;
  }
  void Close(zyn::FileHandle) override {}
  bool BeginRead(zyn::FileHandle handle, uint64_t position, uint32_t count, uint8_t* destination,
                 const char*) override {
    const uint64_t size = handle == 1 ? size_ : otherSize_;
    got_ = position >= size ? 0 : static_cast<uint32_t>(std::min<uint64_t>(count, size - position));
    if (handle == 1 && got_ > 0) memcpy(destination, data_ + position, got_);
    else if (got_ > 0) memset(destination, 0, got_);
    return true;
  }
  int PollRead(zyn::FileHandle, uint32_t* bytesRead, const char*) override {
    *bytesRead = got_;
    return kReadFinished;
  }
  uint32_t GetSize(zyn::FileHandle handle, const char*) override {
    return static_cast<uint32_t>(handle == 1 ? size_ : otherSize_);
  }
  uint64_t GetFileTime(const char*) override { return 0; }
  void SetEventManager(zyn::FileEventManager*) override {}

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  uint64_t otherSize_ = 0;
  uint32_t got_ = 0;
};

// The native file system over the memory source, made once per process (its ring and request
// pool are large) and made again when an input a fatal error cut short left a request in
// flight.
struct Native {
  Native() : source(new MemorySource) {
    files.AddSource("local", "", source);
    files.SetDefaultSource("local");
  }
  zyn::MSFileSystem files;
  MemorySource* source;  // owned by files
};

std::unique_ptr<Native>& NativeFiles() {
  static std::unique_ptr<Native> native;
  return native;
}

// Reads a few bytes of a path (when the archive has it) to the end of its request.
void ReadSome(zyn::FileSystem& archive, const char* path) {
  if (archive.GetFileSize(path) == 0) return;
  static uint8_t sink[64];
  zyn::FileRequest* request = archive.RequestRead(new zyn::FileUserBufferReceiver(sink), path, 0);
  request->SetSize(sizeof(sink) < archive.GetFileSize(path) ? sizeof(sink) : archive.GetFileSize(path));
  request->Submit(3);
  archive.WaitForRequest(request);
  request->Release();
}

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
