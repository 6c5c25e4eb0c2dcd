// Broken data must be refused or handled, never read out of bounds: valid fixtures with
// random bytes changed go through the checks and, when accepted, through their users.

#include <gtest/gtest.h>

#include <random>

#include "engine/padshock/PadShock.h"
#include "game/shell/input/InputActionEvaluator.h"
#include "game/shell/input/PlayerInput.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tools/packer/InputActionMapWriter.h"
#include "tools/packer/PadShockWriter.h"

namespace {

// Makes one to four changes to its own copy, so the caller's fixture stays intact: a byte
// replaced, a bit flipped, or the data cut to a length from 0 up to its present size. It never
// grows the data.
std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, std::mt19937& random) {
  const int changes = 1 + int(random() % 4);
  for (int i = 0; i < changes; ++i) {
    switch (random() % 3) {
      case 0: bytes[random() % bytes.size()] = uint8_t(random()); break;
      case 1: bytes[random() % bytes.size()] ^= uint8_t(1u << (random() % 8)); break;
      default: bytes.resize(random() % (bytes.size() + 1)); break;
    }
    // With no bytes left, the next change would take a remainder by zero.
    if (bytes.empty()) break;
  }
  return bytes;
}

// Refusing a broken map is as good a result as running it. What may not happen is that a map
// passes the check and then leads the evaluator outside its bytes.
TEST(MutatedData, ActionMapsAreRefusedOrEvaluatedSafely) {
  packer::InputActionMapWriter writer;
  const uint8_t b = writer.AddSource(zyn::kInputSourceButton, 3, 0.5f, 1.0f);
  const uint8_t x = writer.AddSource(zyn::kInputSourceAxis, 0, -1.0f, 1.0f);
  const uint8_t y = writer.AddSource(zyn::kInputSourceAxis, 1, -1.0f, 1.0f);
  writer.AddAction(1, b).triggerMode = 5;
  // The second action reads two sources, so a changed source index can go wrong in either of its
  // fields.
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
  // The seed is fixed and the generator's sequence is set by the standard, so a failing round
  // comes back in the next run.
  std::mt19937 random(1234);
  int accepted = 0;
  for (int round = 0; round < 400; ++round) {
    // The map is just a pointer and a size into these bytes, so they have to live through the
    // updates of this round.
    const std::vector<uint8_t> bytes = Mutate(good, random);
    const zyn::InputActionMap map{bytes.data(), uint32_t(bytes.size())};
    if (zyn::ValidateInputActionMap(map) != nullptr) continue;
    ++accepted;
    input.SetActionMap(map, 0);
    for (int frame = 0; frame < 4; ++frame) {
      device.Button(3, float(random() % 2));
      // The cast to int comes before the subtraction, because the generator's unsigned result
      // would wrap below 100. The values run from -1.00 to 1.00 in steps of 0.01.
      device.Axis(0, float(int(random() % 201) - 100) / 100.0f);
      clock.Advance(33);
      input.Update();
    }
  }
  // Without an accepted map the loop would have tested the check alone and never the evaluator.
  EXPECT_GT(accepted, 0);
}

// Two variable-speed motors that keep nothing.
class MutationMotors final : public zyn::PadShockMotors {
 public:
  int GetMotorCount() override { return 2; }
  int GetMotorKind(int) override { return zyn::kPadMotorVariable; }
  void SetMotorValue(int, float) override {}
  void SendMotorValues() override {}
};

TEST(MutatedData, PadShockBanksAreRefusedOrPlayedSafely) {
  packer::PadShockWriter writer;
  writer.AddEffect("a").channels.push_back({zyn::kPadShockLinear, 0.1f, 1.0f, {{0.0f, 0.5f}, {1.0f, 1.0f}}});
  packer::PadShockEffectSource& loop = writer.AddEffect("b");
  loop.loopMode = 1;
  loop.loopEnd = 0.5f;
  loop.channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 1.0f}, {2.0f, 0.0f}}});
  const std::vector<uint8_t> good = writer.Write();
  std::mt19937 random(99);
  MutationMotors motors;
  zyn::PadShockPlayer& player = *zyn::PadShock::GetPlayer(0);
  int accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    const std::vector<uint8_t> bytes = Mutate(good, random);
    const char* error = nullptr;
    if (zyn::PadShock::AddBank(bytes.data(), bytes.size(), true, &error) == nullptr) {
      // A refusal has to come with a reason.
      EXPECT_NE(error, nullptr);
      continue;
    }
    ++accepted;
    // The names are part of the mutated bytes, so any of the three may be missing from the bank.
    // Whatever Play returns then goes on to SetRunning, which has to take it.
    for (const char* name : {"a", "b", "zzz"}) player.SetRunning(zyn::PadShock::Play(0, name, nullptr));
    player.BindDevice(&motors);
    player.Update(0.25f);
    // Brings the time to 3.25 s, past the last keys at 1 s and 2 s and several times round the 0.5
    // s loop, so mutated key times and loop limits come into use.
    player.Update(3.0f);
    // Clears the bank and its running effects before the next round adds another. A refused round
    // skips this.
    zyn::PadShock::Reset();
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
