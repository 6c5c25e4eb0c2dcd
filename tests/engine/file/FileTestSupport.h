#pragma once
// Fixtures shared by the file-system tests: a temporary folder, a scripted source and
// receivers that record what they are given and answer from a script.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/file/FileSystem.h"
#include "engine/file/MSFileSource.h"
#include "engine/file/MSFileSystem.h"

namespace zyn::test {

/// Bytes 0, 1, 2 ... 255, 0, 1 ... of the given length: every offset is recognisable.
std::vector<uint8_t> PatternBytes(size_t length, uint8_t seed = 0);

/// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& Path() const { return path_; }
  /// Path of a name inside the folder ("/" separators).
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  /// Writes a file (creating sub-folders).
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

 private:
  std::string path_;
};

/// Makes the current directory the given folder for the scope.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& path);
  ~ScopedCurrentDirectory();

 private:
  std::string previous_;
};

/// A source over files in memory. Reads finish at the `pollsPerRead`-th poll; every read is
/// recorded. Open can be made to fail, and PollRead can be scripted to ask for a re-issue.
/// The bytes land at BeginRead, or with `landWhenFinished` only at the poll that finishes
/// the read (a read still in flight has not written yet).
class ScriptedSource : public MSFileSource {
 public:
  struct Read {
    std::string path;
    uint64_t position;
    uint32_t count;
    const uint8_t* destination;
  };

  void Add(const std::string& path, std::vector<uint8_t> bytes) { files_[path] = std::move(bytes); }
  void Remove(const std::string& path) { files_.erase(path); }

  FileHandle Open(const char* path) override;
  void Close(FileHandle handle) override;
  bool BeginRead(FileHandle handle, uint64_t position, uint32_t count, uint8_t* destination,
                 const char* path) override;
  int PollRead(FileHandle handle, uint32_t* bytesRead, const char* path) override;
  uint32_t GetSize(FileHandle handle, const char* path) override;
  uint64_t GetFileTime(const char* path) override { return files_.count(path) ? 1234 : 0; }
  void SetEventManager(FileEventManager*) override {}

  std::vector<Read> reads;
  std::vector<std::string> opened;
  int openHandles = 0;
  int pollsPerRead = 1;
  int issueAgainAnswers = 0;  // PollRead answers kReadIssueAgain this many times first
  bool landWhenFinished = false;

 private:
  std::map<std::string, std::vector<uint8_t>> files_;
  std::map<FileHandle, std::string> handles_;
  FileHandle nextHandle_ = 1;
  uint8_t* destination_ = nullptr;
  const uint8_t* pendingSource_ = nullptr;
  uint32_t pending_ = 0;
  int pollsLeft_ = 0;
};

/// A receiver that keeps every byte at its stream offset and answers from a script of
/// take-functions (count -> taken); once the script is used up it takes everything. With
/// OfferStreamBuffer it lets file systems read straight into `bytes`.
class RecordingReceiver : public FileReceiver {
 public:
  struct Call {
    uint32_t count;
    uint32_t streamOffset;
    bool inPlace;  // the block was offered where it belongs in `bytes`
  };

  /// Sizes `bytes` to the stream and offers it as the stream buffer.
  void OfferStreamBuffer(size_t streamSize) {
    bytes.assign(streamSize, 0);
    offersBuffer_ = true;
  }
  /// The same, but only once the first block has been offered (like a layer that learns from
  /// the first bytes how it passes the stream on).
  void OfferStreamBufferAfterFirstBytes(size_t streamSize) {
    OfferStreamBuffer(streamSize);
    offersOnlyAfterFirstBytes_ = true;
  }
  uint8_t* GetStreamBuffer(FileRequest*) override {
    ++streamBufferAsks;
    return offersBuffer_ && (!offersOnlyAfterFirstBytes_ || !calls.empty()) ? bytes.data() : nullptr;
  }
  using Answer = std::function<uint32_t(uint32_t count, bool* hold)>;

  uint32_t Receive(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                   bool* hold) override;
  void Start(FileRequest*, uint32_t totalSize) override { starts.push_back(totalSize); }
  void Cancelled(FileRequest*) override { ++cancelled; }
  void Done(FileRequest*) override { ++done; }

  std::deque<Answer> script;
  std::vector<Call> calls;
  std::vector<uint32_t> starts;
  std::vector<uint8_t> bytes;  // the bytes taken, at their stream offsets
  int cancelled = 0;
  int done = 0;
  int streamBufferAsks = 0;
  /// Called inside Receive before answering (nested waits).
  std::function<void()> onReceive;

 private:
  bool offersBuffer_ = false;
  bool offersOnlyAfterFirstBytes_ = false;
};

/// A native file system over one scripted source, the default "local" one.
struct ScriptedNative {
  ScriptedNative() {
    source = new ScriptedSource;
    native.AddSource("local", "", source);
    native.SetDefaultSource("local");
  }
  // Submits a read and runs the file system until it ends.
  FileRequest* Read(RecordingReceiver& receiver, const char* path, uint32_t offset, uint32_t size,
                    int priorityClass = 3) {
    FileRequest* request = native.RequestRead(&receiver, path, offset);
    request->SetSize(size);
    request->Submit(priorityClass);
    return request;
  }
  MSFileSystem native;
  ScriptedSource* source;
};

/// Installs a fatal-error handler that prints the message and exits with 3, for death tests.
void ExitOnFatal();

}  // namespace zyn::test
