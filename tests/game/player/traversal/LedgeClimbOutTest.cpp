// The ledge climb-out codes: no floor below (12), a plain top (1), a top over ground (2) or a
// step (5), and at a joint of a corner-classified markup a corner top (8) or a blocking corner
// (11); plus the stick frame of the ledge states and the quick-turn and camera getters.
#include <gtest/gtest.h>

#include <vector>

#include "engine/collision/rays/RayHitSurfaces.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/services/camera/PlayerCameraFrames.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/CameraVariableGetters.h"
#include "game/player/traversal/targets/LedgeClimbOut.h"
#include "game/player/traversal/targets/LedgeStickFrame.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace ledge_climb_out_test {

using test_activities::ActivityRig;
using test_activities::Halves;
using test_activities::Near;

class FlagEverything final : public zyn::RayHitSurfaces {
 public:
  uint32_t StaticFlags(const zyn::RayHit&) override { return 0x40; }
  uint32_t DynamicFlags(const zyn::RayHit&) override { return 0; }
};

// A ledge at z = 0 running (0, 0) -> (100, 0) -> (100, 100). The climb-out probe runs 100 out
// of the attach frame 10 above it without rise; the ground probes reach from 10 above a point
// to tuning float 16 (the low offset) and code 5 needs tuning float 20.
struct Setting {
  float low;
  float step;
};
class ClimbOutCodes : public ::testing::Test {
 protected:
  explicit ClimbOutCodes(Setting s = {-30.0f, -40.0f})
      : rig({{16, s.low}, {20, s.step}, {2162, Halves(0, 100)}, {2166, Halves(0, 0)}, {2172, Halves(10, 0)},
             {2228, 30.0f}, {2212, 100.0f}}),
        block({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 100, 0, 0}}),
        ledge(test::MarkupOver(block, 0)) {}
  void HangAt(float x, const zyn::Vector3& point) {
    zyn::MarkupProbes::GetSegmentFrame(*rig.player, &zyn::GetLedgeState(rig.sc)->attachFrame, ledge, x, point, true);
  }
  int32_t Classify(float x, bool corner) {
    rig.player->ledgeClimbOutCode = -1;
    zyn::Ledge::ClassifyClimbOut(rig.sc, ledge, x, corner);
    return rig.player->ledgeClimbOutCode;
  }
  float GroundDistance() { return zyn::GetLedgeClimbOut(rig.sc)->groundDistance; }
  test::RayWorld rays;
  ActivityRig rig;
  test::MarkupDataBlock block;
  zyn::Markup ledge;
};

TEST_F(ClimbOutCodes, NoFloorBelowGivesTwelve) {
  // She holds the ledge 50 above the floor, which stays closer than tuning 2212 for a long time.
  rig.player->candidateTarget.markup = &ledge;
  rig.player->ledgeGrabPoint = {57, 0, 50, 0};
  rig.player->facingIntoSurface = 1;
  HangAt(0.57f, {57, 0, 0, 0});
  EXPECT_EQ(Classify(0.57f, false), zyn::Ledge::kClimbOutNoFloor);
  EXPECT_EQ(rig.player->facingIntoSurface, 0);
}

TEST_F(ClimbOutCodes, ClearTopOverGroundGivesTwoWithTheElevation) {
  HangAt(0.57f, {57, 0, 0, 0});
  EXPECT_EQ(Classify(0.57f, false), zyn::Ledge::kClimbOutToGround);
  EXPECT_FLOAT_EQ(GroundDistance(), 0.0f);  // the floor lies level with the ledge
  EXPECT_NEAR(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "player_ledge_pullup_to_ground_elevation").GetFloat(),
              0.0f, 1e-4f);
}

