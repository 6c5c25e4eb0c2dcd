// The target blend values: the three fractions with their empty ranges and clamps, the blend
// handlers of entries 12, 15, 28 and 29 on her first layer, and the target switch of 28 and 29.
#include <gtest/gtest.h>

#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/ClimbOutProbes.h"
#include "game/player/handlers/TargetBlend.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/RecordingTargeting.h"
#include "tests/support/MarkupFixtures.h"

namespace target_blend_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

// These blends run at pre-enter only: the continue role of the same entries has to stay empty.
TEST(TargetBlend, HandlersAreBoundInControllerZero) {
  struct Case {
    int32_t entry;
    zyn::StateHandler handler;
  };
  const Case cases[] = {{12, &zyn::TargetBlend_Height12}, {15, &zyn::TargetBlend_Jump15},
                        {28, &zyn::TargetBlend_Switch28}, {29, &zyn::TargetBlend_Switch29}};
  for (const Case& c : cases) {
    EXPECT_EQ(BoundHandler(0, c.entry, Role::kPreEnter), c.handler) << c.entry;
    EXPECT_EQ(BoundHandler(0, c.entry, Role::kContinue), nullptr) << c.entry;
  }
  EXPECT_EQ(BoundHandler(0, 87, Role::kEnter), &zyn::Traverse_ProbeAhead);
}

