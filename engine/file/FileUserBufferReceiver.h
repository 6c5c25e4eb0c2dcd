#pragma once
// A receiver that copies a request's bytes into a caller's buffer and deletes itself when the
// request ends.
//
//   auto* receiver = new zyn::FileUserBufferReceiver(buffer);   // buffer holds the whole range
//   zyn::FileRequest* request = fileSystem->RequestRead(receiver, path, 0);

#include "engine/file/FileSystem.h"

namespace zyn {

class FileUserBufferReceiver : public FileReceiver {
 public:
  explicit FileUserBufferReceiver(uint8_t* buffer) : buffer_(buffer) {}
  /// Copies the block to buffer + streamOffset; takes all of it.
  uint32_t Receive(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                   bool* hold) override;
  /// Both delete the receiver.
  void Cancelled(FileRequest* request) override;
  void Done(FileRequest* request) override;

 private:
  uint8_t* buffer_;
};

}  // namespace zyn
