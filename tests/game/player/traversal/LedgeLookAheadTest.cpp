// The ledge move's look-ahead: the walk's ends and corners against the reaches and the end
// stop, the bend angle it publishes, the probe legs and their rays, the corner form that
// turns a corner without a hang position into a stop; and the end distances it publishes.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/time/Clock.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/MarkupContactClassify.h"
#include "game/player/traversal/targets/LedgeEndMeasures.h"
#include "game/player/traversal/targets/LedgeLookAhead.h"
#include "game/player/traversal/targets/LedgeMeasureState.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/climb/WallCrawlProbes.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace ledge_look_ahead_test {

using test_activities::ActivityRig;
using test_activities::Near;
using zyn::Ledge::LookAheadSettings;

// With this flag a markup's corner is reported as a corner. In the walk's table the row without it
// gets kLookEnd at the corner 50 ahead with an end stop of 50, the same answer as a closed
// markup's corner.
constexpr uint32_t kUsable = 0x40000000;
/// Entry 172's move codes: left and right.
constexpr int32_t kLeft = 412, kRight = 413;

// Reads back a named float published on the hero, so the tests can compare it with distances
// worked out from the ledge's points.
float Variable(const ActivityRig& rig, const char* name) { return zyn::activity::OwnerFloat(*rig.hero, name); }

// Ledges from (0, 0, 100) along +x for 100, then on for 100 straight, turning right (-y),
// turning left (+y) or turning 60 degrees right.
class Ledges : public ::testing::Test {
 protected:
  // Each ledge has its joint at parameter 1, where x = 100, and two segments 100 long, so a
  // parameter times 100 is a distance along it. The last one keeps that length: 100 cos 60 = 50
  // and 100 sin 60 = 86.60254.
  Ledges()
      : straight({{0, 0, 100}, {100, 0, 100}, {200, 0, 100}}),
        right({{0, 0, 100}, {100, 0, 100}, {100, -100, 100}}),
        left({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}),
        sixty({{0, 0, 100}, {100, 0, 100}, {150, -86.60254f, 100}}) {}
  // She hangs at parameter p of the markup, her body 20 out from it, 50 above the floor.
  static void Hold(ActivityRig& rig, zyn::Markup& m, float p, int32_t move) {
    // The point and direction set here are those of a ledge running along +x. On the three ledges
    // that turn, this holds only up to the joint, so p must not exceed 1 there.
    rig.player->candidateTarget.markup = &m;
    rig.player->attachParameter = p;
    rig.player->attachPoint = {100.0f * p, 0, 100, 0};
    rig.player->attachDirection = {1, 0, 0, 0};
    rig.hero->position = {100.0f * p, -20, 50, 0};
    rig.SetInt(172, move);
  }
  static LookAheadSettings Settings(float reach, float endStop) {
    // One reach fills the four leading distances and the end stop goes last, so a row varies just
    // these two. A test that needs another value changes the field afterwards, as the ray test
    // does with distanceBraced.
    return {reach, reach, reach, reach, true, 200.0f, 200.0f, endStop};
  }
  test::MarkupDataBlock straight, right, left, sixty;
  test::RayWorld rays;  // the floor at z = 0 lies below every probe
};

