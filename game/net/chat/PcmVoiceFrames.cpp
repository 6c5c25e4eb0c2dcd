/*
 * Packs samples into counted frames and unpacks them again. The decoder walks a packet twice,
 * first to check and measure it, then to copy, so `out` stays untouched unless the whole packet is
 * sound and fits.
 */
#include "game/net/chat/PcmVoiceFrames.h"

#include <algorithm>
#include <cstring>

#include "game/net/chat/VoiceSamples.h"

namespace zyn {
namespace {

constexpr size_t kFrameHeaderBytes = 2;
constexpr size_t kMostFrameSamples = 0xFFFF;

// The bytes 0x34 0x12 give 0x1234, or 4660 samples. The caller must know that two bytes are there.
size_t FrameSamples(const uint8_t* at) { return static_cast<size_t>(at[0] | at[1] << 8); }

}  // namespace

std::vector<uint8_t> EncodePcmVoice(const int16_t* samples, size_t count) {
  std::vector<uint8_t> packet;
  for (size_t done = 0; done < count;) {
    // 70000 samples become frames of 65535 and 4465; no samples give an empty packet.
    const size_t frame = std::min(kMostFrameSamples, count - done);
    packet.push_back(static_cast<uint8_t>(frame & 0xFF));
    packet.push_back(static_cast<uint8_t>(frame >> 8));
    for (size_t i = 0; i < frame; ++i) {
      uint8_t bytes[kVoiceSampleBytes];
      StoreVoiceSample(bytes, samples[done + i]);
      packet.insert(packet.end(), bytes, bytes + kVoiceSampleBytes);
    }
    done += frame;
  }
  return packet;
}

VoiceDecode DecodePcmVoice(const uint8_t* in, size_t count, uint8_t* out, size_t capacity, size_t* written) {
  size_t needed = 0;
  for (size_t at = 0; at < count;) {
    if (count - at < kFrameHeaderBytes) {
      *written = 0;
      return VoiceDecode::kFailed;
    }
    const size_t bytes = FrameSamples(in + at) * kVoiceSampleBytes;
    at += kFrameHeaderBytes;
    // Compared with what remains, as `at` never passes `count` and the subtraction cannot wrap.
    if (count - at < bytes) {
      *written = 0;
      return VoiceDecode::kFailed;
    }
    at += bytes;
    needed += bytes;
  }
  *written = needed;
  if (needed > capacity) return VoiceDecode::kBufferTooSmall;
  size_t put = 0;
  for (size_t at = 0; at < count;) {
    const size_t bytes = FrameSamples(in + at) * kVoiceSampleBytes;
    // An empty frame is legal and skipped, since memcpy may not be given a null pointer even for
    // zero bytes.
    if (bytes != 0) std::memcpy(out + put, in + at + kFrameHeaderBytes, bytes);
    at += kFrameHeaderBytes + bytes;
    put += bytes;
  }
  return VoiceDecode::kOk;
}

}  // namespace zyn
