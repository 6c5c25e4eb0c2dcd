// The grapple's wall probes: the scaled plane component, the wall toward a direction and under
// the swing (refusals, reach, flagged and tilted walls, the probe order and the miss counter),
// hanging her on the rope while she turns toward the wall, and the rope's aim point.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/grapple/GrappleWallProbes.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/grapple/GrappleWalls.h"

namespace grapple_wall_probes_test {

using test_activities::Near;
using test_grapple::GrappleWalls;
using zyn::Vector3;

zyn::GrappleTargetSlot Unwritten() {
  zyn::GrappleTargetSlot slot = {};
  slot.point = {7.0f, 7.0f, 7.0f, 0.0f};
  slot.missCount = 9;
  return slot;
}

TEST(PlaneComponentScaled, KeepsTheVectorForAZeroAxisAndScalesBySineSquared) {
  const float h = std::sqrt(0.5f);
  struct Case {
    Vector3 axis, v, expected;
  } cases[] = {
      {{0.0f, 0.0f, 0.0f, 0.0f}, {3.0f, -4.0f, 5.0f, 0.0f}, {3.0f, -4.0f, 5.0f, 0.0f}},
      {{1e-5f, 0.0f, 0.0f, 0.0f}, {3.0f, -4.0f, 5.0f, 0.0f}, {3.0f, -4.0f, 5.0f, 0.0f}},
      {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f, 0.0f}},          // at 90 degrees
      {{1.0f, 0.0f, 0.0f, 0.0f}, {10.0f * h, 10.0f * h, 0.0f, 0.0f}, {0.0f, 5.0f, 0.0f, 0.0f}},  // 45: half
      {{0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 8.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},            // along the axis
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(zyn::PlaneComponentScaled(c.axis, c.v), c.expected, 2e-3f)) << c.v.x;
}

TEST(GrappleWallProbes, HerBonePointsStandAtHerPositionOnTheRig) {
  GrappleWalls w;
  w.Place({10.0f, 20.0f, 100.0f, 0.0f}, 0.0f);
  EXPECT_TRUE(Near(zyn::Grapple::BoneOnePoint(*w.g.rig.player), {10.0f, 20.0f, 100.0f, 0.0f}));
  EXPECT_TRUE(Near(zyn::Grapple::FacingDirection(*w.g.rig.player), {0.0f, -1.0f, 0.0f, 0.0f}));
}

// With the reach bone at her origin the reach is (100 + 15) and the ray 1.5 times that; the
// anchor straight above takes nothing off.
TEST(FindWallInDirection, FindsAWallWithinReachAndWritesTheSlot) {
  struct Case {
    float wallX;
    bool found;
  } cases[] = {{60.0f, true}, {114.0f, true}, {116.0f, false}, {170.0f, false}};
  for (const Case& c : cases) {
    GrappleWalls w;
    w.Place({0.0f, 0.0f, 100.0f, 0.0f}, 0.0f);
    w.g.AddUserBody({0.0f, 0.0f, 100.0f, 0.0f});
    w.g.AddAnchorBody({0.0f, 0.0f, 600.0f, 0.0f});
    w.WallFacingMinusX(c.wallX);
    w.rays.Settle();
    zyn::GrappleTargetSlot slot = Unwritten();
    EXPECT_EQ(zyn::Grapple::FindWallInDirection(&slot, *w.g.rig.player, {1.0f, 0.0f, 0.0f, 0.0f}), c.found) << c.wallX;
    if (c.found) {
      EXPECT_TRUE(Near(slot.point, {c.wallX, 0.0f, 100.0f, 0.0f}, 1e-2f));
      EXPECT_TRUE(Near(slot.direction, {-1.0f, 0.0f, 0.0f, 0.0f}, 1e-3f));
      EXPECT_EQ(slot.valid, 1);
      EXPECT_EQ(slot.missCount, 0u);
    } else {
      EXPECT_EQ(slot.missCount, 9u) << "a failed probe leaves the slot alone";
    }
  }
}

TEST(FindWallInDirection, AnAnchorOnTheOpenSideShortensTheReach) {
  // The anchor 40 out from the wall's plane: only walls nearer than 115 - 40 count.
  for (const auto& [wallX, found] : {std::pair{70.0f, true}, std::pair{80.0f, false}}) {
    GrappleWalls w;
    w.Place({0.0f, 0.0f, 100.0f, 0.0f}, 0.0f);
    w.g.AddUserBody({0.0f, 0.0f, 100.0f, 0.0f});
    w.g.AddAnchorBody({-40.0f, 0.0f, 600.0f, 0.0f});
    w.WallFacingMinusX(wallX);
    w.rays.Settle();
    zyn::GrappleTargetSlot slot = {};
    EXPECT_EQ(zyn::Grapple::FindWallInDirection(&slot, *w.g.rig.player, {1.0f, 0.0f, 0.0f, 0.0f}), found) << wallX;
  }
}

TEST(FindWallInDirection, RefusesNearZeroDirectionsMissingPartsAndUnusableSurfaces) {
  enum What { kNearZero, kNoGrapple, kNoAnchor, kFlagged, kGroundBelow };
  for (What what : {kNearZero, kNoGrapple, kNoAnchor, kFlagged, kGroundBelow}) {
    GrappleWalls w;
    w.Place({0.0f, 0.0f, 100.0f, 0.0f}, 0.0f);
    w.g.AddUserBody({0.0f, 0.0f, 100.0f, 0.0f});
    if (what != kNoAnchor) w.g.AddAnchorBody({0.0f, 0.0f, 600.0f, 0.0f});
    if (what == kNoGrapple) w.g.DropGrapple();
    zyn::CollisionGeomEntry* wall = w.WallFacingMinusX(60.0f);
    if (what == kFlagged) w.flags.flagged.insert(wall);
    w.rays.Settle();
    Vector3 d = {1.0f, 0.0f, 0.0f, 0.0f};
    if (what == kNearZero) d = {1.0f / 20000.0f, -1.0f / 20000.0f, 0.0f, 0.0f};
    // The floor 100 below: a surface far more than 30 degrees off vertical is never a wall.
    if (what == kGroundBelow) d = {0.0f, 0.0f, -1.0f, 0.0f};
    zyn::GrappleTargetSlot slot = Unwritten();
    EXPECT_FALSE(zyn::Grapple::FindWallInDirection(&slot, *w.g.rig.player, d)) << what;
    EXPECT_EQ(slot.missCount, 9u) << what;
    EXPECT_EQ(slot.valid, 0) << what;
  }
}

// The anchor straight above the user body: no direct ray; the horizontal probes from the arc's
// bottom go along her facing, then +90, +180 and +270 degrees.
TEST(FindSwingWall, ProbesFromTheArcBottomInQuarterTurnsAndCountsAMiss) {
  struct Case {
    int quarter;  // the quarter turn from her facing (0, -y) at which the wall stands
  } cases[] = {{0}, {1}, {2}, {3}};
  for (const Case& c : cases) {
    GrappleWalls w;
    w.Place({0.0f, 0.0f, 300.0f, 0.0f}, 0.0f);
    w.g.AddUserBody({0.0f, 0.0f, 300.0f, 0.0f});
    w.g.AddAnchorBody({0.0f, 0.0f, 500.0f, 0.0f});  // rope 200 long: the bottom at z = 300
    const Vector3 out = zyn::RotateVectorAboutZ({0.0f, -1.0f, 0.0f, 0.0f}, 1.5707964f * static_cast<float>(c.quarter));
    // A thin wall 80 out along that direction, facing back toward the bottom.
    w.rays.AddBox({out.x * 90.0f, out.y * 90.0f, 200.0f, 0.0f},
                  {std::fabs(out.x) > 0.5f ? 10.0f : 100.0f, std::fabs(out.y) > 0.5f ? 10.0f : 100.0f, 200.0f, 0.0f},
                  nullptr);
    w.rays.Settle();
    zyn::GrappleTargetSlot slot = Unwritten();
    ASSERT_TRUE(zyn::Grapple::FindSwingWall(&slot, *w.g.rig.player)) << c.quarter;
    EXPECT_TRUE(Near(slot.direction, {-out.x, -out.y, 0.0f, 0.0f}, 2e-3f)) << c.quarter;
    EXPECT_TRUE(Near(slot.point, {out.x * 80.0f, out.y * 80.0f, 300.0f, 0.0f}, 1e-2f)) << c.quarter;
    EXPECT_EQ(slot.valid, 1);
    EXPECT_EQ(slot.missCount, 1u) << "cleared, then one more";
  }
}

TEST(FindSwingWall, TakesTheWallOnTheRopeLineAndStopsAtGroundThere) {
  {
    // Swung out: the line from her down to the arc's bottom crosses a wall.
    GrappleWalls w;
    w.Place({150.0f, 0.0f, 300.0f, 0.0f}, 0.0f);
    w.g.AddUserBody({150.0f, 0.0f, 300.0f, 0.0f});
    w.g.AddAnchorBody({0.0f, 0.0f, 450.0f, 0.0f});
    w.WallFacingPlusX(100.0f);
    w.rays.Settle();
    zyn::GrappleTargetSlot slot = {};
    ASSERT_TRUE(zyn::Grapple::FindSwingWall(&slot, *w.g.rig.player));
    EXPECT_TRUE(Near(slot.direction, {1.0f, 0.0f, 0.0f, 0.0f}, 2e-3f));
    EXPECT_NEAR(slot.point.x, 100.0f, 1e-2f);
  }
  {
    // The arc's bottom lies under the floor: the line meets the ground, which ends the probe
    // even with a wall ahead of the bottom.
    GrappleWalls w;
    w.Place({150.0f, 0.0f, 50.0f, 0.0f}, 0.0f);
    w.g.AddUserBody({150.0f, 0.0f, 50.0f, 0.0f});
    w.g.AddAnchorBody({0.0f, 0.0f, 200.0f, 0.0f});
    w.WallFacingMinusY(60.0f);
    w.rays.Settle();
    zyn::GrappleTargetSlot slot = Unwritten();
    EXPECT_FALSE(zyn::Grapple::FindSwingWall(&slot, *w.g.rig.player));
    EXPECT_EQ(slot.valid, 0);
    EXPECT_EQ(slot.missCount, 0u);
  }
}

TEST(FindSwingWall, ARopeWithoutAnAnchorBodyOrAFlaggedWallFindsNothing) {
  for (bool anchored : {false, true}) {
    GrappleWalls w;
    w.Place({0.0f, 0.0f, 300.0f, 0.0f}, 0.0f);
    w.g.AddUserBody({0.0f, 0.0f, 300.0f, 0.0f});
    if (anchored) w.g.AddAnchorBody({0.0f, 0.0f, 500.0f, 0.0f});
    zyn::CollisionGeomEntry* wall = w.WallFacingPlusX(-60.0f);
    if (anchored) w.flags.flagged.insert(wall);
    w.rays.Settle();
    zyn::GrappleTargetSlot slot = Unwritten();
    slot.valid = 1;
    EXPECT_FALSE(zyn::Grapple::FindSwingWall(&slot, *w.g.rig.player)) << anchored;
    EXPECT_EQ(slot.valid, 0) << anchored;
    EXPECT_EQ(slot.missCount, 0u) << anchored;
  }
}

// Her skeleton's bone 1 rides 40 above her origin and her reach bone (2) 30 out from it: the
// probe reaches 30 + 15, and hanging puts bone 1, not her origin, on the user body.
TEST(GrappleWallProbes, HerBonesSetTheReachAndWhereSheHangs) {
  GrappleWalls w({{1116, std::bit_cast<float>(int32_t{2})}});
  zyn::TransformComponentTable().Construct("TransformComponentArray");  // outlives earlier tests' worlds
  zyn::TransformComponent* transform = zyn::TransformComponent::Create(*w.g.rig.hero);
  ASSERT_NE(transform, nullptr);
  transform->AllocateMatrices(3, true);
  w.Place({0.0f, 0.0f, 100.0f, 0.0f}, 0.0f);
  transform->current[1].BuildTranslation(Vector3{0.0f, 0.0f, 140.0f, 0.0f});
  transform->current[2].BuildTranslation(Vector3{0.0f, 30.0f, 120.0f, 0.0f});
  w.g.AddAnchorBody({0.0f, 0.0f, 600.0f, 0.0f});
  w.g.AddRappelBody({0.0f, 0.0f, 400.0f, 0.0f});
  w.WallFacingMinusX(44.0f, 0.0f);
  w.WallFacingPlusX(-46.0f, 0.0f);
  w.rays.Settle();
  zyn::GrappleTargetSlot slot = {};
  EXPECT_TRUE(zyn::Grapple::FindWallInDirection(&slot, *w.g.rig.player, {1.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_NEAR(slot.point.z, 140.0f, 1e-2f) << "from her bone-1 point without a user body";
  EXPECT_FALSE(zyn::Grapple::FindWallInDirection(&slot, *w.g.rig.player, {-1.0f, 0.0f, 0.0f, 0.0f}));
  w.g.AddUserBody({10.0f, 20.0f, 300.0f, 0.0f});
  zyn::Grapple::HangFromRope(*w.g.rig.player, *w.g.rig.player->stateControl->activityData);
  EXPECT_TRUE(Near(w.g.rig.hero->position, {10.0f, 20.0f, 260.0f, 0.0f}, 1e-3f));
  zyn::TransformComponentTable().Remove(transform);
}

struct Hang {
  GrappleWalls w;
  zyn::PlayerActivityData& data;
  Hang() : data(*w.g.rig.player->stateControl->activityData) {
    w.Place({0.0f, 0.0f, 100.0f, 0.0f}, 0.0f);
    w.g.AddUserBody({30.0f, -20.0f, 140.0f, 0.0f});
    w.g.AddRappelBody({30.0f, -20.0f, 300.0f, 0.0f});
  }
};

TEST(HangFromRope, PutsHerOnTheUserBodyAndTurnsHerTowardTheWallAtTheTurnRates) {
  Hang h;
  zyn::GrappleTargetSlot& first = h.data.ledge.grapple[0];
  first = {{100.0f, 0.0f, 100.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};  // she is to face -x
  zyn::Grapple::HangFromRope(*h.w.g.rig.player, h.data);
  const zyn::Instance& hero = *h.w.g.rig.hero;
  EXPECT_TRUE(Near(hero.position, {30.0f, -20.0f, 140.0f, 0.0f}, 1e-3f));
  // Facing -y, her heading goes 12 degrees per frame the shorter way toward facing -x (270).
  const float step = 0.20943952f * zyn::activity::FrameStep();
  EXPECT_NEAR(zyn::AngleDifference(0.0f, hero.rotation.z), -step, 1e-4f);
  EXPECT_NEAR(hero.rotation.x, 0.0f, 1e-5f);
  EXPECT_NEAR(h.w.g.rope.userHeading, zyn::WrapAngleTwoPi(hero.rotation.z + 3.14159265f), 1e-4f);
  for (int i = 0; i < 40; ++i) zyn::Grapple::HangFromRope(*h.w.g.rig.player, h.data);
  EXPECT_NEAR(zyn::AngleDifference(hero.rotation.z, 1.5f * 3.14159265f), 0.0f, 1e-4f);
}

TEST(HangFromRope, PitchAndRollTurnAtMostFourDegreesAFrame) {
  Hang h;
  h.w.g.rig.hero->rotation = {0.5f, 0.0f, 0.0f, 0};
  h.data.ledge.grapple[2] = {{0.0f, -100.0f, 100.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 1, 0};  // the wall ahead
  zyn::Grapple::HangFromRope(*h.w.g.rig.player, h.data);
  const zyn::Instance& hero = *h.w.g.rig.hero;
  EXPECT_NEAR(hero.rotation.x, 0.5f - 0.06981317f * zyn::activity::FrameStep(), 1e-4f);
  EXPECT_NEAR(zyn::AngleDifference(0.0f, hero.rotation.z), 0.0f, 1e-4f);
}

TEST(HangFromRope, NeedsBothRopeBodiesAndOnlyTurnsWithAWall) {
  {
    Hang h;
    h.w.g.rope.rappelBody = nullptr;
    h.data.ledge.grapple[0] = {{}, {1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
    zyn::Grapple::HangFromRope(*h.w.g.rig.player, h.data);
    EXPECT_TRUE(Near(h.w.g.rig.hero->position, {0.0f, 0.0f, 100.0f, 0.0f}));
    EXPECT_EQ(h.w.g.rig.hero->rotation.z, 0.0f);
  }
  {
    Hang h;  // no slot holds a wall: she hangs but does not turn
    zyn::Grapple::HangFromRope(*h.w.g.rig.player, h.data);
    EXPECT_TRUE(Near(h.w.g.rig.hero->position, {30.0f, -20.0f, 140.0f, 0.0f}, 1e-3f));
    EXPECT_EQ(h.w.g.rig.hero->rotation.z, 0.0f);
  }
}

TEST(HangFromRope, Entry369TurnsHerAgainstHerSwing) {
  Hang h;
  h.w.g.rig.SetBool(369, true);
  h.data.grapple.velocity = {0.0f, 50.0f, -30.0f, 0.0f};  // swinging toward +y: she is to face +y
  h.data.ledge.grapple[0] = {{}, {1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
  for (int i = 0; i < 40; ++i) zyn::Grapple::HangFromRope(*h.w.g.rig.player, h.data);
  EXPECT_NEAR(zyn::AngleDifference(h.w.g.rig.hero->rotation.z, 3.14159265f), 0.0f, 1e-4f);
}

TEST(GetAimPoint, AnchorThenAimModeThenAheadOfHer) {
  GrappleWalls w;
  w.Place({0.0f, 0.0f, 100.0f, 0.0f}, 0.0f);
  zyn::Player& player = *w.g.rig.player;
  Vector3 out;
  EXPECT_TRUE(Near(zyn::Grapple::GetAimPoint(player, &out), {0.0f, -1000.0f, 100.0f, 0.0f}, 1e-2f));
  if (player.combat != nullptr) {
    player.combat->flags |= zyn::PlayerCombat::kAimTargetMode;
    player.combat->aimTarget.aimPoint = {5.0f, 6.0f, 7.0f, 0.0f};
    EXPECT_TRUE(Near(zyn::Grapple::GetAimPoint(player, &out), {5.0f, 6.0f, 7.0f, 0.0f}));
  }
  w.g.AddAnchorBody({1.0f, 2.0f, 900.0f, 0.0f});
  EXPECT_TRUE(Near(zyn::Grapple::GetAimPoint(player, &out), {1.0f, 2.0f, 900.0f, 0.0f}));
  w.g.DropGrapple();
  EXPECT_TRUE(Near(zyn::Grapple::GetAimPoint(player, &out), {0.0f, 0.0f, 0.0f, 0.0f}));
}

}  // namespace grapple_wall_probes_test