// She hangs at x = 50 and moves right, so a corner lies 50 ahead and the straight ledge's end 150
// ahead. Usable corners are judged by the reach and ends by the end stop: the end at 150 is found
// although the reach is only 60.
TEST_F(Ledges, TheWalkStopsAtEndsAndCornersItCanUse) {
  struct Case {
    const char* what;
    test::MarkupDataBlock* block;
    uint32_t markupFlags;
    float reach, endStop;
    // In degrees; a larger value accepts gentler bends. The two rows on the 60 degree ledge fit a
    // threshold of 90 minus this value: 60 passes 59 at a limit of 31 and falls short of 61 at 29.
    int16_t cornerAngle;
    uint32_t flags;
    // How far the limit runs past what was found: a reach of 60 less a corner at 50 gives 10, and
    // an end stop of 150 less an end at 150 gives 0.
    float offset;
    float storedAngle;  // < 0: the valid byte is clear
  };
  // The first two rows show the end stop is inclusive: 150 takes an end at 150, 149 does not. The
  // left turn is stored as a reflex angle, 360 - 90 = 270.
  const Case cases[] = {
      {"an end at exactly the end stop", &straight, kUsable, 60, 150, 45, zyn::Ledge::kLookEnd, 0.0f, -1},
      {"an end beyond the end stop", &straight, kUsable, 60, 149, 45, 0, 0.0f, -1},
      {"a right turn within reach", &right, kUsable, 60, 10, 45, zyn::Ledge::kLookCorner, 10.0f, 90},
      {"a left turn within reach is reflex", &left, kUsable, 60, 10, 45, zyn::Ledge::kLookReflexCorner, 10.0f, 270},
      {"a corner beyond reach", &right, kUsable, 40, 10, 45, 0, 0.0f, -1},
      {"a bend of 60 degrees against a limit of 31", &sixty, kUsable, 60, 10, 31, zyn::Ledge::kLookCorner, 10.0f, 60},
      {"a bend of 60 degrees against a limit of 29", &sixty, kUsable, 60, 10, 29, 0, 0.0f, -1},
      {"a closed markup's corner within the end stop", &right, kUsable | zyn::Markup::kClosedLoop, 60, 50,
       45, zyn::Ledge::kLookEnd, 0.0f, -1},
      {"a closed markup's corner beyond the end stop", &right, kUsable | zyn::Markup::kClosedLoop, 60, 40,
       45, 0, 0.0f, -1},
      {"an unmarked markup's corner within the end stop", &right, 0x2000000, 60, 50, 45, zyn::Ledge::kLookEnd,
       0.0f, -1},
  };
  for (const Case& c : cases) {
    test_wall_crawl::CrawlTuning tuning;
    tuning.Word16(2196, static_cast<uint16_t>(c.cornerAngle));
    // Each row builds its own rig, so a valid byte or offset left by one row cannot satisfy the
    // next. The tuning is filled first because the rig takes its floats on construction.
    ActivityRig rig(tuning.Floats(), true);
    zyn::Markup m = test::MarkupOver(*c.block, c.markupFlags);
    Hold(rig, m, 0.5f, kRight);
    EXPECT_EQ(zyn::Ledge::LookAhead(rig.sc, Settings(c.reach, c.endStop)), c.flags) << c.what;
    const zyn::LedgeMeasureState& state = *zyn::GetLedgeMeasures(rig.sc);
    EXPECT_FLOAT_EQ(state.lookAheadOffset, c.offset) << c.what;
    EXPECT_TRUE(Near(state.lookAheadDirection, {1, 0, 0, 0})) << c.what;
    // The byte is set just for an accepted corner; when it is clear, the stored value carries no
    // meaning and is not compared.
    EXPECT_EQ(rig.sc->work.markup.distanceValid != 0, c.storedAngle >= 0.0f) << c.what;
    if (c.storedAngle >= 0.0f) {
      EXPECT_NEAR(rig.sc->work.markup.distanceValue, c.storedAngle, 1e-3f) << c.what;
    }
    EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtoleftend"), 50.0f) << c.what;
  }
}

TEST_F(Ledges, AFailedCornerStillClearsTheValidByteItSet) {
  ActivityRig rig({}, true);
  zyn::Markup m = test::MarkupOver(sixty, kUsable);  // the corner angle 0: no bend counts
  Hold(rig, m, 0.5f, kRight);
  // Set beforehand, so the 0 checked below has to come from the call itself.
  rig.sc->work.markup.distanceValid = 1;
  EXPECT_EQ(zyn::Ledge::LookAhead(rig.sc, Settings(60, 10)), 0u);
  EXPECT_EQ(rig.sc->work.markup.distanceValid, 0);
  EXPECT_NEAR(Variable(rig, "markup_cornerbendangle"), 60.0f, 1e-3f) << "published during the scan";
}

TEST_F(Ledges, WithoutAMoveDirectionNothingIsWalked) {
  ActivityRig rig({}, true);
  zyn::Markup m = test::MarkupOver(straight, kUsable);
  Hold(rig, m, 0.5f, 0);
  zyn::Markup other = test::MarkupOver(right, kUsable);
  rig.player->adjacentMarkup = &other;
  rig.player->adjacentParameter = 1.5f;
  // An end stop of 500 covers both the end 150 ahead and the start 50 behind, so a walk in either
  // direction would have reported an end. The 0 shows that there was none.
  EXPECT_EQ(zyn::Ledge::LookAhead(rig.sc, Settings(60, 500)), 0u);
  EXPECT_TRUE(Near(zyn::GetLedgeMeasures(rig.sc)->lookAheadDirection, {}));
  EXPECT_EQ(rig.player->adjacentMarkup, &other) << "the stop record keeps her adjacent markup";
  EXPECT_FLOAT_EQ(rig.player->adjacentParameter, 1.5f);
}

