#include "platform/sound/MpegDecoder.h"

#include <mpg123.h>

#include <mutex>

namespace zyn {

namespace {
// The library's global set-up (a no-op in recent versions) runs once.
void InitLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}
}  // namespace

MpegDecoder::~MpegDecoder() { Close(); }

void MpegDecoder::Close() {
  if (handle_ == nullptr) return;
  mpg123_close(handle_);
  mpg123_delete(handle_);
  handle_ = nullptr;
}

bool MpegDecoder::Open(int32_t channels) {
  InitLibraryOnce();
  Close();
  int error = MPG123_OK;
  handle_ = mpg123_new(nullptr, &error);
  if (handle_ == nullptr) return false;
  channels_ = channels;
  mpg123_param(handle_, MPG123_FLAGS, MPG123_QUIET, 0.0);
  mpg123_format_none(handle_);
  const int layout = channels >= 2 ? MPG123_STEREO : MPG123_MONO;
  for (const long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L}) {
    mpg123_format(handle_, rate, layout, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_open_feed(handle_) != MPG123_OK) {
    Close();
    return false;
  }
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