TEST_F(ClimbOutCodes, ObstacleAheadGivesOneWithTheGroundShortOfIt) {
  FlagEverything flags;
  zyn::ScopedService<zyn::RayHitSurfaces> use(zyn::RayHitSurfacesSlot(), flags);
  // A block 40 out: the ground is probed 20 short of it, and a dynamic hit leaves her normals.
  rays.AddBox({57, 60, 10, 0}, {20, 20, 10, 0}, nullptr);
  rays.Settle();
  rig.player->groundNormal = {0, 0, 1, 0};
  HangAt(0.57f, {57, 0, 0, 0});
  EXPECT_EQ(Classify(0.57f, false), zyn::Ledge::kClimbOutPlain);
  EXPECT_FLOAT_EQ(GroundDistance(), 0.0f);
  EXPECT_TRUE(Near(rig.player->groundNormal, {0, 0, 1, 0}));
  EXPECT_EQ(rig.player->facingIntoSurface, 0);
}

TEST_F(ClimbOutCodes, CornerTopAndBlockingCornerAtAJoint) {
  // Both sides of the joint near (100, 0) have a clear top: code 8 before the probe's hit is looked at.
  rays.AddBox({40, 60, 10, 0}, {20, 20, 10, 0}, nullptr);
  rays.Settle();
  HangAt(0.98f, {98, 0, 0, 0});
  EXPECT_EQ(Classify(0.98f, true), zyn::Ledge::kClimbOutCorner);
  // Without the corner flag the joint is an ordinary top.
  EXPECT_NE(Classify(0.98f, false), zyn::Ledge::kClimbOutCorner);
  // Segment 1's side blocked while she stays still: the corner blocks (11), and the classification
  // goes on: a clear top in front of her still reads as one, an obstacle keeps the corner's 11.
  rays.AddBox({80, 43, 10, 0}, {3, 3, 3, 0}, nullptr);
  rays.Settle();
  rig.SetValue(172, zyn::StateControlValue::kEnum, 450);
  EXPECT_EQ(Classify(0.98f, true), zyn::Ledge::kClimbOutToGround);
  rays.AddBox({98, 30, 10, 0}, {3, 3, 3, 0}, nullptr);
  rays.Settle();
  EXPECT_EQ(Classify(0.98f, true), zyn::Ledge::kClimbOutCornerBlocked);
}

// The ground probe reaching upward (low above high) can stop short of the low offset: a step.
class StepCodes : public ClimbOutCodes {
 protected:
  StepCodes() : ClimbOutCodes({40.0f, 15.0f}) {}
};

TEST_F(StepCodes, StepBetweenTheThresholdsGivesFiveElseOne) {
  HangAt(0.57f, {57, 0, 0, 0});
  struct Case {
    float ceiling;
    int32_t want;
  };
  const Case cases[] = {{20.0f, zyn::Ledge::kClimbOutToStep}, {12.0f, zyn::Ledge::kClimbOutPlain}};
  for (const Case& c : cases) {
    test::RayWorld world;
    world.AddBox({57, 50, c.ceiling + 5.0f, 0}, {4, 4, 5, 0}, nullptr);
    world.Settle();
    EXPECT_EQ(Classify(0.57f, false), c.want) << c.ceiling;
    EXPECT_FLOAT_EQ(GroundDistance(), c.ceiling);
  }
}

// The stick frame: her side axis with up, forward or halfway between.
class FixedCamera final : public zyn::PlayerCameraFrames {
 public:
  bool ViewAxis(zyn::Instance&, zyn::Vector3* out) override {
    *out = axis;
    return true;
  }
  bool IsCinematicCamera(zyn::Instance&) override { return cinematic; }
  void StoredSettings(zyn::Instance&, zyn::Matrix*, float*) override {}
  zyn::Vector3 axis = {0, 1, 0, 0};
  bool cinematic = false;
};

