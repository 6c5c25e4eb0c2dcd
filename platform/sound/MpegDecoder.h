#pragma once
// MPEG-1 audio frames (1152 samples each) decoded to 16-bit PCM through libmpg123, fed with
// whatever bytes the caller has.
//
//   zyn::MpegDecoder decoder;
//   decoder.Open(channels);
//   decoder.Feed(bytes, n);
//   uint32_t got = decoder.Decode(pcm, capacityBytes);   // 0: needs more bytes
//
// One decoder per reader; not shared between threads.

#include <cstdint>

struct mpg123_handle_struct;

namespace zyn {

inline constexpr uint32_t kMpegFrameSamples = 1152;

class MpegDecoder {
 public:
  MpegDecoder() = default;
  ~MpegDecoder();
  MpegDecoder(const MpegDecoder&) = delete;
  MpegDecoder& operator=(const MpegDecoder&) = delete;

  /// Starts a decoder for frames of `channels` channels; false when the library refuses.
  bool Open(int32_t channels);
  /// Drops buffered bytes and state (after a seek).
  void Reset();
  /// Hands over more frame bytes.
  bool Feed(const uint8_t* bytes, uint32_t count);
  /// Writes up to capacity bytes of PCM; returns the bytes written (0: more bytes needed).
  uint32_t Decode(uint8_t* out, uint32_t capacity);

 private:
  void Close();
  mpg123_handle_struct* handle_ = nullptr;
  int32_t channels_ = 0;
};

}  // namespace zyn
