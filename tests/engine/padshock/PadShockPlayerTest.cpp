// The player of pad 0 over a bank the packer writes and motors the test scripts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/padshock/PadShock.h"
#include "tools/packer/PadShockWriter.h"

namespace {

// Motors whose kinds the test sets; keeps what was set and counts the sends.
class ScriptedMotors final : public zyn::PadShockMotors {
 public:
  int GetMotorCount() override { return int(kinds.size()); }
  // A motor past the scripted ones reports 4, which is neither on/off nor variable, instead of
  // reading beyond the vector.
  int GetMotorKind(int motor) override { return motor < int(kinds.size()) ? kinds[size_t(motor)] : 4; }
  // There is no range check: values has room for two, so a test must not script more than two
  // motors.
  void SetMotorValue(int motor, float value) override { values[size_t(motor)] = value; }
  void SendMotorValues() override { ++sends; }

  std::vector<int> kinds = {zyn::kPadMotorVariable, zyn::kPadMotorVariable};
  // The outputs are clamped to 0..1, so -1 marks a motor that was never set and an expected 0
  // proves that the player wrote it.
  float values[2] = {-1.0f, -1.0f};
  int sends = 0;
};

// "Step" 0.6 until it ends at 0.5 s; "Ramp" linear 0..1 over 1 s (offset 0.1, scale 0.5);
// "Loop" loops 0.5..1.5 and ends at 2 s; "Big" steps 0.7; "Dip" goes linear to -1;
// "Silent" has only a kind-0 channel; "Twin" plays 0.2 and 0.4 on two channels.
class PadShockPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    packer::PadShockWriter writer;
    writer.AddEffect("Step").channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.6f}, {0.5f, 0.0f}}});
    writer.AddEffect("Ramp").channels.push_back({zyn::kPadShockLinear, 0.1f, 0.5f, {{0.0f, 0.0f}, {1.0f, 1.0f}}});
    packer::PadShockEffectSource& loop = writer.AddEffect("Loop");
    loop.loopMode = 1;
    loop.loopStart = 0.5f;
    loop.loopEnd = 1.5f;
    loop.channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.25f}, {2.0f, 0.0f}}});
    writer.AddEffect("Big").channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.7f}, {9.0f, 0.0f}}});
    writer.AddEffect("Dip").channels.push_back({zyn::kPadShockLinear, 0.0f, 1.0f, {{0.0f, -1.0f}, {9.0f, -1.0f}}});
    writer.AddEffect("Silent").channels.push_back({0, 0.0f, 1.0f, {{0.0f, 1.0f}, {0.1f, 1.0f}}});
    packer::PadShockEffectSource& twin = writer.AddEffect("Twin");
    twin.channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.2f}, {9.0f, 0.0f}}});
    twin.channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.4f}, {9.0f, 0.0f}}});
    bytes = writer.Write();
    const char* error = nullptr;
    // The true makes this the default bank, the one Play searches when it is given a null bank.
    bank = zyn::PadShock::AddBank(bytes.data(), bytes.size(), true, &error);
    ASSERT_NE(bank, nullptr) << error;
  }
  // The player and the banks belong to zyn::PadShock and outlive the fixture, so each test has to
  // leave them reset; the first id of 1 expected below depends on it.
  void TearDown() override { zyn::PadShock::Reset(); }

  // Play leaves an effect paused, so it is set running here to advance from the next frame on. The
  // id is 0 if the name was not found.
  uint32_t Start(const char* name) {
    const uint32_t id = zyn::PadShock::Play(0, name, nullptr);
    player.SetRunning(id);
    return id;
  }
  void Frame(float dt) {
    // Bound before the update, because an update without a device advances the effects but sends
    // nothing.
    player.BindDevice(&motors);
    player.Update(dt);
  }

  std::vector<uint8_t> bytes;
  zyn::PadShockBank* bank = nullptr;
  zyn::PadShockPlayer& player = *zyn::PadShock::GetPlayer(0);
  ScriptedMotors motors;
};

TEST_F(PadShockPlayerTest, IdsAreOddAndAPlayedEffectWaitsToBeSetRunning) {
  const uint32_t first = zyn::PadShock::Play(0, "step", nullptr);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(zyn::PadShock::Play(0, "STEP", bank), 3u);
  EXPECT_EQ(zyn::PadShock::Play(0, "Step", nullptr), 5u);
  Frame(0.1f);
  // A paused effect adds nothing and its time stands still, but the motor is still set to 0.
  EXPECT_EQ(motors.values[0], 0.0f);
  EXPECT_EQ(player.FindSlot(first)->time, 0.0f);
  EXPECT_EQ(player.FindSlot(first)->priority, zyn::kPadShockPlayPriority);
  player.SetRunning(first);
  Frame(0.1f);
  EXPECT_FLOAT_EQ(motors.values[0], 0.6f);
  EXPECT_FLOAT_EQ(player.FindSlot(first)->time, 0.1f);
}

