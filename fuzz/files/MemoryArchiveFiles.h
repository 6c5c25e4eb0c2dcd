#pragma once
// Archives in memory for the archive fuzz targets: a native file system whose source serves
// the input as part 0 of "F.000.verod" (and "L.000"), later parts as zeros of a size taken
// from the input's last byte, and a small read of a path to the end of its request. Fatal
// errors become FatalStop exceptions once a target installs the handler.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/file/FileUserBufferReceiver.h"
#include "engine/file/MSFileSystem.h"

namespace fuzz_files {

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

inline std::unique_ptr<Native>& NativeFiles() {
  static std::unique_ptr<Native> native;
  return native;
}

// Reads a few bytes of a path (when the archive has it) to the end of its request.
inline void ReadSome(zyn::FileSystem& archive, const char* path) {
  if (archive.GetFileSize(path) == 0) return;
  static uint8_t sink[64];
  zyn::FileRequest* request = archive.RequestRead(new zyn::FileUserBufferReceiver(sink), path, 0);
  request->SetSize(sizeof(sink) < archive.GetFileSize(path) ? sizeof(sink) : archive.GetFileSize(path));
  request->Submit(3);
  archive.WaitForRequest(request);
  request->Release();
}

}  // namespace fuzz_files
