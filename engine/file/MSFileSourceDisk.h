#pragma once
// The disk source: local files through the platform's file layer, read on one process-wide
// thread, "MSFileSource Read Helper", which performs one blocking read at a time and signals
// the issuing source's completion event so the file-system thread collects the bytes.
//
//   MSFileSourceDisk disk;                 // created by MSFileSystem::AddSource
//   disk.SetEventManager(manager);         // optional: wake a file thread on completion
//   disk.BeginRead(handle, 0, 2048, buffer, path);
//   ... PollRead answers kReadInFlight until the helper is done ...

#include "engine/file/MSFileSource.h"

namespace zyn {

class FileEvent;

class MSFileSourceDisk : public MSFileSource {
 public:
  /// Status of the shared read record while a read is in flight (the Windows pending code).
  static constexpr uint32_t kStatusPending = 997;

  FileHandle Open(const char* path) override;
  void Close(FileHandle handle) override;
  /// Hands the read to the helper thread (started on the first read); always true.
  bool BeginRead(FileHandle handle, uint64_t position, uint32_t count, uint8_t* destination,
                 const char* path) override;
  /// kReadInFlight while the helper reads; kReadFinished after; a failed read is fatal.
  int PollRead(FileHandle handle, uint32_t* bytesRead, const char* path) override;
  /// Low 32 bits of the size; a failed query is fatal.
  uint32_t GetSize(FileHandle handle, const char* path) override;
  uint64_t GetFileTime(const char* path) override;
  void SetEventManager(FileEventManager* manager) override;
  ~MSFileSourceDisk() override;

  /// Blocks until the helper thread has finished the read it holds, if any (used before the
  /// destination of a read in flight is freed).
  static void WaitForIdleHelper();

 private:
  FileEvent* completionEvent_ = nullptr;
};

}  // namespace zyn
