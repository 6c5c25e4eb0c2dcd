/*
 * Moves one save file to, from or out of remote storage on a worker thread. Begin records the
 * request, Start launches ThreadMain, and Run picks the work from the operation bits. The outcome
 * travels back through two channels: an event signalled only on success, and an atomic flag set
 * after the work whatever its outcome. Finish joins the thread before it reads the event, and the
 * buffer in mBytes stays with the transfer until Release.
 */
#include "game/shell/save/SaveTransfer.h"

#include <cstdlib>
#include <cstring>

#include "game/shell/save/SavedStateCheck.h"
#include "platform/store/RemoteStorage.h"

namespace zyn {

SaveTransfer::~SaveTransfer() {
  // The thread may still be using mBytes, so it has to be joined before the buffer is freed.
  WaitAndFinish();
  Release();
}

// Frees the previous buffer, so no thread may be running here. Read stores its block in mBytes
// without freeing what was there, so a read needs null bytes. Names that do not fit are cut.
void SaveTransfer::Begin(uint8_t operation, const char* fileName, int32_t slot, uint8_t* bytes, uint32_t size) {
  Release();
  mOperation = operation;
  const size_t length = strnlen(fileName, sizeof(mFileName) - 1);
  memcpy(mFileName, fileName, length);
  mFileName[length] = '\0';
  mSlot = slot;
  mBytes = bytes;
  mSize = size;
  mFailure = "";
}

bool SaveTransfer::Start(platform::RemoteStorage* storage) {
  mStorage = storage;
  mResult.Reset();
  // Relaxed: nothing runs yet; the thread start orders it before the thread's work.
  mEnded.store(false, std::memory_order_relaxed);
  mActive = true;
  if (!mThread.Start("SteamCloudHelper", &SaveTransfer::ThreadMain, this)) {
    // mActive stays true, so HasEnded and Finish report this like any other failure.
    mFailure = "the transfer thread could not start";
    mEnded.store(true, std::memory_order_relaxed);
    return false;
  }
  return true;
}

bool SaveTransfer::HasEnded() const {
  // Acquire: pairs with the thread's release store, so its buffers are complete here.
  return mActive && mEnded.load(std::memory_order_acquire);
}

bool SaveTransfer::Finish() {
  if (!mActive) return false;
  if (mThread.IsRunning()) mThread.Join();
  mActive = false;
  // The thread is over, so a zero timeout suffices: the event is either signalled or never will
  // be.
  return mResult.Wait(0);
}

void SaveTransfer::WaitAndFinish() {
  if (mActive) Finish();
}

void SaveTransfer::Release() {
  free(mBytes);
  mBytes = nullptr;
  mSize = 0;
}

uint32_t SaveTransfer::ThreadMain(void* context) {
  SaveTransfer* transfer = static_cast<SaveTransfer*>(context);
  if (transfer->Run()) transfer->mResult.Signal();
  // Release: the buffers and the failure text written above are seen by HasEnded.
  transfer->mEnded.store(true, std::memory_order_release);
  return 0;
}

bool SaveTransfer::Run() {
  // Write is tested first and wins if several bits are set; with none of the three, the operation
  // succeeds untouched.
  if (mOperation & kSaveTransferWrite) return Write();
  if (mOperation & kSaveTransferRead) return Read();
  if (mOperation & kSaveTransferDelete) {
    if (mStorage->DeleteFile(mFileName)) return true;
    mFailure = "the file could not be deleted";
    return false;
  }
  return true;
}

bool SaveTransfer::Write() {
  uint32_t compressedSize = 0;
  uint8_t* compressed = CompressSaveBytes(mBytes, mSize, &compressedSize);
  if (compressed == nullptr) {
    mFailure = "the bytes could not be compressed";
    return false;
  }
  const bool written = mStorage->WriteWholeFile(mFileName, compressed, compressedSize);
  free(compressed);
  if (!written) mFailure = "the file could not be written";
  return written;
}

bool SaveTransfer::Read() {
  const uint32_t fileSize = mStorage->GetFileSize(mFileName);
  if (fileSize == 0) {
    mFailure = mStorage->FileExists(mFileName) ? "the file is empty" : "the file does not exist";
    return false;
  }
  uint8_t* stream = static_cast<uint8_t*>(malloc(fileSize));
  if (stream == nullptr) {
    mFailure = "no memory for the file";
    return false;
  }
  bool whole = false;
  // Each attempt refills the buffer from its start; three attempts sleep 200 ms at most.
  for (uint32_t attempt = 0; attempt < kSaveReadAttempts && !whole; ++attempt) {
    if (attempt > 0) platform::SleepMs(kSaveReadRetryMs);
    whole = mStorage->ReadWholeFile(mFileName, stream, fileSize) == fileSize;
  }
  if (!whole) {
    free(stream);
    mFailure = "the file could not be read whole";
    return false;
  }
  uint8_t* bytes = static_cast<uint8_t*>(malloc(mSize));
  const bool decompressed = bytes != nullptr && DecompressSaveBytes(stream, fileSize, bytes, mSize);
  free(stream);
  if (!decompressed) {
    free(bytes);
    mFailure = "the file is not a save of the expected size";
    return false;
  }
  // Only a file of the game save size holds a record to check; other sizes pass once decompressed.
  if (mSize == kGameFileBytes) {
    const SavedStateCheck check = CheckStoredRecord(bytes, kSavedStateStoredSize);
    if (check != SavedStateCheck::Ok) {
      free(bytes);
      mFailure = DescribeSavedStateCheck(check);
      return false;
    }
  }
  mBytes = bytes;
  return true;
}

}  // namespace zyn
