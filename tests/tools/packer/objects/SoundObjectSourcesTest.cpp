// Sound lines of object sources: "record sound-info" gives the global sound data that the
// sound system's check accepts, with its entries, options, mutes and pause groups; "wave"
// lines add wave sections whose banks the codec reads; the sine and bell waves ring at their
// period, the bell's partials above its strike note and dying away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/plex/SoundPlexData.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/archives/SoundBankWriter.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer {
namespace {

// The source text becomes record bytes plus pointer offsets, which are placed in memory and then
// read through the engine's own struct, so writer and reader must agree on every field tested
// here.
TEST(SoundObjectSourcesTest, SoundInfoRecordPassesTheEnginesCheck) {
  // Entries are numbered in the order of their lines: master is 0, sfx 1 and menu 2. The index
  // lookups below depend on that order.
  const std::string text =
      "id 2\nrecord sound-info\nentry master -1 1.0\nentry sfx 0 0.5\nentry menu 0 1.0 0.0 8 22000 1\n"
      "options 1 0 0\nspecial 2\nmute 1 1 2\npause-group 7 1\nmenu-sound 4\n"
      "reverb-preset 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14\nreverb-preset 20 1 2 3 4 5 6 7 8 9 10 11 12 13 34\n";
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource(text, "globalsoundinfo", &object, &error)) << error;
  // The pointers in the bytes are still offsets, so both lists must be handed over before the
  // layout is placed; without the pointer list, Get() could not reach the entries.
  ByteLayout layout;
  layout.bytes = object.record;
  layout.pointers = object.recordPointers;
  ::test::LowPlacedLayout placed(layout);
  // A null result means the check found nothing to refuse. This has to be an ASSERT, because the
  // lines below follow pointers and counts that only the check has vouched for.
  ASSERT_EQ(zyn::CheckGlobalSoundInfo(placed.As<uint8_t>(0), static_cast<uint32_t>(placed.size())), nullptr);
  const auto* info = placed.As<zyn::GlobalSoundInfo>(0);
  ASSERT_EQ(info->entryCount, 3u);
  EXPECT_STREQ(info->entries.Get()[1].name.Get(), "sfx");
  EXPECT_EQ(info->entries.Get()[1].configured.volume, 0.5f);
  EXPECT_EQ(info->entries.Get()[2].effect.kind, 8);
  EXPECT_EQ(info->defaults.option[0], 1);
  EXPECT_EQ(info->defaults.special, 2);
  // The first number of the mute line picks the list, counted from 1, and the rest are its
  // members: "mute 1 1 2" puts two members in list 0.
  EXPECT_EQ(info->muteCounts[0], 2u);
  EXPECT_EQ(info->pauseGroups.Get()[0].key, 7);
  EXPECT_EQ(info->menuSoundCount, 1u);
  ASSERT_EQ(info->reverbPresetCount, 2u);
  // Presets lie back to back in one float array, so preset n starts at n times kReverbFloats. The
  // second preset's line starts with 20 and ends with 34, which pins both of its ends.
  EXPECT_EQ(info->reverbPresets.Get()[zyn::kReverbFloats], 20.0f) << "the second preset's first value";
  EXPECT_EQ(info->reverbPresets.Get()[2 * zyn::kReverbFloats - 1], 34.0f);
}

TEST(SoundObjectSourcesTest, BadSoundLinesAreReported) {
  // A zero period is refused for the bell and the sine, while the noise wave in
  // WaveLinesAddWaveSections accepts 0 there. The last number of a wave line is its priority, so
  // 101 fails just past the accepted 100.
  for (const char* line : {"entry sfx", "options 1 2", "mute 3 1", "reverb 1 2", "reverb-preset 1 2", "wave 5120 tone 10 100 50",
                           "wave 1 chirp 10 100 50", "wave 1 tone 10 100 101", "wave 1 bell 0 100 50",
                           "wave 1 sine 0 100 50"}) {
    // The lines in front are valid by themselves, so a refusal can only come from the appended
    // line.
    const std::string text = std::string("id 2\nrecord sound-info\nentry master -1 1\n") + line + "\n";
    ObjectContents object;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(text, "bad", &object, &error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

TEST(SoundObjectSourcesTest, WaveLinesAddWaveSections) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 9\nwave 40 tone 100 2205 60\nwave 41 noise 0 100 100\n", "w", &object, &error))
      << error;
  ASSERT_EQ(object.waves.size(), 2u);
  EXPECT_EQ(object.waves[0].type, 6);
  EXPECT_EQ(object.waves[0].id, 40u);
  EXPECT_EQ(object.waves[0].data[12], 60);           // the priority
  // The third number of a wave line counts 16-bit samples: 2205 of them take 4410 bytes, and with
  // the two headers the section is 4554 bytes long.
  EXPECT_EQ(object.waves[0].data.size(), 16u + 128u + 2205u * 2u);  // header, bank headers, samples
  // The sound bank starts right behind the 16-byte wave header.
  EXPECT_EQ(memcmp(object.waves[1].data.data() + 16, "FSB4", 4), 0);
}

// The level of one frequency over the samples (a single-bin Fourier sum), in sample units.
double WaveLevelAt(const std::vector<int16_t>& samples, size_t from, size_t count, double cyclesPerFrame) {
  // Summing against both cosine and sine makes the result independent of phase. A steady sine of
  // amplitude 4000 gives about 4000. The count must not be zero, and the window must lie inside
  // the samples.
  double re = 0.0, im = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double angle = 2.0 * std::numbers::pi * cyclesPerFrame * static_cast<double>(i);
    re += samples[from + i] * std::cos(angle);
    im += samples[from + i] * std::sin(angle);
  }
  return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(count);
}

double WaveRms(const std::vector<int16_t>& samples, size_t from, size_t count) {
  double sum = 0.0;
  for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(count));
}

