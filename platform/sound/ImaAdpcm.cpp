/*
 * Converts 16-bit samples to and from blocks of 4-bit IMA ADPCM codes. Each block carries its own
 * starting state in a header, so it decodes without the blocks before it. Encoder and decoder both
 * advance ImaState through Decode, which keeps their predictions identical.
 */
#include "platform/sound/ImaAdpcm.h"

#include <cstring>

namespace zyn {

namespace {

constexpr int16_t kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int8_t kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr uint32_t kHeaderBytes = 4;
constexpr uint32_t kMaxIndex = 88;

struct ImaState {
  int32_t predictor;
  int32_t index;

  // Adds an eighth of the step plus the parts the low three bits select; bit 3 is the sign. At
  // index 0 the step is 7, so code 7 moves the predictor by 0 + 1 + 3 + 7 = 11 and the index to 8,
  // where the step is 16.
  int16_t Decode(uint8_t code) {
    const int32_t step = kStepTable[index];
    int32_t diff = step >> 3;
    if (code & 1) diff += step >> 2;
    if (code & 2) diff += step >> 1;
    if (code & 4) diff += step;
    predictor += (code & 8) ? -diff : diff;
    if (predictor > 32767) predictor = 32767;
    if (predictor < -32768) predictor = -32768;
    index += kIndexTable[code & 15];
    // Keeps the next table lookup in range.
    if (index < 0) index = 0;
    if (index > static_cast<int32_t>(kMaxIndex)) index = kMaxIndex;
    return static_cast<int16_t>(predictor);
  }

  // Picks the bits greedily, largest part first. With step 7 and predictor 0, sample 10 takes 7
  // and then 3, giving code 6, which decodes to exactly 10.
  uint8_t Encode(int32_t sample) {
    const int32_t step = kStepTable[index];
    int32_t diff = sample - predictor;
    uint8_t code = 0;
    if (diff < 0) {
      code = 8;
      diff = -diff;
    }
    if (diff >= step) { code |= 4; diff -= step; }
    if (diff >= step >> 1) { code |= 2; diff -= step >> 1; }
    if (diff >= step >> 2) code |= 1;
    Decode(code);  // the encoder tracks what the decoder will see
    return code;
  }
};

ImaState ReadHeader(const uint8_t* header) {
  int16_t sample;
  memcpy(&sample, header, 2);
  // The index byte comes from the data and may exceed the table, so it is capped.
  const int32_t index = header[2] > kMaxIndex ? kMaxIndex : header[2];
  return ImaState{sample, index};
}

}  // namespace

void DecodeImaAdpcmBlock(const uint8_t* block, int16_t* out, uint32_t stride) {
  ImaState state = ReadHeader(block);
  const uint8_t* codes = block + kHeaderBytes;
  // The header seeds the predictor; each of the 64 codes gives one sample.
  for (uint32_t n = 0; n < kImaBlockSamples; ++n) {
    const uint8_t byte = codes[n >> 1];
    // The low half of a byte is the earlier sample.
    out[n * stride] = state.Decode((n & 1) ? byte >> 4 : byte & 15);
  }
}

void DecodeImaAdpcmStereoBlock(const uint8_t* block, int16_t* out) {
  ImaState states[2] = {ReadHeader(block), ReadHeader(block + kHeaderBytes)};
  const uint8_t* codes = block + 2 * kHeaderBytes;
  // Each channel's codes come in 4-byte words (8 samples), left word then right word.
  for (uint32_t n = 0; n < kImaBlockSamples; ++n) {
    for (uint32_t channel = 0; channel < 2; ++channel) {
      const uint32_t word = n / 8;
      const uint32_t inWord = n % 8;
      // For n = 13 in the right channel: word 1, place 5, so byte 8 + 4 + 2 = 14, high half.
      const uint8_t byte = codes[word * 8 + channel * 4 + inWord / 2];
      out[n * 2 + channel] = states[channel].Decode((inWord & 1) ? byte >> 4 : byte & 15);
    }
  }
}

void EncodeImaAdpcmBlock(const int16_t* in, uint32_t stride, uint8_t* block) {
  // The first sample is stored in the header and also coded; its difference is 0, so it decodes
  // exactly.
  ImaState state{in[0], 0};
  memcpy(block, &in[0], 2);
  block[2] = 0;
  block[3] = 0;
  uint8_t* codes = block + kHeaderBytes;
  // Codes are ORed in by halves, so the bytes must start at zero.
  memset(codes, 0, kImaBlockBytes - kHeaderBytes);
  for (uint32_t n = 0; n < kImaBlockSamples; ++n) {
    const uint8_t code = state.Encode(in[n * stride]);
    codes[n >> 1] |= (n & 1) ? static_cast<uint8_t>(code << 4) : code;
  }
}

}  // namespace zyn
