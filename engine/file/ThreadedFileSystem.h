#pragma once
// A layer that moves the work of the layers below onto the "FileSystem" thread while the
// callers' receivers keep being called on the main thread. The thread's passes copy arriving
// bytes into a 1 MiB staging buffer, or leave them where they are when the layers below read
// them straight into the caller's receiver's memory (FileReceiver::GetStreamBuffer); the main
// thread's Update hands them to the receivers in the order the requests became ready. A
// receiver may wait for another request from inside its callback: that request's bytes then
// bypass the staging buffer through a 32 KiB interrupt buffer.
//
//   auto* threaded = new MSThreadedFileSystem(GetFileSystem());   // starts the thread
//   FileRequest* request = threaded->RequestRead(receiver, path, 0);
//   request->Submit(3);
//   threaded->Update();            // each frame, on the main thread: delivers staged bytes
//   delete threaded;               // ends the thread before the buffers go
//
// Every access to the shared state runs under the layer's recursive lock (Lock / Unlock),
// which LockFileSystem also takes.

#include <atomic>

#include "engine/file/FileSystem.h"
#include "platform/threads/Event.h"

namespace zyn {

class ThreadedFileSystem : public FileSystem {
 public:
  static constexpr uint32_t kStagingSize = 1048576;
  static constexpr uint32_t kInterruptSize = 32768;
  static constexpr uint32_t kPlainWaitMs = 10;
  static constexpr uint32_t kNestedWaitMs = 1;
  /// How long the "FileSystem" thread looks for an event before it sleeps while work is
  /// outstanding: longer than a 1 MiB read from the page cache.
  static constexpr uint64_t kSpinMicroseconds = 500;

  class Request;
  class Receiver;
  class File;

  explicit ThreadedFileSystem(FileSystem* lower);
  ~ThreadedFileSystem() override;
  ThreadedFileSystem(const ThreadedFileSystem&) = delete;
  ThreadedFileSystem& operator=(const ThreadedFileSystem&) = delete;

  FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) override;
  FileRequest* RequestReadDirect(FileReceiver* receiver, const DirectLocation& location,
                                 uint32_t startOffset) override;
  bool DirectLocationExists(const DirectLocation& location) override;
  zyn::File* OpenFile(const char* path) override;
  bool FileExists(const char* path) override;
  uint32_t GetFileSize(const char* path) override;
  uint64_t GetFileTime(const char* path) override;
  FileSystem* GetRealFileSystem(const char* path) override;
  void SetLanguageMask(uint32_t mask) override;
  uint32_t GetLanguageMask() override;
  /// Nothing: the layer gives its own manager to the layers below.
  void SetEventManager(FileEventManager*) override {}
  /// True while bytes wait for delivery or the layers below are busy.
  bool IsBusy() override;
  /// Main thread: delivers staged bytes to the receivers, in the order requests became ready.
  void Update() override;
  /// Keep-alive, Update and a short wait while busy.
  void Sync() override;
  /// Updates until the request is Done or Cancelled; from inside a receiver, a nested wait.
  void WaitForRequest(FileRequest* request) override;
  void NextSequence() override;
  void Suspend() override;
  bool Resume() override;
  bool IsSuspended() override;
  /// The request's staged bytes.
  const uint8_t* GetBufferedData(FileRequest* request, uint32_t* count) override;
  void Pause(int level, int argument) override;
  void Unpause(int level) override;
  bool IsPaused(int level, int argument) override;

  /// Enter and leave the layer's recursive lock.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  /// Sleeps the calling thread.
  virtual void Sleep(uint32_t milliseconds) = 0;

  FileSystem* GetLowerFileSystem() const { return lower_; }
  /// Requests free in the pool (for tests and diagnostics).
  uint32_t GetFreeCount() const { return freeCount_; }

 protected:
  /// Creates the quit and wake events with the manager and hands it to the layers below.
  void CreateEvents(FileEventManager* manager);
  /// Body of the "FileSystem" thread: passes of the lower Update until the quit event.
  void RunThreadLoop(FileEventManager* manager);
  /// Ends the thread loop at its next wake-up.
  void SignalQuit();
  void ReleaseEvents();
  /// Looks for a signalled event a while without sleeping; null when none came.
  static FileEvent* SpinForEvent(FileEventManager* manager);

 private:
  friend class Request;
  friend class Receiver;

  Request* TakeFreeRequest(FileRequest* lower, FileReceiver* receiver);
  Request* FindSubmitted(FileRequest* lower);
  void AddPending(Request* request);
  void RemovePending(Request* request);
  void Release(Request* request);
  void Submit(Request* request, int priorityClass);
  void Cancel(Request* request);
  uint32_t ReceiveOnThread(FileRequest* lower, const uint8_t* data, uint32_t count, uint32_t streamOffset);
  void StartOnThread(FileRequest* lower, uint32_t size);
  uint8_t* StreamBufferOnThread(FileRequest* lower);
  void EndOnThread(FileRequest* lower);
  void DeliverStaged(Request* request);
  void EndRequest(Request* request);
  void CompactStaging();
  void DeliverInterruptBuffer(Request* request);
  /// Waits at most `milliseconds` for the file-system thread to stage bytes or end a request.
  void WaitForDelivery(uint32_t milliseconds);
  /// Notes that bytes were staged or a request ended; the thread's pass signals it after
  /// leaving the lock, and a wait that finds it noted does not sleep.
  void NoteDelivery();
  void SignalNotedDelivery();

  FileSystem* lower_;
  uint8_t* staging_;
  uint32_t stagingFill_ = 0;
  Request* pool_;
  FileEvent* quitEvent_ = nullptr;
  FileEvent* wakeEvent_ = nullptr;
  Request** pending_;
  uint32_t pendingCount_ = 0;
  Request* freeHead_ = nullptr;
  Request* submittedHead_ = nullptr;
  uint32_t freeCount_ = kFileRequestPoolSize;
  Receiver* receiver_;
  int32_t updateDepth_ = 0;
  Request* waitedRequest_ = nullptr;
  uint32_t interruptLength_ = 0;
  uint32_t interruptOffset_ = 0;
  uint8_t* interrupt_;
  // Signalled by the thread whenever it stages bytes or a request ends, so waits end early.
  platform::Event delivered_{platform::EventReset::Auto};
  // Set by the thread's receiver, taken by the pass that signals `delivered_` or by a wait.
  std::atomic<bool> deliveryToSignal_{false};
};

/// The threaded layer of the stack, or null before the game start creates it.
ThreadedFileSystem* GetThreadedFileSystem();
void SetThreadedFileSystem(ThreadedFileSystem* fileSystem);

}  // namespace zyn
