#include "engine/sound/KitFileCallbacks.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "engine/file/FileSystem.h"
#include "engine/sound/stream/StreamChannel.h"

namespace zyn {
namespace {

// Stream reads go before every other read of the file system: a late one is heard.
constexpr int kStreamReadPriority = 0;

struct KitFile {
  char path[kMaxPathLength + 1];
  uint32_t size;
  uint32_t readsInFlight;  // main thread only
  bool closed;
};

class KitReadReceiver;

// What both threads touch: the queued reads, and which kit read each receiver answers.
struct KitReads {
  std::mutex lock;
  std::vector<KitAsyncRead*> queued;
  std::vector<KitReadReceiver*> inFlight;
};

KitReads& Reads() {
  static KitReads* reads = new KitReads();
  return *reads;
}

void ForgetFile(KitFile* file) {
  if (file->closed && file->readsInFlight == 0) delete file;
}

// Answers one kit read; the kit's buffer is written only under the lock, and only while the
// read is not cancelled.
class KitReadReceiver final : public FileReceiver {
 public:
  KitReadReceiver(KitAsyncRead* read, KitFile* file) : read_(read), file_(file) {}

  uint32_t Receive(FileRequest*, const uint8_t* data, uint32_t count, uint32_t streamOffset, bool*) override {
    std::lock_guard<std::mutex> hold(Reads().lock);
    if (read_ != nullptr && streamOffset < read_->sizeBytes) {
      const uint32_t room = read_->sizeBytes - streamOffset;
      const uint32_t step = count < room ? count : room;
      memcpy(static_cast<uint8_t*>(read_->buffer) + streamOffset, data, step);
      if (streamOffset + step > received_) received_ = streamOffset + step;
    }
    return count;
  }
  void Done(FileRequest* request) override { Finish(request, kKitOk); }
  void Cancelled(FileRequest* request) override { Finish(request, kKitErrFormat); }

  KitAsyncRead* read_;

 private:
  void Finish(FileRequest* request, KitResult result) {
    {
      std::lock_guard<std::mutex> hold(Reads().lock);
      if (read_ != nullptr) {
        read_->bytesRead = received_;
        const KitResult answer = result == kKitOk && received_ < read_->sizeBytes ? kKitErrFileEof : result;
        // The bytes are in the buffer before the kit may see the result.
        read_->result.store(answer, std::memory_order_release);
      }
      std::erase(Reads().inFlight, this);
    }
    request->Release();
    --file_->readsInFlight;
    ForgetFile(file_);
    delete this;
  }

  KitFile* file_;
  uint32_t received_ = 0;
};

}  // namespace

KitFileSystem KitFileCallbacks() {
  KitFileSystem callbacks;
  callbacks.open = &KitFileOpen;
  callbacks.close = &KitFileClose;
  callbacks.asyncRead = &KitFileReadAsync;
  callbacks.asyncCancel = &KitFileCancel;
  callbacks.blockAlign = kKitFileBlockAlign;
  return callbacks;
}

KitResult KitFileOpen(const char* name, uint32_t* size, void** handle, void** userData) {
  if (OpenStreamChannelFile(name, size, handle)) {
    *userData = nullptr;
    return kKitOk;
  }
  FileSystem* files = GetFileSystem();
  if (name == nullptr || files == nullptr || !IsPathLengthValid(name) || !files->FileExists(name))
    return kKitErrFileNotFound;
  auto* file = new KitFile{};
  strcpy(file->path, name);
  file->size = files->GetFileSize(name);
  *size = file->size;
  *handle = file;
  *userData = nullptr;
  return kKitOk;
}

KitResult KitFileClose(void* handle, void*) {
  if (IsStreamChannelFile(handle)) return kKitOk;  // the stream owns its channels
  auto* file = static_cast<KitFile*>(handle);
  {
    // A read still queued for a closed file is never asked of the file system.
    std::lock_guard<std::mutex> hold(Reads().lock);
    std::erase_if(Reads().queued, [file](const KitAsyncRead* read) { return read->handle == file; });
  }
  file->closed = true;
  ForgetFile(file);
  return kKitOk;
}

KitResult KitFileReadAsync(KitAsyncRead* read, void*) {
  if (IsStreamChannelFile(read->handle)) {
    ReadStreamChannelFile(read);
    return kKitOk;
  }
  std::lock_guard<std::mutex> hold(Reads().lock);
  Reads().queued.push_back(read);
  return kKitOk;
}

KitResult KitFileCancel(KitAsyncRead* read, void*) {
  if (IsStreamChannelFile(read->handle)) {
    CancelStreamChannelRead(read);
    return kKitOk;
  }
  std::lock_guard<std::mutex> hold(Reads().lock);
  KitReads& reads = Reads();
  std::erase(reads.queued, read);
  for (KitReadReceiver* receiver : reads.inFlight)
    if (receiver->read_ == read) receiver->read_ = nullptr;  // its bytes now go nowhere
  return kKitOk;
}

void ServiceKitFileReads() {
  FileSystem* files = GetFileSystem();
  KitReads& reads = Reads();
  for (;;) {
    KitReadReceiver* receiver = nullptr;
    KitFile* file = nullptr;
    uint32_t offset = 0;
    uint32_t size = 0;
    {
      // In flight before the lock goes: a cancel from now on finds the receiver.
      std::lock_guard<std::mutex> hold(reads.lock);
      if (reads.queued.empty()) return;
      KitAsyncRead* read = reads.queued.front();
      reads.queued.erase(reads.queued.begin());
      file = static_cast<KitFile*>(read->handle);
      offset = read->offset;
      if (offset >= file->size) {
        read->bytesRead = 0;
        read->result.store(kKitErrFileEof, std::memory_order_release);
        continue;
      }
      // Only what the file holds is asked for: the rest is answered as its end.
      size = read->sizeBytes < file->size - offset ? read->sizeBytes : file->size - offset;
      receiver = new KitReadReceiver(read, file);
      reads.inFlight.push_back(receiver);
    }
    FileRequest* request = files != nullptr ? files->RequestRead(receiver, file->path, offset) : nullptr;
    if (request == nullptr) {
      std::lock_guard<std::mutex> hold(reads.lock);
      if (receiver->read_ != nullptr) {
        receiver->read_->bytesRead = 0;
        receiver->read_->result.store(kKitErrFileNotFound, std::memory_order_release);
      }
      std::erase(reads.inFlight, receiver);
      delete receiver;
      continue;
    }
    ++file->readsInFlight;
    SetExactSize(request, size);
    request->Submit(kStreamReadPriority);
  }
}

uint32_t PendingKitFileReads() {
  std::lock_guard<std::mutex> hold(Reads().lock);
  return static_cast<uint32_t>(Reads().queued.size() + Reads().inFlight.size());
}

}  // namespace zyn
