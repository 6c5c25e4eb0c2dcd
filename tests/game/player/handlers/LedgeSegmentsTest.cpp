// The ledge parameter's operations: the segment margin, corner passing on open and closed
// markups with corners turning either way, the corner and end tests, the reattach's wraps
// round a markup's ends, the ledge speed and the floor probe's timing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/handlers/attach/AttachPointTarget.h"
#include "game/player/handlers/markup/HangOffsets.h"
#include "game/player/handlers/markup/LedgeSegments.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/PlayerHelpers.h"
#include "game/player/services/network/PlayerLedgeNetwork.h"
#include "game/player/services/world/PlayerLedgeSettings.h"
#include "game/player/services/world/PlayerMarkupNotices.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace ledge_segments_test {

using test_activities::ActivityRig;
using test_activities::Halves;
using test_activities::Near;

class FixedReaches final : public zyn::PlayerLedgeSettings {
 public:
  float SlopeLimitDegrees(const zyn::Player&, const zyn::Markup&) override { return 90.0f; }
  zyn::LedgeReaches Reaches(const zyn::Player&, const zyn::Markup&) override { return reaches; }
  zyn::LedgeReaches reaches = {20, 20, 20, 20};
};

class LedgeSegments : public ::testing::Test {
 protected:
  // A square ledge of 100-unit sides turning left at each corner (open or closed), a
  // straight ledge of two collinear segments, and a short one-segment ledge.
  LedgeSegments()
      : square({{0, 0, 100, 0}, {100, 0, 100, 0}, {100, 100, 100, 0}, {0, 100, 100, 0}, {0, 0, 100, 0}}),
        straight({{0, 0, 100, 0}, {100, 0, 100, 0}, {200, 0, 100, 0}}),
        right({{0, 0, 100, 0}, {100, 0, 100, 0}, {100, -100, 100, 0}}),
        stub({{0, 0, 100, 0}, {40, 0, 100, 0}}) {}

  FixedReaches settings;
  zyn::ScopedService<zyn::PlayerLedgeSettings> useSettings{zyn::PlayerLedgeSettingsSlot(), settings};
  ActivityRig rig{{}};
  test::MarkupDataBlock square, straight, right, stub;
};

TEST_F(LedgeSegments, MarginKeepsTheParameterInsideItsSegment) {
  const zyn::Markup m = test::MarkupOver(straight, 0);
  const zyn::Markup s = test::MarkupOver(stub, 0);
  EXPECT_FLOAT_EQ(zyn::Ledge::PlaceAtSegmentMargin(*rig.player, m, 1.7f, true, false), 1.999f);  // 0.1 of 100
  EXPECT_FLOAT_EQ(zyn::Ledge::PlaceAtSegmentMargin(*rig.player, m, 0.2f, true, false), 0.001f);
  EXPECT_FLOAT_EQ(zyn::Ledge::PlaceAtSegmentMargin(*rig.player, m, 0.5f, true, false), 0.001f);  // 0.5: the start
  // The data margins: 60 for the first mode overruns the 40-unit stub (fraction 0.1); 10 for the second.
  ActivityRig tuned({{2150, Halves(60, 10)}});
  EXPECT_FLOAT_EQ(zyn::Ledge::PlaceAtSegmentMargin(*tuned.player, s, 0.9f, true, true), 0.9f);
  EXPECT_FLOAT_EQ(zyn::Ledge::PlaceAtSegmentMargin(*tuned.player, s, 0.9f, false, true), 0.75f);
}