// An empty or reversed range must give 0 before any division. From 100 down to 0 the plain formula
// would give (80 - 100) / (0 - 100) = 0.2, and the signed one with c = 60 below a = 70 would give
// 50 / -10, held at -1.
TEST(TargetBlend, FractionsClampAndTreatEmptyRangesAsZero) {
  const zyn::Vector3 a = {0, 0, 0, 0};
  const zyn::Vector3 b = {30, 40, 80, 0};  // 50 away across, 80 up
  struct Case {
    const char* what;
    float got;
    float want;
  };
  // The points are 50 apart across but about 94 in a straight line, so 0.5 on a range of 0 to 100
  // shows that height is left out of the distance.
  const Case cases[] = {
      {"height mid", zyn::TargetBlend::HeightFraction(a, b, 40, 120), 0.5f},
      {"height above", zyn::TargetBlend::HeightFraction(a, b, 0, 40), 1.0f},
      {"height below", zyn::TargetBlend::HeightFraction(a, b, 100, 200), 0.0f},
      {"height hi = lo", zyn::TargetBlend::HeightFraction(a, b, 80, 80), 0.0f},
      {"height hi < lo", zyn::TargetBlend::HeightFraction(a, b, 100, 0), 0.0f},
      {"distance is horizontal", zyn::TargetBlend::DistanceFraction(a, b, 0, 100), 0.5f},
      {"distance hi = lo", zyn::TargetBlend::DistanceFraction(a, b, 50, 50), 0.0f},
      {"distance clamps to 1", zyn::TargetBlend::DistanceFraction(a, b, 0, 10), 1.0f},
      // (d - b) / (c - a): (50 - 30) / (60 - 20).
      {"signed positive", zyn::TargetBlend::SignedDistanceFraction(a, b, 20, 30, 60), 0.5f},
      {"signed negative", zyn::TargetBlend::SignedDistanceFraction(a, b, 20, 70, 60), -0.5f},
      {"signed clamps to -1", zyn::TargetBlend::SignedDistanceFraction(a, b, 50, 200, 60), -1.0f},
      {"signed c = a", zyn::TargetBlend::SignedDistanceFraction(a, b, 60, 0, 60), 0.0f},
      {"signed c < a", zyn::TargetBlend::SignedDistanceFraction(a, b, 70, 0, 60), 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
}

// She stands at the origin; her attach point and the candidate lie ahead and above.
class TargetBlendHandlers : public ::testing::Test {
 protected:
  // The ledge is built from the block, so the block has to be declared before it: members are
  // initialized in the order of their declaration, not in the order of this list.
  TargetBlendHandlers() : block({{0, 100, 100, 0}, {100, 100, 100, 0}}), ledge(test::MarkupOver(block, 0)) {
    rig.hero->position = {0, 0, 0, 0};
    // The attach point is 50 above her position, so a height measured from the wrong one of the
    // two gives a different fraction.
    rig.player->attachPoint = {0, 0, 50, 0};
    zyn::TraversalTargetRecord& c = rig.player->candidateTarget;
    c.markup = &ledge;
    c.point = {0, 100, 100, 0};
    // No fraction can be -7, since they all lie between -1 and 1, so a parameter that still holds
    // it was not written.
    layer().parameters[1] = layer().parameters[2] = -7.0f;  // untouched marks
  }
  test::RecordingLayer& layer() { return rig.p.rig.ownerSide.layers[0]; }
  ActivityRig rig;
  // Logs each drop and acquire of a target. The fixture is built anew for each test, so the log
  // starts empty.
  test_handlers::RecordingTargeting targeting;
  test::MarkupDataBlock block;
  zyn::Markup ledge;
};

// The height runs from her position to the candidate over the range in entries 31 and 32, so kind
// 5 gives 100 / 200 = 0.5. For kind 8 her height is first lowered by the ground distance: (100 +
// 50) / 200 = 0.75. Kind 11 lies just past that group and ignores a ground distance of 100.
TEST_F(TargetBlendHandlers, Entry12MeasuresTheCandidateHeight) {
  rig.SetFloat(31, 0.0f);
  rig.SetFloat(32, 200.0f);
  struct Case {
    const char* what;
    int32_t kind;
    float ground;
    float want;
  };
  // Kinds 8 to 10 measure from the ground below her.
  const Case cases[] = {{"kind 5", 5, 50.0f, 0.5f}, {"kind 8", 8, 50.0f, 0.75f}, {"kind 10", 10, 100.0f, 1.0f},
                        {"kind 11", 11, 100.0f, 0.5f}};
  for (const Case& c : cases) {
    rig.player->candidateTarget.targetKind = c.kind;
    rig.player->candidateTarget.distanceFromGround = c.ground;
    zyn::TargetBlend_Height12(rig.sc);
    EXPECT_FLOAT_EQ(layer().parameters[1], c.want) << c.what;
  }
  EXPECT_FLOAT_EQ(rig.hero->position.z, 0.0f);  // only the measure was lowered
}

TEST_F(TargetBlendHandlers, Entry12WithoutACandidateWritesNothing) {
  rig.SetFloat(31, 0.0f);
  rig.SetFloat(32, 200.0f);
  rig.player->candidateTarget.markup = nullptr;
  zyn::TargetBlend_Height12(rig.sc);
  EXPECT_FLOAT_EQ(layer().parameters[1], -7.0f);
  // A candidate whose owner is gone is no candidate either.
  rig.player->candidateTarget.markup = &ledge;
  // The markup is set again, so only the owner handle, which matches no instance, can keep the
  // handler from writing.
  rig.player->candidateTarget.markupOwner = {3, 0x7777};
  zyn::TargetBlend_Height12(rig.sc);
  EXPECT_FLOAT_EQ(layer().parameters[1], -7.0f);
}

// Entry 30 chooses the formula for parameter 1. At 0 or below, entries 31 and 32 are a plain range
// held between 0 and 1; above 0, all three go into the signed form, which can reach -1.
TEST_F(TargetBlendHandlers, Entry15IsSignedOnlyWhileEntry30IsPositive) {
  // The candidate lies 100 across from her attach point and 100 above her.
  rig.SetFloat(34, 0.0f);
  rig.SetFloat(35, 400.0f);
  struct Case {
    float p30, p31, p32;
    float want;
  };
  // The last row gives (100 - 400) / (100 - 50) = -6 before the clamp. The third would read 0 in
  // the unsigned form, because its range from 150 to 150 is empty.
  const Case cases[] = {
      {0.0f, 0.0f, 200.0f, 0.5f},     // unsigned: (100 - 0) / 200
      {-5.0f, 150.0f, 300.0f, 0.0f},  // unsigned, below its range: held at 0
      {50.0f, 150.0f, 150.0f, -0.5f}, // signed: (100 - 150) / (150 - 50)
      {50.0f, 400.0f, 100.0f, -1.0f}, // signed, held at -1
  };
  for (const Case& c : cases) {
    rig.SetFloat(30, c.p30);
    rig.SetFloat(31, c.p31);
    rig.SetFloat(32, c.p32);
    zyn::TargetBlend_Jump15(rig.sc);
    EXPECT_FLOAT_EQ(layer().parameters[1], c.want) << c.p30 << " " << c.p31 << " " << c.p32;
    // The height uses its own range, entries 34 and 35, and her position: 100 / 400 = 0.25. From
    // the attach point it would be 50 / 400 = 0.125.
    EXPECT_FLOAT_EQ(layer().parameters[2], 0.25f);
  }
  // The candidate point counts even without a live markup; missing ranges read 0 (empty).
  rig.player->candidateTarget.markup = nullptr;
  rig.ClearValue(30);
  rig.ClearValue(31);
  rig.ClearValue(32);
  rig.ClearValue(35);
  zyn::TargetBlend_Jump15(rig.sc);
  // The loop left -1 and 0.25 here, so both zeros were written by this call; unlike entry 12, the
  // handler does not stop at a missing markup.
  EXPECT_FLOAT_EQ(layer().parameters[1], 0.0f);
  EXPECT_FLOAT_EQ(layer().parameters[2], 0.0f);
  // Entry 15 only blends; it never drops or acquires a target.
  EXPECT_TRUE(targeting.log.empty());
}

// Each switch handler writes one parameter and then leaves the other alone: 28 the distance in
// parameter 1, 29 the height in parameter 2. Both also replace the current target with the
// candidate.
TEST_F(TargetBlendHandlers, Entries28And29SwitchToAUsableCandidate) {
  rig.SetFloat(30, 50.0f);
  rig.SetFloat(31, 50.0f);
  rig.SetFloat(32, 150.0f);
  rig.SetFloat(34, 0.0f);
  rig.SetFloat(35, 200.0f);
  zyn::TargetBlend_Switch28(rig.sc);
  EXPECT_FLOAT_EQ(layer().parameters[1], 0.5f);  // (100 - 50) / (150 - 50)
  EXPECT_FLOAT_EQ(layer().parameters[2], -7.0f);
  // The order counts: the old target is dropped before the new one is acquired.
  EXPECT_EQ(targeting.log, (std::vector<std::string>{"drop", "acquire"}));
  EXPECT_TRUE(test_activities::Near(targeting.offsets[0], {0, 0, 0, 0}));
  zyn::TargetBlend_Switch29(rig.sc);
  // The height from her position over entries 34 and 35: 100 / 200 = 0.5.
  EXPECT_FLOAT_EQ(layer().parameters[2], 0.5f);
  EXPECT_EQ(targeting.log.size(), 4u);
  // Without a usable candidate neither writes nor switches.
  rig.player->candidateTarget.markup = nullptr;
  // The earlier calls left fractions in both parameters, so the marks are put back to make a write
  // visible.
  layer().parameters[1] = layer().parameters[2] = -7.0f;
  zyn::TargetBlend_Switch28(rig.sc);
  zyn::TargetBlend_Switch29(rig.sc);
  EXPECT_FLOAT_EQ(layer().parameters[1], -7.0f);
  EXPECT_FLOAT_EQ(layer().parameters[2], -7.0f);
  EXPECT_EQ(targeting.log.size(), 4u);
}

}  // namespace target_blend_test
