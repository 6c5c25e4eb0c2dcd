/*
 * Builds sound banks from 16-bit samples and makes simple waves to fill them with. WriteSoundBank
 * encodes each sample through SampleData, gathers headers and data in two separate buffers and
 * joins them behind a main header that states their sizes. WaveSectionBytes puts a small header
 * with playback values in front of a finished bank. The generators at the end compute their
 * samples from their arguments alone, so equal arguments give equal samples.
 */
#include "tools/packer/archives/SoundBankWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstring>

#include "platform/processor/PortableMath.h"
#include "platform/sound/ImaAdpcm.h"

namespace packer {

namespace {

constexpr uint32_t kMainHeader = 48;
constexpr uint32_t kFullHeader = 80;
constexpr uint32_t kDataAlign = 32;
// A sync point is a 4-byte offset, followed in the named form by 256 bytes of name.
constexpr uint32_t kSyncNamed = 260;
constexpr uint32_t kSyncUnnamed = 4;
// A mono MPEG-1 layer III frame at 48 kHz, 128 kbit/s: 384 bytes, silent with empty side info.
constexpr uint32_t kMpegFrameBytes = 384;
constexpr uint8_t kMpegFrameHeader[4] = {0xFF, 0xFB, 0x94, 0xC0};

// Sample mode bits of the formats.
constexpr uint32_t kMode8Bit = 0x8;
constexpr uint32_t kMode16Bit = 0x10;
constexpr uint32_t kModeMpeg = 0x200;
constexpr uint32_t kModeSyncNoNames = 0x4000;
constexpr uint32_t kModeFloat = 0x200000;
constexpr uint32_t kModeImaAdpcm = 0x400000;
constexpr uint32_t kModeHasSync = 0x80000000;
constexpr uint32_t kBankBasicHeaders = 0x2;
constexpr uint32_t kBankBigEndian = 0x8;

// Overwrites bytes that must already exist; it never grows the vector. Callers name T explicitly
// where the field's width matters.
template <typename T>
void Put(std::vector<uint8_t>& out, size_t at, T value) {
  memcpy(&out[at], &value, sizeof(T));
}

// Encodes one sample and reports its length in frames, that is samples per channel. The block and
// frame formats replace that length with the one their whole blocks or frames decode to.
std::vector<uint8_t> SampleData(const SoundBankSample& sample, bool bigEndian, uint32_t* lengthPcm) {
  std::vector<uint8_t> data;
  const uint32_t channels = sample.channels;
  const uint32_t frames = channels != 0 ? static_cast<uint32_t>(sample.pcm.size() / channels) : 0;
  *lengthPcm = frames;
  switch (sample.format) {
    case SoundSampleFormat::kPcm16:
      data.resize(sample.pcm.size() * 2);
      memcpy(data.data(), sample.pcm.data(), data.size());
      if (bigEndian) {
        for (size_t i = 0; i + 1 < data.size(); i += 2) std::swap(data[i], data[i + 1]);
      }
      break;
    case SoundSampleFormat::kPcm8:
      // Shifts signed 16-bit values to unsigned bytes around 128: -32768 gives 0, 0 gives 128,
      // 32767 gives 255.
      for (int16_t value : sample.pcm) data.push_back(static_cast<uint8_t>((value >> 8) + 128));
      break;
    case SoundSampleFormat::kFloat:
      data.resize(sample.pcm.size() * 4);
      for (size_t i = 0; i < sample.pcm.size(); ++i) {
        // Maps -32768 to -1.0 and 32767 to just under 1.0.
        const float value = static_cast<float>(sample.pcm[i]) / 32768.0f;
        memcpy(&data[i * 4], &value, 4);
        if (bigEndian) {
          std::swap(data[i * 4], data[i * 4 + 3]);
          std::swap(data[i * 4 + 1], data[i * 4 + 2]);
        }
      }
      break;
    case SoundSampleFormat::kImaAdpcm: {
      // Rounds up, as a block cannot be stored in part: one frame more than a block makes two. The
      // added frames are zero and count in the reported length.
      const uint32_t blocks = (frames + zyn::kImaBlockSamples - 1) / zyn::kImaBlockSamples;
      std::vector<int16_t> padded(static_cast<size_t>(blocks) * zyn::kImaBlockSamples * channels, 0);
      std::copy(sample.pcm.begin(), sample.pcm.end(), padded.begin());
      *lengthPcm = blocks * zyn::kImaBlockSamples;
      // The bit matters here only for two channels. WriteSoundBank also puts extraMode into the
      // header's mode, so data layout and header agree.
      const bool interleavedStereo = channels == 2 && (sample.extraMode & 0x20000000);
      for (uint32_t b = 0; b < blocks; ++b) {
        // Each channel is encoded by itself into consecutive runs; the code below only rearranges
        // those bytes.
        std::vector<uint8_t> perChannel(channels * zyn::kImaBlockBytes);
        for (uint32_t c = 0; c < channels; ++c) {
          zyn::EncodeImaAdpcmBlock(&padded[(b * zyn::kImaBlockSamples) * channels + c], channels,
                                   &perChannel[c * zyn::kImaBlockBytes]);
        }
        std::vector<uint8_t> block(perChannel.size());
        if (channels == 1) {
          block = perChannel;
        } else if (interleavedStereo) {
          // Both headers, then the codes by 4-byte words, left then right.
          memcpy(&block[0], &perChannel[0], 4);
          memcpy(&block[4], &perChannel[zyn::kImaBlockBytes], 4);
          // For w = 1, byte 8 of each channel's block goes to bytes 16 (left) and 20 (right).
          for (uint32_t w = 0; w < 8; ++w) {
            memcpy(&block[8 + w * 8], &perChannel[4 + w * 4], 4);
            memcpy(&block[8 + w * 8 + 4], &perChannel[zyn::kImaBlockBytes + 4 + w * 4], 4);
          }
        } else {
          // Channels interleaved by 16-bit words.
          for (uint32_t w = 0; w < zyn::kImaBlockBytes / 2; ++w) {
            // With two channels, word 1 of channel 1 moves from its byte 2 to byte (1 * 2 + 1) * 2
            // = 6.
            for (uint32_t c = 0; c < channels; ++c) {
              memcpy(&block[(w * channels + c) * 2], &perChannel[c * zyn::kImaBlockBytes + w * 2], 2);
            }
          }
        }
        data.insert(data.end(), block.begin(), block.end());
      }
      break;
    }
    case SoundSampleFormat::kMpegSilent:
      // Ignores the PCM values: mpegFrames alone sets the size. Two frames give 768 bytes and a
      // length of 2 * 1152 = 2304.
      for (uint32_t f = 0; f < sample.mpegFrames; ++f) {
        const size_t at = data.size();
        data.resize(at + kMpegFrameBytes, 0);
        memcpy(&data[at], kMpegFrameHeader, sizeof(kMpegFrameHeader));
      }
      *lengthPcm = sample.mpegFrames * 1152;
      break;
  }
  return data;
}

uint32_t FormatMode(SoundSampleFormat format) {
  switch (format) {
    case SoundSampleFormat::kPcm8: return kMode8Bit;
    case SoundSampleFormat::kFloat: return kModeFloat;
    case SoundSampleFormat::kImaAdpcm: return kModeImaAdpcm;
    case SoundSampleFormat::kMpegSilent: return kModeMpeg;
    default: return kMode16Bit;
  }
}

}  // namespace

// The order of samples is the order of headers. Data offsets are not written, so header sizes,
// data sizes and the padding rule have to agree for a sample to be found.
std::vector<uint8_t> WriteSoundBank(const std::vector<SoundBankSample>& samples, const SoundBankOptions& options) {
  std::vector<uint8_t> headers;
  std::vector<uint8_t> data;
  for (size_t i = 0; i < samples.size(); ++i) {
    const SoundBankSample& sample = samples[i];
    uint32_t lengthPcm = 0;
    const std::vector<uint8_t> bytes = SampleData(sample, options.bigEndian, &lengthPcm);
    // An unnamed sample after the first adds a header but no data. Its length and byte size are
    // still those of its own encoding.
    const bool shares = sample.name.empty() && i > 0;
    if (!shares) {
      // Aligns the start of each sample within the data part, not within the bank: after 100 bytes
      // the next one starts at 128.
      data.resize((data.size() + kDataAlign - 1) / kDataAlign * kDataAlign, 0);
      data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // With basic headers only the first sample has a full one. The others give just length and
    // byte size; their name, loop, mode and sync points are not written.
    if (options.basicHeaders && i > 0) {
      const size_t at = headers.size();
      headers.resize(at + 8);
      Put<uint32_t>(headers, at, lengthPcm);
      Put<uint32_t>(headers, at + 4, static_cast<uint32_t>(bytes.size()));
      continue;
    }
    const uint32_t syncEach = sample.syncNames ? kSyncNamed : kSyncUnnamed;
    // The 8 bytes are the tag and the count. Three named points take 8 + 3 * 260 = 788 bytes,
    // three unnamed ones 20.
    const uint32_t syncBytes =
        sample.syncPoints.empty() ? 0 : 8 + static_cast<uint32_t>(sample.syncPoints.size()) * syncEach;
    const size_t at = headers.size();
    // Growing may move the buffer, so the fields are addressed by offset from `at`. The zero fill
    // also ends short names.
    headers.resize(at + kFullHeader + syncBytes, 0);
    // The header's full size has to fit 16 bits, which limits the sync points: 251 named ones make
    // 65348 bytes.
    Put<uint16_t>(headers, at, static_cast<uint16_t>(kFullHeader + syncBytes));
    // The name field is bytes 2-31. A name of 30 or more characters fills it without a closing
    // zero.
    memcpy(&headers[at + 2], sample.name.data(), std::min<size_t>(sample.name.size(), 30));
    Put<uint32_t>(headers, at + 32, lengthPcm);
    Put<uint32_t>(headers, at + 36, static_cast<uint32_t>(bytes.size()));
    Put<uint32_t>(headers, at + 40, sample.loopStart);
    Put<uint32_t>(headers, at + 44, sample.loopEnd);
    uint32_t mode = FormatMode(sample.format) | sample.extraMode;
    // The flag for missing names is set only together with the one for sync points; a sample
    // without points gets neither.
    if (!sample.syncPoints.empty()) mode |= kModeHasSync | (sample.syncNames ? 0 : kModeSyncNoNames);
    Put<uint32_t>(headers, at + 48, mode);
    Put<uint32_t>(headers, at + 52, sample.frequency);
    Put<uint16_t>(headers, at + 56, sample.volume);
    Put<uint16_t>(headers, at + 58, sample.pan);
    Put<uint16_t>(headers, at + 60, sample.priority);
    Put<uint16_t>(headers, at + 62, sample.channels);
    Put<float>(headers, at + 64, sample.minDistance);
    Put<float>(headers, at + 68, sample.maxDistance);
    if (!sample.syncPoints.empty()) {
      size_t sync = at + kFullHeader;
      memcpy(&headers[sync], "SYNC", 4);
      Put<uint32_t>(headers, sync + 4, static_cast<uint32_t>(sample.syncPoints.size()));
      sync += 8;
      for (const auto& [offset, name] : sample.syncPoints) {
        Put<uint32_t>(headers, sync, offset);
        // Copies at most 255 of the 256 bytes, so a zero always ends the name.
        if (sample.syncNames) memcpy(&headers[sync + 4], name.data(), std::min<size_t>(name.size(), 255));
        sync += syncEach;
      }
    }
  }
  // Built last because the sizes of headers and data are known only after the loop.
  std::vector<uint8_t> bank(kMainHeader, 0);
  memcpy(&bank[0], "FSB4", 4);
  Put<uint32_t>(bank, 4, static_cast<uint32_t>(samples.size()));
  Put<uint32_t>(bank, 8, static_cast<uint32_t>(headers.size()));
  Put<uint32_t>(bank, 12, static_cast<uint32_t>(data.size()));
  Put<uint32_t>(bank, 16, options.version);
  uint32_t mode = options.mode;
  if (options.basicHeaders) mode |= kBankBasicHeaders;
  if (options.bigEndian) mode |= kBankBigEndian;
  Put<uint32_t>(bank, 20, mode);
  memcpy(&bank[32], options.hash, 16);
  // Has to come before the headers are appended. The fields up to byte 23 stay, while the hash at
  // 32 is cut off.
  if (options.version < 0x40000) bank.resize(24);  // the older main header is 24 bytes
  bank.insert(bank.end(), headers.begin(), headers.end());
  bank.insert(bank.end(), data.begin(), data.end());
  return bank;
}

// The bank starts at byte 16. Bytes 13-15 after the priority stay zero.
std::vector<uint8_t> WaveSectionBytes(uint32_t frequency, int32_t loopStart, int32_t loopEnd, uint8_t priority,
                                      const std::vector<uint8_t>& bank) {
  constexpr size_t kWaveHeaderSize = 16;
  std::vector<uint8_t> section(kWaveHeaderSize + bank.size(), 0);
  Put<uint32_t>(section, 0, frequency);
  Put<int32_t>(section, 4, loopStart);
  Put<int32_t>(section, 8, loopEnd);
  section[12] = priority;
  std::copy(bank.begin(), bank.end(), section.begin() + kWaveHeaderSize);
  return section;
}

// A period makes a square wave, period 0 makes noise from the seed. The seed has no effect on the
// square wave.
std::vector<int16_t> ToneSamples(uint32_t frames, uint32_t period, int16_t amplitude, uint32_t seed) {
  std::vector<int16_t> samples(frames);
  // Unsigned arithmetic wraps by definition, so a seed gives the same noise everywhere. The + 1
  // keeps seed 0 from starting at state 0.
  uint32_t state = seed * 2654435761u + 1;
  for (uint32_t i = 0; i < frames; ++i) {
    if (period != 0) {
      // An odd period has the longer half low: period 5 gives two samples high and three low.
      samples[i] = (i % period) < period / 2 ? amplitude : static_cast<int16_t>(-amplitude);
    } else {
      state = state * 1664525u + 1013904223u;  // noise
      // Takes the upper 16 bits, as the low bits of such a generator repeat quickly. Amplitude 100
      // gives 0 to 200 from the remainder, then -100 to 100.
      samples[i] = static_cast<int16_t>(static_cast<int32_t>((state >> 16) % (2u * amplitude + 1)) - amplitude);
    }
  }
  return samples;
}

namespace {

// sin of a phase in radians, through the engine's own sine so that the packed waves hold the
// same bits on every processor (the phase is brought into one turn exactly first).
double PortableSine(double phase) {
  constexpr double kTurn = 2.0 * std::numbers::pi;
  // The reduction happens in double; a long wave's phase narrowed to float first would lose the
  // precision of its fraction.
  return zyn::Sin(static_cast<float>(std::fmod(phase, kTurn)));
}

// e^x through the engine's own power, for the same reason.
double PortableExp(double x) { return zyn::Pow(std::numbers::e_v<float>, static_cast<float>(x)); }

}  // namespace

std::vector<int16_t> SineSamples(uint32_t frames, uint32_t period, int16_t amplitude) {
  std::vector<int16_t> samples(frames);
  // Returns silence, as the step below divides by the period.
  if (period == 0) return samples;
  const double step = 2.0 * std::numbers::pi / period;
  // Rounds to the nearest value; a plain cast would pull both half-waves towards zero. Period 4
  // with amplitude 1000 gives about 0, 1000, 0, -1000.
  for (uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>(std::lround(amplitude * PortableSine(step * i)));
  return samples;
}

// Adds up decaying sines over one strike note, whose pitch follows from the period: 50 samples at
// 22050 Hz are 441 Hz. The decay times assume that rate, so playback at another one changes them
// along with the pitch.
std::vector<int16_t> BellSamples(uint32_t frames, uint32_t period, int16_t amplitude) {
  // A bell's partials as multiples of its strike note, each with its share of the level and the
  // time (in seconds at 22050 Hz) it takes to die to 1/e; the ratios are those of a struck free
  // plate, which the ear hears as a bell rather than a string or a pipe.
  struct Partial {
    double ratio;
    double level;
    double decaySeconds;
  };
  static constexpr Partial kPartials[] = {{1.0, 1.0, 0.6}, {2.0, 0.45, 0.35}, {2.76, 0.3, 0.25}, {5.40, 0.15, 0.12}};
  constexpr double kRate = 22050.0;
  double levelSum = 0.0;
  // The sum is 1.9. Dividing by it keeps the result within the amplitude even if all partials peak
  // together.
  for (const Partial& partial : kPartials) levelSum += partial.level;
  std::vector<int16_t> samples(frames);
  if (period == 0) return samples;
  const double step = 2.0 * std::numbers::pi / period;
  for (uint32_t i = 0; i < frames; ++i) {
    double value = 0.0;
    // The strike note falls to 1/e after 0.6 * 22050 = 13230 samples, the highest partial after
    // 2646, so the tone grows purer as it fades.
    for (const Partial& partial : kPartials)
      value += partial.level * PortableExp(-static_cast<double>(i) / (partial.decaySeconds * kRate)) *
               PortableSine(step * partial.ratio * i);
    samples[i] = static_cast<int16_t>(std::lround(amplitude * value / levelSum));
  }
  return samples;
}

}  // namespace packer