TEST_F(Ledges, MovingLeftStopsTheLeftSide) {
  ActivityRig rig({}, true);
  zyn::Markup m = test::MarkupOver(straight, kUsable);
  Hold(rig, m, 1.5f, kLeft);
  // The start lies 150 to her left; the end stop 160 takes it.
  EXPECT_EQ(zyn::Ledge::LookAhead(rig.sc, Settings(60, 160)), zyn::Ledge::kLookEnd);
  const zyn::LedgeMeasureState& state = *zyn::GetLedgeMeasures(rig.sc);
  // The offset carries the sign of the move: the limit of 160 passes the start by 10, which is
  // stored as -10 when she goes left.
  EXPECT_FLOAT_EQ(state.lookAheadOffset, -160.0f + 150.0f);
  EXPECT_TRUE(Near(state.lookAheadDirection, {-1, 0, 0, 0}));
  EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtoleftend"), 100.0f) << "the end walk's reach caps it";
  EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtorightend"), 50.0f);
}

TEST_F(Ledges, TheRaysFollowTheLegsOntoTheNextSegment) {
  struct Case {
    const char* what;
    float p;
    float wallAt;  // the wall's near face along x
    // Counted from the start of the leg whose ray hits. At p = 0.2 it is 90 - 20 = 70 and at 1.2
    // it is 150 - 120 = 30, but at 0.5 the wall is met on the leg that starts at the joint, giving
    // 165 - 100 = 65 and not the 115 from her.
    float right;   // the right-end distance published
  };
  const Case cases[] = {
      {"the first leg, up to the joint", 0.2f, 90.0f, 70.0f},
      {"the second leg, from the joint on", 0.5f, 165.0f, 65.0f},
      {"one leg on the last segment", 1.2f, 150.0f, 30.0f},
  };
  for (const Case& c : cases) {
    test::RayWorld walls;
    // The box is centred on the line her body moves along, y = -20 and z = 50, with its near face
    // at wallAt.
    walls.AddBox({c.wallAt + 5.0f, -20.0f, 50.0f, 0.0f}, {5.0f, 30.0f, 30.0f, 0.0f}, nullptr);
    walls.Settle();
    ActivityRig rig({}, true);
    zyn::Markup m = test::MarkupOver(straight, kUsable);
    Hold(rig, m, c.p, kRight);
    LookAheadSettings settings = Settings(60, 10);
    // Looking 150 ahead from x = 20 reaches 170, past the wall at 90. The end stop of 10 keeps the
    // ledge's own end out of the answer, so the wall alone decides it.
    settings.distanceBraced = 150.0f;
    EXPECT_EQ(zyn::Ledge::LookAhead(rig.sc, settings), zyn::Ledge::kLookBlocked) << c.what;
    EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtorightend"), c.right) << c.what;
  }
}

TEST_F(Ledges, TheCornerFormStopsWhereNoHangPositionLiesBeyond) {
  struct Case {
    test::MarkupDataBlock* block;
    uint32_t flags;
  };
  // The empty world has no top to climb onto past the corner.
  const Case cases[] = {{&right, zyn::Ledge::kLookEnd},
                        {&left, zyn::Ledge::kLookReflexCorner | zyn::Ledge::kLookEnd},
                        {&straight, 0}};
  for (const Case& c : cases) {
    test_wall_crawl::CrawlTuning tuning;
    // The corner form takes no settings argument, so its limits have to come from the tuning.
    tuning.Word16(2190, 60);
    tuning.Word16(2186, 60);
    tuning.Word16(2196, 45);
    tuning.Float(2232, 100.0f);
    tuning.Float(2236, 5.0f);
    ActivityRig rig(tuning.Floats(), true);
    zyn::Markup m = test::MarkupOver(*c.block, kUsable);
    // At x = 80 a corner lies 20 ahead, while the straight ledge's end is 120 away and gives no
    // flag.
    Hold(rig, m, 0.8f, kRight);
    rig.player->grabMode = 1;
    // With no hang position beyond, the right turn's corner flag gives way to kLookEnd, while the
    // reflex corner keeps its flag and gains kLookEnd.
    EXPECT_EQ(zyn::Ledge::LookAheadAroundCorner(rig.sc), c.flags);
  }
}

