#pragma once
// One transfer of the save storage, run on its own thread ("SteamCloudHelper"):
// compress and write, read and decompress, or delete one save file.
//
//   SaveTransfer transfer;
//   transfer.Begin(kSaveTransferWrite, "save3.dat", 3, joinedBytes, size);  // takes the bytes
//   transfer.Start(storage);
//   ...                       // each frame:
//   if (transfer.HasEnded()) { bool ok = transfer.Finish(); ... transfer.Result() ... }
//
// The thread works only on the transfer's own buffers (taken from the process heap with
// malloc, not the game's heaps) and the remote storage; the main thread hands them over
// before the start and takes them back after the end. A read decompresses into a block
// of its own and checks it before it reports success, so nothing the game uses is
// touched until the main thread applies a checked result.

#include <atomic>
#include <cstdint>

#include "game/shell/save/SaveFiles.h"
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"

namespace platform {
class RemoteStorage;
}

namespace zyn {

enum : uint8_t {
  kSaveTransferWrite = 1,
  kSaveTransferRead = 2,
  kSaveTransferDelete = 4,
};

/// Read attempts before a short read counts as a failure, and the pause between them.
constexpr uint32_t kSaveReadAttempts = 3;
constexpr uint32_t kSaveReadRetryMs = 100;

class SaveTransfer {
 public:
  SaveTransfer() = default;
  ~SaveTransfer();  // waits for a running thread
  SaveTransfer(const SaveTransfer&) = delete;
  SaveTransfer& operator=(const SaveTransfer&) = delete;

  /// Prepares an operation on a file. A write takes over `bytes` (malloc'ed, size
  /// bytes); a read expects size bytes after decompression.
  void Begin(uint8_t operation, const char* fileName, int32_t slot, uint8_t* bytes, uint32_t size);
  /// Starts the thread; false (and the transfer ended, failed) when it cannot start.
  bool Start(platform::RemoteStorage* storage);
  /// True while a started transfer has not been finished.
  bool IsActive() const { return mActive; }
  /// True once the thread has done its work.
  bool HasEnded() const;
  /// Joins the thread and answers whether the operation succeeded.
  bool Finish();
  /// Waits for the thread and finishes (at shutdown).
  void WaitAndFinish();

  uint8_t Operation() const { return mOperation; }
  int32_t Slot() const { return mSlot; }
  const char* FileName() const { return mFileName; }
  /// A successful read's decompressed bytes (Size() of them); owned by the transfer.
  const uint8_t* Result() const { return mBytes; }
  uint32_t Size() const { return mSize; }
  /// Why the operation failed, for the log.
  const char* FailureReason() const { return mFailure; }
  /// Frees the transfer's buffers.
  void Release();

 private:
  static uint32_t ThreadMain(void* context);
  bool Run();
  bool Write();
  bool Read();

  platform::RemoteStorage* mStorage = nullptr;
  uint8_t mOperation = 0;
  char mFileName[kSaveFileNameBytes] = {};
  int32_t mSlot = -1;
  uint8_t* mBytes = nullptr;
  uint32_t mSize = 0;
  const char* mFailure = "";
  platform::Thread mThread;
  platform::Event mResult{platform::EventReset::Auto};
  std::atomic<bool> mEnded{false};
  bool mActive = false;
};

}  // namespace zyn
