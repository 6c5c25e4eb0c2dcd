#pragma once
// The native file system, bottom of the stack: maps paths onto named sources and serves one
// priority-ordered list of pooled requests, one at a time, through a small state machine
// (open, issue a read into a ring buffer, wait, deliver, close). An urgent (class 0) request
// interrupts the one being served and uses the other half of the ring, so the interrupted
// transfer resumes where it stood. A receiver that offers its own memory for the stream
// (FileReceiver::GetStreamBuffer) is read into directly, exactly the requested range a chunk
// at a time, and offered each block where it lies; one that offers none at the start is asked
// once more after its first bytes were delivered, and read into from there on. All work
// happens inside Update; no thread of its own.
//
//   MSFileSystem native;
//   native.AddSource("native", "");
//   native.AddSource("local", "");
//   native.SetDefaultSource("local");
//   FileRequest* request = native.RequestRead(receiver, "Data\\x.bin", 0);
//   request->Submit(3);
//   native.WaitForRequest(request);
//   request->Release();
//
// Paths: "\\name\rest" picks the source called name; other paths use the default source.
// Names appended to a source's root must stay below it (no "..", ":" or leading separator
// with an empty root): others are refused as missing files.

#include "engine/core/containers/Array.h"
#include "engine/file/FileSystem.h"
#include "engine/file/MSFileSource.h"

namespace zyn {

class MSFileSystem : public FileSystem {
 public:
  /// Size of the resolved-path buffer given to ResolvePath.
  static constexpr uint32_t kResolvedPathSize = 512;
  static constexpr uint32_t kRingHalfSize = 1050624;       // 1 MiB + 2 KiB
  static constexpr uint32_t kRingSize = 2 * kRingHalfSize;  // 0x201000
  static constexpr uint32_t kRingUsable = 1048576;
  static constexpr uint32_t kLargestRead = 524288;
  /// Largest read into the ring for a receiver that may still offer memory: enough for the
  /// first bytes it decides from, little to copy should it then take the rest in place.
  static constexpr uint32_t kLargestReadBeforeMemory = 65536;
  static constexpr uint32_t kReadAlignment = 2048;
  static constexpr uint32_t kSeekSkipThreshold = 262144;
  static constexpr uint32_t kDefaultSortKey = 0x60000000;
  static constexpr uint32_t kUrgentKeyLimit = 0x20000000;
  static constexpr uint32_t kLastSequence = 0x1FFFFFFE;

  class File;
  class Request;

  MSFileSystem();
  ~MSFileSystem() override;
  MSFileSystem(const MSFileSystem&) = delete;
  MSFileSystem& operator=(const MSFileSystem&) = delete;

  FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) override;
  zyn::File* OpenFile(const char* path) override;
  bool FileExists(const char* path) override;
  uint32_t GetFileSize(const char* path) override;
  uint64_t GetFileTime(const char* path) override;
  void SetLanguageMask(uint32_t) override {}
  uint32_t GetLanguageMask() override { return 0; }
  void SetEventManager(FileEventManager* manager) override;
  bool IsBusy() override { return activeHead_ != nullptr; }
  void Update() override;
  void Sync() override;
  void WaitForRequest(FileRequest* request) override;
  void NextSequence() override;
  void Suspend() override;
  bool Resume() override;
  bool IsSuspended() override { return suspendCount_ > 0; }
  const uint8_t* GetBufferedData(FileRequest* request, uint32_t* count) override;
  void Pause(int level, int argument) override;
  void Unpause(int level) override;
  bool IsPaused(int level, int argument) override;

  /// Adds a disk source; `name` must outlive the file system, `root` is copied and given a
  /// trailing "\" when not empty.
  void AddSource(const char* name, const char* root);
  /// Adds a source of the caller's (taken over and deleted with the file system).
  void AddSource(const char* name, const char* root, MSFileSource* source);
  /// The first source named so (ignoring case) becomes the default; no match changes nothing.
  void SetDefaultSource(const char* name);
  /// Resolves a path into `out` (kResolvedPathSize bytes); null when no source may serve it.
  MSFileSource* ResolvePath(const char* path, char* out);

  /// Requests on the active list and free in the pool (for tests and diagnostics).
  uint32_t GetActiveCount() const { return activeCount_; }
  uint32_t GetFreeCount() const { return freeCount_; }
  uint32_t GetSequence() const { return sequence_; }

 private:
  friend class Request;
  friend class File;

  struct Source {
    const char* name;
    int32_t nameLength;
    MSFileSource* source;
    char root[256];
  };
  struct Transfer {
    uint32_t fill = 0;   // bytes in the ring not yet delivered
    uint32_t start = 0;  // ring offset of the first undelivered byte
    uint64_t position = 0;
    uint32_t internalState = 0;
  };
  enum class DeliveryMode { Normal, Reading };

  Request* TakeFreeRequest();
  void InitRequest(Request* request, MSFileSource* source, FileReceiver* receiver, FileHandle handle,
                   File* file, uint32_t startOffset, const char* path);
  void Submit(Request* request, int priorityClass);
  void Cancel(Request* request);
  void ReturnToPool(Request* request);
  void InsertActive(Request* request);
  void Unlink(Request* request);
  void Interrupt();
  bool NextIsMoreUrgent(Request* head) const;
  /// Length of the next read into the ring, 0 when it has no room.
  uint32_t RingReadLength(const Request* head) const;
  /// Length of the next read straight into the receiver's memory.
  static uint32_t DirectReadLength(const Request* head);
  // Whether the receiver is still to be asked again for memory: until then bytes read into
  // the ring are delivered before the next read, so that the ring empties.
  static bool MayOfferMemoryAfterFirstBytes(const Request* head);
  // Asks a receiver that had no memory at the start once more, after its first bytes.
  void AskAgainForMemory(Request* head);
  void DeliveryStep(Request* head, uint8_t* half, DeliveryMode mode);
  void WaitOutRead(Request* request);
  bool IsActive(const Request* request) const;
  void SignalWake();

  Array<Source> sources_;
  int32_t defaultSource_ = -1;  // index into sources_
  uint32_t sequence_ = 0;
  uint8_t* ring_ = nullptr;
  Transfer current_;
  Transfer saved_;
  Request* pool_ = nullptr;
  Request* activeHead_ = nullptr;
  Request* freeHead_ = nullptr;
  uint32_t activeCount_ = 0;
  uint32_t freeCount_ = kFileRequestPoolSize;
  FileEvent* wakeEvent_ = nullptr;
  File* openFiles_ = nullptr;
  int32_t suspendCount_ = 0;
  int32_t pauseCount_ = 0;
};

}  // namespace zyn