// Entry 50 on a ledge keeps the look-ahead's flags in the contact word's low bits; with no
// corner for the corner probe here it is the move's own form (the corner form, looking 0
// ahead, would find no end).
TEST_F(Ledges, Entry50OnALedgeKeepsTheLookAheadFlags) {
  test_wall_crawl::CrawlTuning tuning;
  tuning.Word16(2174, 200);  // looking 200 ahead while braced
  tuning.Word16(2148, 160);  // an end within 160 stops the move
  ActivityRig rig(tuning.Floats(), true);
  zyn::Markup m = test::MarkupOver(straight, kUsable);
  Hold(rig, m, 0.5f, kRight);
  uint32_t& word = rig.sc->work.markup.contactResultFlags;
  // Ten bits are set to show which ones the update owns: the low six are cleared and replaced by
  // the look-ahead's flags, and bits 6 to 9 (0x3C0) survive.
  word = 0x3FF;
  zyn::MarkupContact_Classify_Update(rig.sc);
  EXPECT_EQ(word, 0x3C0u | zyn::Ledge::kLookEnd);
  EXPECT_FLOAT_EQ(zyn::GetLedgeMeasures(rig.sc)->lookAheadOffset, 10.0f);
  EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtorightend"), 100.0f) << "the end lies beyond the 100 measured";
}

TEST(LedgeEndMeasures, DistancesAreMeasuredOnceAFrameAndPublishedOnChange) {
  test::MarkupDataBlock block({{0, 0, 100}, {100, 0, 100}, {200, 0, 100}});
  zyn::Markup m = test::MarkupOver(block, kUsable);
  ActivityRig rig({}, true);
  rig.player->candidateTarget.markup = &m;
  rig.player->attachParameter = 0.3f;
  rig.player->attachPoint = {30, 0, 100, 0};
  zyn::Ledge::MeasureDistancesToEnds(rig.sc);
  EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtoleftend"), 30.0f);
  EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtorightend"), 100.0f) << "no end within 100";
  // Moving her without advancing the frame number must leave the first measurement standing; from
  // here the left end would measure 150, capped at 100.
  rig.player->attachParameter = 1.5f;
  rig.player->attachPoint = {150, 0, 100, 0};
  zyn::Ledge::MeasureDistancesToEnds(rig.sc);
  EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtoleftend"), 30.0f) << "the same frame walks once";
  zyn::AdvanceFrameNumber();
  zyn::Ledge::MeasureDistancesToEnds(rig.sc);
  EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtoleftend"), 100.0f);
  EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtorightend"), 50.0f);
  // The same pair again sets nothing.
  zyn::activity::SetOwnerFloat(*rig.hero, "markup_distfromattachtoleftend", -1.0f);
  // The pair equals the last one published, so neither variable is written and the -1 put there by
  // hand stays.
  zyn::Ledge::PublishDistancesToEnds(*rig.hero, 100.0f, 50.0f);
  EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtoleftend"), -1.0f);
  // A change in one distance publishes both, which brings the left one back to 100.
  zyn::Ledge::PublishDistancesToEnds(*rig.hero, 100.0f, 40.0f);
  EXPECT_FLOAT_EQ(Variable(rig, "markup_distfromattachtoleftend"), 100.0f);
}

TEST(LedgeEndMeasures, TheBendAngleIsMirroredAndReflex) {
  struct Case {
    float cosine;
    bool mirrored, reflex;
    float published, stored;
  };
  const Case cases[] = {{1.0f, true, true, 180.0f, 180.0f},
                        {0.0f, false, true, 90.0f, 270.0f},
                        {0.5f, false, false, 60.0f, 60.0f},
                        {0.5f, true, false, 120.0f, 120.0f}};
  // The published angle is the arc cosine, taken from 180 when mirrored: 0.5 gives 60, or 120
  // mirrored. A reflex corner changes just the stored value, to 360 minus the published one, so 90
  // is stored as 270.
  for (const Case& c : cases) {
    ActivityRig rig({}, true);
    zyn::Ledge::PublishCornerBendAngle(rig.sc, c.cosine, c.mirrored, c.reflex);
    EXPECT_NEAR(Variable(rig, "markup_cornerbendangle"), c.published, 1e-3f);
    EXPECT_NEAR(rig.sc->work.markup.distanceValue, c.stored, 1e-3f);
    EXPECT_EQ(rig.sc->work.markup.distanceValid, 1);
  }
}

}  // namespace ledge_look_ahead_test
