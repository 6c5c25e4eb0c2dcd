#pragma once
// A receiver that copies a request's bytes into a caller's buffer and deletes itself when the
// request ends.
//
//   auto* receiver = new zyn::FileUserBufferReceiver(buffer);   // buffer holds the whole range
//   zyn::FileRequest* request = fileSystem->RequestRead(receiver, path, 0);

#include "engine/file/FileSystem.h"

namespace zyn {

class FileUserBufferReceiver final : public FileReceiver {
 public:
  explicit FileUserBufferReceiver(uint8_t* buffer) : buffer_(buffer) {}
  /// Copies the block to buffer + streamOffset (unless it was read there); takes all of it.
  uint32_t Receive(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                   bool* hold) override;
  /// The buffer: file systems may read straight into it.
  uint8_t* GetStreamBuffer(FileRequest* /*request*/) override { return buffer_; }
  /// Both delete the receiver.
  void Cancelled(FileRequest* request) override;
  void Done(FileRequest* request) override;

 private:
  uint8_t* buffer_;
};

/// Reads `size` bytes at the start of a file of `fileSystem` into `buffer` and waits for
/// them. The read is urgent, so it is served even while the request being read waits for a
/// receiver on another thread (archive tables are read under the file-system lock).
void ReadFileStart(FileSystem* fileSystem, const char* path, uint8_t* buffer, uint32_t size);
/// The same through an open file; `waitOn` is the file system that serves it.
void ReadFileStart(FileSystem* waitOn, File* file, const char* path, uint8_t* buffer, uint32_t size);

}  // namespace zyn
