#pragma once
// Writes sound banks as the engine's bank codec reads them: the 48-byte main header, full
// (or basic) sample headers with optional sync points, then each sample's data on a 32-byte
// boundary. Samples are 16-bit, 8-bit (stored unsigned) or float PCM, IMA ADPCM encoded from
// 16-bit PCM, or silent MPEG frames. Also the 16-byte header of a wave section.
//
//   packer::SoundBankSample tone{.name = "tone", .frequency = 22050, .pcm = samples};
//   std::vector<uint8_t> bank = packer::WriteSoundBank({tone}, {});
//   std::vector<uint8_t> section = packer::WaveSectionBytes(0, -1, 0, 50, bank);

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace packer {

enum class SoundSampleFormat { kPcm16, kPcm8, kFloat, kImaAdpcm, kMpegSilent };

struct SoundBankSample {
  std::string name;  // empty: plays the previous sample's data
  SoundSampleFormat format = SoundSampleFormat::kPcm16;
  uint16_t channels = 1;
  uint32_t frequency = 48000;
  std::vector<int16_t> pcm;  // interleaved frames (IMA ADPCM: padded to whole 64-frame blocks)
  uint32_t mpegFrames = 0;   // silent MPEG frames
  uint32_t loopStart = 0;
  uint32_t loopEnd = 0;
  uint32_t extraMode = 0;    // ORed into the sample mode (loops, layouts, stereo interleaving)
  uint16_t volume = 255;
  uint16_t pan = 128;
  uint16_t priority = 128;
  float minDistance = 1.0f;
  float maxDistance = 10000.0f;
  std::vector<std::pair<uint32_t, std::string>> syncPoints;
  bool syncNames = true;
};

struct SoundBankOptions {
  uint32_t version = 0x40000;
  uint32_t mode = 0;         // bank mode flags beyond those the options set
  bool basicHeaders = false;  // samples after the first get 8-byte headers
  bool bigEndian = false;     // 16-bit and float PCM stored big-endian
  uint8_t hash[16] = {};      // all zero: never shared
};

std::vector<uint8_t> WriteSoundBank(const std::vector<SoundBankSample>& samples, const SoundBankOptions& options);

/// A wave section: {default frequency, loop start, loop end, priority, 3 unused} then the bank.
std::vector<uint8_t> WaveSectionBytes(uint32_t frequency, int32_t loopStart, int32_t loopEnd, uint8_t priority,
                                      const std::vector<uint8_t>& bank);

/// A mono tone of `frames` frames (a square wave of the period, or noise when period is 0).
std::vector<int16_t> ToneSamples(uint32_t frames, uint32_t period, int16_t amplitude, uint32_t seed);

/// A mono sine of `frames` frames whose period is `period` frames: a smooth held tone.
std::vector<int16_t> SineSamples(uint32_t frames, uint32_t period, int16_t amplitude);

/// A mono struck bell of `frames` frames whose strike note has a period of `period` frames: the
/// fundamental (the strongest partial) and the inharmonic partials of a bell, the higher ones
/// dying away sooner, so the tone rings at its pitch and fades.
std::vector<int16_t> BellSamples(uint32_t frames, uint32_t period, int16_t amplitude);

}  // namespace packer
