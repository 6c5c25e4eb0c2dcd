#pragma once
// The local store's voice codec: a packet is a run of frames, each a 16-bit little-endian
// sample count and that many 16-bit little-endian samples at 8000 Hz, as captured.
//
//   std::vector<uint8_t> packet = zyn::EncodePcmVoice(samples, count);
//   zyn::DecodePcmVoice(packet.data(), packet.size(), out, sizeof out, &written);

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/chat/VoiceServices.h"

namespace zyn {

inline constexpr uint32_t kPcmVoiceSampleRate = 8000;

/// The samples as frames of at most 65535 samples each.
std::vector<uint8_t> EncodePcmVoice(const int16_t* samples, size_t count);
/// The packet's samples, in order, into `out`; kBufferTooSmall with the bytes needed in
/// `*written` when they do not fit, kFailed for a frame that runs past the packet.
VoiceDecode DecodePcmVoice(const uint8_t* in, size_t count, uint8_t* out, size_t capacity, size_t* written);

}  // namespace zyn
