// Sound banks through the program's codec: every sample format comes out as the PCM it
// holds, headers are shared only between readers of one hashed bank, and broken banks are
// refused with their result instead of read past.
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/sound/MpegDecoder.h"
#include "tests/engine/sound/SoundFixtures.h"
#include "tools/packer/archives/SoundBankWriter.h"

namespace zyn::test {
namespace {

using BankCodecTest = BankKitTest;
using packer::SoundBankOptions;
using packer::SoundBankSample;
using packer::SoundSampleFormat;

// Gives a straight line of samples starting at -8000, so nearly every frame has its own value and
// a shifted, repeated or swapped frame shows up in a comparison. Ramp(256, 64) runs from -8000 up
// to 255 * 64 - 8000 = 8320 and so covers both signs. The caller must choose frames and step so
// that the last value fits 16 bits.
std::vector<int16_t> Ramp(uint32_t frames, int16_t step) {
  std::vector<int16_t> values(frames);
  // The index is made signed before the multiplication, so a negative step is worked out in signed
  // arithmetic: frame 63 at step -20 gives -1260 - 8000 = -9260.
  for (uint32_t i = 0; i < frames; ++i) values[i] = static_cast<int16_t>(static_cast<int32_t>(i) * step - 8000);
  return values;
}

// The name must not be empty: a nameless sample plays the data of the one before it, and a first
// sample without a name makes the bank unreadable. The channel count is left at its default, so a
// test that passes interleaved PCM sets it afterwards.
SoundBankSample Sample(SoundSampleFormat format, std::vector<int16_t> pcm) {
  SoundBankSample sample;
  sample.name = "s";
  sample.format = format;
  sample.pcm = std::move(pcm);
  return sample;
}

TEST_F(BankCodecTest, EveryFormatComesOutAsItsPcm) {
  struct Case {
    const char* name;
    SoundSampleFormat format;
    bool bigEndian;
    // Allowed difference on the -1 to 1 scale, as wide as the format needs: 8-bit may be off by
    // one of its steps, 1/128, while 16-bit has to match almost exactly.
    float tolerance;  // of a sample's value
  };
  const std::vector<int16_t> ramp = Ramp(256, 64);
  for (const Case& c : {Case{"16-bit", SoundSampleFormat::kPcm16, false, 1e-6f},
                        Case{"16-bit big-endian", SoundSampleFormat::kPcm16, true, 1e-6f},
                        Case{"8-bit unsigned made signed", SoundSampleFormat::kPcm8, false, 1.0f / 128},
                        Case{"float big-endian", SoundSampleFormat::kFloat, true, 1e-4f},
                        Case{"IMA ADPCM", SoundSampleFormat::kImaAdpcm, false, 0.02f}}) {
    SoundBankOptions options;
    options.bigEndian = c.bigEndian;
    KitSound* sound = nullptr;
    ASSERT_EQ(Open(packer::WriteSoundBank({Sample(c.format, ramp)}, options), &sound), kKitOk) << c.name;
    KitSound* sub = nullptr;
    ASSERT_EQ(sound->GetSubSound(0, &sub), kKitOk);
    uint32_t length = 0;
    sub->GetLength(&length, kKitTimePcm);
    EXPECT_EQ(length, 256u) << c.name;
    const std::vector<float> heard = Heard(sub, 256);
    // The first 8 frames are left out. IMA ADPCM codes differences with a step size that adapts as
    // it goes, so its opening frames may still be catching up with the signal.
    for (uint32_t i = 8; i < 256; ++i) {
      ASSERT_NEAR(heard[i], ramp[i] / 32768.0f, c.tolerance) << c.name << " frame " << i;
    }
    sound->Release();
  }
}

TEST_F(BankCodecTest, MpegSamplesDecodeThroughTheLibrary) {
  SoundBankSample sample;
  sample.name = "mpeg";
  sample.format = SoundSampleFormat::kMpegSilent;
  sample.mpegFrames = 4;
  KitSound* sound = nullptr;
  ASSERT_EQ(Open(packer::WriteSoundBank({sample}, {}), &sound), kKitOk);
  KitSound* sub = nullptr;
  sound->GetSubSound(0, &sub);
  uint32_t length = 0;
  sub->GetLength(&length, kKitTimePcm);
  // Each MPEG frame holds 1152 PCM frames, so the four written here must be reported as 4608.
  EXPECT_EQ(length, 4u * 1152u);
  for (float value : Heard(sub, 1024)) ASSERT_EQ(value, 0.0f);
  sound->Release();
  // More than two channels of MPEG only as a stream.
  sample.channels = 3;
  EXPECT_EQ(Open(packer::WriteSoundBank({sample}, {}), &sound), kKitErrTooManyChannels);
}

TEST_F(BankCodecTest, SamplesTheFirstSamplesDecoderCannotReadAreRefused) {
  // The inner decoder follows sample 0: a later MPEG sample in a PCM bank has none.
  SoundBankSample mpeg;
  mpeg.name = "late";
  mpeg.format = SoundSampleFormat::kMpegSilent;
  mpeg.mpegFrames = 1;
  KitSound* sound = nullptr;
  EXPECT_EQ(Open(packer::WriteSoundBank({Sample(SoundSampleFormat::kPcm16, Ramp(64, 10)), mpeg}, {}), &sound),
            kKitErrUnsupported);
  // The pointer started as null and has to stay so: a refused open hands out no half-built sound,
  // even though sample 0 could be read.
  EXPECT_EQ(sound, nullptr);
}

TEST_F(BankCodecTest, FloatSamplesThatAreNoNumberPlaySilent) {
  // Sixteen equal samples, so the only thing that can differ between frames is the one overwritten
  // below.
  SoundBankSample sample = Sample(SoundSampleFormat::kFloat, std::vector<int16_t>(16, 1000));
  std::vector<uint8_t> bank = packer::WriteSoundBank({sample}, {});
  const uint32_t notANumber = 0x7FC00000;
  // Sample data begins at byte 128 and a float takes 4 bytes, so this overwrites frame 3, at bytes
  // 140 to 143. The copy goes through memcpy because the bank is a plain byte vector.
  memcpy(&bank[128 + 4 * 3], &notANumber, 4);
  KitSound* sound = nullptr;
  ASSERT_EQ(Open(bank, &sound), kKitOk);
  KitSound* sub = nullptr;
  sound->GetSubSound(0, &sub);
  const std::vector<float> heard = Heard(sub, 8);
  EXPECT_EQ(heard[3], 0.0f);
  // A frame close behind the bad one keeps its value of about 0.0305, which shows that only the
  // bad frame is silenced and not the rest of the sample.
  EXPECT_NEAR(heard[5], 1000.0f / 32768.0f, 1e-4f);
  sound->Release();
}

TEST_F(BankCodecTest, StereoAdpcmDecodesBothLayouts) {
  std::vector<int16_t> stereo;
  for (int16_t v : Ramp(128, 100)) {
    stereo.push_back(v);
    // The right channel is the left one negated. Frame 16 is -6400 on the left and 6400 on the
    // right, about 0.39 apart once scaled, so swapped or merged channels go far beyond the
    // tolerance of 0.02.
    stereo.push_back(static_cast<int16_t>(-v));
  }
  // The same PCM is written once with each extra mode. Both must decode to the same left and right
  // values, so the expectations below do not depend on the layout.
  for (uint32_t layout : {0x20000000u, 0u}) {
    SoundBankSample sample = Sample(SoundSampleFormat::kImaAdpcm, stereo);
    sample.channels = 2;
    sample.extraMode = layout;
    KitSound* sound = nullptr;
    ASSERT_EQ(Open(packer::WriteSoundBank({sample}, {}), &sound), kKitOk);
    KitSound* sub = nullptr;
    sound->GetSubSound(0, &sub);
    KitChannel channel;
    kit.PlaySound(sub, false, &channel);
    // The loop below compares output frame i with source frame i, which only holds if playback
    // moves on by exactly one source frame per mixed frame.
    channel.SetFrequency(48000.0f);
    std::vector<float> block(2048);
    kit.MixBlocks(1, block.data());
    // The block holds interleaved stereo: frame i has its left value at i * 2 and its right one at
    // i * 2 + 1. Only 128 of its 1024 frames come from the sample, so the check stops there.
    for (uint32_t i = 16; i < 128; ++i) {
      ASSERT_NEAR(block[i * 2], stereo[i * 2] / 32768.0f, 0.02f) << layout;
      ASSERT_NEAR(block[i * 2 + 1], stereo[i * 2 + 1] / 32768.0f, 0.02f) << layout;
    }
    sound->Release();
  }
}

TEST_F(BankCodecTest, HeadersGiveDefaultsLoopsSharedDataAndSyncPoints) {
  SoundBankSample first = Sample(SoundSampleFormat::kPcm16, Ramp(100, 10));
  first.frequency = 22050;
  first.volume = 51;
  first.pan = 0;
  first.priority = 7;
  first.loopStart = 50;
  first.loopEnd = 50;  // not below the end: no loop range
  first.minDistance = 3.0f;
  first.maxDistance = 3.0f;  // equal: 1 and 10000
  first.syncPoints = {{10, "hit"}, {90, "end"}};
  SoundBankSample shared = Sample(SoundSampleFormat::kPcm16, Ramp(100, 10));
  shared.name = "";  // plays the data before it
  shared.pan = 192;
  SoundBankSample other = Sample(SoundSampleFormat::kPcm16, Ramp(64, -20));
  other.syncPoints = {{5, ""}};
  other.syncNames = false;
  KitSound* sound = nullptr;
  ASSERT_EQ(Open(packer::WriteSoundBank({first, shared, other}, {}), &sound), kKitOk);
  int32_t count = 0;
  sound->GetNumSubSounds(&count);
  ASSERT_EQ(count, 3);
  KitSound* subs[3];
  for (int32_t i = 0; i < 3; ++i) sound->GetSubSound(i, &subs[i]);
  KitSoundDefaults defaults;
  subs[0]->GetDefaults(&defaults);
  EXPECT_EQ(defaults.frequency, 22050.0f);
  // Header volume is out of 255: 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(defaults.volume, 0.2f);
  // Header pan runs from 0 to 255 and is mapped to -1 to 1, so 0 is the far left. The second
  // sample's 192 becomes 192 / 255 * 2 - 1, about 0.506.
  EXPECT_EQ(defaults.pan, -1.0f);
  EXPECT_EQ(defaults.priority, 7);
  subs[1]->GetDefaults(&defaults);
  EXPECT_FLOAT_EQ(defaults.pan, 192.0f / 255.0f * 2.0f - 1.0f);
  // Both start at a value that is not the expected one, so a call that wrote nothing would fail
  // the checks.
  uint32_t start = 9;
  uint32_t end = 9;
  subs[0]->GetLoopPoints(&start, &end);
  EXPECT_EQ(start, 0u);
  // The end is the last frame played, not one past it. With no usable loop range (50 to 50) the
  // loop covers the whole sample, frames 0 to 99 of 100.
  EXPECT_EQ(end, 99u);
  float minDistance = 0.0f;
  float maxDistance = 0.0f;
  subs[0]->Get3DMinMaxDistance(&minDistance, &maxDistance);
  EXPECT_EQ(minDistance, 1.0f);
  EXPECT_EQ(maxDistance, 10000.0f);
  // Compared without a tolerance, since both samples play the same stored data.
  EXPECT_EQ(Heard(subs[1], 100), Heard(subs[0], 100));
  subs[0]->GetNumSyncPoints(&count);
  EXPECT_EQ(count, 2);
  KitSyncPoint point;
  subs[0]->GetSyncPoint(1, &point);
  EXPECT_EQ(point.offset, 90u);
  EXPECT_STREQ(point.name, "end");
  subs[2]->GetSyncPoint(0, &point);
  EXPECT_EQ(point.offset, 5u);
  // A sync point stored without a name still gives an empty string rather than a null pointer, so
  // callers can compare the name directly.
  EXPECT_STREQ(point.name, "");
  sound->Release();
}

TEST_F(BankCodecTest, BasicHeadersTakeTheFirstSamplesFormat) {
  SoundBankSample first = Sample(SoundSampleFormat::kPcm16, Ramp(100, 10));
  first.frequency = 32000;
  SoundBankSample second = Sample(SoundSampleFormat::kPcm16, Ramp(40, 30));
  SoundBankOptions options;
  // With basic headers a later sample brings its own length, but its other settings come from
  // sample 0. That is why the second sample must report 40 frames and yet play at 32000, a rate
  // set only on the first.
  options.basicHeaders = true;
  KitSound* sound = nullptr;
  ASSERT_EQ(Open(packer::WriteSoundBank({first, second}, options), &sound), kKitOk);
  KitSound* sub = nullptr;
  sound->GetSubSound(1, &sub);
  uint32_t length = 0;
  sub->GetLength(&length, kKitTimePcm);
  EXPECT_EQ(length, 40u);
  KitSoundDefaults defaults;
  sub->GetDefaults(&defaults);
  EXPECT_EQ(defaults.frequency, 32000.0f);
  const std::vector<float> heard = Heard(sub, 40);
  // The last frame, 39 * 30 - 8000 = -6830, comes out right only if both the length and the place
  // where the second sample's data starts are right. Data read from the first sample would follow
  // a step of 10 instead.
  EXPECT_FLOAT_EQ(heard[39], Ramp(40, 30)[39] / 32768.0f);
  sound->Release();
}

TEST_F(BankCodecTest, BasicHeadersTakeTheFirstSamplesLoopPoints) {
  SoundBankSample first = Sample(SoundSampleFormat::kPcm16, Ramp(100, 10));
  first.loopStart = 12;
  first.loopEnd = 30;
  SoundBankOptions options;
  options.basicHeaders = true;
  KitSound* sound = nullptr;
  ASSERT_EQ(Open(packer::WriteSoundBank({first, Sample(SoundSampleFormat::kPcm16, Ramp(40, 30))}, options), &sound),
            kKitOk);
  KitSound* sub = nullptr;
  sound->GetSubSound(1, &sub);
  uint32_t start = 0;
  uint32_t end = 0;
  sub->GetLoopPoints(&start, &end);
  // The second sample was given no loop of its own, so 12 and 30 can only have come from the first
  // header. They are returned unchanged because 12 lies below 30.
  EXPECT_EQ(start, 12u);
  EXPECT_EQ(end, 30u);
  sound->Release();
}

/// A codec's view of bytes in memory, for readers made by hand.
class BytesFile final : public KitCodecFile {
 public:
  // Keeps a reference and makes no copy, so the vector must outlive this object and stay unchanged
  // in size while a reader uses it.
  explicit BytesFile(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  // Copies as much as is left and reports that count even when it falls short. With 10 bytes left,
  // a request for 16 gives 10 and kKitErrFileEof, while a request for exactly 10 gives kKitOk, so
  // the end of the file is reported only once a read asks for more than there is.
  KitResult Read(void* buffer, uint32_t bytes, uint32_t* read) override {
    const uint32_t left = static_cast<uint32_t>(bytes_.size()) - at_;
    *read = bytes < left ? bytes : left;
    memcpy(buffer, bytes_.data() + at_, *read);
    at_ += *read;
    return *read < bytes ? kKitErrFileEof : kKitOk;
  }
  KitResult Seek(uint32_t position) override {
    at_ = position;
    return kKitOk;
  }
  uint32_t Tell() const override { return at_; }
  uint32_t Size() const override { return static_cast<uint32_t>(bytes_.size()); }

 private:
  const std::vector<uint8_t>& bytes_;
  // The read position belongs to this object and not to the bytes, so two readers of one bank each
  // need a BytesFile of their own or they would move each other's position.
  uint32_t at_ = 0;
};

TEST_F(BankCodecTest, HashedBanksShareTheirHeadersUntilTheLastReaderCloses) {
  const std::vector<int16_t> ramp = Ramp(64, 10);
  SoundBankOptions hashed;
  // One byte that is not zero is enough to make the bank count as hashed. The default options
  // leave the hash all zero, which the second case relies on to get no cache entry.
  hashed.hash[0] = 0x5A;
  struct Case {
    const char* name;
    std::vector<uint8_t> bank;
    uint32_t shared;  // entries while both readers are open
  };
  const Case cases[] = {{"hashed", packer::WriteSoundBank({Sample(SoundSampleFormat::kPcm16, ramp)}, hashed), 1},
                        {"no hash", packer::WriteSoundBank({Sample(SoundSampleFormat::kPcm16, ramp)}, {}), 0}};
  for (const Case& c : cases) {
    // Checks are made against the count at the start, so entries held elsewhere in the process do
    // not matter.
    const uint32_t before = BankCacheEntryCount();
    BytesFile first(c.bank);
    BytesFile second(c.bank);
    KitCodec* a = BankCodecDescription().create(first, kit.Pool(), kit.CodecLimits());
    KitCodec* b = BankCodecDescription().create(second, kit.Pool(), kit.CodecLimits());
    KitCreateInfo info;
    ASSERT_EQ(a->Open(kKitModeOpenMemory, &info), kKitOk) << c.name;
    ASSERT_EQ(b->Open(kKitModeOpenMemory, &info), kKitOk) << c.name;
    EXPECT_EQ(BankCacheEntryCount(), before + c.shared) << c.name;
    KitWaveFormat format;
    ASSERT_EQ(b->GetWaveFormat(0, &format), kKitOk);
    EXPECT_EQ(format.lengthPcm, 64u);
    // The bank has only sample 0, so index 1 must be refused by the reader that found its headers
    // in the cache just as by one that parsed them.
    EXPECT_EQ(b->SetPosition(1, 0, kKitTimePcm), kKitErrInvalidPosition);
    a->Close();
    EXPECT_EQ(BankCacheEntryCount(), before + c.shared) << c.name << ": the second reader still uses it";
    // Reads the headers again after the reader that opened first has closed. If the shared entry
    // belonged to that reader instead of being counted, this would touch freed memory.
    ASSERT_EQ(b->GetWaveFormat(0, &format), kKitOk);
    EXPECT_EQ(format.channels, 1);
    b->Close();
    EXPECT_EQ(BankCacheEntryCount(), before) << c.name;
    KitDelete(kit.Pool(), a);
    KitDelete(kit.Pool(), b);
  }
}

// IMA ADPCM comes in blocks of 64 frames; reads of any size get every frame once, in order,
// the rest of a block waiting for the next read.
TEST_F(BankCodecTest, AdpcmReadsOfAnySizeGetEveryFrameOnce) {
  constexpr uint32_t kFrames = 64 * 6;
  std::vector<int16_t> pcm;
  // A sawtooth between 4000 and 8999 over three interleaved channels. The coding loses precision,
  // so the test never compares with these values but only with what the decoder gives when asked
  // for everything at once.
  for (uint32_t i = 0; i < kFrames * 3; ++i) pcm.push_back(static_cast<int16_t>(4000 + (i * 13) % 5000));
  SoundBankSample sample = Sample(SoundSampleFormat::kImaAdpcm, pcm);
  sample.channels = 3;
  const std::vector<uint8_t> bank = packer::WriteSoundBank({sample}, {});
  // Decodes the bank with a fresh reader, from frame `from` to the end, asking for pieceFrames at
  // a time, and returns all interleaved samples. A failed open or seek gives an empty vector,
  // which then fails the comparison in the caller.
  auto readAll = [&](uint32_t pieceFrames, uint32_t from) {
    BytesFile file(bank);
    KitCodec* reader = BankCodecDescription().create(file, kit.Pool(), kit.CodecLimits());
    KitCreateInfo info;
    std::vector<int16_t> out;
    if (reader->Open(kKitModeOpenMemory, &info) == kKitOk && reader->SetPosition(0, from, kKitTimePcm) == kKitOk) {
      std::vector<int16_t> piece(pieceFrames * 3);
      uint32_t read = 0;
      do {
        reader->Read(piece.data(), static_cast<uint32_t>(piece.size() * 2), &read);
        // Read counts bytes and a sample takes two, so read / 2 samples are new. The rest of the
        // piece may still hold samples from the read before and must not be added.
        out.insert(out.end(), piece.begin(), piece.begin() + read / 2);
      } while (read != 0);
    }
    reader->Close();
    KitDelete(kit.Pool(), reader);
    return out;
  };
  const std::vector<int16_t> whole = readAll(kFrames, 0);
  ASSERT_EQ(whole.size(), kFrames * 3u);
  // Sizes chosen against the block of 64: single frames, 10 which does not divide it, 63 which
  // stops one frame short of its end, and 100 which always crosses into another block.
  for (uint32_t pieceFrames : {1u, 10u, 63u, 100u}) {
    EXPECT_EQ(readAll(pieceFrames, 0), whole) << pieceFrames << " frames a read";
    // Frame 100 lies 36 frames into the second block, so the seek has to decode that block and
    // drop its first 36 frames. In the full output this is sample 100 * 3 = 300.
    const std::vector<int16_t> tail = readAll(pieceFrames, 100);
    EXPECT_EQ(tail, std::vector<int16_t>(whole.begin() + 300, whole.end())) << pieceFrames << " frames a read from 100";
  }
}

// The create information can force a channel layout on every sample; readers opened with
// different layouts or modes parse differently and so never share a hashed bank's headers.
TEST_F(BankCodecTest, AForcedLayoutMarksEverySampleAndKeepsItsOwnHeaders) {
  SoundBankSample sample = Sample(SoundSampleFormat::kPcm16, std::vector<int16_t>(64 * 2, 100));
  sample.channels = 2;
  SoundBankOptions hashed;
  hashed.hash[3] = 0x77;
  const std::vector<uint8_t> bank = packer::WriteSoundBank({sample, sample}, hashed);
  struct Case {
    const char* name;
    int32_t channelOrder;
    uint32_t channelMask;
  };
  const uint32_t before = BankCacheEntryCount();
  BytesFile plainFile(bank);
  KitCodec* plain = BankCodecDescription().create(plainFile, kit.Pool(), kit.CodecLimits());
  KitCreateInfo plainInfo;
  // This reader stays open through the whole loop and so keeps its own cache entry alive. Every
  // other reader below either joins that entry or has to add one.
  ASSERT_EQ(plain->Open(kKitModeOpenMemory, &plainInfo), kKitOk);
  for (const Case& c : {Case{"all mono", 1, 0x10000000u}, Case{"all stereo", 2, 0x20000000u},
                        Case{"5.1 in its order", 3, 0x40000000u}, Case{"none", 0, 0u}}) {
    BytesFile file(bank);
    KitCodec* reader = BankCodecDescription().create(file, kit.Pool(), kit.CodecLimits());
    KitCreateInfo info;
    info.channelOrder = c.channelOrder;
    ASSERT_EQ(reader->Open(kKitModeOpenMemory, &info), kKitOk) << c.name;
    // A forced layout needs a second entry beside the plain reader's. Order 0 forces nothing, so
    // the last case parses the same way as the plain reader and shares its entry. Each reader
    // closes before the next case, so the count never goes beyond two.
    EXPECT_EQ(BankCacheEntryCount(), before + (c.channelOrder != 0 ? 2u : 1u)) << c.name;
    for (int32_t index : {0, 1}) {
      KitWaveFormat format;
      ASSERT_EQ(reader->GetWaveFormat(index, &format), kKitOk);
      // The mask follows the forced order alone: both samples are stereo, yet they are marked as
      // mono or 5.1 when that is asked for.
      EXPECT_EQ(format.channelMask, c.channelMask) << c.name << " sample " << index;
      // The plain reader is asked again after the forced one has opened, so a mask written into
      // shared headers would be seen here.
      ASSERT_EQ(plain->GetWaveFormat(index, &format), kKitOk);
      EXPECT_EQ(format.channelMask, 0u) << c.name << ": the plain reader's headers are its own";
    }
    reader->Close();
    KitDelete(kit.Pool(), reader);
  }
  plain->Close();
  KitDelete(kit.Pool(), plain);
  EXPECT_EQ(BankCacheEntryCount(), before);
}

// Mixed in software, a sample may have no more channels than the kit takes in.
TEST_F(BankCodecTest, SamplesWiderThanTheKitTakesAreRefusedInSoftware) {
  struct Case {
    const char* name;
    uint16_t channels;
    uint32_t mode;
    int32_t maxInputChannels;
    KitResult result;
  };
  // The kit's limit counts only with the software mode and includes the limit itself: 6 of 6
  // opens, 7 of 6 does not, and without that mode 7 opens all the same. Nine channels are refused
  // whatever the limit and mode.
  for (const Case& c : {Case{"6 of 6 in software", 6, kKitModeOpenMemory | kKitModeSoftware, 6, kKitOk},
                        Case{"7 of 6 in software", 7, kKitModeOpenMemory | kKitModeSoftware, 6, kKitErrTooManyChannels},
                        Case{"7 of 8 in software", 7, kKitModeOpenMemory | kKitModeSoftware, 8, kKitOk},
                        Case{"7 of 6, not in software", 7, kKitModeOpenMemory, 6, kKitOk},
                        Case{"9: more than any frame holds", 9, kKitModeOpenMemory, 16, kKitErrTooManyChannels}}) {
    // Sixteen frames for each channel count, as the PCM is interleaved.
    SoundBankSample sample = Sample(SoundSampleFormat::kPcm16, std::vector<int16_t>(16u * c.channels, 7));
    sample.channels = c.channels;
    const std::vector<uint8_t> bank = packer::WriteSoundBank({sample}, {});
    BytesFile file(bank);
    KitCodec* reader = BankCodecDescription().create(file, kit.Pool(), KitCodecLimits{c.maxInputChannels});
    KitCreateInfo info;
    EXPECT_EQ(reader->Open(c.mode, &info), c.result) << c.name;
    // Close is called after a refused open as well, so a reader has to release whatever it holds
    // from any stage of opening.
    reader->Close();
    KitDelete(kit.Pool(), reader);
  }
}

// The MPEG library's memory is the kit's cost too: a reader of an MPEG bank counts its
// decoder in the kit's statistics while it is open; a sound decoded at load keeps none.
TEST_F(BankCodecTest, MpegReadersCountTheirDecoderInTheKitsStatisticsWhileOpen) {
  SoundBankSample sample;
  sample.name = "mpeg";
  sample.format = SoundSampleFormat::kMpegSilent;
  sample.mpegFrames = 2;
  const std::vector<uint8_t> bank = packer::WriteSoundBank({sample}, {});
  uint64_t before = 0;
  kit.GetMemoryStats(&before, nullptr, true);
  KitSound* sound = nullptr;
  ASSERT_EQ(Open(bank, &sound), kKitOk);
  // The sound is still held here. It was decoded while loading, so its decoder must already be
  // gone from the count.
  EXPECT_EQ(kit.Pool().OutsideBytes(), 0u);
  BytesFile file(bank);
  KitCodec* reader = BankCodecDescription().create(file, kit.Pool(), kit.CodecLimits());
  KitCreateInfo info;
  ASSERT_EQ(reader->Open(kKitModeOpenMemory, &info), kKitOk);
  EXPECT_EQ(kit.Pool().OutsideBytes(), MpegDecoder::HeapBytesPerDecoder());
  uint64_t open = 0;
  kit.GetMemoryStats(&open, nullptr, true);
  // At least and not exactly: the loaded sound and the reader itself also take memory from the kit
  // on top of the decoder's.
  EXPECT_GE(open, before + MpegDecoder::HeapBytesPerDecoder());
  reader->Close();
  KitDelete(kit.Pool(), reader);
  // The decoder must leave the count when the reader closes, while the sound loaded from the same
  // bank still lives.
  EXPECT_EQ(kit.Pool().OutsideBytes(), 0u);
  sound->Release();
}

// A bank of a mono and a stereo sample: the reader gives every frame as wide as the stereo
// one (the mono sample's second channel silent); the kit keeps each sample's own channels.
TEST_F(BankCodecTest, SamplesNarrowerThanTheBankAreReadSpreadAndPlayedAtTheirOwnWidth) {
  constexpr uint32_t kFrames = 128;
  const std::vector<int16_t> mono = Ramp(kFrames, 100);
  std::vector<int16_t> stereo;
  for (int16_t value : mono) {
    stereo.push_back(value);
    stereo.push_back(static_cast<int16_t>(-value));
  }
  struct Case {
    const char* name;
    SoundSampleFormat format;
    uint32_t sampleBytes;  // of one channel as read
    float tolerance;       // of a sample's value
  };
  for (const Case& c : {Case{"16-bit", SoundSampleFormat::kPcm16, 2, 1e-6f},
                        Case{"8-bit", SoundSampleFormat::kPcm8, 1, 1.0f / 128},
                        Case{"IMA ADPCM", SoundSampleFormat::kImaAdpcm, 2, 0.03f}}) {
    SoundBankSample left = Sample(c.format, mono);
    SoundBankSample both = Sample(c.format, stereo);
    both.name = "both";
    both.channels = 2;
    const std::vector<uint8_t> bank = packer::WriteSoundBank({left, both}, {});
    // Turns one stored sample into a float. 8-bit samples are taken as signed here, since the
    // reader has already converted them; 16-bit ones are copied out because the byte buffer
    // promises no alignment.
    auto value = [&](const uint8_t* at) {
      if (c.sampleBytes == 1) return static_cast<int8_t>(*at) / 128.0f;
      int16_t word = 0;
      memcpy(&word, at, 2);
      return word / 32768.0f;
    };

    BytesFile file(bank);
    KitCodec* reader = BankCodecDescription().create(file, kit.Pool(), kit.CodecLimits());
    KitCreateInfo info;
    ASSERT_EQ(reader->Open(kKitModeOpenMemory, &info), kKitOk) << c.name;
    for (int32_t index : {0, 1}) {
      KitWaveFormat format;
      ASSERT_EQ(reader->GetWaveFormat(index, &format), kKitOk);
      // Sample 0 is mono and sample 1 stereo, so index + 1 is the sample's own channel count. The
      // width of the frames read is 2 for both, and a caller must size its buffer by that one.
      EXPECT_EQ(format.channels, index + 1) << c.name;
      EXPECT_EQ(format.readChannels, 2) << c.name;
      ASSERT_EQ(reader->SetPosition(index, 0, kKitTimePcm), kKitOk);
      const uint32_t wide = 2 * c.sampleBytes;
      // Sixteen spare bytes behind the requested range are filled with a marker, so a reader that
      // spreads mono samples too far changes the first of them.
      std::vector<uint8_t> out(kFrames * wide + 16, 0xEE);
      uint32_t read = 0;
      reader->Read(out.data(), kFrames * wide, &read);
      // For the mono sample in 16-bit, 128 frames hold 256 bytes of data but fill 512 as read.
      // Reporting the smaller number would make a caller think that it got only half the frames.
      ASSERT_EQ(read, kFrames * wide) << c.name << " sample " << index << ": bytes reported at the wider count";
      for (uint32_t f = 8; f < kFrames; ++f) {
        const uint8_t* frame = out.data() + f * wide;
        ASSERT_NEAR(value(frame), mono[f] / 32768.0f, c.tolerance) << c.name << " sample " << index << " frame " << f;
        const float second = index == 0 ? 0.0f : -mono[f] / 32768.0f;
        ASSERT_NEAR(value(frame + c.sampleBytes), second, c.tolerance) << c.name << " sample " << index << " frame " << f;
      }
      EXPECT_EQ(out[kFrames * wide], 0xEE) << c.name << ": nothing past what was asked";
    }
    reader->Close();
    KitDelete(kit.Pool(), reader);

    // Through the kit: the mono sample is heard on both speakers, the stereo one apart.
    KitSound* sound = nullptr;
    ASSERT_EQ(Open(bank, &sound), kKitOk) << c.name;
    for (int32_t index : {0, 1}) {
      KitSound* sub = nullptr;
      ASSERT_EQ(sound->GetSubSound(index, &sub), kKitOk);
      int32_t channels = 0;
      sub->GetFormat(nullptr, &channels, nullptr);
      EXPECT_EQ(channels, index + 1) << c.name;
      KitChannel channel;
      ASSERT_EQ(kit.PlaySound(sub, false, &channel), kKitOk);
      channel.SetVolume(1.0f);
      channel.SetPan(0.0f);
      channel.SetFrequency(48000.0f);
      std::vector<float> block(SoundKit::kDefaultBlockFrames * 2);
      kit.MixBlocks(1, block.data());
      // The channel is stopped before the next sample plays, or its sound could be mixed into that
      // one's block.
      channel.Stop();
      for (uint32_t f = 8; f < kFrames; ++f) {
        ASSERT_NEAR(block[f * 2], mono[f] / 32768.0f, c.tolerance) << c.name << " sample " << index << " frame " << f;
        // Here the mono sample must reach the right speaker too, at full level with the pan in the
        // middle. If the kit took over the reader's silent second channel, the right side would be
        // 0.
        const float right = index == 0 ? mono[f] / 32768.0f : -mono[f] / 32768.0f;
        ASSERT_NEAR(block[f * 2 + 1], right, c.tolerance) << c.name << " sample " << index << " frame " << f;
      }
    }
    sound->Release();
  }
}

// The bank that each broken case starts from: 48 bytes of main header, one sample header of 80
// bytes, and the data from byte 128.
std::vector<uint8_t> GoodBank() { return packer::WriteSoundBank({Sample(SoundSampleFormat::kPcm16, Ramp(64, 10))}, {}); }

// Overwrites four bytes in place, in the machine's own byte order. There is no bounds check, so
// `at` + 4 must lie within the bank.
void PutWord(std::vector<uint8_t>& bank, size_t at, uint32_t value) { memcpy(&bank[at], &value, 4); }
void PutHalf(std::vector<uint8_t>& bank, size_t at, uint16_t value) { memcpy(&bank[at], &value, 2); }

TEST_F(BankCodecTest, BrokenBanksAreRefusedWithTheirResult) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since none of the lambdas below captures anything.
    void (*breakIt)(std::vector<uint8_t>&);
    KitResult result;
  };
  // The first sample header starts at 48; its data at 128.
  const Case cases[] = {
      {"short main header", [](std::vector<uint8_t>& b) { b.resize(40); }, kKitErrFormat},
      {"other magic", [](std::vector<uint8_t>& b) { b[3] = '3'; }, kKitErrUnsupported},
      {"old version", [](std::vector<uint8_t>& b) { PutWord(b, 16, 0x30000); }, kKitErrVersion},
      {"refused bank", [](std::vector<uint8_t>& b) { PutWord(b, 20, 1); }, kKitErrUnsupported},
      {"no software mixing", [](std::vector<uint8_t>& b) { PutWord(b, 20, 0x10); }, kKitErrUnsupported},
      {"no samples", [](std::vector<uint8_t>& b) { PutWord(b, 4, 0); }, kKitErrFormat},
      {"more samples than headers", [](std::vector<uint8_t>& b) { PutWord(b, 4, 5000); }, kKitErrFormat},
      {"header block past the end", [](std::vector<uint8_t>& b) { PutWord(b, 8, 0x7FFFFFF0); }, kKitErrFormat},
      {"data past the end", [](std::vector<uint8_t>& b) { PutWord(b, 12, 0x100000); }, kKitErrFormat},
      {"entry size past the block", [](std::vector<uint8_t>& b) { PutHalf(b, 48, 500); }, kKitErrFormat},
      {"entry size below a header", [](std::vector<uint8_t>& b) { PutHalf(b, 48, 10); }, kKitErrFormat},
      {"extended size too small", [](std::vector<uint8_t>& b) {
         // An entry size of 0xFFFF says that the real size is in the word at offset 72 of the
         // sample header. The 100 put there is more than a normal header's 80 bytes but still too
         // small for an extended one, and it has a result of its own.
         PutHalf(b, 48, 0xFFFF);
         PutWord(b, 48 + 72, 100);
       }, kKitErrHeaderSize},
      {"sample data past the bank", [](std::vector<uint8_t>& b) { PutWord(b, 48 + 36, 0x10000); }, kKitErrFormat},
      {"no channels", [](std::vector<uint8_t>& b) { PutHalf(b, 48 + 62, 0); }, kKitErrFormat},
      {"first sample without a name", [](std::vector<uint8_t>& b) { memset(&b[48 + 2], 0, 30); }, kKitErrFormat},
      {"XMA", [](std::vector<uint8_t>& b) { PutWord(b, 48 + 48, 0x1000010); }, kKitErrUnsupported},
      {"sync count past the header", [](std::vector<uint8_t>& b) {
         PutWord(b, 48 + 48, 0x80000010);
         // Entry and header block both grow from 80 to 88 bytes, just enough for the tag at 80 and
         // the count at 84. The header then ends right behind the count, so not even one sync
         // point fits, let alone a million.
         PutHalf(b, 48, 88);
         PutWord(b, 8, 88);
         memcpy(&b[48 + 80], "SYNC", 4);
         PutWord(b, 48 + 84, 1000000);
       }, kKitErrFormat},
  };
  for (const Case& c : cases) {
    // Each case breaks a fresh bank, so one edit cannot hide or cause the result of another.
    std::vector<uint8_t> bank = GoodBank();
    c.breakIt(bank);
    KitSound* sound = nullptr;
    EXPECT_EQ(Open(bank, &sound), c.result) << c.name;
    EXPECT_EQ(sound, nullptr) << c.name;
  }
  // Checked once after all cases: a sound left behind by any failed open would still be counted.
  EXPECT_EQ(kit.SoundCount(), 0u);
}

TEST_F(BankCodecTest, AFailedOpenOfAHashedBankLeavesNothingForTheNextOpenerToWaitOn) {
  SoundBankOptions hashed;
  hashed.hash[5] = 1;
  std::vector<uint8_t> bank = packer::WriteSoundBank({Sample(SoundSampleFormat::kPcm16, Ramp(64, 10))}, hashed);
  std::vector<uint8_t> broken = bank;
  // Byte 110 is the channel count of sample 0. The main header with its hash stays as it was, so
  // both banks lead to the same cache key while only this one fails to parse.
  PutHalf(broken, 48 + 62, 0);  // same main header, a header that fails to parse
  const uint32_t before = BankCacheEntryCount();
  KitSound* sound = nullptr;
  EXPECT_EQ(Open(broken, &sound), kKitErrFormat);
  EXPECT_EQ(BankCacheEntryCount(), before);
  // The same key opens (and parses) again rather than waiting for ever.
  ASSERT_EQ(Open(bank, &sound), kKitOk);
  sound->Release();
  EXPECT_EQ(BankCacheEntryCount(), before);
}

TEST_F(BankCodecTest, InclusionListsPickSamplesAndBadIndicesAreRefused) {
  std::vector<SoundBankSample> samples;
  for (int16_t step : {10, 20, 30}) samples.push_back(Sample(SoundSampleFormat::kPcm16, Ramp(32, step)));
  const std::vector<uint8_t> bank = packer::WriteSoundBank(samples, {});
  const int32_t wanted[] = {2};
  KitCreateInfo info;
  // An open from memory gets only a pointer, so the size has to come from the create information.
  info.length = static_cast<uint32_t>(bank.size());
  info.suggestedType = 8;
  info.inclusionList = wanted;
  info.inclusionCount = 1;
  info.subSoundCount = 1;
  KitSound* sound = nullptr;
  ASSERT_EQ(kit.CreateSound(bank.data(), kKitModeOpenMemory, &info, &sound), kKitOk);
  int32_t count = 0;
  sound->GetNumSubSounds(&count);
  EXPECT_EQ(count, 1);
  KitSound* sub = nullptr;
  sound->GetSubSound(0, &sub);
  // Kept samples are numbered anew from 0, so sub-sound 0 is the bank's sample 2. Frame 31 tells
  // them apart: 31 * 30 - 8000 = -7070, where steps of 10 and 20 would give -7690 and -7380.
  EXPECT_FLOAT_EQ(Heard(sub, 32)[31], Ramp(32, 30)[31] / 32768.0f);
  sound->Release();
  // The bank holds samples 0 to 2, so 3 is the first index outside it. It is refused with an error
  // rather than skipped.
  const int32_t outside[] = {3};
  info.inclusionList = outside;  // an applied list was cleared from the information: give it again
  info.inclusionCount = 1;
  EXPECT_EQ(kit.CreateSound(bank.data(), kKitModeOpenMemory, &info, &sound), kKitErrInvalidParam);
}

}  // namespace
}  // namespace zyn::test