TEST(SoundWaveSamplesTest, SineAndBellRingAtTheirPeriodAndTheBellDiesAway) {
  constexpr uint32_t kFrames = 22050;  // one second
  constexpr uint32_t kPeriod = 50;     // 441 Hz
  constexpr int16_t kAmplitude = 4000;
  // A tenth is 2205 frames, or 44.1 periods of 50. The window does not hold whole cycles, so the
  // measured level is slightly off, which the one percent tolerance absorbs.
  constexpr size_t kTenth = kFrames / 10;
  const double pitch = 1.0 / kPeriod;

  const std::vector<int16_t> sine = SineSamples(kFrames, kPeriod, kAmplitude);
  EXPECT_NEAR(WaveLevelAt(sine, 0, kTenth, pitch), kAmplitude, kAmplitude * 0.01);
  EXPECT_NEAR(WaveRms(sine, 0, kTenth), WaveRms(sine, kFrames - kTenth, kTenth), 1.0) << "a sine holds its level";

  const std::vector<int16_t> bell = BellSamples(kFrames, kPeriod, kAmplitude);
  int32_t peak = 0;
  // Widening first keeps the absolute value of -32768 representable.
  for (int16_t sample : bell) peak = std::max(peak, std::abs(static_cast<int32_t>(sample)));
  EXPECT_LE(peak, kAmplitude);
  const double strike = WaveLevelAt(bell, 0, kTenth, pitch);
  // With the strike note at 441 Hz these partials ring at 882, about 1217 and about 2381 Hz.
  for (double ratio : {2.0, 2.76, 5.40}) {
    const double partial = WaveLevelAt(bell, 0, kTenth, pitch * ratio);
    EXPECT_GT(partial, strike * 0.05) << "partial " << ratio << " sounds";
    EXPECT_LT(partial, strike) << "partial " << ratio << " is below the strike note";
  }
  // This is the control for the loop above: it shows that the partials' levels are real tones and
  // not the strike note spreading into neighbouring frequencies.
  EXPECT_LT(WaveLevelAt(bell, 0, kTenth, pitch * 1.5), strike * 0.05) << "nothing between the partials";
  EXPECT_GT(WaveRms(bell, 0, kTenth), 3.0 * WaveRms(bell, kFrames - kTenth, kTenth)) << "the bell dies away";
}

TEST(SoundObjectSourcesTest, SoundLinesAddSoundResources) {
  ObjectContents object;
  std::string error;
  // A semicolon separates the nodes of a sound, and a node refers to an earlier one by its name: e
  // shapes w, which plays wave 41.
  ASSERT_TRUE(ParseObjectSource("id 9\nsound 9101 w wave 41 ; e envelope w 0 0:0 0.5:1 1:0\n", "s", &object, &error))
      << error;
  // Sound resources share the list with wave sections and differ by section type, 7 here against 6
  // for a wave.
  ASSERT_EQ(object.waves.size(), 1u);
  const SectionFileSection& section = object.waves[0];
  EXPECT_EQ(section.type, 7);
  EXPECT_EQ(section.subType, zyn::kSoundResourceType);
  EXPECT_EQ(section.id, 9101u);
  // The section data opens with the root node, whose first four bytes are its kind.
  int32_t kind = 0;
  memcpy(&kind, section.data.data(), 4);
  EXPECT_EQ(kind, zyn::kSoundNodeEnvelope) << "the last node is the root";
  EXPECT_FALSE(section.relocations.internalPointers.empty());
  // In order: id 0, a wave node without a wave id, an envelope over an undeclared node, an unknown
  // node kind, and a sound without nodes.
  for (const char* bad : {"sound 0 w wave 1", "sound 5 w wave", "sound 5 e envelope missing 0 0:1", "sound 5 x kazoo 1",
                          "sound 5"}) {
    const std::string text = std::string("id 9\n") + bad + "\n";
    EXPECT_FALSE(ParseObjectSource(text, "bad", &object, &error)) << bad;
  }
}

}  // namespace
}  // namespace packer
