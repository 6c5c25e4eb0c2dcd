#include "platform/sound/MpegDecoder.h"

#include <malloc.h>
#include <mpg123.h>

#include <cstddef>
#include <mutex>

#include "platform/sound/KitPool.h"

// The sanitizers' allocators keep the C heap themselves (gcc names them by macro, clang by
// feature).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZYN_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZYN_SANITIZER_HEAP 1
#endif
#endif
#ifdef ZYN_SANITIZER_HEAP
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zyn {

namespace {

// A silent MPEG-1 layer III frame (mono, 48 kHz, 128 kbit/s, empty side information): what
// the measuring decoder decodes.
constexpr uint32_t kProbeFrameBytes = 384;
constexpr uint8_t kProbeFrameHeader[4] = {0xFF, 0xFB, 0x94, 0xC0};
constexpr uint32_t kProbeFrames = 3;

// The library's global set-up (a no-op in recent versions) runs once.
void InitLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

/// Bytes the C heap has handed out now.
int64_t HeapBytesInUse() {
#ifdef ZYN_SANITIZER_HEAP
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<int64_t>(mallinfo2().uordblks);
#endif
}

/// A handle set up as every decoder's: no frame index (seeks start over and drop samples),
/// one feed buffer of a whole frame.
mpg123_handle* NewHandle(int32_t channels) {
  int error = MPG123_OK;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (handle == nullptr) return nullptr;
  mpg123_param(handle, MPG123_FLAGS, MPG123_QUIET, 0.0);
  mpg123_param(handle, MPG123_INDEX_SIZE, 0, 0.0);
  mpg123_param(handle, MPG123_FEEDPOOL, 1, 0.0);
  mpg123_param(handle, MPG123_FEEDBUFFER, kMpegFrameBytesMax, 0.0);
  mpg123_format_none(handle);
  const int layout = channels >= 2 ? MPG123_STEREO : MPG123_MONO;
  for (const long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L}) {
    mpg123_format(handle, rate, layout, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_open_feed(handle) != MPG123_OK) {
    mpg123_delete(handle);
    return nullptr;
  }
  return handle;
}

uint64_t MeasureDecoder() {
  uint8_t frames[kProbeFrameBytes * kProbeFrames] = {};
  for (uint32_t f = 0; f < kProbeFrames; ++f) {
    for (uint32_t b = 0; b < sizeof(kProbeFrameHeader); ++b) frames[f * kProbeFrameBytes + b] = kProbeFrameHeader[b];
  }
  const int64_t before = HeapBytesInUse();
  mpg123_handle* handle = NewHandle(1);
  if (handle == nullptr) return 0;
  mpg123_feed(handle, frames, sizeof(frames));
  uint8_t pcm[kMpegFrameSamples * 2];
  size_t done = 0;
  int result = MPG123_OK;
  do {
    result = mpg123_read(handle, pcm, sizeof(pcm), &done);
  } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
  const int64_t grown = HeapBytesInUse() - before;
  mpg123_close(handle);
  mpg123_delete(handle);
  // Another thread freeing meanwhile could make it look smaller than nothing.
  return grown > 0 ? static_cast<uint64_t>(grown) : 0;
}

}  // namespace

uint64_t MpegDecoder::HeapBytesPerDecoder() {
  InitLibraryOnce();
  static const uint64_t bytes = MeasureDecoder();
  return bytes;
}

MpegDecoder::~MpegDecoder() { Close(); }

void MpegDecoder::Close() {
  if (handle_ == nullptr) return;
  mpg123_close(handle_);
  mpg123_delete(handle_);
  handle_ = nullptr;
  if (pool_ != nullptr) pool_->CountOutside(-static_cast<int64_t>(HeapBytesPerDecoder()));
}

bool MpegDecoder::Open(int32_t channels) {
  const uint64_t bytes = HeapBytesPerDecoder();
  Close();
  handle_ = NewHandle(channels);
  if (handle_ == nullptr) return false;
  channels_ = channels;
  if (pool_ != nullptr) pool_->CountOutside(static_cast<int64_t>(bytes));
  return true;
}

void MpegDecoder::Reset() {
  if (handle_ != nullptr) Open(channels_);
}

bool MpegDecoder::Feed(const uint8_t* bytes, uint32_t count) {
  return handle_ != nullptr && mpg123_feed(handle_, bytes, count) == MPG123_OK;
}

uint32_t MpegDecoder::Decode(uint8_t* out, uint32_t capacity) {
  if (handle_ == nullptr) return 0;
  uint32_t written = 0;
  while (written < capacity) {
    size_t done = 0;
    const int result = mpg123_read(handle_, out + written, capacity - written, &done);
    written += static_cast<uint32_t>(done);
    if (result == MPG123_NEW_FORMAT) continue;
    if (result != MPG123_OK || done == 0) break;
  }
  return written;
}

}  // namespace zyn
