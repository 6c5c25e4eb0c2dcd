// Markup geometry of the traversal handlers: adjacent segments of open and closed markups,
// the slope tests behind the markup-flag selectors 601-603 and the player markup tests, and
// the rung index of a ladder.
#include <gtest/gtest.h>

#include "engine/world/markup/Markup.h"
#include "game/player/markup/PlayerMarkupTests.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/statecontrol/MarkupSelectorTests.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"

namespace markup_geometry_test {

namespace mg = zyn::MarkupGeometry;
using test_activities::ActivityRig;

TEST(MarkupGeometry, AdjacentSegmentsOfOpenAndClosedMarkups) {
  test::MarkupDataBlock three({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 100, 0, 0}, {0, 100, 0, 0}});
  test::MarkupDataBlock one({{0, 0, 0, 0}, {40, 0, 0, 0}});
  const zyn::Markup open = test::MarkupOver(three, 0);
  const zyn::Markup closed = test::MarkupOver(three, zyn::Markup::kClosedLoop);
  const zyn::Markup single = test::MarkupOver(one, 0);
  struct Case {
    const zyn::Markup* markup;
    int32_t segment;
    float fraction;
    int32_t expected;
  };
  // The pair at fraction 0.5 on segment 2 pins the halfway rule: closed, it gives 0, the segment
  // after, not 1. The single segment has no neighbour at either end, so both of its fractions give
  // -1.
  const Case cases[] = {
      {&open, 0, 0.7f, 1},   {&open, 1, 0.2f, 0},    {&open, 2, 0.5f, -1},  {&open, 0, 0.49f, -1},
      {&closed, 2, 0.5f, 0}, {&closed, 0, 0.1f, 2},  {&closed, 1, 0.9f, 2}, {&single, 0, 0.9f, -1},
      {&single, 0, 0.1f, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mg::GetAdjacentSegment(c.segment, c.fraction, *c.markup), c.expected)
        << c.segment << " " << c.fraction << " closed " << (c.markup == &closed);
  }
}

TEST(MarkupGeometry, SegmentMeasuresAndTheFirstSegment) {
  test::MarkupDataBlock block({{0, 0, 10, 0}, {30, 40, 10, 0}, {30, 40, 70, 0}});
  const zyn::Markup m = test::MarkupOver(block, 0);
  // The first segment is a 30-40-50 triangle in plan at constant height, and the second rises 60
  // straight up, so its length comes from z alone.
  EXPECT_FLOAT_EQ(mg::SegmentLength(m, 0), 50.0f);
  EXPECT_FLOAT_EQ(mg::SegmentLength(m, 1), 60.0f);
  zyn::Vector3 d;
  EXPECT_TRUE(mg::SegmentDirectionXY(m, 0, &d));
  EXPECT_NEAR(d.x, 0.6f, 1e-5f);
  EXPECT_NEAR(d.y, 0.8f, 1e-5f);
  EXPECT_FALSE(mg::SegmentDirectionXY(m, 1, &d));  // vertical: no horizontal direction
  // The projection falls at (100 * 30 + 100 * 40) / 2500 = 2.8 along the segment, which is clamped
  // to 1.
  const zyn::Vector3 closest = mg::ClosestPointOnFirstSegment(m, {100, 100, 0, 0});
  EXPECT_NEAR(closest.x, 30.0f, 1e-4f);  // clamped to the segment's end
  EXPECT_NEAR(closest.y, 40.0f, 1e-4f);
  EXPECT_FLOAT_EQ(mg::GetLowestEndHeight(m), 10.0f);
  const zyn::Vector3 right = mg::GetFirstSegmentRight(m);
  // The right vector is the segment's (30, 40) turned a quarter clockwise to (40, -30). It keeps
  // the length 50, so a caller that needs a unit vector must normalize it.
  EXPECT_FLOAT_EQ(right.x, 40.0f);
  EXPECT_FLOAT_EQ(right.y, -30.0f);
}

