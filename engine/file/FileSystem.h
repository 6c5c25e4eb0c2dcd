#pragma once
// The file-system interface: every file the game reads goes through the top of a stack of
// file systems, each implementing zyn::FileSystem over the one below it.
//
//   zyn::FileRequest* request = zyn::GetFileSystem()->RequestRead(receiver, "pc-w\\x.drm", 0);
//   request->SetSize(4096);          // optional: 0 reads the whole file
//   request->Submit(3);              // priority class 0 (urgent) to 7
//   request->Release();              // the file system keeps its own reference
//   ... receiver->Receive(...) is called from the file system's Update, then Done ...
//
// Reads are asynchronous and streaming: the bytes are pushed into the zyn::FileReceiver in
// stream order; a caller that needs them at once waits with WaitForRequest.

#include <cstdint>

#include "engine/file/DirectLocation.h"

namespace zyn {

struct Job;
class File;
class FileEventManager;
class FileReceiver;
class FileRequest;

/// Longest path any layer accepts (archive layers copy paths into 256-byte buffers).
constexpr uint32_t kMaxPathLength = 255;
/// Requests per file-system pool; taking one from an empty pool is fatal.
constexpr uint32_t kFileRequestPoolSize = 750;
/// Priority classes run from 0 (urgent) to this one.
constexpr int kLowestPriorityClass = 7;
/// The class of table reads and of fresh pooled requests.
constexpr int kDefaultPriorityClass = 3;

/// Pause levels shared by all layers; a layer that does not know a level passes it down.
enum FilePauseLevel : int {
  kPauseNewRequestPriority = 0,  // new native requests keep one fixed priority
  kPauseSuspendHandles = 1,      // Suspend / Resume of the native file system
  kPauseBypassArchives = 2,      // archive layers answer from the file system below
};

enum class FileRequestState : uint32_t {
  Unsubmitted = 0,  // created, not submitted (also a free pool slot)
  Queued = 1,       // submitted, no byte fetched yet
  Reading = 2,      // the receiver's Start was called; bytes are flowing
  Done = 3,         // every byte was delivered and Done was called
  Cancelled = 4,    // Cancel was called; the receiver's Cancelled follows
};

class FileSystem {
 public:
  /// A new request for [startOffset, end of file) in state Unsubmitted, or null.
  virtual FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) = 0;
  /// Opens a file for repeated requests; null when missing.
  virtual File* OpenFile(const char* path) = 0;
  /// Whether the path can be served.
  virtual bool FileExists(const char* path) = 0;
  /// Size in bytes, 0 when missing.
  virtual uint32_t GetFileSize(const char* path) = 0;
  /// Last-write time as a Windows FILETIME, 0 when missing.
  virtual uint64_t GetFileTime(const char* path) = 0;
  /// The file system that would serve the path (this one, unless overridden).
  virtual FileSystem* GetRealFileSystem(const char* path);
  /// Language mask of archive layers (bit i = language i).
  virtual void SetLanguageMask(uint32_t mask) = 0;
  virtual uint32_t GetLanguageMask() = 0;
  /// Creates the wake-up events of this layer and the ones below with the manager.
  virtual void SetEventManager(FileEventManager* manager) = 0;
  /// True while requests are outstanding.
  virtual bool IsBusy() = 0;
  /// Advances outstanding requests; receivers are called from here.
  virtual void Update() = 0;
  /// Updates until nothing is outstanding.
  virtual void Sync() = 0;
  /// Updates until the request is Done or Cancelled.
  virtual void WaitForRequest(FileRequest* request) = 0;
  /// Advances the submission sequence number.
  virtual void NextSequence() = 0;
  /// Closes operating-system handles (counted); Resume reopens them.
  virtual void Suspend() = 0;
  virtual bool Resume() = 0;
  virtual bool IsSuspended() = 0;
  /// Bytes read for the request but not yet delivered (null and 0 when none).
  virtual const uint8_t* GetBufferedData(FileRequest* request, uint32_t* count) = 0;
  /// Pause levels: see FilePauseLevel.
  virtual void Pause(int level, int argument) = 0;
  virtual void Unpause(int level) = 0;
  virtual bool IsPaused(int level, int argument) = 0;
  virtual ~FileSystem();

  /// A request for bytes at a known archive location instead of a path; fatal when no archive
  /// below claims the location.
  virtual FileRequest* RequestReadDirect(FileReceiver* receiver, const DirectLocation& location,
                                         uint32_t startOffset);
  /// Whether an archive below claims the location (false here).
  virtual bool DirectLocationExists(const DirectLocation& location);
  /// Runs, on the calling thread, one job that a layer queued for the job workers and no
  /// worker has taken yet; false when there is none (always, unless a layer queues jobs). For
  /// the thread that updates the stack, between its updates, holding no lock of a layer above.
  virtual bool RunQueuedJob() { return false; }
};

