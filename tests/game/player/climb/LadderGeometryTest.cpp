// The ladder geometry: the rung a point snaps to (with the rounding past a rung and the
// usable end), the ground limit beside her, the grab pose and the body position.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/climb/LadderGeometry.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/climb/LadderMarkups.h"
#include "tests/support/RayWorld.h"

namespace ladder_geometry_test {

using test_activities::ActivityRig;
using test_activities::Near;

float Bits(int32_t n) {
  float f;
  std::memcpy(&f, &n, sizeof f);
  return f;
}

// Spacing 20, two untargetable rungs, stand-off 30, grab depth 25, first-rung offset 10: eleven
// rungs from z 300 down, the lowest usable point at z 120.
const test_activities::Tuning kLadderTuning = {{2308, 20.0f}, {2312, Bits(2)}, {2316, 30.0f}, {2324, 25.0f}, {2328, 10.0f}};

TEST(LadderGeometry, ProjectOntoPlaneThenLine) {
  zyn::Vector3 line, plane;
  zyn::ProjectOntoPlaneThenLine(&line, &plane, {5, -30, 250, 0}, {0, 1, 0, 0}, {0, 0, 300, 0}, {0, 0, 100, 0});
  EXPECT_TRUE(Near(plane, {5, 0, 250, 0}));
  EXPECT_TRUE(Near(line, {0, 0, 250, 0}));
  // The line is not bounded by its ends.
  zyn::ProjectOntoPlaneThenLine(&line, nullptr, {5, -30, 400, 0}, {0, 1, 0, 0}, {0, 0, 300, 0}, {0, 0, 100, 0});
  EXPECT_TRUE(Near(line, {0, 0, 400, 0}));
}

TEST(LadderGeometry, FrameOfAVerticalLadder) {
  test_climb::LadderMarkups markups({0, 1, 0, 0});
  test::MarkupDataBlock block = test_climb::LadderBlock();
  const zyn::Markup ladder = test::MarkupOver(block, 0);
  const zyn::LadderFrame f = zyn::Ladder::GetFrame(ladder);
  EXPECT_TRUE(Near(f.side, {1, 0, 0, 0}));
  EXPECT_TRUE(Near(f.normal, {0, 1, 0, 0}));
  EXPECT_TRUE(Near(f.third, {0, 0, 1, 0}));
}

TEST(LadderGeometry, RungCorrectionSnapsToRungsAndTheUsableEnd) {
  ActivityRig rig(kLadderTuning);
  test_climb::LadderMarkups markups({0, 1, 0, 0});
  test::MarkupDataBlock block = test_climb::LadderBlock();
  const zyn::Markup ladder = test::MarkupOver(block, 0);
  rig.hero->position = {0, -30, 290, 0};  // above the ground-limit height: no ray
  struct Case {
    float z;
    float correction;
  };
  const Case cases[] = {
      {300.0f, 0.0f},    // level with the top: rung 0
      {291.0f, -11.0f},  // 0.45 of a spacing below the top already snaps to rung 1
      {293.0f, 7.0f},    // 0.35 below: rung 0
      {310.0f, -10.0f},  // above the ladder: rung 0
      {125.0f, -5.0f},   // rung 9, the last usable one
      {110.0f, 10.0f},   // beyond the usable end: pulled to it, not to a rung
      {50.0f, 70.0f},
  };
  for (const Case& c : cases) {
    const zyn::Vector3 d = zyn::Ladder::RungCorrection(*rig.player, ladder, {5, -30, c.z, 0});
    EXPECT_TRUE(Near(d, {0, 0, c.correction, 0})) << c.z;
  }
}

TEST(LadderGeometry, GroundCloserThanTheUsableEndLimitsIt) {
  ActivityRig rig(kLadderTuning);
  test_climb::LadderMarkups markups({0, 1, 0, 0});
  test::MarkupDataBlock block = test_climb::LadderBlock();
  const zyn::Markup ladder = test::MarkupOver(block, 0);
  test::RayWorld rays;
  rays.AddBox({0, -30, 140, 0}, {10, 10, 1, 0}, nullptr);  // a floor at z 141 beside the ladder
  rays.Settle();
  rig.hero->position = {0, -30, 150, 0};
  // The ground point is the hit raised by the first-rung offset: z 151.
  EXPECT_TRUE(Near(zyn::Ladder::RungCorrection(*rig.player, ladder, {5, -30, 140, 0}), {0, 0, 11, 0}));
  // Points above it still snap to rungs.
  EXPECT_TRUE(Near(zyn::Ladder::RungCorrection(*rig.player, ladder, {5, -30, 163, 0}), {0, 0, -3, 0}));
  // Without the floor the usable end holds again.
  rig.hero->position = {0, -30, 290, 0};
  EXPECT_TRUE(Near(zyn::Ladder::RungCorrection(*rig.player, ladder, {5, -30, 140, 0}), {0, 0, 0, 0}));
}

TEST(LadderGeometry, SpacingOfZeroPutsEveryPointOnTheTopRung) {
  ActivityRig rig({{2308, 0.0f}});
  test_climb::LadderMarkups markups({0, 1, 0, 0});
  test::MarkupDataBlock block = test_climb::LadderBlock();
  const zyn::Markup ladder = test::MarkupOver(block, 0);
  rig.hero->position = {0, -30, 500, 0};
  EXPECT_TRUE(Near(zyn::Ladder::RungCorrection(*rig.player, ladder, {0, -30, 250, 0}), {0, 0, 50, 0}));
}

TEST(LadderGeometry, GrabPoseAndBodyPosition) {
  ActivityRig rig(kLadderTuning);
  test_climb::LadderMarkups markups({0, 1, 0, 0});
  test::MarkupDataBlock block = test_climb::LadderBlock();
  const zyn::Markup ladder = test::MarkupOver(block, 0);
  rig.hero->position = {0, -30, 290, 0};
  zyn::Vector3 grab, root;
  zyn::Ladder::GrabPose(*rig.player, &grab, &root, {5, -30, 291, 0}, ladder);
  // On rung 1 (z 280), centred between the rails (x 20).
  EXPECT_TRUE(Near(grab, {20, -30, 280, 0}));
  // The grab depth off the ladder and the first-rung offset down it.
  EXPECT_TRUE(Near(root, {20, -55, 270, 0}));
  // The body position drops by the offset in z itself and adds half the width without centring.
  EXPECT_TRUE(Near(zyn::Ladder::BodyPosition(*rig.player, {5, -30, 291, 0}, ladder), {25, -55, 270, 0}));
}

}  // namespace ladder_geometry_test
