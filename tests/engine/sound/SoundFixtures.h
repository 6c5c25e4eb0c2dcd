#pragma once
// The sound system's tests: a kit that runs without a device and reads banks, started fresh
// for each test and taken down after it.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/sound/BankCodec.h"
#include "engine/sound/SoundSystem.h"
#include "platform/sound/SoundKit.h"

namespace zyn::test {

/// The no-sound output's clock in the sound system's tests.
inline double g_soundTestSeconds = 0.0;
inline double SoundTestClock() { return g_soundTestSeconds; }

class BankKitTest : public ::testing::Test {
 protected:
  BankKitTest() {
    kit.Release();
    kit.script = KitScript{};
    kit.SetClockHook(&SoundTestClock);
    kit.Create();
    RegisterBankCodec(kit);
    kit.SetOutput(kKitOutputNoSound);
    kit.Init(512, 0, nullptr);
  }
  ~BankKitTest() override {
    kit.Release();
    kit.script = KitScript{};
    kit.SetClockHook(nullptr);
  }
  /// Creates a sound from bank bytes in memory.
  KitResult Open(const std::vector<uint8_t>& bank, KitSound** sound, uint32_t mode = kKitModeOpenMemory) {
    KitCreateInfo info;
    info.length = static_cast<uint32_t>(bank.size());
    info.suggestedType = 8;
    return kit.CreateSound(bank.data(), mode, &info, sound);
  }
  /// The first frames of a sub-sound as the mixer hears them, one mono channel at full
  /// volume, panned centre (left output channel).
  std::vector<float> Heard(KitSound* sound, uint32_t frames) {
    KitChannel channel;
    EXPECT_EQ(kit.PlaySound(sound, false, &channel), kKitOk);
    channel.SetVolume(1.0f);
    channel.SetPan(0.0f);
    channel.SetFrequency(48000.0f);
    std::vector<float> block(SoundKit::kDefaultBlockFrames * 2);
    kit.MixBlocks(1, block.data());
    channel.Stop();
    std::vector<float> left;
    for (uint32_t i = 0; i < frames; ++i) left.push_back(block[i * 2]);
    return left;
  }

  SoundKit& kit = GetSoundKit();
};

}  // namespace zyn::test
