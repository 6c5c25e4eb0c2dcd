#include "engine/file/MSFileSourceDisk.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "engine/core/FatalError.h"
#include "engine/file/FileSystem.h"
#include "platform/files/DiskFile.h"
#include "platform/system/Clock.h"
#include "platform/threads/Thread.h"

namespace zyn {
namespace {

// The one read the helper thread holds. The issuing thread fills the fields, publishes them
// by raising `startRequested` under `startLock`, and reads them back only after `status` left
// kStatusPending. The record is never destroyed: the helper may still wait on it while the
// process exits, so its wait uses no object with a static lifetime.
struct SharedRead {
  std::mutex startLock;
  std::condition_variable startChanged;
  bool startRequested = false;
  // Raised with startRequested; the helper polls it for a moment before sleeping, since reads
  // of one transfer follow each other closely.
  std::atomic<bool> startPending{false};
  platform::DiskHandle handle = 0;
  uint8_t* destination = nullptr;
  uint64_t position = 0;
  uint32_t count = 0;
  FileEvent* completionEvent = nullptr;
  uint32_t bytesRead = 0;
  std::atomic<uint32_t> status{0};
  // True from BeginRead until the helper has signalled the completion event; the source's
  // owner waits for it before freeing the destination or the event.
  std::atomic<bool> busy{false};
  platform::Thread* thread = nullptr;
};

SharedRead& Shared() {
  // Lives until the process ends, like the helper thread itself (never joined).
  static SharedRead* shared = new SharedRead;
  return *shared;
}

// How long the helper looks for the next read before it sleeps: reads of one transfer follow
// each other within a file-system pass, and a sleep and wake-up cost more than that.
constexpr uint64_t kSpinMicroseconds = 500;

uint32_t ReadHelperMain(void* context) {
  SharedRead& shared = *static_cast<SharedRead*>(context);
  for (;;) {
    // Acquire: pairs with the release in BeginRead; the record's fields are then visible.
    const uint64_t spinStart = platform::ReadMonotonicMicroseconds();
    while (!shared.startPending.load(std::memory_order_acquire) &&
           platform::ReadMonotonicMicroseconds() - spinStart < kSpinMicroseconds)
      platform::YieldThread();
    {
      std::unique_lock<std::mutex> lock(shared.startLock);
      shared.startChanged.wait(lock, [&shared] { return shared.startRequested; });
      shared.startRequested = false;
      shared.startPending.store(false, std::memory_order_relaxed);
    }
    const int64_t got = platform::ReadDiskFile(shared.handle, shared.position, shared.destination, shared.count);
    FileEvent* completion = shared.completionEvent;
    if (got >= 0) shared.bytesRead = static_cast<uint32_t>(got);
    // Release: bytesRead is visible to the thread that sees the new status (acquire in PollRead).
    shared.status.store(got >= 0 ? 0u : static_cast<uint32_t>(-got), std::memory_order_release);
    if (completion != nullptr) completion->Signal();
    // Release: the completion event is no longer touched once busy reads false.
    shared.busy.store(false, std::memory_order_release);
  }
  return 0;
}

void StartHelperOnce(SharedRead& shared) {
  static std::once_flag started;
  std::call_once(started, [&shared] {
    shared.thread = new platform::Thread;
    if (!shared.thread->Start("MSFileSource Read Helper", &ReadHelperMain, &shared,
                              {.stackBytes = 64 * 1024, .startSuspended = true}))
      FatalError("Unable to start the file read helper thread\n");
    shared.thread->Resume();
  });
}

}  // namespace

FileHandle MSFileSourceDisk::Open(const char* path) { return platform::OpenDiskFile(path); }

void MSFileSourceDisk::Close(FileHandle handle) { platform::CloseDiskFile(handle); }

bool MSFileSourceDisk::BeginRead(FileHandle handle, uint64_t position, uint32_t count, uint8_t* destination,
                                 const char* /*path*/) {
  SharedRead& shared = Shared();
  StartHelperOnce(shared);
  WaitForIdleHelper();
  shared.handle = handle;
  shared.position = position;
  shared.count = count;
  shared.destination = destination;
  shared.completionEvent = completionEvent_;
  shared.bytesRead = 0;
  // Relaxed: the start lock publishes these stores to the helper.
  shared.status.store(kStatusPending, std::memory_order_relaxed);
  shared.busy.store(true, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lock(shared.startLock);
    shared.startRequested = true;
    // Release: the fields above are visible to a helper that sees the flag.
    shared.startPending.store(true, std::memory_order_release);
  }
  shared.startChanged.notify_one();
  return true;
}

int MSFileSourceDisk::PollRead(FileHandle /*handle*/, uint32_t* bytesRead, const char* path) {
  SharedRead& shared = Shared();
  // Acquire: pairs with the helper's release so bytesRead and the data are complete.
  const uint32_t status = shared.status.load(std::memory_order_acquire);
  if (status == kStatusPending) return kReadInFlight;
  if (status != 0) FatalError("Disc error while reading file %s\n", path);
  *bytesRead = shared.bytesRead;
  return kReadFinished;
}

uint32_t MSFileSourceDisk::GetSize(FileHandle handle, const char* path) {
  const int64_t size = platform::GetDiskFileSize(handle);
  if (size < 0) FatalError("Disc error while reading file attributes of %s\n", path);
  return static_cast<uint32_t>(size);
}

uint64_t MSFileSourceDisk::GetFileTime(const char* path) { return platform::GetDiskFileTime(path); }

void MSFileSourceDisk::SetEventManager(FileEventManager* manager) {
  if (completionEvent_ != nullptr) completionEvent_->Release();
  completionEvent_ = manager->CreateEvent();
}

MSFileSourceDisk::~MSFileSourceDisk() {
  WaitForIdleHelper();
  if (completionEvent_ != nullptr) completionEvent_->Release();
}

void MSFileSourceDisk::WaitForIdleHelper() {
  SharedRead& shared = Shared();
  // Acquire: pairs with the helper's final release; after it the helper holds nothing of ours.
  while (shared.busy.load(std::memory_order_acquire)) platform::YieldThread();
}

}  // namespace zyn
