// The hang side and ledge heading from her heading, the heading classes, the hang-limit flag
// and the vertical probe samples.
#include <gtest/gtest.h>

#include "engine/core/math/Scalar.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/handlers/LedgeFacing.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace ledge_facing_test {

using test_activities::ActivityRig;

TEST(LedgeFacing, HangSideByHeadingBands) {
  struct Case {
    float headingDegrees;  // her heading; the tangent runs along +x (heading 90 degrees)
    int32_t side;
    float ledgeHeading;
  };
  const Case cases[] = {
      {90.0f, 1, 0.0f},            // along the tangent
      {80.0f, 1, 0.0f},            // within 20 degrees
      {-90.0f, 2, zyn::kPi},       // against it
      {0.0f, 0, -zyn::kHalfPi},    // across, facing -y, the side T x up
      {180.0f, 0, zyn::kHalfPi},   // across the other way
      {45.0f, 7, 0.25f},           // 45 degrees off: unchanged
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.player->locomotion.targetAxis = {1, 0, 0, 0};
    rig.player->locomotion.attachedSide = 7;
    rig.player->locomotion.facingOffset = 0.25f;
    rig.hero->rotation.z = c.headingDegrees * zyn::kRadiansPerDegree;
    zyn::Ledge::SetHangSideFromHeading(rig.sc);
    EXPECT_EQ(rig.player->locomotion.attachedSide, c.side) << c.headingDegrees;
    EXPECT_NEAR(rig.player->locomotion.facingOffset, c.ledgeHeading, 1e-5f) << c.headingDegrees;
  }
}

TEST(LedgeFacing, HeadingClassesAgainstTheSegment) {
  ActivityRig rig;
  test::MarkupDataBlock block({{0, 0, 100, 0}, {100, 0, 100, 0}});
  zyn::Markup ledge = test::MarkupOver(block, 0);
  EXPECT_EQ(zyn::Ledge::ClassifyHeading(*rig.hero), 0);  // no target
  rig.player->candidateTarget.markup = &ledge;
  rig.player->attachParameter = 1.0f;  // at the count: held just below it
  rig.player->locomotion.attachNormal = {0, 1, 0, 0};
  struct Case {
    float degrees;
    int32_t expected;
  };
  // Heading h faces (sin h, -cos h): 180 faces +y (along the normal), 0 faces -y (the wall).
  const Case cases[] = {{0.0f, 1}, {180.0f, 2}, {90.0f, 4}, {-90.0f, 3}};
  for (const Case& c : cases) {
    rig.hero->rotation.z = c.degrees * zyn::kRadiansPerDegree;
    EXPECT_EQ(zyn::Ledge::ClassifyHeading(*rig.hero), c.expected) << c.degrees;
  }
  EXPECT_LT(rig.player->attachParameter, 1.0f);
}

TEST(LedgeFacing, HangLimitFlag) {
  test::MarkupDataBlock plain({{0, 0, 100, 0}, {100, 0, 100, 0}});
  test::MarkupDataBlock forcing({{0, 0, 100, 0}, {100, 0, 100, 0}});
  forcing.Data().frameBits = 1u << 3;  // markup flag 3
  test::MarkupDataBlock skipping({{0, 0, 100, 0}, {100, 0, 100, 0}});
  skipping.Data().frameBits = 1u << 4;  // markup flag 4
  struct Case {
    test::MarkupDataBlock* block;  // null: no target
    zyn::Vector3 measures;         // limits 100, 10, 5
    int32_t entry136;              // -1: no value
    bool force152;
    uint32_t flag;
  };
  const Case cases[] = {
      {&plain, {100, 10, 5, 0}, -1, false, 0},    // exactly at the limits
      {&plain, {101, 0, 0, 0}, -1, false, 1},
      {&plain, {0, 0, 5.5f, 0}, -1, false, 1},
      {&plain, {0, 0, 0, 0}, 1, false, 1},        // entry 136 decides
      {&plain, {500, 0, 0, 0}, 0, false, 0},
      {&forcing, {0, 0, 0, 0}, -1, false, 1},
      {&skipping, {500, 0, 0, 0}, -1, false, 0},  // flag 4 skips the check ...
      {&skipping, {500, 0, 0, 0}, -1, true, 1},   // ... unless entry 152 forces it
      {nullptr, {500, 0, 0, 0}, -1, false, 0},
      {nullptr, {500, 0, 0, 0}, -1, true, 1},
  };
  for (const Case& c : cases) {
    ActivityRig rig({{4284, 100.0f}, {4288, 10.0f}, {4292, 5.0f}});
    zyn::Markup m;
    if (c.block != nullptr) {
      m = test::MarkupOver(*c.block, 0);
      rig.player->candidateTarget.markup = &m;
    }
    if (c.entry136 >= 0) rig.SetBool(136, c.entry136 != 0);
    if (c.force152) rig.SetBool(152, true);
    rig.player->hangLimitFlag = 7;
    zyn::Ledge::UpdateHangLimitFlag(rig.sc, c.measures);
    EXPECT_EQ(rig.player->hangLimitFlag, c.flag) << c.measures.x << " " << c.entry136 << " " << c.force152;
  }
}

TEST(LedgeFacing, VerticalSamplesStopAtTheFirstMiss) {
  test::RayWorld rays(50.0f);  // a floor 100 units across round the origin
  ActivityRig rig;
  rig.hero->position = {0, 0, 10, 0};
  const zyn::Vector3 ahead = {1, 0, 0, 0};
  EXPECT_FALSE(zyn::Ledge::SamplesAllPass(rig.sc, ahead));  // entries 241 and 242 unset
  rig.SetFloat(241, 5.0f);
  rig.SetFloat(242, 20.0f);
  EXPECT_TRUE(zyn::Ledge::SamplesAllPass(rig.sc, ahead));  // 5 .. 45 all over the floor
  rig.SetFloat(119, 15.0f);                               // 5 .. 65: the last runs off it
  EXPECT_FALSE(zyn::Ledge::SamplesAllPass(rig.sc, ahead));
  rig.SetInt(155, 3);                                      // 5, 20, 35
  EXPECT_TRUE(zyn::Ledge::SamplesAllPass(rig.sc, ahead));
}

}  // namespace ledge_facing_test