TEST_F(LedgeSegments, CornerPassingNeedsATurnAndTheReach) {
  const zyn::Markup open = test::MarkupOver(square, 0);
  const zyn::Markup closed = test::MarkupOver(square, zyn::Markup::kClosedLoop);
  const zyn::Markup line = test::MarkupOver(straight, 0);
  struct Case {
    const zyn::Markup* m;
    float p;
    bool passes;
    int32_t next;
  };
  const Case cases[] = {
      {&open, 0.85f, true, 1},   // within 20 of the corner ahead
      {&open, 0.75f, false, -1}, // 25 away
      {&open, 1.1f, true, 0},    // the corner behind
      {&open, 0.05f, false, -1}, // the open start: no corner
      {&open, 3.95f, false, -1}, // the open end
      {&closed, 0.05f, true, 3}, // a closed loop turns at its start
      {&closed, 3.95f, true, 0},
      {&line, 0.95f, false, -1}, // collinear segments never pass
      {&line, 1.05f, false, -1},
  };
  for (const Case& c : cases) {
    int32_t next = -1;
    EXPECT_EQ(zyn::Ledge::CanPassCorner(*rig.player, &next, *c.m, c.p), c.passes) << c.p;
    EXPECT_EQ(next, c.next) << c.p;
  }
}

TEST_F(LedgeSegments, CornerAndEndTests) {
  // A corner angle limit of 45 degrees: a turn counts when its sine exceeds sin 45. The
  // square's corners turn left (direction A), the right-hand ledge's turn right (B); a move
  // back over a corner sees its turn the other way.
  ActivityRig tuned({{2196, Halves(45, 0)}});
  const zyn::Markup left = test::MarkupOver(square, 0);
  const zyn::Markup turnRight = test::MarkupOver(right, 0);
  const zyn::Markup line = test::MarkupOver(straight, 0);
  struct Case {
    const zyn::Markup* m;
    float p;
    int32_t test;
    bool holds;
    float p2;
    zyn::Vector3 point;
  };
  const Case cases[] = {
      {&left, 0.9f, 671, true, 1.0f, {100, 0, 100, 0}},     // direction A ahead: the segment beyond
      {&left, 0.9f, 676, true, 1.0f, {100, 0, 100, 0}},
      {&left, 0.9f, 670, false, 0.9f, {}},
      {&left, 0.7f, 671, false, 0.7f, {}},               // 30 units short of the corner
      {&left, 1.1f, 671, false, 1.1f, {}},               // just past it, looking back: a right turn
      {&left, 1.1f, 670, true, 1.0f, {100, 0, 100, 0}},
      {&left, 2.1f, 671, true, 2.0f, {100, 100, 100, 0}},   // the window re-based on segment 1
      {&turnRight, 0.9f, 670, true, 1.0f, {100, 0, 100, 0}},
      {&turnRight, 0.9f, 671, false, 0.9f, {}},
      {&line, 0.95f, 670, false, 0.95f, {}},             // straight: no corner for 670, 671, 676
      {&line, 0.95f, 671, false, 0.95f, {}},
      {&line, 0.95f, 676, false, 0.95f, {}},
      {&line, 1.9f, 672, true, -1.0f, {200, 0, 100, 0}},    // the open far end: off the markup
      {&line, 1.7f, 672, false, 1.7f, {}},
      {&line, 0.1f, 672, true, 0.0f, {0, 0, 100, 0}},       // the open start
      {&left, 3.9f, 671, false, 3.9f, {}},               // the open end serves only 672
  };
  for (const Case& c : cases) {
    float p = c.p;
    zyn::Vector3 point = {};
    EXPECT_EQ(zyn::Ledge::TestCornerTransfer(*tuned.player, *c.m, &p, c.test, &point), c.holds) << c.p << " " << c.test;
    EXPECT_FLOAT_EQ(p, c.p2) << c.p << " " << c.test;
    EXPECT_TRUE(Near(point, c.point)) << c.p << " " << c.test;
  }
}

