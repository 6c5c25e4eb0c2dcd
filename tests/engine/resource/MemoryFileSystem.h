#pragma once
// A file system over files in memory for the loader's tests and fuzz targets. Each Update
// hands every started request one more piece of its file: bytes not taken are offered again
// with the next piece behind them, a count above the offer skips ahead. Piece sizes come from
// a generator, so parsers can be fed in random-sized pieces. Archive parts can be added too:
// direct-location reads are served from them and recorded.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/file/FileSystem.h"

namespace zyn::test {

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

  void Add(const std::string& path, std::vector<uint8_t> bytes) { files_[path] = std::move(bytes); }
  /// The bytes of one part of an archive, read by direct location.
  void AddPart(uint32_t archiveId, uint32_t part, std::vector<uint8_t> bytes) {
    parts_[(archiveId << 4) | part] = std::move(bytes);
  }
  /// Bytes offered per Update (fixed, or from the generator when set).
  uint32_t pieceSize = 1u << 20;
  std::function<uint32_t()> pieceSizes;
  /// Paths read so far, in order of RequestRead, and the language mask each was asked under.
  std::vector<std::string> reads;
  std::vector<uint32_t> readMasks;
  /// Direct-location reads so far, in order, with the priority they were submitted with.
  struct DirectRead {
    uint32_t location;
    uint32_t byteCount;
    int priority;
  };
  std::vector<DirectRead> directReads;

  FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) override;
  FileRequest* RequestReadDirect(FileReceiver* receiver, const DirectLocation& location, uint32_t startOffset) override;
  File* OpenFile(const char*) override { return nullptr; }
  bool FileExists(const char* path) override { return files_.count(path) != 0; }
  uint32_t GetFileSize(const char* path) override;
  uint64_t GetFileTime(const char*) override { return 0; }
  void SetLanguageMask(uint32_t mask) override { languageMask_ = mask; }
  uint32_t GetLanguageMask() override { return languageMask_; }
  void SetEventManager(FileEventManager*) override {}
  bool IsBusy() override;
  void Update() override;
  void Sync() override;
  void WaitForRequest(FileRequest* request) override;
  void NextSequence() override {}
  void Suspend() override {}
  bool Resume() override { return true; }
  bool IsSuspended() override { return false; }
  const uint8_t* GetBufferedData(FileRequest* request, uint32_t* count) override;
  void Pause(int, int) override {}
  void Unpause(int) override {}
  bool IsPaused(int, int) override { return false; }

 private:
  class Request;
  std::map<std::string, std::vector<uint8_t>> files_;
  std::map<uint32_t, std::vector<uint8_t>> parts_;
  std::vector<Request*> active_;
  uint32_t languageMask_ = 1;
};

/// Makes a file system the top for the scope and restores the previous one after.
class ScopedTopFileSystem {
 public:
  explicit ScopedTopFileSystem(FileSystem* fileSystem) : previous_(GetFileSystem()) { SetFileSystem(fileSystem); }
  ~ScopedTopFileSystem() { SetFileSystem(previous_); }

 private:
  FileSystem* previous_;
};

}  // namespace zyn::test
