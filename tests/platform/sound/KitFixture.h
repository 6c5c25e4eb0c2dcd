#pragma once
// A fresh kit for each test: created, its no-sound clock driven by hand, nothing scripted.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sound/SoundKit.h"

namespace zyn::test {

/// The manual clock the no-sound output follows in tests.
inline double g_kitTestSeconds = 0.0;
inline double KitTestClock() { return g_kitTestSeconds; }

class KitTest : public ::testing::Test {
 protected:
  KitTest() {
    kit.Release();
    kit.script = KitScript{};
    kit.calls.clear();
    kit.recordCalls = true;
    g_kitTestSeconds = 0.0;
    kit.SetClockHook(&KitTestClock);
    EXPECT_EQ(kit.Create(), kKitOk);
  }
  ~KitTest() override {
    kit.Release();
    kit.script = KitScript{};
    kit.recordCalls = false;
    kit.calls.clear();
    kit.SetClockHook(nullptr);
  }
  /// Initialises on the no-sound output.
  void InitNoSound(int32_t channels = 512) {
    ASSERT_EQ(kit.SetOutput(kKitOutputNoSound), kKitOk);
    ASSERT_EQ(kit.Init(channels, kKitInitVolumeZeroVirtual, nullptr), kKitOk);
  }
  /// A raw 16-bit sound of `frames` frames, every sample `value`.
  KitSound* ConstantSound(uint32_t frames, int16_t value, int32_t channels = 1, int32_t frequency = 48000) {
    samples_.emplace_back(frames * static_cast<size_t>(channels), value);
    KitCreateInfo info;
    info.length = static_cast<uint32_t>(samples_.back().size() * 2);
    info.channels = channels;
    info.defaultFrequency = frequency;
    info.format = KitFormat::kPcm16;
    KitSound* sound = nullptr;
    EXPECT_EQ(kit.CreateSound(samples_.back().data(), kKitModeOpenMemory | kKitModeOpenRaw, &info, &sound), kKitOk);
    return sound;
  }
  /// Mixes one block and returns it.
  std::vector<float> MixOne() {
    uint32_t frames = 0;
    kit.GetDspBufferSize(&frames, nullptr);
    std::vector<float> out(frames * static_cast<size_t>(KitSpeakerChannels(kKitSpeakerStereo)));
    kit.MixBlocks(1, out.data());
    return out;
  }

  SoundKit& kit = GetSoundKit();
  std::vector<std::vector<int16_t>> samples_;
};

}  // namespace zyn::test
