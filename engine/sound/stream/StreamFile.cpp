/*
 * Opens stream files and reads them in the voice language, one request at a time. ReadStreamFile
 * creates an SndReceiver that gathers the bytes, passes them to the caller's callback and then
 * deletes itself. A non-null file->request marks the read in flight and refuses a second one; the
 * receiver clears it, so the file must stay open until then.
 */
#include "engine/sound/stream/StreamFile.h"

#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/resource/ResolveLoader.h"

namespace zyn {

namespace {

// Stream reads go before every other read of the file system: a late one is heard.
constexpr int kStreamFileReadPriority = 0;

uint32_t g_openStreamFiles = 0;

/// Stream files are the spoken language's: for its lifetime the file system takes the voice
/// language mask, then gets its own back (nothing changes before the language set-up gave one).
class VoiceLanguageScope {
 public:
  // The old mask is saved before any change. With no voice mask, files_ stays null and the
  // destructor restores nothing.
  explicit VoiceLanguageScope(FileSystem* files) : saved_(files->GetLanguageMask()) {
    const uint32_t voice = GetResolveVoiceMask();
    if (voice == 0) return;
    files_ = files;
    files_->SetLanguageMask(voice);
  }
  ~VoiceLanguageScope() {
    if (files_ != nullptr) files_->SetLanguageMask(saved_);
  }
  VoiceLanguageScope(const VoiceLanguageScope&) = delete;
  VoiceLanguageScope& operator=(const VoiceLanguageScope&) = delete;

 private:
  FileSystem* files_ = nullptr;
  uint32_t saved_;
};

/// Collects one read into a buffer of the game heap and hands it to the callback.
class SndReceiver final : public FileReceiver {
 public:
  SndReceiver(StreamFile* file, StreamReadCallback callback, void* context)
      : file_(file), callback_(callback), context_(context) {}

  void Start(FileRequest*, uint32_t totalSize) override {
    size_ = totalSize;
    // An empty read still gets one byte, so its buffer is not null and the callback can tell it
    // from a failure.
    buffer_ = static_cast<uint8_t*>(GameHeap().Alloc(size_ > 0 ? size_ : 1, kMemMisc));
  }
  uint32_t Receive(FileRequest*, const uint8_t* data, uint32_t count, uint32_t streamOffset, bool*) override {
    if (buffer_ != nullptr && streamOffset < size_) {
      // Bytes past the announced size are dropped yet still counted as taken: with size_ 100, 20
      // bytes at offset 90 copy 10 and return 20.
      const uint32_t step = count < size_ - streamOffset ? count : size_ - streamOffset;
      std::memcpy(buffer_ + streamOffset, data, step);
      if (streamOffset + step > received_) received_ = streamOffset + step;
    }
    return count;
  }
  void Done(FileRequest* request) override { Finish(request, buffer_ != nullptr); }
  void Cancelled(FileRequest* request) override { Finish(request, false); }

 private:
  // The request is cleared before the callback, so the callback may start the next read on this
  // file. It may also close the file, as file_ is not touched afterwards. The data must be copied
  // out during the callback because the buffer is freed right after it.
  void Finish(FileRequest* request, bool delivered) {
    request->Release();
    file_->request = nullptr;
    callback_(delivered ? buffer_ : nullptr, delivered ? received_ : 0, context_);
    if (buffer_ != nullptr) GameHeap().Free(buffer_);
    delete this;
  }

  StreamFile* file_;
  StreamReadCallback callback_;
  void* context_;
  uint8_t* buffer_ = nullptr;
  uint32_t size_ = 0;
  uint32_t received_ = 0;
};

}  // namespace

StreamFile* OpenStreamFile(const char* path) {
  FileSystem* files = GetFileSystem();
  if (path == nullptr || files == nullptr || !IsPathLengthValid(path)) return nullptr;
  const VoiceLanguageScope voice(files);
  if (!files->FileExists(path)) return nullptr;
  auto* file = new StreamFile{};
  std::strcpy(file->path, path);
  file->fileSize = files->GetFileSize(path);
  ++g_openStreamFiles;
  return file;
}

bool ReadStreamFile(StreamFile* file, uint32_t offset, uint32_t size, StreamReadCallback callback, void* context) {
  FileSystem* files = GetFileSystem();
  if (files == nullptr || file->request != nullptr) return false;
  const VoiceLanguageScope voice(files);
  auto* receiver = new SndReceiver(file, callback, context);
  FileRequest* request = files->RequestRead(receiver, file->path, offset);
  if (request == nullptr) {
    delete receiver;
    return false;
  }
  // Set before Submit, so the file already counts as busy when the request starts.
  file->request = request;
  file->offset = offset;
  file->size = size;
  file->context = context;
  SetExactSize(request, size);
  request->Submit(kStreamFileReadPriority);
  return true;
}

void CancelStreamRead(StreamFile* file) {
  // The request pointer stays set here; Finish clears it when the cancellation is reported.
  if (file->request != nullptr) file->request->Cancel();
}

void CloseStreamFile(StreamFile* file) {
  if (file == nullptr) return;
  --g_openStreamFiles;
  delete file;
}

uint32_t OpenStreamFileCount() { return g_openStreamFiles; }

}  // namespace zyn
