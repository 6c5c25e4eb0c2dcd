// The way along the markup she holds: the probe ahead's end, corner and facing rules, the
// shimmy clearances with their ends and corners (an expected segment is no corner), and the
// room other players leave on a zipline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupContactClassify.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/handlers/markup/MarkupWalk.h"
#include "game/player/handlers/markup/ShimmyClearance.h"
#include "game/player/services/world/PlayerLedgeSettings.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace shimmy_clearance_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

class FixedReaches final : public zyn::PlayerLedgeSettings {
 public:
  float SlopeLimitDegrees(const zyn::Player&, const zyn::Markup&) override { return 90.0f; }
  zyn::LedgeReaches Reaches(const zyn::Player&, const zyn::Markup&) override { return reaches; }
  zyn::LedgeReaches reaches = {200, 200, 20, 20};
};

// She hangs at 50 along the first segment of a ledge running along +x, facing along it.
class AlongTheMarkup : public ::testing::Test {
 protected:
  AlongTheMarkup()
      : straight({{0, 0, 100, 0}, {100, 0, 100, 0}, {200, 0, 100, 0}}),
        turning({{0, 0, 100, 0}, {100, 0, 100, 0}, {100, 100, 100, 0}}) {}
  void Hold(ActivityRig& rig, zyn::Markup& m) {
    rig.player->candidateTarget.markup = &m;
    rig.player->attachParameter = 0.5f;
    rig.player->attachPoint = {50, 0, 100, 0};
    rig.player->attachDirection = {1, 0, 0, 0};
    rig.player->locomotion.attachedSide = 1;
    rig.player->locomotion.targetAxis = {1, 0, 0, 0};
    rig.hero->rotation.z = zyn::kPi / 2;  // facing +x
    rig.hero->position = {50, 20, 0, 0};
  }
  FixedReaches settings;
  zyn::ScopedService<zyn::PlayerLedgeSettings> useSettings{zyn::PlayerLedgeSettingsSlot(), settings};
  test::MarkupDataBlock straight, turning;
};

TEST_F(AlongTheMarkup, WalkFindsTheEndAndTheCorner) {
  ActivityRig rig;
  zyn::Markup line = test::MarkupOver(straight, 0x40000000);
  Hold(rig, line);
  zyn::LedgeContext cursor;
  ASSERT_TRUE(zyn::InitMarkupCursor(*rig.player, &cursor));
  zyn::LedgeQuery walk;
  ASSERT_EQ(zyn::WalkMarkupCursor(cursor, 200.0f, 0xb000000, &walk), 1u);
  EXPECT_EQ(walk.results[0].approach, zyn::kWalkEnd);
  EXPECT_FLOAT_EQ(walk.results[0].distance, 150.0f);
  rig.player->candidateTarget.markup = nullptr;
  EXPECT_FALSE(zyn::InitMarkupCursor(*rig.player, &cursor));
}

TEST_F(AlongTheMarkup, ProbeAheadFlags) {
  zyn::Markup line = test::MarkupOver(straight, 0x40000000);
  zyn::Markup corner = test::MarkupOver(turning, 0x40000000);
  struct Case {
    zyn::Markup* m;
    float endDistance;
    float heading;
    uint32_t flags;
  };
  const Case cases[] = {
      {&line, 160.0f, zyn::kPi / 2, zyn::MarkupProbes::kAheadEnd},  // the end 150 ahead counts
      {&line, 100.0f, zyn::kPi / 2, 0},                              // too far to count
      {&corner, 160.0f, zyn::kPi / 2, zyn::MarkupProbes::kAheadCornerB},  // a left turn 50 ahead
      {&line, 160.0f, 0.0f, 0},  // facing across the markup: no walk at all
  };
  for (const Case& c : cases) {
    ActivityRig rig({{2264, c.endDistance}});
    Hold(rig, *c.m);
    rig.hero->rotation.z = c.heading;
    EXPECT_EQ(zyn::MarkupProbes::ProbeAheadFlags(rig.sc), c.flags) << c.endDistance << " " << c.heading;
    EXPECT_EQ(rig.player->adjacentMarkup, c.m);  // no other markup met: her own
    const zyn::LedgeActivityState& ledge = *zyn::GetLedgeState(rig.sc);
    EXPECT_FLOAT_EQ(ledge.forwardObstacleDistance, zyn::LedgeActivityState::kNoObstacle);  // nothing hit
  }
  ActivityRig none;
  EXPECT_EQ(zyn::MarkupProbes::ProbeAheadFlags(none.sc), 0u);
}