TEST_F(LedgeSegments, ReattachWrapsRoundTheEndsBeforeTheMargin) {
  test::MarkupDataBlock three({{0, 0, 100, 0}, {100, 0, 100, 0}, {200, 0, 100, 0}, {300, 0, 100, 0}});
  zyn::Markup ledge = test::MarkupOver(three, 0);
  struct Case {
    float start;
    uint32_t step;  // 453 forward, 454 none, else back
    float expected;
  };
  // Forward past 3 wraps to 0 (then 0.1 of 100 in: 0.001); back below 0 becomes 2.9 (then 2.999).
  const Case cases[] = {{2.95f, 453, 0.001f}, {0.05f, 452, 2.999f}, {1.2f, 453, 1.001f}, {1.8f, 452, 1.999f}};
  for (const Case& c : cases) {
    rig.player->candidateTarget.markup = &ledge;
    rig.player->attachParameter = c.start;
    const zyn::StateControlValue v{130, zyn::StateControlValue::kEnum, c.step, 0, 0};
    zyn::Ledge_Reattach(rig.sc, &v);
    EXPECT_NEAR(rig.player->attachParameter, c.expected, 1e-5f) << c.start;
    EXPECT_EQ(rig.player->candidateTarget.markup, &ledge);
    EXPECT_EQ(rig.player->pendingLedgeMarkup, nullptr);
    EXPECT_TRUE(Near(rig.player->locomotion.targetAxis, {1, 0, 0, 0}));
  }
}

TEST_F(LedgeSegments, ReattachPassesOntoThePendingMarkupAtAnEnd) {
  test::MarkupDataBlock a({{0, 0, 100, 0}, {100, 0, 100, 0}});
  test::MarkupDataBlock b({{100, 0, 100, 0}, {100, 100, 100, 0}, {100, 200, 100, 0}});
  zyn::Markup held = test::MarkupOver(a, 0);
  zyn::Markup pending = test::MarkupOver(b, 0);
  rig.player->candidateTarget.markup = &held;
  rig.player->attachParameter = 0.95f;
  rig.player->pendingLedgeMarkup = &pending;
  const zyn::StateControlValue forward{130, zyn::StateControlValue::kEnum, 453, 0, 0};
  zyn::Ledge_Reattach(rig.sc, &forward);
  EXPECT_EQ(rig.player->candidateTarget.markup, &pending);
  EXPECT_NEAR(rig.player->attachParameter, 0.001f, 1e-5f);
  EXPECT_TRUE(Near(rig.player->locomotion.targetAxis, {0, 1, 0, 0}));
  // Within the held markup the pending one waits; without a held markup the pending one is
  // measured and kept.
  rig.player->candidateTarget.markup = &held;
  rig.player->attachParameter = 0.5f;
  rig.player->pendingLedgeMarkup = &pending;
  zyn::Ledge_Reattach(rig.sc, &forward);
  EXPECT_EQ(rig.player->candidateTarget.markup, &held);
  rig.player->candidateTarget.markup = nullptr;
  rig.player->attachParameter = 1.5f;
  rig.player->pendingLedgeMarkup = &pending;
  zyn::Ledge_Reattach(rig.sc, &forward);
  EXPECT_EQ(rig.player->candidateTarget.markup, &pending);
  EXPECT_NEAR(rig.player->attachParameter, 1.999f, 1e-5f);
  // With neither markup nothing happens.
  rig.player->candidateTarget.markup = nullptr;
  rig.player->pendingLedgeMarkup = nullptr;
  rig.player->attachParameter = 0.3f;
  zyn::Ledge_Reattach(rig.sc, &forward);
  EXPECT_FLOAT_EQ(rig.player->attachParameter, 0.3f);
}

// What the reattach tells the markup manager and her network object, in order.
class RecordingLedgeNotices final : public zyn::PlayerMarkupNotices, public zyn::PlayerLedgeNetwork {
 public:
  struct Touch {
    const zyn::Markup* markup;
    bool touched;
  };
  void NotifyMarkupObject(const zyn::Markup&, uint32_t) override {}
  void SetTouched(zyn::Instance&, const zyn::Markup& markup, bool touched) override {
    touches.push_back({&markup, touched});
  }
  void FlushLedgeState(zyn::Instance&, const zyn::Markup* attached, float parameter) override {
    flushedMarkup = attached;
    flushedParameter = parameter;
    ++flushes;
  }
  bool IsSettledMaster(zyn::Instance&) override { return false; }
  void ReplicateAttachRecord(zyn::Instance&, const zyn::AttachRecordSnapshot&) override {}
  std::vector<Touch> touches;
  const zyn::Markup* flushedMarkup = nullptr;
  float flushedParameter = -1.0f;
  int flushes = 0;
};

