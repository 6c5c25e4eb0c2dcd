#pragma once
// IMA ADPCM as standardised: blocks of 36 bytes per channel (a 4-byte header with the
// predictor's start and step index, then 32 bytes of 4-bit codes) that decode to 64 samples.
//
//   int16_t pcm[64];
//   zyn::DecodeImaAdpcmBlock(block, pcm, 1);          // mono, or one channel of a split stream
//   zyn::DecodeImaAdpcmStereoBlock(block72, pcm128);  // two channels interleaved by 4-byte words

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kImaBlockBytes = 36;
inline constexpr uint32_t kImaBlockSamples = 64;

/// Decodes one channel's 36-byte block into 64 samples, written `stride` apart.
void DecodeImaAdpcmBlock(const uint8_t* block, int16_t* out, uint32_t stride);
/// Decodes a 72-byte stereo block (two headers, then the channels' codes interleaved by
/// 4-byte words) into 64 interleaved stereo frames.
void DecodeImaAdpcmStereoBlock(const uint8_t* block, int16_t* out);
/// Encodes 64 samples (read `stride` apart) into one 36-byte block; for the program's writers.
void EncodeImaAdpcmBlock(const int16_t* in, uint32_t stride, uint8_t* block);

}  // namespace zyn