TEST_F(PadShockPlayerTest, UnknownNamesOtherPadsAndUnregisteredBanksPlayNothing) {
  EXPECT_EQ(zyn::PadShock::Play(0, "missing", nullptr), 0u);
  EXPECT_EQ(zyn::PadShock::Play(1, "Step", nullptr), 0u);
  EXPECT_EQ(zyn::PadShock::GetPlayer(1), nullptr);
  const char* error = nullptr;
  // The false leaves the default bank as it was. This bank takes the second and last slot, so the
  // next one is returned without being registered.
  zyn::PadShockBank* second = zyn::PadShock::AddBank(bytes.data(), bytes.size(), false, &error);
  zyn::PadShockBank* third = zyn::PadShock::AddBank(bytes.data(), bytes.size(), false, &error);
  ASSERT_NE(third, nullptr) << "returned with both slots taken";
  EXPECT_EQ(zyn::PadShock::GetBankSlot(1), second);
  EXPECT_EQ(zyn::PadShock::FindEffect(second, "ramp"), second->Find("ramp"));
  // The effect is in that bank, but the lookup accepts registered banks only.
  EXPECT_EQ(zyn::PadShock::FindEffect(third, "ramp"), nullptr) << "never registered";
  EXPECT_EQ(zyn::PadShock::FindEffect(nullptr, "ramp"), nullptr);
  EXPECT_EQ(zyn::PadShock::GetDefaultBank(), bank);
  for (uint32_t i = 0; i < zyn::kPadShockSlots; ++i) EXPECT_FALSE(player.GetSlot(i).active) << i;
}

TEST_F(PadShockPlayerTest, TheSeventeenthEffectTakesSlotZeroOver) {
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < zyn::kPadShockSlots; ++i) ids.push_back(Start("Big"));
  const uint32_t extra = zyn::PadShock::Play(0, "Step", nullptr);
  // Ids go up by two: the sixteen effects before took 1, 3 and so on to 31.
  EXPECT_EQ(extra, 33u);
  EXPECT_EQ(player.GetSlot(0).id, extra);
  EXPECT_EQ(player.GetSlot(0).running, 0) << "the new effect starts paused";
  EXPECT_EQ(player.FindSlot(ids[0]), nullptr) << "its effect was stopped";
  EXPECT_EQ(player.GetSlot(1).id, ids[1]);
}

