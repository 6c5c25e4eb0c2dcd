// The quick turn: without a target it publishes the half turn and counts the yaw left as the
// camera turns (across the camera's wrap at 180 degrees); with a target it publishes the yaw
// and pitch that bring the view onto it, the long way round when the side says so; the exit
// always publishes zeros and "quickturn_end".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "game/player/activities/movement/QuickTurn.h"
#include "game/player/combat/PlayerCombat.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/HeardEvent.h"

namespace quick_turn_test {

using test_activities::ActivityRig;
using test_activities::Heard;
using zyn::Vector3;

float Published(ActivityRig& rig, const char* name) {
  return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name).GetFloat();
}

// Side 479 is read from the first controller that holds it.
void SetSide(ActivityRig& rig, bool side) { rig.SetBool(479, side); }

class QuickTurn : public ::testing::Test {};

TEST_F(QuickTurn, WithoutATargetTheHalfTurnThenTheYawLeft) {
  ActivityRig rig;
  rig.camera.present = true;
  rig.camera.state.yaw = 10.0f * zyn::kRadiansPerDegree;
  SetSide(rig, false);
  zyn::QuickTurn_Enter(rig.sc);
  EXPECT_FLOAT_EQ(Published(rig, "quickturn_yawangle"), -179.9f);
  EXPECT_FLOAT_EQ(Published(rig, "quickturn_pitchangle"), 0.0f);
  EXPECT_TRUE(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "qt_inTurn").GetBool());
  EXPECT_EQ(rig.sc->work.activity.quickTurnSent, 1);
  // Side false turns the camera's yaw down: 10 -> -60 leaves 179.9 - 70.
  rig.camera.state.yaw = -60.0f * zyn::kRadiansPerDegree;
  zyn::QuickTurn_Update(rig.sc);
  EXPECT_NEAR(Published(rig, "quickturn_yawangle"), 70.0f - 179.9f, 1e-3f);
}

TEST_F(QuickTurn, TheRemainingYawStaysContinuousAcrossTheCamerasWrap) {
  struct Case {
    bool side;
    float start, now;  // degrees
    float remaining;
  };
  const Case cases[] = {
      {true, 170.0f, 179.0f, 179.9f - 9.0f},
      {true, 170.0f, -179.0f, 179.9f - 11.0f},  // wrapped: 181 - 170
      {false, -170.0f, -179.0f, 9.0f - 179.9f},
      {false, -170.0f, 179.0f, 11.0f - 179.9f},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.camera.present = true;
    rig.camera.state.yaw = c.start * zyn::kRadiansPerDegree;
    SetSide(rig, c.side);
    zyn::QuickTurn_Enter(rig.sc);
    rig.camera.state.yaw = c.now * zyn::kRadiansPerDegree;
    zyn::QuickTurn_Update(rig.sc);
    EXPECT_NEAR(Published(rig, "quickturn_yawangle"), c.remaining, 1e-3f) << c.side << " " << c.now;
  }
}

TEST_F(QuickTurn, ATargetStraightBehindTurnsTheChosenWay) {
  for (bool side : {true, false}) {
    ActivityRig rig;
    zyn::Instance& target = rig.p.rig.world.Add(900);
    target.position = {0.1f, 50.0f, 0.0f, 0.0f};  // behind her view along -y
    rig.player->combat->SetCombatTarget(&target);
    rig.camera.present = true;
    rig.camera.state.position = {0.0f, 5.0f, 0.0f, 0.0f};
    rig.camera.state.viewDirection = {0.0f, -1.0f, 0.0f, 0.0f};
    SetSide(rig, side);
    Heard turns("quickturn_180", *rig.hero), onTarget("quickturn_180_onTarget", *rig.hero);
    zyn::QuickTurn_Enter(rig.sc);
    zyn::QuickTurn_Update(rig.sc);
    EXPECT_EQ(turns.count, 1);
    EXPECT_EQ(onTarget.count, 2) << "every frame the target stays live";
    const float yaw = Published(rig, "quickturn_yawangle");
    if (side) {
      EXPECT_GT(yaw, 179.0f);
      EXPECT_LE(yaw, 180.0f);
    } else {
      EXPECT_LT(yaw, -179.0f);
      EXPECT_GE(yaw, -180.0f);
    }
    EXPECT_NEAR(Published(rig, "quickturn_pitchangle"), 0.0f, 1e-3f);
  }
}

TEST_F(QuickTurn, EventsOnceAndTheExitAlwaysEnds) {
  ActivityRig rig;
  Heard turns("quickturn_180", *rig.hero), onTarget("quickturn_180_onTarget", *rig.hero), ends("quickturn_end", *rig.hero);
  rig.camera.present = true;
  rig.camera.state.kind = zyn::PlayerCameraState::kQuickTurnOptionsKind;
  zyn::QuickTurn_Enter(rig.sc);
  zyn::QuickTurn_Update(rig.sc);
  EXPECT_EQ(turns.count, 1);
  EXPECT_EQ(onTarget.count, 0);
  zyn::QuickTurn_Exit(rig.sc);
  EXPECT_EQ(ends.count, 1);
  EXPECT_EQ(rig.camera.options, (std::vector<bool>{false, true}));
  EXPECT_FALSE(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "qt_inTurn").GetBool());
  EXPECT_FLOAT_EQ(Published(rig, "quickturn_yawangle"), 0.0f);
  // Without a camera only the in-turn flag is published; the exit still ends.
  ActivityRig bare;
  zyn::QuickTurn_Enter(bare.sc);
  EXPECT_TRUE(zyn::VariableRef::MakeInstanceVariable(*bare.hero, "qt_inTurn").GetBool());
  EXPECT_EQ(bare.sc->work.activity.quickTurnSent, 0);
}

}  // namespace quick_turn_test
