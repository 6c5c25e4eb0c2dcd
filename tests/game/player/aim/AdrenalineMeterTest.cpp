// The adrenaline meter: filling to the threshold, waiting for the state control, draining
// while active, the cooldown, the held state and the reset.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "game/player/aim/AdrenalineMeter.h"
#include "tests/game/player/aim/AimWorldFake.h"

namespace test_player {
namespace adrenaline_meter_test {

using zyn::AdrenalineMeter;

// The meter starts bound to the hero at value 0. Tests change `data` after Bind and expect the
// next Update to follow, so the meter reads the data through the pointer. `data` and `hero`
// therefore stand before `meter`, which is destroyed first.
class AdrenalineMeterTest : public testing::Test {
 protected:
  AdrenalineMeterTest() {
    data.fullThreshold = 50.0f;
    data.drainRate = 3.0f;         // 0.1 per frame unit (1/30 s)
    data.activeDrainRate = 30.0f;  // 1.0 per frame unit
    data.maximum = 100.0f;
    data.cooldownSeconds = 2.0f;
    data.activationEvent = "adrenaline_on";
    data.cooldownEvent = "adrenaline_off";
    meter.Bind(&hero, &data, 0.0f);
  }

  AimWorldFake world;
  zyn::ScopedService<zyn::AimWorld> use{zyn::AimWorldSlot(), world};
  zyn::Instance hero;
  zyn::AdrenalineMeterData data;
  AdrenalineMeter meter;
};

// No control entry is set, so ReadControl returns false and a single Update both fills and
// activates. That Update drains at the normal rate: 50.2 - 3.0/30 = 50.1.
TEST_F(AdrenalineMeterTest, FillingPastTheThresholdActivatesThenCoolsDown) {
  meter.Add(50.2f);
  meter.Update();
  EXPECT_EQ(meter.state, AdrenalineMeter::kActive) << "entry 477 without a value lets it activate";
  EXPECT_EQ(world.EventNames(), std::vector<std::string>{"adrenaline_on"});
  EXPECT_NEAR(meter.value, 50.1f, 1e-4f);
  // One active frame takes 1.0, more than the 0.5 left, so this Update empties the meter and
  // starts the cooldown. It ends at 1000 + 2.0 s * 1000 = 3000 ms.
  meter.value = 0.5f;
  world.now = 1000;
  meter.Update();
  EXPECT_EQ(meter.state, AdrenalineMeter::kCooling);
  EXPECT_EQ(meter.cooldownEndMs, 3000u);
  EXPECT_EQ(world.EventNames(), (std::vector<std::string>{"adrenaline_on", "adrenaline_off"}));
  EXPECT_FALSE(meter.Add(10.0f)) << "nothing is added while cooling down";
  // The end time itself counts as over: 2999 still cools, 3000 charges again.
  world.now = 2999;
  meter.Update();
  EXPECT_EQ(meter.state, AdrenalineMeter::kCooling);
  world.now = 3000;
  meter.Update();
  EXPECT_EQ(meter.state, AdrenalineMeter::kCharging);
}

TEST_F(AdrenalineMeterTest, AFullMeterWaitsWhileTheStateControlSaysNo) {
  // An entry holding false is an answer of no, unlike a missing entry, which gives no answer and
  // lets the meter activate.
  world.controls[zyn::AimControl::kMeterHold] = false;
  meter.Add(60.0f);
  meter.Update();
  EXPECT_EQ(meter.state, AdrenalineMeter::kFull);
  meter.Update();
  EXPECT_EQ(meter.state, AdrenalineMeter::kFull);
  // The request overrides the control, which still says no, and is used up by the activation.
  meter.activateNow = 1;
  meter.Update();
  EXPECT_EQ(meter.state, AdrenalineMeter::kActive);
  EXPECT_EQ(meter.activateNow, 0);
}

TEST_F(AdrenalineMeterTest, AStartAboveTheThresholdDoesNotFill) {
  // Activation needs a crossing from below 50 to above it. Starting at 80 the meter is past the
  // threshold already and stays charging.
  meter.Bind(&hero, &data, 80.0f);
  meter.Update();
  EXPECT_EQ(meter.state, AdrenalineMeter::kCharging) << "the previous value must lie below the threshold";
}

TEST_F(AdrenalineMeterTest, NoDrainKeepsTheActiveMeterActiveAndHeldStopsTheDrain) {
  data.activeDrainRate = 0.0f;
  meter.value = 10.0f;
  meter.state = AdrenalineMeter::kActive;
  for (int i = 0; i < 100; ++i) meter.Update();
  EXPECT_EQ(meter.state, AdrenalineMeter::kActive);
  EXPECT_EQ(meter.value, 10.0f);
  meter.state = AdrenalineMeter::kHeld;
  // At this rate a charging meter would lose 1.0 per frame, so an unchanged 10 shows that the held
  // state skips the drain.
  data.drainRate = 30.0f;
  meter.Update();
  EXPECT_EQ(meter.value, 10.0f);
}

TEST_F(AdrenalineMeterTest, AddClampsAndResetReturnsToCharging) {
  meter.Add(500.0f);
  EXPECT_EQ(meter.value, 100.0f);
  meter.Add(-500.0f);
  EXPECT_EQ(meter.value, 0.0f);
  meter.state = AdrenalineMeter::kCooling;
  meter.activateNow = 1;
  // No Update ran before this, so the one event logged comes from Reset itself.
  meter.Reset();
  EXPECT_EQ(meter.state, AdrenalineMeter::kCharging);
  EXPECT_EQ(meter.activateNow, 0);
  EXPECT_EQ(world.EventNames(), std::vector<std::string>{"adrenaline_off"});
}

TEST_F(AdrenalineMeterTest, WithoutDataNothingHappens) {
  // This meter was never bound and has neither instance nor data, so Update has to return before
  // it reads them.
  AdrenalineMeter bare;
  bare.value = 5.0f;
  bare.Update();
  EXPECT_EQ(bare.value, 5.0f);
}

}  // namespace adrenaline_meter_test
}  // namespace test_player
