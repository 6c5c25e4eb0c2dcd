// Streamed sounds: opened by name through the program's file callbacks and read only with
// its asynchronous reads. The kit's stream thread opens non-blocking streams and decodes
// each stream ahead into a ring of frames that the mixer plays from.
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/sound/SoundKit.h"

namespace zyn {

namespace {

// The stream thread's pause when no stream had work.
constexpr auto kStreamIdlePause = std::chrono::milliseconds(2);
// Waiting for one of the program's reads.
constexpr auto kReadPoll = std::chrono::milliseconds(1);
// Frames decoded per step, and the ring's least size in frames.
constexpr uint32_t kStreamChunkFrames = 1024;
constexpr uint32_t kStreamLeastRing = 8 * kStreamChunkFrames;

/// A codec's view of a file read through the program's asynchronous callbacks.
class KitStreamFile final : public KitCodecFile {
 public:
  KitStreamFile(const KitFileSystem& files, void* handle, void* userData, uint32_t size, const std::atomic<bool>& stop)
      : files_(files), handle_(handle), userData_(userData), size_(size), stop_(stop) {}

  KitResult Read(void* buffer, uint32_t bytes, uint32_t* read) override {
    *read = 0;
    if (at_ >= size_) return bytes == 0 ? kKitOk : kKitErrFileEof;
    KitAsyncRead request;
    request.handle = handle_;
    request.offset = at_;
    request.sizeBytes = bytes < size_ - at_ ? bytes : size_ - at_;
    request.buffer = buffer;
    request.userData = userData_;
    const KitResult asked = files_.asyncRead(&request, userData_);
    if (asked != kKitOk) return asked;
    while (request.result.load(std::memory_order_acquire) == kKitErrNotReady) {
      if (stop_.load(std::memory_order_acquire) || abandoned_.load(std::memory_order_acquire)) {
        // The program guarantees no write to the request once cancel returns.
        if (files_.asyncCancel != nullptr) files_.asyncCancel(&request, userData_);
        return kKitErrNotReady;
      }
      std::this_thread::sleep_for(kReadPoll);
    }
    const KitResult result = static_cast<KitResult>(request.result.load(std::memory_order_acquire));
    const uint32_t got = request.bytesRead < request.sizeBytes ? request.bytesRead : request.sizeBytes;
    at_ += got;
    *read = got;
    if (result != kKitOk) return result;
    return got < bytes ? kKitErrFileEof : kKitOk;
  }
  KitResult Seek(uint32_t position) override {
    if (position > size_) return kKitErrInvalidPosition;
    at_ = position;
    return kKitOk;
  }
  uint32_t Tell() const override { return at_; }
  uint32_t Size() const override { return size_; }
  /// The sound is being released: a read in progress is cancelled, so the stream thread's
  /// pass ends without waiting for the program's answer.
  void Abandon() { abandoned_.store(true, std::memory_order_release); }
  void Close() {
    if (files_.close != nullptr) files_.close(handle_, userData_);
  }

