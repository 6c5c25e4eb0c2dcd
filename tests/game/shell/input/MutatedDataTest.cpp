// Broken data must be refused or handled, never read out of bounds: valid fixtures with
// random bytes changed go through the checks and, when accepted, through their users.

#include <gtest/gtest.h>

#include <random>

#include "game/shell/input/InputActionEvaluator.h"
#include "game/shell/input/PadShockLibrary.h"
#include "game/shell/input/PlayerInput.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tools/packer/InputActionMapWriter.h"
#include "tools/packer/PadShockWriter.h"

namespace {

std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, std::mt19937& random) {
  const int changes = 1 + int(random() % 4);
  for (int i = 0; i < changes; ++i) {
    switch (random() % 3) {
      case 0: bytes[random() % bytes.size()] = uint8_t(random()); break;
      case 1: bytes[random() % bytes.size()] ^= uint8_t(1u << (random() % 8)); break;
      default: bytes.resize(random() % (bytes.size() + 1)); break;
    }
    if (bytes.empty()) break;
  }
  return bytes;
}

TEST(MutatedData, ActionMapsAreRefusedOrEvaluatedSafely) {
  packer::InputActionMapWriter writer;
  const uint8_t b = writer.AddSource(zyn::kInputSourceButton, 3, 0.5f, 1.0f);
  const uint8_t x = writer.AddSource(zyn::kInputSourceAxis, 0, -1.0f, 1.0f);
  const uint8_t y = writer.AddSource(zyn::kInputSourceAxis, 1, -1.0f, 1.0f);
  writer.AddAction(1, b).triggerMode = 5;
  zyn::InputActionRecord& stick = writer.AddAction(2, x);
  stick.secondSource = y;
  stick.valueMode = 9;
  stick.triggerMode = 9;
  zyn::InputConditionRecord extra{};
  extra.firstSource = b;
  extra.secondSource = zyn::kNoInputSource;
  extra.minimumTime = 2;
  writer.AddCondition(0, extra);
  const std::vector<uint8_t> good = writer.Write();

  inputtest::ManualClock clock;
  inputtest::ScriptedInputDevice device(16, 4);
  zyn::PlayerInput input(&device);
  std::mt19937 random(1234);
  int accepted = 0;
  for (int round = 0; round < 400; ++round) {
    const std::vector<uint8_t> bytes = Mutate(good, random);
    const zyn::InputActionMap map{bytes.data(), uint32_t(bytes.size())};
    if (zyn::ValidateInputActionMap(map) != nullptr) continue;
    ++accepted;
    input.SetActionMap(map, 0);
    for (int frame = 0; frame < 4; ++frame) {
      device.Button(3, float(random() % 2));
      device.Axis(0, float(int(random() % 201) - 100) / 100.0f);
      clock.Advance(33);
      input.Update();
    }
  }
  EXPECT_GT(accepted, 0);
}

TEST(MutatedData, PadShockLibrariesAreRefusedOrSampledSafely) {
  packer::PadShockWriter writer;
  writer.AddEffect("a").channels.push_back({zyn::kPadShockLinear, 0.1f, 1.0f, {{0.0f, 0.5f}, {1.0f, 1.0f}}});
  packer::PadShockEffectSource& loop = writer.AddEffect("b");
  loop.loopMode = 1;
  loop.loopEnd = 0.5f;
  loop.channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 1.0f}, {2.0f, 0.0f}}});
  const std::vector<uint8_t> good = writer.Write();
  std::mt19937 random(99);
  int accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    const std::vector<uint8_t> bytes = Mutate(good, random);
    const char* error = nullptr;
    zyn::PadShockLibrary* library = zyn::PadShockLibrary::Create(bytes.data(), bytes.size(), &error);
    if (library == nullptr) {
      EXPECT_NE(error, nullptr);
      continue;
    }
    ++accepted;
    for (const char* name : {"a", "b", "zzz"}) {
      const zyn::PadShockEffect* effect = library->Find(name);
      if (effect == nullptr) continue;
      for (uint32_t c = 0; c < effect->channelCount && c < 4; ++c) {
        bool ended = false;
        library->Sample(*effect, c, 0.25f, 1.0f, &ended);
      }
    }
    delete library;
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