TEST_F(AlongTheMarkup, ShimmyClearanceByEndsAndCorners) {
  zyn::Markup line = test::MarkupOver(straight, 0x40000000);
  zyn::Markup corner = test::MarkupOver(turning, 0x40000000);
  {
    ActivityRig rig;
    Hold(rig, line);
    EXPECT_EQ(zyn::Ledge::ComputeShimmyClearance(rig.sc), zyn::Ledge::kClearanceEnd);
    const zyn::LedgeActivityState& ledge = *zyn::GetLedgeState(rig.sc);
    EXPECT_FLOAT_EQ(ledge.clearanceAhead, 50.0f);   // the segment's rest: the end lies 150 ahead
    EXPECT_FLOAT_EQ(ledge.clearanceBehind, 50.0f);
    EXPECT_TRUE(Near(ledge.ledgeDirection, {1, 0, 0, 0}));
    settings.reaches.farEnd = 100;  // the end beyond the far-end reach: no flag
    EXPECT_EQ(zyn::Ledge::ComputeShimmyClearance(rig.sc), 0u);
    settings.reaches.farEnd = 200;
    // Facing against the tangent the sides swap.
    rig.player->attachParameter = 0.3f;
    rig.player->locomotion.attachedSide = 2;
    zyn::Ledge::ComputeShimmyClearance(rig.sc);
    EXPECT_FLOAT_EQ(ledge.clearanceAhead, 30.0f);
    EXPECT_FLOAT_EQ(ledge.clearanceBehind, 70.0f);
  }
  ActivityRig rig;
  Hold(rig, corner);
  zyn::BalanceState& balance = *zyn::GetBalanceState(rig.sc);
  EXPECT_EQ(zyn::Ledge::ComputeShimmyClearance(rig.sc), zyn::Ledge::kClearanceCorner);
  EXPECT_NEAR(balance.travelHeading, zyn::kPi, 1e-5f);  // the next segment runs along +y
  balance.expectedSegment = 1;  // the beam landing expects that segment: no corner
  balance.expectedStamp = rig.clock.playMs;
  EXPECT_EQ(zyn::Ledge::ComputeShimmyClearance(rig.sc), 0u);
  rig.clock.playMs += 100;  // three frames later the expectation is stale
  EXPECT_EQ(zyn::Ledge::ComputeShimmyClearance(rig.sc), zyn::Ledge::kClearanceCorner);
  ActivityRig none;
  EXPECT_EQ(zyn::Ledge::ComputeShimmyClearance(none.sc), 0u);
}

// Walls along her tangent, probed at her probe height: a wall within the markup's clearance
// shortens it and blocks; one beyond the clearance blocks only within the blocking distance;
// one beyond the reach changes nothing; a wall behind shortens the clearance behind.
TEST_F(AlongTheMarkup, ShimmyClearanceAgainstWalls) {
  zyn::Markup line = test::MarkupOver(straight, 0x40000000);
  struct Case {
    float wallAheadAt;   // x of the wall's near face ahead of her (she is at x = 50)
    float blocking;      // the blocking distance
    float ahead;         // expected clearance ahead
    bool blocked;
  };
  const Case cases[] = {
      {80.0f, 10.0f, 30.0f, true},     // within the 50 the segment leaves
      {120.0f, 80.0f, 50.0f, true},    // beyond it, within the blocking distance
      {120.0f, 60.0f, 50.0f, false},   // beyond both
      {300.0f, 1000.0f, 50.0f, false}, // beyond the reach of 200
  };
  for (const Case& c : cases) {
    test::RayWorld rays;  // the floor at z = 0 lies below the probes
    ActivityRig rig({{5276, 100.0f}, {5280, c.blocking}});
    Hold(rig, line);
    rays.AddBox({c.wallAheadAt + 5.0f, 20.0f, 100.0f, 0.0f}, {5.0f, 30.0f, 50.0f, 0.0f}, nullptr);
    rays.AddBox({25.0f, 20.0f, 100.0f, 0.0f}, {5.0f, 30.0f, 50.0f, 0.0f}, nullptr);  // 20 behind her
    rays.Settle();
    const uint32_t flags = zyn::Ledge::ComputeShimmyClearance(rig.sc);
    const zyn::LedgeActivityState& ledge = *zyn::GetLedgeState(rig.sc);
    EXPECT_NEAR(ledge.clearanceAhead, c.ahead, 1e-3f) << c.wallAheadAt;
    EXPECT_NEAR(ledge.clearanceBehind, 20.0f, 1e-3f) << c.wallAheadAt;
    EXPECT_EQ((flags & zyn::Ledge::kClearanceBlocked) != 0, c.blocked) << c.wallAheadAt;
    EXPECT_NE(flags & zyn::Ledge::kClearanceEnd, 0u) << c.wallAheadAt;  // the end still lies 150 ahead
  }
}

