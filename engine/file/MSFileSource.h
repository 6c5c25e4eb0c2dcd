#pragma once
// Where the native file system's bytes come from: opens, size queries and asynchronous reads
// of one kind of storage. zyn::MSFileSourceDisk reads the local disk; tests script their own.
//
//   FileHandle handle = source->Open(path);
//   source->BeginRead(handle, position, count, destination, path);
//   while (source->PollRead(handle, &bytes, path) == MSFileSource::kReadInFlight) { ... }
//   source->Close(handle);

#include <cstdint>

namespace zyn {

class FileEventManager;

/// An operating-system file handle; 0 means "not open".
using FileHandle = uint64_t;

class MSFileSource {
 public:
  /// PollRead answers.
  static constexpr int kReadInFlight = 0;
  static constexpr int kReadFinished = 1;
  static constexpr int kReadIssueAgain = 2;

  /// Opens a file for reading; 0 when it cannot be opened.
  virtual FileHandle Open(const char* path) = 0;
  virtual void Close(FileHandle handle) = 0;
  /// Starts reading `count` bytes at `position` into `destination`; false asks to try again.
  virtual bool BeginRead(FileHandle handle, uint64_t position, uint32_t count, uint8_t* destination,
                         const char* path) = 0;
  /// kReadInFlight, kReadFinished (with the bytes read) or kReadIssueAgain.
  virtual int PollRead(FileHandle handle, uint32_t* bytesRead, const char* path) = 0;
  /// Opens, sizes and closes; 0 when the file cannot be opened.
  virtual uint32_t GetFileSizeByPath(const char* path);
  /// Size of an open file.
  virtual uint32_t GetSize(FileHandle handle, const char* path) = 0;
  /// Last-write time as a Windows FILETIME, 0 when missing.
  virtual uint64_t GetFileTime(const char* path) = 0;
  /// Whether the file has a size above 0 (an empty file counts as missing).
  virtual bool Exists(const char* path);
  /// Creates the completion event that wakes the file-system thread.
  virtual void SetEventManager(FileEventManager* manager) = 0;
  virtual ~MSFileSource() = default;
};

}  // namespace zyn