TEST_F(LedgeSegments, ReattachLeavesTheOldMarkupTouchesTheNewAndFlushesHerLedgeState) {
  RecordingLedgeNotices heard;
  zyn::ScopedService<zyn::PlayerMarkupNotices> useNotices(zyn::PlayerMarkupNoticesSlot(), heard);
  zyn::ScopedService<zyn::PlayerLedgeNetwork> useNetwork(zyn::PlayerLedgeNetworkSlot(), heard);
  test::MarkupDataBlock a({{0, 0, 100, 0}, {100, 0, 100, 0}});
  test::MarkupDataBlock b({{100, 0, 100, 0}, {100, 100, 100, 0}});
  zyn::Markup held = test::MarkupOver(a, 0);
  zyn::Markup pending = test::MarkupOver(b, 0);
  rig.player->candidateTarget.markup = &held;
  rig.player->attachParameter = 0.95f;
  rig.player->pendingLedgeMarkup = &pending;
  const zyn::StateControlValue forward{130, zyn::StateControlValue::kEnum, 453, 0, 0};
  zyn::Ledge_Reattach(rig.sc, &forward);
  ASSERT_EQ(heard.touches.size(), 2u);
  EXPECT_EQ(heard.touches[0].markup, &held);
  EXPECT_FALSE(heard.touches[0].touched);
  EXPECT_EQ(heard.touches[1].markup, &pending);
  EXPECT_TRUE(heard.touches[1].touched);
  EXPECT_EQ(heard.flushes, 1);
  EXPECT_EQ(heard.flushedMarkup, &pending);  // the new markup and parameter, not the old ones
  EXPECT_FLOAT_EQ(heard.flushedParameter, rig.player->attachParameter);
  // Without a held markup there is nothing to leave; with neither markup nothing is said.
  heard.touches.clear();
  rig.player->candidateTarget.markup = nullptr;
  rig.player->attachParameter = 0.5f;
  rig.player->pendingLedgeMarkup = &pending;
  zyn::Ledge_Reattach(rig.sc, &forward);
  ASSERT_EQ(heard.touches.size(), 1u);
  EXPECT_TRUE(heard.touches[0].touched);
  heard.touches.clear();
  rig.player->candidateTarget.markup = nullptr;
  rig.player->pendingLedgeMarkup = nullptr;
  zyn::Ledge_Reattach(rig.sc, &forward);
  EXPECT_TRUE(heard.touches.empty());
  EXPECT_EQ(heard.flushes, 2);
}

TEST_F(LedgeSegments, LedgeSpeedFollowsTheStickFlat) {
  test::MarkupDataBlock block({{0, 0, 100, 0}, {300, 0, 100, 0}});
  zyn::Markup ledge = test::MarkupOver(block, 0);
  rig.player->candidateTarget.markup = &ledge;
  rig.player->locomotion.targetAxis = {1, 0, 0, 0};
  rig.SetBodyVelocity({});
  rig.Stick(1.0f, {0.6f, 0.0f, 0.8f, 0.0f}, 211);  // entry 182 unset: control 211
  zyn::AdjustLedgeSpeed_Update(rig.sc);
  // Entry 192 unset: the builder's top speed 1.0; the upward part is dropped.
  EXPECT_TRUE(Near(rig.MoveForce(), {0.6f, 0.0f, 0.0f, 0}));
  rig.SetFloat(192, 3.0f);
  zyn::AdjustLedgeSpeed_Update(rig.sc);
  EXPECT_TRUE(Near(rig.MoveForce(), {1.8f, 0.0f, 0.0f, 0}));
}