// Entry 50 keeps the flags of the way ahead in the contact word's low six bits: the ledge
// look-ahead on a ledge (which reads only left and right moves), the probe ahead on another
// flat markup (the shimmy clearance with entry 388 at 18), nothing without a move direction,
// for a 0x10 kind or on a network copy.
TEST_F(AlongTheMarkup, ContactClassificationByMarkupKind) {
  EXPECT_EQ(BoundHandler(0, 50, Role::kEnter), &zyn::MarkupContact_Classify_Enter);
  EXPECT_EQ(BoundHandler(0, 50, Role::kUpdate), &zyn::MarkupContact_Classify_Update);
  EXPECT_EQ(BoundHandler(0, 50, Role::kExit), &zyn::MarkupContact_Classify_Exit);
  zyn::Markup ledge = test::MarkupOver(straight, 0x40000000);
  zyn::Markup level = test::MarkupOver(straight, 0x2000000);
  zyn::Markup unprobed = test::MarkupOver(straight, 0x2000010);
  // The end 150 ahead is beyond the probe ahead's end distance (100) but within the ledge
  // settings' far-end reach (200): only the clearance reports it.
  ActivityRig rig({{2264, 100.0f}});
  uint32_t& word = rig.sc->work.markup.contactResultFlags;
  struct Case {
    zyn::Markup* markup;
    int32_t levelProbe;
    uint32_t bits;
  };
  const Case cases[] = {
      {&ledge, 0, 0},
      {&level, 0, 0},
      {&level, 18, zyn::Ledge::kClearanceEnd},
      {&unprobed, 0, 0},
  };
  for (const Case& c : cases) {
    Hold(rig, *c.markup);
    rig.SetInt(388, c.levelProbe);
    rig.SetValue(172, zyn::StateControlValue::kEnum, 419);  // a move along the markup
    word = 0x3FF;
    zyn::MarkupContact_Classify_Update(rig.sc);
    EXPECT_EQ(word, 0x3C0u | c.bits) << c.markup->flags << " " << c.levelProbe;
  }
  Hold(rig, level);
  rig.SetInt(388, 18);
  rig.ClearValue(172);  // no move direction: the bits clear
  word = 0x105;
  zyn::MarkupContact_Classify_Update(rig.sc);
  EXPECT_EQ(word, 0x100u);
  rig.SetValue(172, zyn::StateControlValue::kEnum, 419);
  zyn::MarkupContact_Classify_Enter(rig.sc);  // the Enter clears the whole word first
  EXPECT_EQ(word, zyn::Ledge::kClearanceEnd);
  word |= 0x200;
  zyn::MarkupContact_Classify_Exit(rig.sc);
  EXPECT_EQ(word, 0x200u);
  rig.player->controlKind = zyn::Player::kControlRemote;  // a network copy keeps its word
  zyn::MarkupContact_Classify_Update(rig.sc);
  EXPECT_EQ(word, 0x200u);
}

TEST_F(AlongTheMarkup, OtherPlayersOnTheSameMarkup) {
  test::MarkupDataBlock cable({{0, 0, 100, 0}, {100, 0, 100, 0}}, 7);
  zyn::Markup zipline = test::MarkupOver(cable, 0x40000000);
  ActivityRig rig;
  Hold(rig, zipline);
  // A second player on the list, 30 further along the same segment.
  zyn::Instance& otherInstance = rig.p.rig.world.Add(9001);
  std::unique_ptr<zyn::Player> other(new zyn::Player(nullptr));
  other->instance = &otherInstance;
  other->candidateTarget.markup = &zipline;
  zyn::GetPlayerList().Append(other.get());
  rig.player->attachParameter = 0.2f;
  other->attachParameter = 0.5f;
  zyn::LedgeContext cursor;
  zyn::InitMarkupCursor(*rig.player, &cursor);
  float ahead = 0.0f, behind = 0.0f;
  zyn::Ledge::OtherPlayersClearance(rig.sc, cursor, 1.0f, &ahead, &behind);
  EXPECT_FLOAT_EQ(ahead, 0.0f);  // 30 - 45 held at 0
  EXPECT_FLOAT_EQ(behind, -1.0f);
  rig.player->attachParameter = 0.9f;  // now 40 past the other: 40 - 95 held at 0 behind
  zyn::InitMarkupCursor(*rig.player, &cursor);
  zyn::Ledge::OtherPlayersClearance(rig.sc, cursor, 1.0f, &ahead, &behind);
  EXPECT_FLOAT_EQ(ahead, -1.0f);
  EXPECT_FLOAT_EQ(behind, 0.0f);
  // Online on the zipline the other player's room replaces the clearance ahead.
  rig.player->attachParameter = 0.2f;
  other->attachParameter = 0.95f;  // 75 ahead: 30 of room
  rig.p.rig.neighbours.offline = false;
  zyn::Ledge::ComputeShimmyClearance(rig.sc);
  EXPECT_FLOAT_EQ(zyn::GetLedgeState(rig.sc)->clearanceAhead, 30.0f);
  rig.p.rig.neighbours.offline = true;  // offline other players are never considered
  zyn::Ledge::ComputeShimmyClearance(rig.sc);
  EXPECT_FLOAT_EQ(zyn::GetLedgeState(rig.sc)->clearanceAhead, 80.0f);
  // A player on another markup is no one in the way.
  zyn::Markup elsewhere = test::MarkupOver(cable, 0x40000000);
  other->candidateTarget.markup = &elsewhere;
  zyn::Ledge::OtherPlayersClearance(rig.sc, cursor, 1.0f, &ahead, &behind);
  EXPECT_FLOAT_EQ(ahead, -1.0f);
  other.reset();  // leaves the list
}

}  // namespace shimmy_clearance_test
