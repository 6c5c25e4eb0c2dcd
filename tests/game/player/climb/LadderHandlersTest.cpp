// The ladder handlers: entry 74's Exit onto her rung (unclamped above the ladder), entry 9's
// length blends, the step check at the ladder's ends with and without its probes, and the
// records that bind them in controller 0's list.
#include <gtest/gtest.h>

#include "engine/core/math/Matrix.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/climb/LadderHandlers.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/climb/LadderMarkups.h"
#include "tests/support/RayWorld.h"

namespace ladder_handlers_test {

using test_activities::ActivityRig;
using test_activities::Bits;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

// Two 16-bit tuning values in one word: the lower at the word's offset, the upper 2 past it.
float Pair(int16_t lower, int16_t upper) {
  return Bits(static_cast<int32_t>(static_cast<uint16_t>(lower)) | (static_cast<int32_t>(upper) << 16));
}

const test_activities::Tuning kLadderTuning = {{2308, 20.0f}, {2312, Bits(2)}, {2316, 30.0f}, {2324, 25.0f},
                                               {2328, 10.0f}};

TEST(LadderHandlers, BoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 74, Role::kExit), &zyn::Ladder_AlignToRung_Exit);
  EXPECT_EQ(BoundHandler(0, 74, Role::kUpdate), nullptr);
  EXPECT_EQ(BoundHandler(0, 9, Role::kUpdate), &zyn::Markup_LengthBlend_Update);
}

TEST(LadderHandlers, AlignToRungMovesOntoTheRungUnclamped) {
  ActivityRig rig(kLadderTuning);
  test_climb::LadderMarkups markups({0, 1, 0, 0});
  test::MarkupDataBlock block = test_climb::LadderBlock();
  zyn::Markup ladder = test::MarkupOver(block, 0);
  struct Case {
    zyn::Vector3 from;
    zyn::Vector3 to;
  };
  const Case cases[] = {
      // Rung 2 at her height: the offset down it, half the width across, the stand-off out.
      {{3, -40, 255, 0}, {20, -30, 250, 0}},
      // Above the top the rung index is -2 and stays so.
      {{0, -40, 340, 0}, {20, -30, 330, 0}},
  };
  for (const Case& c : cases) {
    rig.hero->position = c.from;
    rig.player->markup = nullptr;
    zyn::Ladder_AlignToRung_Exit(rig.sc);  // without a target nothing moves
    EXPECT_TRUE(Near(rig.hero->position, c.from));
    rig.player->markup = &ladder;
    const zyn::Vector3 before = rig.player->GetSourceVector(1);
    zyn::Ladder_AlignToRung_Exit(rig.sc);
    EXPECT_TRUE(Near(rig.hero->position, c.to)) << c.from.z;
    const zyn::Vector3 booked = rig.player->GetSourceVector(1);
    EXPECT_NEAR(booked.z - before.z, c.to.z - c.from.z, 1e-4f);
  }
}

TEST(LadderHandlers, LengthBlendFromTheTargetMarkup) {
  struct Case {
    float shortLength, longLength;
    bool attached;
    float x, y;
  };
  // The target's first segment is 50 long.
  const Case cases[] = {
      {40.0f, 60.0f, false, 0.5f, 0.0f}, {60.0f, 80.0f, true, 0.0f, 1.0f}, {10.0f, 30.0f, false, 1.0f, 0.0f},
      {50.0f, 50.0f, false, 0.0f, 0.0f},  // equal lengths give 0
  };
  for (const Case& c : cases) {
    ActivityRig rig({{2440, c.shortLength}, {2444, c.longLength}});
    rig.p.rig.ownerSide.hasAnimation = true;
    test::MarkupDataBlock block({{0, 0, 0, 0}, {30, 40, 0, 0}});
    zyn::Markup target = test::MarkupOver(block, 0);
    target.attached = c.attached ? 1 : 0;
    test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
    layer.parameters[1] = layer.parameters[2] = 7.0f;
    zyn::Markup_LengthBlend_Update(rig.sc);  // no target: nothing written
    EXPECT_EQ(layer.parameters[1], 7.0f);
    rig.player->markup = &target;
    zyn::Markup_LengthBlend_Update(rig.sc);
    EXPECT_NEAR(layer.parameters[1], c.x, 1e-5f) << c.shortLength;
    EXPECT_EQ(layer.parameters[2], c.y) << c.shortLength;
  }
}