TEST(LedgeStickFrame, AxisChoiceAndTheFirstPlayerRule) {
  ActivityRig rig;
  FixedCamera camera;
  zyn::ScopedService<zyn::PlayerCameraFrames> use(zyn::PlayerCameraFramesSlot(), camera);
  rig.hero->rotation.z = 0.0f;  // forward (0, -1, 0), up (0, 0, 1)
  const zyn::Vector3 up = {0, 0, 1, 0}, forward = {0, -1, 0, 0};
  const zyn::Vector3 half = {0, -0.4472136f, 0.8944272f, 0};
  struct Case {
    const char* what;
    bool horizontal, vertical;
    zyn::Vector3 view;
    zyn::Vector3 want;
  };
  const Case cases[] = {
      {"neither: halfway", false, false, {0, -1, 0, 0}, half},
      {"horizontal: forward", true, false, {0, -1, 0, 0}, forward},
      {"vertical wins over horizontal", true, true, {0, -1, 0, 0}, up},
      {"camera looking back at her: forward", false, false, {0, 1, 0, 0}, forward},
  };
  rig.controls.device = 0;
  for (const Case& c : cases) {
    rig.controls.frames.clear();
    zyn::VariableRef::MakeInstanceVariable(*rig.hero, "ledgecontrol_horizontal").SetBool(c.horizontal);
    zyn::VariableRef::MakeInstanceVariable(*rig.hero, "ledgecontrol_vertical").SetBool(c.vertical);
    camera.axis = c.view;
    zyn::Ledge::UpdateStickFrame(rig.sc);
    ASSERT_EQ(rig.controls.frames.size(), 1u) << c.what;
    EXPECT_TRUE(Near(rig.controls.frames[0].right, c.want, 1e-3f)) << c.what;
    EXPECT_TRUE(Near(rig.controls.frames[0].forward, {}, 0.0f)) << c.what;
  }
  // Another local controller than 0 gets no frame.
  rig.controls.frames.clear();
  rig.controls.device = 1;
  zyn::Ledge::UpdateStickFrame(rig.sc);
  EXPECT_TRUE(rig.controls.frames.empty());
  // The stick begins with entry 407's turn rate, 45 degrees without one.
  rig.controls.device = 0;
  zyn::Ledge::BeginStickFrame(rig.sc);
  EXPECT_NEAR(rig.player->moveTurnRate, 45.0f * zyn::kRadiansPerDegree, 1e-6f);
  rig.SetFloat(407, 30.0f);
  zyn::Ledge::BeginStickFrame(rig.sc);
  EXPECT_NEAR(rig.player->moveTurnRate, 30.0f * zyn::kRadiansPerDegree, 1e-6f);
}

TEST(CameraVariableGetters, QuickTurnFloatsAndCameraFlags) {
  ActivityRig rig;
  FixedCamera camera;
  zyn::ScopedService<zyn::PlayerCameraFrames> use(zyn::PlayerCameraFramesSlot(), camera);
  auto context = [&](const char* name) {
    zyn::Symbol symbol;
    zyn::Symbol::FromName(symbol, name, true);
    return zyn::PlayerVariableContext{rig.hero, symbol.Id(), rig.sc};
  };
  zyn::PlayerVariableContext yaw = context("player_quickturn_yawangle");
  zyn::PlayerVariableContext pitch = context("player_quickturn_pitchangle");
  zyn::PlayerVariableContext other = context("player_quickturn_other");
  EXPECT_FLOAT_EQ(zyn::QuickTurnAngleGetter(&yaw), 0.0f);  // no variable yet
  zyn::VariableRef::MakeInstanceVariable(*rig.hero, "quickturn_yawangle").SetFloat(35.0f);
  zyn::VariableRef::MakeInstanceVariable(*rig.hero, "quickturn_pitchangle").SetInt(7);  // not a float
  EXPECT_FLOAT_EQ(zyn::QuickTurnAngleGetter(&yaw), 35.0f);
  EXPECT_FLOAT_EQ(zyn::QuickTurnAngleGetter(&pitch), 0.0f);
  EXPECT_FLOAT_EQ(zyn::QuickTurnAngleGetter(&other), 0.0f);

  zyn::PlayerVariableContext cine = context("player_camera_iscinecam");
  zyn::PlayerVariableContext shoulder = context("player_camera_left_shoulder");
  EXPECT_EQ(zyn::CameraFlagGetter(&cine), 0u);
  camera.cinematic = true;
  EXPECT_EQ(zyn::CameraFlagGetter(&cine), 1u);
  // On her master the shoulder is controller 3's entry 439, which a one-controller player lacks.
  zyn::VariableRef::MakeInstanceVariable(*rig.hero, "cameraleftshoulder").SetBool(1);
  EXPECT_EQ(zyn::CameraFlagGetter(&shoulder), 0u);
  EXPECT_EQ(zyn::CameraFlagGetter(&other), 0u);
}

}  // namespace ledge_climb_out_test