class FileRequest {
 public:
  /// Adds one reference.
  virtual void AddRef() = 0;
  /// Drops one reference; at 0 the request returns to its pool.
  virtual void Release() = 0;
  /// Extra word of legacy archive entries; no effect in this system.
  virtual void SetExtraWord(uint32_t word) = 0;
  /// Bytes to read from the start offset; 0 reads to the end of the file.
  virtual void SetSize(uint32_t bytes) = 0;
  /// Reads no byte at all (an empty archive entry): the receiver's Start gets 0 and Done
  /// follows. SetSize(0) cannot say this, as it reads the whole file.
  virtual void SetEmpty() = 0;
  /// Largest single read step of the native file system; 0 selects kDefaultChunkSize.
  virtual void SetChunkSize(uint32_t bytes) = 0;
  virtual FileRequestState GetState() = 0;
  /// Queues the request with a priority class 0 (urgent) to 7.
  virtual void Submit(int priorityClass) = 0;
  /// Marks the request cancelled at once; the receiver's Cancelled follows.
  virtual void Cancel() = 0;
  /// Always 0.0.
  virtual float GetProgress() { return 0.0f; }
  /// The caller's word; the file systems never read it.
  uintptr_t GetUserData() const { return userData_; }
  void SetUserData(uintptr_t value) { userData_ = value; }

  /// Default and largest-useful chunk size.
  static constexpr uint32_t kDefaultChunkSize = 1048576;

 protected:
  virtual ~FileRequest() = default;
  uintptr_t userData_ = 0;
};

/// Sizes a read of exactly `bytes` bytes, 0 meaning none (where SetSize(0) reads the whole
/// file): what an archive entry's read needs.
void SetExactSize(FileRequest* request, uint32_t bytes);

class FileReceiver {
 public:
  /// Takes a block of the stream starting at `streamOffset` (counted from the request's start).
  /// Returns the bytes taken: fewer asks for the rest again later, more skips that many bytes
  /// of the stream in total. `hold` (cleared before each call) may be set with a return of 0 to
  /// ask the native layer to leave the bytes where they are.
  virtual uint32_t Receive(FileRequest* request, const uint8_t* data, uint32_t count,
                           uint32_t streamOffset, bool* hold) = 0;
  /// Once, before the first Receive, with the size of the stream.
  virtual void Start(FileRequest* request, uint32_t totalSize);
  /// Once, when a cancelled request ends.
  virtual void Cancelled(FileRequest* request);
  /// Once, after the last byte was taken.
  virtual void Done(FileRequest* request);
  /// Memory that holds the whole requested range (stream byte k at +k), into which a file
  /// system may read bytes before offering them to Receive at that very place; null (the
  /// default) when the receiver has none. Asked on the thread that calls the receiver, when
  /// the stream starts and, if it had none then, once more after its first bytes (a layer that
  /// passes a stream on learns how from its first bytes).
  virtual uint8_t* GetStreamBuffer(FileRequest* /*request*/) { return nullptr; }
  virtual ~FileReceiver() = default;
};

class File {
 public:
  /// A request reading this file (the path argument is informational).
  virtual FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) = 0;
  virtual uint32_t GetSize() = 0;
  virtual ~File() = default;
};

/// A wake-up event of the file threads.
class FileEvent {
 public:
  virtual void Signal() = 0;
  /// Pushes the event as the next parameter of a job record, so the job can signal it
  /// (FromJobParam gives it back).
  virtual void AttachToJob(Job& job);
  static FileEvent* FromJobParam(uint64_t param) { return reinterpret_cast<FileEvent*>(param); }
  /// Deletes the event.
  virtual void Release() = 0;
  virtual ~FileEvent() = default;
};

/// Creates the wake-up events of the file threads and waits on them.
class FileEventManager {
 public:
  virtual ~FileEventManager() = default;
  /// A new event registered with the manager.
  virtual FileEvent* CreateEvent() = 0;
  /// Blocks until a registered event is signalled and returns it (the earliest created first).
  virtual FileEvent* WaitForAny() = 0;
  /// The earliest created signalled event, taken like WaitForAny takes it, or null at once
  /// when none is signalled (always null unless a manager can look without blocking).
  virtual FileEvent* TakeSignalled() { return nullptr; }
};

/// The top of the file-system stack (null before the base file systems are mounted).
FileSystem* GetFileSystem();
/// Makes the given file system the top.
void SetFileSystem(FileSystem* fileSystem);
/// Enter and leave the lock of the threaded layer when one exists; bracket changes to mounts.
void LockFileSystem();
void UnlockFileSystem();
/// Reads a whole file through the top, with a zero byte after it; null when missing or empty,
/// or when no file system is mounted.
/// The caller deletes the buffer with delete[].
uint8_t* ReadWholeFile(const char* path);

/// Whether a path fits the 255-character limit.
bool IsPathLengthValid(const char* path);
/// Fatal for a priority class outside 0 to 7.
void CheckPriorityClass(int priorityClass);

}  // namespace zyn