TEST_F(LedgeSegments, FloorProbeWaitsBeforeItRefuses) {
  test::RayWorld rays;  // a floor at z = 0
  ActivityRig tuned({{2212, 150.0f}});
  test::MarkupDataBlock block({{0, 0, 100, 0}, {300, 0, 100, 0}});
  zyn::Markup ledge = test::MarkupOver(block, 0);
  tuned.player->candidateTarget.markup = &ledge;
  tuned.player->locomotion.attachNormal = {0, 1, 0, 0};
  tuned.player->ledgeGrabPoint = {50, 0, 200, 0};
  EXPECT_TRUE(zyn::Ledge::ProbeFloorBelow(*tuned.hero));   // 200 below: far enough
  tuned.player->ledgeGrabPoint = {50, 0, 100, 0};          // now only 100 below
  tuned.clock.playMs += 30;
  EXPECT_TRUE(zyn::Ledge::ProbeFloorBelow(*tuned.hero));   // within 33 ms of the far floor
  tuned.clock.playMs += 20;
  EXPECT_TRUE(zyn::Ledge::ProbeFloorBelow(*tuned.hero));   // 50 ms, the drop not shrinking
  tuned.player->ledgeGrabPoint = {50, 0, 90, 0};
  EXPECT_FALSE(zyn::Ledge::ProbeFloorBelow(*tuned.hero));  // 50 ms, the drop shrinking
  tuned.clock.playMs += 20;
  EXPECT_FALSE(zyn::Ledge::ProbeFloorBelow(*tuned.hero));  // past 66 ms
  tuned.player->candidateTarget.markup = nullptr;
  EXPECT_TRUE(zyn::Ledge::ProbeFloorBelow(*tuned.hero));   // no ledge: nothing holds her back
}

TEST_F(LedgeSegments, VectorFromTheAttachPoint) {
  zyn::Markup ledge = test::MarkupOver(straight, 0);
  rig.player->candidateTarget.point = {10, 20, 30, 0};
  zyn::Vector3 out = {7, 7, 7, 0};
  EXPECT_FALSE(zyn::Ledge::VectorFromAttachPoint(*rig.hero, &out, {1, 2, 3, 0}));  // no markup: nothing
  EXPECT_TRUE(Near(out, {7, 7, 7, 0}));
  rig.player->candidateTarget.markup = &ledge;
  EXPECT_TRUE(zyn::Ledge::VectorFromAttachPoint(*rig.hero, &out, {1, 2, 3, 0}));
  EXPECT_TRUE(Near(out, {9, 18, 27, 0}));
}

}  // namespace ledge_segments_test

namespace ledge_bindings_test {

bool ConditionBound(uint32_t controller, int32_t entry, zyn::ConditionHandler handler) {
  for (const zyn::ConditionHandlerRecord* r = zyn::PlayerHandlerLists(controller).conditions; r->id != 0; ++r) {
    if (r->id == entry && r->condition == handler) return true;
  }
  return false;
}

// The reattach's on-set and the ledge conditions (arrival at the attach point, the wall-crawl
// detach request, the angle to the grab point) are her first controller's alone.
TEST(LedgeBindings, ReattachAndLedgeConditionsAreBoundInControllerZeroOnly) {
  struct Case {
    int32_t entry;
    zyn::ConditionHandler handler;
  };
  const Case conditions[] = {{69, &zyn::AnimTarget_HasArrived},
                             {193, &zyn::WallCrawl_IsDetachRequested},
                             {250, &zyn::Ledge_AngleToGrabPointEquals},
                             {251, &zyn::Ledge_AngleToGrabPointAtLeast},
                             {252, &zyn::Ledge_AngleToGrabPointAtMost}};
  for (uint32_t c = 0; c < zyn::kPlayerControllerSets; ++c) {
    for (const Case& k : conditions) EXPECT_EQ(ConditionBound(c, k.entry, k.handler), c == 0) << c << " " << k.entry;
    bool reattach = false;
    for (const zyn::OnSetHandlerRecord* r = zyn::PlayerHandlerLists(c).onSets; r->id != 0; ++r) {
      reattach = reattach || (r->id == 130 && r->onSet == &zyn::Ledge_Reattach);
    }
    EXPECT_EQ(reattach, c == 0) << c;
  }
}

}  // namespace ledge_bindings_test
