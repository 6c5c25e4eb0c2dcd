#pragma once
// The store's remote storage for saves: whole files by name, in one flat folder.
//
//   platform::RemoteStorage storage;                 // "$XDG_DATA_HOME/vallorn/saves/"
//   storage.WriteWholeFile("profile.dat", bytes, size);
//   uint32_t size = storage.GetFileSize("profile.dat");
//   uint32_t read = storage.ReadWholeFile("profile.dat", buffer, size);
//
// Writes are atomic: the bytes go to a temporary file that is flushed to disk and then
// renamed over the old file, so a write that fails or is cut off leaves the previous
// file whole. Names are plain file names: anything with a '/', a leading '.', or longer
// than kMaxRemoteFileName is refused, so no name can reach outside the folder.
//
// Tests make the next operations fail with InjectFailure (short read, missing file,
// write cut half-way, failing rename). One thread uses the storage at a time; the
// injected failures are atomic so a test may arm them from another thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

/// Longest file name, terminator excluded.
constexpr size_t kMaxRemoteFileName = 64;

/// Failures a test can arm; each fires once, on the next operation it applies to.
enum class RemoteStorageFailure : uint32_t {
  None = 0,
  ShortRead = 1 << 0,     // the next read returns half the bytes
  MissingFile = 1 << 1,   // the next size, read or exists query sees no file
  BrokenStream = 1 << 2,  // the next write stops half-way and answers false
  FailingRename = 1 << 3, // the next write's final rename fails; the old file stays
};

class RemoteStorage {
 public:
  /// Storage over "$XDG_DATA_HOME/vallorn/saves/" (default "~/.local/share/vallorn/saves/").
  RemoteStorage();
  /// Storage over the given folder (created when missing); for tests.
  explicit RemoteStorage(const std::string& folder);

  /// True when the folder exists and can be used.
  bool IsAvailable() const { return available_; }
  /// The folder, ending in '/'.
  const std::string& Folder() const { return folder_; }

  /// Replaces the file with size bytes of data, atomically; false on any failure.
  bool WriteWholeFile(const char* name, const void* data, uint32_t size);
  /// Reads up to size bytes of the file into buffer; answers the bytes read (0 on failure).
  uint32_t ReadWholeFile(const char* name, void* buffer, uint32_t size);
  /// Deletes the file; false when it did not exist or could not be removed.
  bool DeleteFile(const char* name);
  /// The file's size in bytes; 0 when it does not exist (or is larger than 4 GiB).
  uint32_t GetFileSize(const char* name);
  /// True when the file exists (whatever its size).
  bool FileExists(const char* name);
  /// Number of stored files.
  uint32_t GetFileCount();
  /// Writes the name of the index-th stored file (sorted by name) and answers its size
  /// through size; false when there is no such file or the name does not fit.
  bool GetFileNameAndSize(uint32_t index, char* name, size_t capacity, uint32_t* size);

  /// Arms a failure for the next operation it applies to (flags may be or-ed).
  void InjectFailure(RemoteStorageFailure failure);

  /// True for a name the storage accepts.
  static bool IsValidName(const char* name);

 private:
  bool TakeFailure(RemoteStorageFailure failure);
  bool PathOf(const char* name, std::string* path) const;

  std::string folder_;
  bool available_ = false;
  std::atomic<uint32_t> armedFailures_{0};
};

}  // namespace platform