TEST(LadderHandlers, StepCheckAtTheEndsAndItsProbes) {
  // Up: length 100 from height 50; down: length 100 (probing downward) from height 50.
  test_activities::Tuning tuning = kLadderTuning;
  tuning.push_back({2332, Pair(0, 100)});
  tuning.push_back({2336, Pair(0, 50)});
  tuning.push_back({2340, Pair(100, 0)});
  tuning.push_back({2344, Pair(50, 0)});
  ActivityRig rig(tuning);
  test_climb::LadderMarkups markups({0, 1, 0, 0});
  test::MarkupDataBlock block = test_climb::LadderBlock();
  zyn::Markup ladder = test::MarkupOver(block, 0);
  rig.player->markup = &ladder;
  test::RayWorld rays;
  rays.Settle();
  namespace l = zyn::Ladder;

  EXPECT_EQ(l::StepCheck(rig.sc, 3), 0u);  // not up or down
  rig.hero->position = {0, -30, 290, 0};   // at the top rung
  EXPECT_EQ(l::StepCheck(rig.sc, l::kStepUp), l::kStepAtEnd);
  EXPECT_EQ(l::StepCheck(rig.sc, l::kStepDown), 0u);
  rig.hero->position = {0, -30, 110, 0};   // at the lowest usable rung
  EXPECT_EQ(l::StepCheck(rig.sc, l::kStepDown), l::kStepAtEnd);
  EXPECT_EQ(l::StepCheck(rig.sc, l::kStepUp), 0u);

  rays.AddBox({0, -30, 400, 0}, {10, 10, 5, 0}, nullptr);  // a ceiling above her at the top
  rays.AddBox({0, -30, 80, 0}, {10, 10, 5, 0}, nullptr);   // a floor under her at the bottom
  rays.Settle();
  rig.hero->position = {0, -30, 290, 0};
  EXPECT_EQ(rig.player->contactNormal.IsZero(), true) << "no probe has met anything yet";
  EXPECT_EQ(l::StepCheck(rig.sc, l::kStepUp), l::kStepBlockedAbove);  // blocked replaces the end
  // The probe that met the ceiling keeps its underside as her contact normal.
  EXPECT_TRUE(Near(rig.player->contactNormal, {0, 0, -1, 0}));
  EXPECT_TRUE(rig.player->previousContactNormal.IsZero());
  rig.hero->position = {0, -30, 110, 0};
  EXPECT_EQ(l::StepCheck(rig.sc, l::kStepDown), l::kStepBlockedBelow);
  EXPECT_TRUE(Near(rig.player->contactNormal, {0, 0, 1, 0}));
  EXPECT_TRUE(Near(rig.player->previousContactNormal, {0, 0, -1, 0}));
  // A probe that meets nothing leaves both normals as they were.
  rig.hero->position = {0, -30, 200, 0};
  EXPECT_EQ(l::StepCheck(rig.sc, l::kStepUp), 0u);
  EXPECT_TRUE(Near(rig.player->contactNormal, {0, 0, 1, 0}));
  EXPECT_TRUE(Near(rig.player->previousContactNormal, {0, 0, -1, 0}));
}

TEST(LadderHandlers, ProbeAlongZAnswersTheLocalHeightOfTheHit) {
  ActivityRig rig(kLadderTuning);
  test::RayWorld rays;
  rays.AddBox({0, -30, 400, 0}, {10, 10, 5, 0}, nullptr);  // its underside at 395
  rays.Settle();
  zyn::Matrix frame;
  frame.SetIdentity();
  frame.m[3][0] = 0.0f;
  frame.m[3][1] = -30.0f;
  frame.m[3][2] = 290.0f;
  EXPECT_NEAR(rig.player->ProbeAlongZ(frame, 50.0f, 150.0f), 105.0f, 1e-3f);
  EXPECT_TRUE(Near(rig.player->contactNormal, {0, 0, -1, 0}));
  EXPECT_EQ(rig.player->ProbeAlongZ(frame, 50.0f, 90.0f), 90.0f) << "short of the box: the full reach";
  EXPECT_TRUE(Near(rig.player->contactNormal, {0, 0, -1, 0}));
  // Downward from above the box: its top at 405.
  frame.m[3][2] = 500.0f;
  EXPECT_NEAR(rig.player->ProbeAlongZ(frame, 0.0f, -200.0f), -95.0f, 1e-3f);
  EXPECT_TRUE(Near(rig.player->contactNormal, {0, 0, 1, 0}));
  EXPECT_TRUE(Near(rig.player->previousContactNormal, {0, 0, -1, 0}));
}

TEST(LadderHandlers, StepCheckWithoutProbeLengthsProbesNothing) {
  ActivityRig rig(kLadderTuning);
  test_climb::LadderMarkups markups({0, 1, 0, 0});
  test::MarkupDataBlock block = test_climb::LadderBlock();
  zyn::Markup ladder = test::MarkupOver(block, 0);
  rig.player->markup = &ladder;
  test::RayWorld rays;
  rays.AddBox({0, -30, 300, 0}, {50, 50, 50, 0}, nullptr);  // she stands inside a box
  rays.Settle();
  rig.hero->position = {0, -30, 290, 0};
  EXPECT_EQ(zyn::Ladder::StepCheck(rig.sc, zyn::Ladder::kStepUp), zyn::Ladder::kStepAtEnd);
  rig.hero->position = {0, -30, 200, 0};
  EXPECT_EQ(zyn::Ladder::StepCheck(rig.sc, zyn::Ladder::kStepUp), 0u);
}

}  // namespace ladder_handlers_test
