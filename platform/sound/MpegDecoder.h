#pragma once
// MPEG-1 audio frames (1152 samples each) decoded to 16-bit PCM through libmpg123, fed with
// whatever bytes the caller has.
//
//   zyn::MpegDecoder decoder(&kit.Pool());
//   decoder.Open(channels);
//   decoder.Feed(bytes, n);
//   uint32_t got = decoder.Decode(pcm, capacityBytes);   // 0: needs more bytes
//
// The library takes its handle, tables and frame buffers from the C heap: it has no way to be
// given an allocator. The decoder keeps that memory small (no frame index, one feed buffer of
// a frame) and counts it in the kit pool's statistics as memory outside the pool while open.
// One decoder per reader; not shared between threads.

#include <cstdint>

struct mpg123_handle_struct;

namespace zyn {

class KitPool;

inline constexpr uint32_t kMpegFrameSamples = 1152;
/// The most bytes of one stored frame the decoder is fed at once.
inline constexpr uint32_t kMpegFrameBytesMax = 2304;

class MpegDecoder {
 public:
  /// `pool`: whose statistics count the library's memory (optional).
  explicit MpegDecoder(KitPool* pool = nullptr) : pool_(pool) {}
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

  /// C-heap bytes one open decoder holds, measured once per process around a decoder that
  /// decodes a frame.
  static uint64_t HeapBytesPerDecoder();

 private:
  void Close();
  KitPool* pool_;
  mpg123_handle_struct* handle_ = nullptr;
  int32_t channels_ = 0;
};

}  // namespace zyn