TEST_F(PadShockPlayerTest, RateScalesTimeAndElapsed) {
  const uint32_t id = Start("Big");
  // At rate 2 a frame of 0.25 s moves the effect on by 0.5 s.
  player.SetRate(id, 2.0f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(player.FindSlot(id)->time, 0.5f);
  EXPECT_FLOAT_EQ(player.FindSlot(id)->elapsed, 0.5f);
  player.SetRate(id, -3.0f);  // 0 or less stands for 1
  Frame(0.25f);
  // The refused rate counts as 1 and does not keep the earlier 2: 0.5 + 0.25 = 0.75.
  EXPECT_FLOAT_EQ(player.FindSlot(id)->time, 0.75f);
  player.SetGain(id, 0.5f);
  player.SetGain(id, NAN);  // ignored
  // A frame of no length samples the effect again without moving it: 0.7 at the kept gain of 0.5
  // is 0.35.
  Frame(0.0f);
  EXPECT_FLOAT_EQ(motors.values[0], 0.35f);
}

TEST_F(PadShockPlayerTest, ALoopWrapsUntilReleasedThenPlaysToItsEnd) {
  const uint32_t id = Start("Loop");
  EXPECT_TRUE(player.IsLooping(id));
  Frame(1.6f);
  // 1.6 is 0.1 past the loop end, so the time goes back to 0.5 + 0.1.
  EXPECT_NEAR(player.FindSlot(id)->time, 0.6f, 1e-6f);
  Frame(40.0f);  // many laps in one step
  ASSERT_NE(player.FindSlot(id), nullptr);
  EXPECT_LT(player.FindSlot(id)->time, 1.5f);
  // The true releases the loop instead of cutting the effect off.
  player.Stop(id, true);
  EXPECT_TRUE(player.IsLooping(id)) << "the loop mode is what is asked";
  Frame(0.0f);
  const float before = player.FindSlot(id)->time;
  // Brings the time to 1.99, past the loop end at 1.5 without wrapping and just short of the last
  // point at 2, so the value is still 0.25.
  Frame(2.0f - before - 0.01f);
  ASSERT_NE(player.FindSlot(id), nullptr);
  EXPECT_FLOAT_EQ(motors.values[0], 0.25f);
  Frame(0.02f);
  EXPECT_EQ(player.FindSlot(id), nullptr) << "ended after its last point";
  EXPECT_EQ(motors.values[0], 0.0f);
}

TEST_F(PadShockPlayerTest, OutputsSumAndClampWhileLinearValuesClampAtZero) {
  Start("Big");
  Start("Big");
  Frame(0.1f);
  EXPECT_EQ(motors.values[0], 1.0f) << "0.7 + 0.7";
  zyn::PadShock::Reset();
  Start("Dip");
  Frame(0.1f);
  EXPECT_EQ(motors.values[0], 0.0f);
  zyn::PadShock::Reset();
  const char* error = nullptr;
  zyn::PadShock::AddBank(bytes.data(), bytes.size(), true, &error);
  const uint32_t ramp = Start("Ramp");
  Frame(0.5f);
  // The linear value halfway is 0.5; it is scaled first and then offset, which gives 0.35.
  EXPECT_FLOAT_EQ(motors.values[0], 0.5f * 0.5f + 0.1f);
  player.SetGain(ramp, 4.0f);
  Frame(0.0f);
  // A gain of 4 would make 1.4 of the 0.35.
  EXPECT_EQ(motors.values[0], 1.0f) << "the gained value is clamped";
}

TEST_F(PadShockPlayerTest, ChannelsGoToTheirMotorsAndAnEndedEffectGoesIdle) {
  motors.kinds = {zyn::kPadMotorOnOff, zyn::kPadMotorVariable};
  Start("Twin");
  const uint32_t ramp = Start("Ramp");
  // Each effect's channels are paired with the motors on their own, so two effects can share a
  // motor and add up there. Twin's steps take motors 0 and 1 in order, while the linear ramp
  // passes over the on/off motor and joins motor 1 for 0.75.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(motors.values[0], 0.2f) << "Twin's first step channel on the on/off motor";
  EXPECT_FLOAT_EQ(motors.values[1], 0.4f + 0.35f) << "its second, and the ramp on the variable motor";
  const uint32_t step = Start("Step");
  // Takes the ramp to 1.1 s, past its end at 1, and the step to 0.6 s, past its end at 0.5.
  Frame(0.6f);
  EXPECT_EQ(player.FindSlot(step), nullptr);
  EXPECT_EQ(player.FindSlot(ramp), nullptr) << "both ran past their last points";
}

TEST_F(PadShockPlayerTest, DirectRowsRunOutAndPairWithTheMotorsTheySuit) {
  // The arguments are the low and high timers, the low and high values, and the owner.
  player.SetDirectRow(0.1f, 0.0f, 1.0f, 0.0f, nullptr);
  Frame(0.05f);
  EXPECT_EQ(motors.values[0], 1.0f);
  Frame(0.05f);
  EXPECT_EQ(motors.values[0], 1.0f) << "the timer was still above 0 when the frame began";
  // The value is cleared once the timer has run down, so the next frame sends 0.
  EXPECT_EQ(player.GetDirectRow(0).value[0], 0.0f);
  Frame(0.05f);
  EXPECT_EQ(motors.values[0], 0.0f);

  // An on/off motor 0 and a variable motor 1: the low channel is a step, the high one linear.
  motors.kinds = {zyn::kPadMotorOnOff, zyn::kPadMotorVariable};
  player.SetDirectRow(1.0f, 1.0f, 0.25f, 0.5f, nullptr);
  Frame(0.1f);
  EXPECT_EQ(player.GetStoredMotorKind(0), zyn::kPadShockStep);
  EXPECT_EQ(player.GetStoredMotorKind(1), zyn::kPadShockLinear);
  EXPECT_EQ(motors.values[0], 0.25f);
  EXPECT_EQ(motors.values[1], 0.5f);
}

TEST_F(PadShockPlayerTest, DirectRowsAreReusedByOwnerThenFreeThenShortest) {
  int owner = 0;
  player.SetDirectRow(1.0f, 0.0f, 0.3f, 0.0f, &owner);
  // The second call replaces both timers and values of the owner's row and leaves row 1 free.
  player.SetDirectRow(0.5f, 30.0f, 0.5f, 0.0f, &owner);
  EXPECT_EQ(player.GetDirectRow(0).value[0], 0.5f) << "the same owner keeps its row";
  EXPECT_EQ(player.GetDirectRow(1).timer[0], 0.0f);
  // Starts at 1 because row 0 is still busy. Row i gets a timer of i + 5, and a null owner does
  // not count as the same owner, so each call takes a new row.
  for (uint32_t i = 1; i < zyn::kPadShockDirectRows; ++i) player.SetDirectRow(float(i) + 5.0f, 0.0f, 0.1f, 0.0f, nullptr);
  EXPECT_EQ(player.GetDirectRow(7).timer[0], 12.0f) << "free rows in order";
  // Row 1's longer timer is 6, the smallest of all. Judged by its low timer of 0.5 alone, row 0
  // would have been taken instead.
  player.SetDirectRow(0.5f, 0.5f, 0.9f, 0.9f, nullptr);
  EXPECT_EQ(player.GetDirectRow(1).value[0], 0.9f) << "all busy: the row whose longer timer is shortest";
  EXPECT_EQ(player.GetDirectRow(0).value[0], 0.5f) << "row 0's longer timer is 30";
}

TEST_F(PadShockPlayerTest, DisabledVibrationSendsZerosWhileEffectsAdvance) {
  const uint32_t id = Start("Big");
  zyn::PadShock::Disable();
  EXPECT_FALSE(zyn::PadShock::IsEnabled());
  Frame(0.1f);
  EXPECT_EQ(motors.values[0], 0.0f);
  EXPECT_EQ(motors.values[1], 0.0f);
  // The zeros are really sent, so motors that were turning stop; only the effect's output is
  // dropped, not its time.
  EXPECT_EQ(motors.sends, 1);
  EXPECT_FLOAT_EQ(player.FindSlot(id)->elapsed, 0.1f);
}

TEST_F(PadShockPlayerTest, PauseResumeAndStops) {
  const uint32_t big = Start("Big");
  const uint32_t waiting = zyn::PadShock::Play(0, "Step", nullptr);
  player.PauseAll();
  Frame(0.1f);
  EXPECT_EQ(player.FindSlot(big)->time, 0.0f);
  player.ResumeAll();
  EXPECT_EQ(player.FindSlot(waiting)->running, 1) << "resume also starts effects never started";
  Frame(0.1f);
  EXPECT_FLOAT_EQ(player.FindSlot(big)->time, 0.1f);

  // The true ends only the looping, so an effect without a loop is left playing; StopAll below
  // follows the same rule.
  player.Stop(big, true);  // a one-shot plays on
  EXPECT_NE(player.FindSlot(big), nullptr);
  player.StopAll(true);
  EXPECT_NE(player.FindSlot(big), nullptr);
  player.Stop(big, false);
  EXPECT_EQ(player.FindSlot(big), nullptr);
  // Stopping sets the priority to 0, which tells a used slot from one still at its initial
  // priority.
  EXPECT_EQ(player.GetSlot(0).priority, 0) << "a stopped slot";
  EXPECT_EQ(player.GetSlot(5).priority, zyn::kPadShockInitPriority) << "a slot never used";
  player.StopAll(false);
  EXPECT_EQ(player.FindSlot(waiting), nullptr);
}

TEST_F(PadShockPlayerTest, WithoutADeviceOrAPairedChannelEffectsNeverEnd) {
  const uint32_t step = Start("Step");
  const uint32_t silent = Start("Silent");
  player.Update(5.0f);  // never bound
  EXPECT_NE(player.FindSlot(step), nullptr);
  // The last point is at 0.5 s, yet the effect goes on: its end is noticed only when a channel is
  // sampled for a motor, and with no device none is.
  EXPECT_FLOAT_EQ(player.FindSlot(step)->time, 5.0f);
  EXPECT_EQ(motors.sends, 0);
  Frame(5.0f);
  // With the device bound, the first sampling finds the time past the last point and ends the
  // effect.
  EXPECT_EQ(player.FindSlot(step), nullptr);
  EXPECT_NE(player.FindSlot(silent), nullptr) << "a kind-0 channel is never sampled";
}

TEST_F(PadShockPlayerTest, ClearingTheBanksIdlesEverySlot) {
  Start("Big");
  // Drops the default bank and the registered one, and stops the effect playing from it, so the
  // next frame has nothing to sample and sets the motor to 0.
  zyn::PadShock::ClearBanks();
  EXPECT_EQ(zyn::PadShock::GetDefaultBank(), nullptr);
  EXPECT_EQ(zyn::PadShock::GetBankSlot(0), nullptr);
  for (uint32_t i = 0; i < zyn::kPadShockSlots; ++i) EXPECT_FALSE(player.GetSlot(i).active) << i;
  Frame(0.1f);
  EXPECT_EQ(motors.values[0], 0.0f);
}

}  // namespace