TEST(MarkupGeometry, SlopeTestsByKindAndPitch) {
  test::MarkupDataBlock level({{0, 0, 0, 0}, {100, 0, 10, 0}});     // about 5.7 degrees
  test::MarkupDataBlock steep({{0, 0, 0, 0}, {100, 0, 100, 0}});    // 45 degrees
  // Pitch as the markup manager measures it: positive downward, so a vertical markup runs from
  // its top point down.
  test::MarkupDataBlock upright({{10, 0, 100, 0}, {0, 0, 0, 0}});   // about 5.7 degrees off vertical
  struct Case {
    test::MarkupDataBlock* block;
    uint32_t flags;
    bool flat;
    bool vertical;
  };
  // Flag and pitch must both agree. 0x2000000 admits the flat test, 0x4000000 the vertical one,
  // 0x8000000 either, and no flag neither. At 45 degrees both tests fail even with 0x8000000.
  const Case cases[] = {
      {&level, 0x2000000, true, false},  {&level, 0x8000000, true, false}, {&level, 0, false, false},
      {&steep, 0x8000000, false, false}, {&upright, 0x4000000, false, true}, {&upright, 0x8000000, false, true},
      {&upright, 0x2000000, false, false},
  };
  for (const Case& c : cases) {
    const zyn::Markup m = test::MarkupOver(*c.block, c.flags);
    EXPECT_EQ(mg::IsFlatEnough(m), c.flat) << std::hex << c.flags;
    EXPECT_EQ(mg::IsVerticalEnough(m), c.vertical) << std::hex << c.flags;
  }
  test::MarkupDataBlock none;
  EXPECT_FALSE(mg::IsFlatEnough(test::MarkupOver(none, 0x8000000)));  // no first segment
}

TEST(MarkupGeometry, InstalledTestsAnswerTheSelectorsAndTheMarkupManager) {
  ActivityRig rig;
  // The selector tests are shared by the whole process, so a copy is kept to put back at the end.
  // The checks between are EXPECTs, which carry on after a failure; an ASSERT would return before
  // the restore.
  const zyn::MarkupSelectorTests saved = zyn::GetMarkupSelectorTests();
  mg::InstallMarkupSlopeTests();
  test::MarkupDataBlock pole({{0, 0, 300, 0}, {0, 0, 0, 0}});
  // Both markups carry 0x8000000, the flag open to either test, so the slope alone decides between
  // 601 and 603.
  const zyn::Markup vertical = test::MarkupOver(pole, 0x8000000);
  test::MarkupDataBlock beam({{0, 0, 0, 0}, {300, 0, 0, 0}});
  const zyn::Markup level = test::MarkupOver(beam, 0x8000000);
  test::MarkupDataBlock below({{0, 0, -40, 0}, {100, 0, -20, 0}});
  const zyn::Markup low = test::MarkupOver(below, 0x400000);
  // Asks through the state control's own flag-word test, with the selector number as the operand,
  // so the installed functions are reached by the same dispatch as a real condition.
  auto selector = [&](int16_t test, const zyn::Markup& m) {
    zyn::StateControlCondition cond{};
    cond.operand = static_cast<uint16_t>(test);
    return zyn::StateControl::TestFlagWord(rig.sc, &rig.sc->Entry(1).cache, &cond, m.flags, &m, 0.0f);
  };
  EXPECT_TRUE(selector(601, vertical));
  EXPECT_FALSE(selector(603, vertical));
  EXPECT_TRUE(selector(603, level));
  EXPECT_FALSE(selector(601, level));
  // The higher end is at -20, and -20 - 32 = -52 is below 0.
  EXPECT_TRUE(selector(602, low));  // her feet at 0: the markup's top, less 32, lies below them
  EXPECT_TRUE(zyn::PlayerMarkupTestA(vertical));
  EXPECT_TRUE(zyn::PlayerMarkupTestB(level));
  EXPECT_FALSE(zyn::PlayerMarkupTestB(vertical));
  zyn::GetMarkupSelectorTests() = saved;
  zyn::SetPlayerMarkupTests(nullptr, nullptr);
}

// The 20 is the tuning value set at 2308, and 100 is the height of the ladder's lower end. Height
// 55 gives 2.25 + 0.5 = 2.75, so rung 2. Height 125 gives -1.25 + 0.5 = -0.75, so rung 0, where
// rounding down would give -1.
TEST(MarkupGeometry, RungIndexRoundsTowardZero) {
  ActivityRig rig({{2308, 20.0f}, {2328, 0.0f}});
  test::MarkupDataBlock ladder({{0, 0, 100, 0}, {0, 0, 300, 0}});
  const zyn::Markup m = test::MarkupOver(ladder, 0x400000);
  struct Case {
    float z;
    int32_t rung;
  };
  // (100 - z) / 20 + 0.5, truncated: below the reference the index rounds toward zero.
  const Case cases[] = {{100.0f, 0}, {60.0f, 2}, {55.0f, 2}, {125.0f, 0}, {135.0f, -1}, {150.0f, -2}};
  for (const Case& c : cases) EXPECT_EQ(mg::RungIndexAtHeight(*rig.player, m, c.z), c.rung) << c.z;
}

}  // namespace markup_geometry_test
