#pragma once
// The threaded layer with its lock, sleep, events and the "FileSystem" thread.
//
//   auto* threaded = new MSThreadedFileSystem(lower);   // thread running on return
//   ...
//   delete threaded;                                    // signals quit, joins the thread

#include "engine/file/MSFileEventManager.h"
#include "engine/file/ThreadedFileSystem.h"
#include "platform/threads/CriticalSection.h"
#include "platform/threads/Thread.h"

namespace zyn {

class MSThreadedFileSystem : public ThreadedFileSystem {
 public:
  explicit MSThreadedFileSystem(FileSystem* lower);
  /// Ends the "FileSystem" thread before anything it uses is freed.
  ~MSThreadedFileSystem() override;

  void Lock() override { lock_.Enter(); }
  void Unlock() override { lock_.Leave(); }
  void Sleep(uint32_t milliseconds) override { platform::SleepMs(milliseconds); }

 private:
  static uint32_t ThreadMain(void* context);

  platform::Thread thread_;
  platform::CriticalSection lock_;
  MSFileEventManager eventManager_;
};

}  // namespace zyn