 private:
  KitFileSystem files_;
  void* handle_;
  void* userData_;
  uint32_t size_;
  uint32_t at_ = 0;
  const std::atomic<bool>& stop_;
  std::atomic<bool> abandoned_{false};
};

}  // namespace

KitResult SoundKit::OpenStream(const char* name, uint32_t mode, KitCreateInfo* info, KitSound* sound) {
  if (files_.open == nullptr || files_.asyncRead == nullptr) return kKitErrFileNotFound;
  uint32_t size = 0;
  void* handle = nullptr;
  void* userData = nullptr;
  const KitResult opened = files_.open(name, &size, &handle, &userData);
  if (opened != kKitOk) return opened;
  auto* file = KitNew<KitStreamFile>(pool_, files_, handle, userData, size, streamStopping_);
  if (file == nullptr) {
    if (files_.close != nullptr) files_.close(handle, userData);
    return kKitErrMemory;
  }
  sound->file_ = file;
  sound->openMode_ = mode;
  sound->openInfo_ = *info;
  sound->openInfo_.inclusionList = nullptr;  // the caller's list lives only through this call
  sound->openInfo_.inclusionCount = 0;
  if (!(mode & kKitModeNonBlocking)) {
    const KitResult result = OpenStreamCodec(sound);
    if (result != kKitOk) {
      CloseStream(sound);
      return result;
    }
  } else {
    sound->openState_.store(kKitOpenLoading, std::memory_order_release);
  }
  std::lock_guard<std::mutex> streams(streamLock_);
  streams_.push_back(sound);
  if (!streamThread_.joinable()) {
    streamStopping_.store(false, std::memory_order_release);
    streamThread_ = std::thread(&SoundKit::StreamThread, this);
  }
  streamWake_.notify_all();
  return kKitOk;
}

KitResult SoundKit::OpenStreamCodec(KitSound* sound) {
  auto* file = static_cast<KitCodecFile*>(sound->file_);
  KitResult result = OpenWithCodec(*file, sound->openMode_, &sound->openInfo_, sound, true);
  if (result != kKitOk) return result;
  KitSound* played = sound->subSounds_[0];
  const uint32_t frameBytes = sizeof(int16_t) * static_cast<uint32_t>(played->channels_);
  uint32_t frames = streamBufferSize_.load(std::memory_order_relaxed) / frameBytes;
  if (frames < kStreamLeastRing) frames = kStreamLeastRing;
  played->ring_ = static_cast<int16_t*>(pool_.Alloc(static_cast<size_t>(frames) * frameBytes));
  void* wraps = pool_.Alloc(sizeof(KitSound::StreamWrap) * KitSound::kStreamWraps);
  if (played->ring_ == nullptr || wraps == nullptr) {
    pool_.Free(wraps);
    return kKitErrMemory;
  }
  played->wraps_ = static_cast<KitSound::StreamWrap*>(wraps);
  for (uint32_t i = 0; i < KitSound::kStreamWraps; ++i) new (&played->wraps_[i]) KitSound::StreamWrap();
  played->ringFrames_ = frames;
  return played->codec_->SetPosition(0, 0, kKitTimePcm);
}

void SoundKit::CloseStream(KitSound* sound) {
  if (sound->file_ == nullptr && sound->codec_ == nullptr) return;
  if (sound->file_ != nullptr) static_cast<KitStreamFile*>(sound->file_)->Abandon();
  {
    // Waits until the stream thread is done with the sound (its read was abandoned above);
    // the sound is never seen again.
    std::unique_lock<std::mutex> streams(streamLock_);
    streamIdle_.wait(streams, [sound] { return !sound->streamBusy_; });
    for (size_t i = 0; i < streams_.size(); ++i) {
      if (streams_[i] == sound) {
        streams_.erase(streams_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  for (uint32_t i = 0; i < sound->subSounds_.Count(); ++i) {
    KitSound* sub = sound->subSounds_[i];
    if (sub->codec_ == nullptr) continue;
    sub->codec_->Close();
    KitDelete(pool_, sub->codec_);
    sub->codec_ = nullptr;
  }
  if (sound->file_ != nullptr) {
    auto* file = static_cast<KitStreamFile*>(sound->file_);
    file->Close();
    KitDelete(pool_, file);
    sound->file_ = nullptr;
  }
}

void SoundKit::StreamThread() {
  streamThreadId_.store(std::this_thread::get_id(), std::memory_order_release);
  std::unique_lock<std::mutex> streams(streamLock_);
  while (!streamStop_) {
    bool work = false;
    // The list may change while a stream is worked on: it is walked by index.
    for (size_t i = 0; i < streams_.size() && !streamStop_; ++i) {
      KitSound* sound = streams_[i];
      sound->streamBusy_ = true;
      // A read may wait for the program, which may meanwhile open or close other streams.
      streams.unlock();
      if (sound->openState_.load(std::memory_order_acquire) == kKitOpenLoading) {
        sound->openResult_ = OpenStreamCodec(sound);
        sound->openState_.store(sound->openResult_ == kKitOk ? kKitOpenReady : kKitOpenError,
                                std::memory_order_release);
        work = true;
      } else if (sound->openState_.load(std::memory_order_acquire) == kKitOpenReady) {
        work = FillStream(sound) || work;
      }
      streams.lock();
      sound->streamBusy_ = false;
      streamIdle_.notify_all();
    }
    if (!work) streamWake_.wait_for(streams, kStreamIdlePause);
  }
}

bool SoundKit::FillStream(KitSound* sound) {
  if (sound->subSounds_.Count() == 0) return false;
  KitSound* played = sound->subSounds_[0];
  if (played->codec_ == nullptr || played->ring_ == nullptr ||
      played->streamEnded_.load(std::memory_order_acquire)) {
    return false;
  }
  const uint64_t written = played->ringWritten_.load(std::memory_order_relaxed);
  const uint64_t read = played->ringRead_.load(std::memory_order_acquire);
  if (written - read + kStreamChunkFrames > played->ringFrames_) return false;  // full
  const uint32_t bytes = KitFormatBytes(played->format_);
  const uint32_t frameBytes = bytes * static_cast<uint32_t>(played->readChannels_);
  // A looping stream reads up to its loop end, then goes on from its loop start.
  const uint32_t loopStart = played->loopStart_.load(std::memory_order_relaxed);
  const uint32_t loopEnd = played->loopEnd_.load(std::memory_order_relaxed);
  const bool loops = (played->mode_ & (kKitModeLoopNormal | kKitModeLoopBidi)) &&
                     played->loopCount_.load(std::memory_order_relaxed) != 0 && loopStart <= loopEnd;
  if (!loops) played->loopDue_ = false;  // looping was turned off meanwhile: on to the end
  if (played->loopDue_) return LoopStream(played, loopStart, read);
  const bool looping = loops && played->decodeAt_ <= loopEnd;
  uint32_t want = kStreamChunkFrames;
  if (looping && loopEnd + 1 - played->decodeAt_ < want) want = loopEnd + 1 - played->decodeAt_;
  uint8_t chunk[kStreamChunkFrames * kKitMaxReadChannels * 4];
  uint32_t got = 0;
  const KitResult result = played->codec_->Read(chunk, want * frameBytes, &got);
  const uint32_t frames = got / frameBytes;
  for (uint32_t f = 0; f < frames; ++f) {
    int16_t* to = played->ring_ + ((written + f) % played->ringFrames_) * static_cast<uint32_t>(played->channels_);
    for (int32_t c = 0; c < played->channels_; ++c) {
      to[c] = KitSampleToPcm16(chunk + f * frameBytes + static_cast<uint32_t>(c) * bytes, played->format_);
    }
  }
  // The frames are in place before the mixer may see them.
  played->ringWritten_.store(written + frames, std::memory_order_release);
  played->decodeAt_ += frames;
  played->decodedSinceLoop_ = played->decodedSinceLoop_ || frames != 0;
  const bool atEnd = (result != kKitOk && result != kKitErrNotReady) || (frames == 0 && result == kKitOk);
  if (looping && (played->decodeAt_ > loopEnd || atEnd)) {
    played->loopDue_ = true;
    return LoopStream(played, loopStart, read) || frames != 0;
  }
  if (atEnd) played->streamEnded_.store(true, std::memory_order_release);
  return frames != 0;
}

bool SoundKit::LoopStream(KitSound* played, uint32_t loopStart, uint64_t read) {
  // A pass that gave nothing would loop for ever: the stream ends instead.
  if (!played->decodedSinceLoop_) {
    played->loopDue_ = false;
    played->streamEnded_.store(true, std::memory_order_release);
    return false;
  }
  // The record of this loop goes where the oldest was, once the channel has passed the one
  // after it; until then the loop waits (only loops much shorter than the ring do).
  const uint64_t wraps = played->wrapsWritten_.load(std::memory_order_relaxed);
  if (wraps >= KitSound::kStreamWraps) {
    const KitSound::StreamWrap& next = played->wraps_[(wraps + 1) % KitSound::kStreamWraps];
    if (next.ringFrame.load(std::memory_order_relaxed) > read) return false;
  }
  KitSound::StreamWrap& wrap = played->wraps_[wraps % KitSound::kStreamWraps];
  wrap.ringFrame.store(played->ringWritten_.load(std::memory_order_relaxed), std::memory_order_relaxed);
  wrap.sample.store(loopStart, std::memory_order_relaxed);
  // The record is whole before a reader may count it.
  played->wrapsWritten_.store(wraps + 1, std::memory_order_release);
  int32_t count = played->loopCount_.load(std::memory_order_relaxed);
  while (count > 0 && !played->loopCount_.compare_exchange_weak(count, count - 1, std::memory_order_relaxed)) {
  }
  played->loopDue_ = false;
  played->decodeAt_ = loopStart;
  played->decodedSinceLoop_ = false;
  if (played->codec_->SetPosition(0, loopStart, kKitTimePcm) != kKitOk) {
    played->streamEnded_.store(true, std::memory_order_release);
  }
  return true;
}

double KitSound::StreamSamplePosition(double ringFrame) const {
  if (wraps_ == nullptr) return ringFrame;
  const uint64_t wraps = wrapsWritten_.load(std::memory_order_acquire);
  const uint64_t oldest = wraps > kStreamWraps ? wraps - kStreamWraps : 0;
  // The newest loop the position has reached; the records older than it may be rewritten.
  for (uint64_t i = wraps; i-- > oldest;) {
    const StreamWrap& wrap = wraps_[i % kStreamWraps];
    const auto at = static_cast<double>(wrap.ringFrame.load(std::memory_order_relaxed));
    if (at <= ringFrame) return wrap.sample.load(std::memory_order_relaxed) + (ringFrame - at);
  }
  return ringFrame;
}

bool SoundKit::OnStreamThread() const {
  return streamThreadId_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

}  // namespace zyn
