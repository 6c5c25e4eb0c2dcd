// Entry 351's slide along her target markup: only a markup of type 7, only while her target
// distance lies below her slide limit, along the markup's axis taken the upward way.

#include <gtest/gtest.h>

#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/MarkupSlide.h"
#include "game/player/records/PlayerRecord.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"

namespace markup_slide_test {

using test_activities::ActivityRig;
using test_activities::Near;
using zyn::Vector3;
namespace field = zyn::PlayerRecordField;

constexpr uint8_t kSlideType = 7;

TEST(MarkupSlide, EntryIsBoundInControllerZero) {
  EXPECT_EQ(test_activities::BoundHandler(0, 351, test_activities::Role::kUpdate), &zyn::MarkupSlide_Update);
}

// Each row gives the unit direction she should move in; an empty direction means she must stay at
// her start position.
TEST(MarkupSlide, SheSlidesAlongASlideMarkupWhileHerTargetDistanceIsBelowTheLimit) {
  struct Case {
    const char* what;
    uint8_t type;
    float targetDistance;
    Vector3 to;  // the markup's second point from (0, 0, 100)
    Vector3 direction;
  };
  // The first row's axis is (0, 30, -40), length 50, so its unit form (0, 0.6, -0.8) points down
  // and is negated to (0, -0.6, 0.8). The last row puts the distance exactly at the limit of 50,
  // which fixes the comparison as strict: equal does not slide.
  const Case cases[] = {
      {"axis pointing down is turned up", kSlideType, 10.0f, {0, 30, 60, 0}, {0, -0.6f, 0.8f, 0}},
      {"axis pointing up is kept", kSlideType, 10.0f, {0, 30, 140, 0}, {0, 0.6f, 0.8f, 0}},
      {"another markup type", 3, 10.0f, {0, 30, 60, 0}, {}},
      {"at the limit", kSlideType, 50.0f, {0, 30, 60, 0}, {}},
  };
  for (const Case& c : cases) {
    // The type goes in through the data block while the markup's flags stay 0, so the slide must
    // not depend on a flag bit.
    test::MarkupDataBlock block({{0, 0, 100}, {c.to.x, c.to.y, c.to.z}}, c.type);
    zyn::Markup markup = test::MarkupOver(block, 0);
    ActivityRig rig({{field::kMarkupSlideLimit, 50.0f}, {field::kMarkupSlideSpeed, 5.0f}});
    // Only the candidate target is set; the slide has to work without the player's own markup
    // pointer.
    rig.player->candidateTarget.markup = &markup;
    rig.sc->work.activity.targetDistance = c.targetDistance;
    rig.hero->position = {1.0f, 2.0f, 3.0f, 0.0f};
    zyn::MarkupSlide_Update(rig.sc);
    // One update moves her by speed times the frame step, so the expected distance follows the
    // frame length instead of a fixed number.
    const float step = 5.0f * zyn::activity::FrameStep();
    const Vector3 expected = {1.0f + c.direction.x * step, 2.0f + c.direction.y * step,
                              3.0f + c.direction.z * step, 0.0f};
    EXPECT_TRUE(Near(rig.hero->position, expected)) << c.what;
  }
}

TEST(MarkupSlide, WithoutATargetSheStays) {
  ActivityRig rig({{field::kMarkupSlideLimit, 50.0f}, {field::kMarkupSlideSpeed, 5.0f}});
  rig.hero->position = {1.0f, 2.0f, 3.0f, 0.0f};
  zyn::MarkupSlide_Update(rig.sc);
  EXPECT_TRUE(Near(rig.hero->position, Vector3{1.0f, 2.0f, 3.0f, 0.0f}));
}

}  // namespace markup_slide_test
