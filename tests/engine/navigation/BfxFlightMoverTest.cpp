// The game's flight mover over the middleware's 3D mover: the game's settings laid over the
// mover's defaults, a flight down a hall of volumes to its goal no faster than its settings
// allow, and a pause that holds it.
#include "engine/navigation/movers/BfxFlightMover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/navigation/NavigationQueries.h"
#include "tests/bfx/mover/Mover3DFixture.h"

namespace {

// The flight below may take 900 of these frames, 30 s in all; 40 units at speed 2 need about 20 s,
// so a slow start still fits.
constexpr float kStep = 1.0f / 30.0f;

class BfxFlightMoverTest : public test::Mover3DFixture {
 protected:
  void TearDown() override {
    flyer.reset();  // before the space that holds it ends
    Mover3DFixture::TearDown();
  }
  void Make(const zyn::NavFlyerSettings& settings) {
    flyer = zyn::GetNavigationQueries().CreateFlightMover(settings, {5.0f, 5.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f},
                                                          {0.0f, 0.0f, 1.0f, 0.0f});
    ASSERT_NE(flyer, nullptr);
  }
  std::unique_ptr<zyn::NavFlightMover> flyer;
};

TEST_F(BfxFlightMoverTest, SetValuesReplaceTheMoversDefaultsAndTheRestKeepThem) {
  zyn::NavFlyerSettings settings;
  const bfx::Mover3DTune defaults = DefaultTune();
  // Converted first with nothing set, so that each default is known to survive before some of the
  // values are replaced.
  bfx::Mover3DTune tune = zyn::FlyerTuneFrom(settings);
  EXPECT_FLOAT_EQ(tune.maximumSpeed, defaults.maximumSpeed) << "nothing set";
  EXPECT_EQ(tune.volumeFilter, defaults.volumeFilter);
  EXPECT_FALSE(tune.hover);
  EXPECT_TRUE(tune.levelRoll);
  settings.maximumSpeed = 2.5f;
  settings.turnAcceleration = -1.0f;  // not set
  settings.arrivalRadius = std::numeric_limits<float>::quiet_NaN();
  settings.volumeFilter = 0x4u;
  // The two flags work in opposite senses: kHover turns on what is off by default, while
  // kNoLevelRoll turns off what is on by default.
  settings.flags = zyn::NavFlyerSettings::kHover | zyn::NavFlyerSettings::kNoLevelRoll;
  tune = zyn::FlyerTuneFrom(settings);
  EXPECT_FLOAT_EQ(tune.maximumSpeed, 2.5f);
  EXPECT_FLOAT_EQ(tune.turnAcceleration, defaults.turnAcceleration);
  EXPECT_FLOAT_EQ(tune.arrivalRadius, defaults.arrivalRadius) << "a value that is not a number keeps the default";
  EXPECT_EQ(tune.volumeFilter, 0x4u);
  EXPECT_TRUE(tune.hover);
  EXPECT_FALSE(tune.levelRoll);
}

TEST_F(BfxFlightMoverTest, ItFliesToItsGoalAtItsOwnSpeedAndHoldsWhilePaused) {
  Hall(6);
  zyn::NavFlyerSettings settings;
  settings.maximumSpeed = 2.0f;
  Make(settings);
  // An idle flyer also counts as having reached its goal, so the answer must turn false right
  // after Goto or the loop below would never run.
  EXPECT_TRUE(flyer->HasReachedGoal()) << "idle without a goal";
  flyer->Goto({45.0f, 5.0f, 5.0f, 0.0f});
  EXPECT_FALSE(flyer->HasReachedGoal());
  float fastest = 0.0f;
  // The frame limit makes a stuck flyer fail the check after the loop instead of hanging the test.
  for (int i = 0; i < 900 && !flyer->HasReachedGoal(); ++i) {
    Frames(1, kStep);
    fastest = std::max(fastest, flyer->GetVelocity().Length());
    // By then 61 frames have run, about 2 s, so at speed 2 the flyer has covered some 4 of the 40
    // units and is still well short of its goal.
    if (i == 60) {
      flyer->SetPaused(true);
      EXPECT_TRUE(flyer->IsPaused());
      const float x = flyer->GetPosition().x;
      Frames(10, kStep);
      EXPECT_FLOAT_EQ(flyer->GetPosition().x, x) << "a paused flyer holds";
      EXPECT_FLOAT_EQ(flyer->GetVelocity().Length(), 0.0f);
      flyer->SetPaused(false);
    }
  }
  EXPECT_TRUE(flyer->HasReachedGoal());
  EXPECT_NEAR(flyer->GetPosition().x, 45.0f, 5.0f);
  EXPECT_LE(fastest, 2.0f + 1e-3f) << "never past its settings' speed";
  // The lower bound shows that the flyer came near its limit; one that merely crawled would pass
  // the check above.
  EXPECT_GT(fastest, 1.5f);
}

}  // namespace
