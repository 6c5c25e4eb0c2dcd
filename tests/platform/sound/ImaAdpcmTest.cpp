// IMA ADPCM: a block holds 64 samples per channel; what the encoder writes decodes close to
// the input, and the interleaved stereo block decodes as its two channels would alone.
#include "platform/sound/ImaAdpcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zyn::test {
namespace {

void Sine(int16_t* out, uint32_t count, uint32_t stride, float period, float amplitude) {
  for (uint32_t i = 0; i < count; ++i) {
    out[i * stride] = static_cast<int16_t>(amplitude * std::sin(6.2831853f * static_cast<float>(i) / period));
  }
}

TEST(ImaAdpcmTest, EncodedBlocksDecodeCloseToTheInput) {
  int16_t input[kImaBlockSamples];
  Sine(input, kImaBlockSamples, 1, 32.0f, 2000.0f);
  uint8_t block[kImaBlockBytes];
  EncodeImaAdpcmBlock(input, 1, block);
  int16_t output[kImaBlockSamples];
  DecodeImaAdpcmBlock(block, output, 1);
  int32_t worst = 0;
  for (uint32_t i = 8; i < kImaBlockSamples; ++i) worst = std::max(worst, std::abs(output[i] - input[i]));
  EXPECT_LT(worst, 400);  // the step adapts within the first samples
}

TEST(ImaAdpcmTest, StereoBlocksDecodeAsTheirChannels) {
  int16_t left[kImaBlockSamples];
  int16_t right[kImaBlockSamples];
  Sine(left, kImaBlockSamples, 1, 20.0f, 3000.0f);
  Sine(right, kImaBlockSamples, 1, 50.0f, -1500.0f);
  uint8_t mono[2][kImaBlockBytes];
  EncodeImaAdpcmBlock(left, 1, mono[0]);
  EncodeImaAdpcmBlock(right, 1, mono[1]);
  // Interleave: both headers, then the codes by 4-byte words.
  uint8_t stereo[2 * kImaBlockBytes];
  memcpy(stereo, mono[0], 4);
  memcpy(stereo + 4, mono[1], 4);
  for (uint32_t word = 0; word < 8; ++word) {
    memcpy(stereo + 8 + word * 8, mono[0] + 4 + word * 4, 4);
    memcpy(stereo + 8 + word * 8 + 4, mono[1] + 4 + word * 4, 4);
  }
  int16_t together[2 * kImaBlockSamples];
  DecodeImaAdpcmStereoBlock(stereo, together);
  int16_t alone[2 * kImaBlockSamples];
  DecodeImaAdpcmBlock(mono[0], alone, 2);
  DecodeImaAdpcmBlock(mono[1], alone + 1, 2);
  EXPECT_EQ(memcmp(together, alone, sizeof(alone)), 0);
}

}  // namespace
}  // namespace zyn::test
