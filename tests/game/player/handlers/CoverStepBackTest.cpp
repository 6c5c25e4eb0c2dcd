// The cover step-back conditions (entries 209 and 210): their binding in controller 0 only; the
// tuning block with its integer probe offsets; the segment path at open ends, corners and inside
// a segment, with the ground probe that publishes the step-back point and turn (and leaves both
// alone above a drop); the point path's two probes round markup point 1, their order and the
// 15-unit segment; entry 210's second thresholds and its blindness to the camera; the refusals
// (no cover, no markup, a stale owner) and the boolean test with its other test numbers.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/handlers/markup/CoverStepBack.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace cover_step_back_test {

using test_activities::ActivityRig;
using test_activities::Near;
using zyn::Vector3;

constexpr int8_t kCrouchCover = 12, kStandingCover = 13;
constexpr uint32_t kBlock = zyn::CoverStepBackTuning::kBlock;
constexpr float kHalfPi = 1.5707964f;

float Int(int32_t v) { return std::bit_cast<float>(v); }

// Corners at 45 degrees; along-distances within +-20 (entry 209) or +-30 (entry 210) of the
// corner, at most 40 out along the normal; facing within 50 degrees (entry 210: 70), the camera
// within 60; side B probes 40 along, side A 30, both 50 up; the point path's left
// probe 20 along and 5 out, the right 25 and 5, both 50 up; segments of 50 or more.
const test_activities::Tuning kTuning = {
    {kBlock + 0x5C, 45.0f},
    {kBlock + 0x78, 20.0f}, {kBlock + 0x7C, 30.0f}, {kBlock + 0x80, -20.0f}, {kBlock + 0x84, -30.0f},
    {kBlock + 0x88, 40.0f}, {kBlock + 0x8C, 40.0f},
    {kBlock + 0x90, 20.0f}, {kBlock + 0x94, 30.0f}, {kBlock + 0x98, -20.0f}, {kBlock + 0x9C, -30.0f},
    {kBlock + 0xA0, 40.0f}, {kBlock + 0xA4, 40.0f},
    {kBlock + 0xA8, 50.0f}, {kBlock + 0xAC, 70.0f}, {kBlock + 0xB0, 50.0f}, {kBlock + 0xB4, 70.0f},
    {kBlock + 0xB8, 60.0f}, {kBlock + 0xBC, 60.0f},
    {kBlock + 0xC0, Int(40)}, {kBlock + 0xC4, Int(0)}, {kBlock + 0xC8, Int(50)},
    {kBlock + 0xCC, Int(30)}, {kBlock + 0xD0, Int(0)}, {kBlock + 0xD4, Int(50)},
    {kBlock + 0xD8, Int(20)}, {kBlock + 0xDC, Int(5)}, {kBlock + 0xE0, Int(50)},
    {kBlock + 0xE4, Int(25)}, {kBlock + 0xE8, Int(5)},
    {kBlock + 0x108, 50.0f},
};

// Her in crouch cover on a markup of the test's points over a floor from -100 to 100 (beyond it
// a drop); her heading, position and camera as the test places them.
struct StepBackRig {
  StepBackRig() { rays.Settle(); }
  ~StepBackRig() {
    zyn::MarkupLink& link = rig.player->locomotion.coverLink;
    link.markup = nullptr;
    link.owner = {0, 0};
    rig.player->stateControl->controllers[3] = nullptr;
  }

  void Load(std::initializer_list<std::initializer_list<float>> points, int8_t type = kCrouchCover,
            uint32_t flags = 0) {
    block = test::MarkupDataBlock(points, static_cast<uint8_t>(type));
    markup = test::MarkupOver(block, flags);
    rig.player->locomotion.coverLink.markup = &markup;
    zyn::VariableRef::MakeInstanceVariable(*rig.hero, "cover_crouch").SetBool(1);
  }
  /// At `position` on the markup, standing at `at`, facing heading `heading`, the camera
  /// looking along heading `look`.
  void Place(float position, const Vector3& at, float heading, float look) {
    rig.player->locomotion.coverLink.position = position;
    rig.hero->position = at;
    rig.hero->rotation.z = heading;
    rig.camera.present = true;
    rig.camera.state.viewDirection = zyn::DirectionFromHeading(look);
  }
  bool Ask(int16_t entry, uint32_t test = 1, bool negate = false) {
    const zyn::StateControlCondition cond = test::ConditionRecord(entry, test, negate);
    return zyn::Cover_CanStepBack(rig.sc, &rig.sc->Entry(entry).cache, &cond);
  }
  zyn::VariableRef Var(const char* name) const { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name); }
  Vector3 StepPos() const {
    const zyn::Vector4 v = Var("cover_step_back_pos").GetVector();
    return {v.x, v.y, v.z, 0.0f};
  }
  /// Where the published turn carries her forward (0, -1, 0).
  Vector3 StepFacing() const {
    const zyn::Vector4 v = Var("cover_step_back_rot").GetQuaternion();
    return zyn::QuaternionRotate({v.x, v.y, v.z, v.w}, {0.0f, -1.0f, 0.0f, 0.0f});
  }
  /// Sentinels the handler must leave alone when its probe finds nothing.
  void MarkVariables() {
    Var("cover_step_back_pos").SetVector(7, 7, 7);
    Var("cover_step_back_rot").SetQuaternion(0, 0, 0, 1);
  }

  ActivityRig rig{kTuning};
  test::RayWorld rays{100.0f};
  test::MarkupDataBlock block;
  zyn::Markup markup;
};

// Headings: facing -x is -pi/2, +x is pi/2, +y is pi, -y is 0.
constexpr float kFaceMinusX = -kHalfPi, kFacePlusX = kHalfPi, kFacePlusY = 3.1415927f, kFaceMinusY = 0.0f;

TEST(CoverStepBack, EntriesTwoHundredNineAndTenAreBoundInControllerZeroOnly) {
  for (uint32_t set = 0; set < zyn::kPlayerControllerSets; ++set) {
    for (int32_t entry : {209, 210}) {
      zyn::ConditionHandler bound = nullptr;
      for (const zyn::ConditionHandlerRecord* r = zyn::PlayerHandlerLists(set).conditions; r->id != 0; ++r) {
        if (r->id == entry) bound = r->condition;
      }
      EXPECT_EQ(bound, set == 0 ? &zyn::Cover_CanStepBack : nullptr) << "entry " << entry << " set " << set;
    }
  }
}

TEST(CoverStepBack, TuningReadsItsProbeOffsetsAsIntegers) {
  StepBackRig s;
  const zyn::CoverStepBackTuning t = zyn::CoverStepBackTuning::Read(*s.rig.player);
  EXPECT_FLOAT_EQ(t.cornerAngle, 45.0f);
  EXPECT_FLOAT_EQ(t.segment.alongMin[1], -30.0f);
  EXPECT_FLOAT_EQ(t.point.normalMax[0], 40.0f);
  EXPECT_FLOAT_EQ(t.facingAlong[1], 70.0f);
  EXPECT_FLOAT_EQ(t.cameraAgainst, 60.0f);
  EXPECT_TRUE(Near(t.sideBProbe, {40, 0, 50, 0}));
  EXPECT_TRUE(Near(t.sideAProbe, {30, 0, 50, 0}));
  EXPECT_TRUE(Near(t.leftProbe, {20, 5, 50, 0}));
  EXPECT_TRUE(Near(t.rightProbe, {25, 5, 50, 0}));
  EXPECT_FLOAT_EQ(t.minimumSegmentLength, 50.0f);
}

// The open start of a straight crouch cover along +x (its normal -y): she stands just past the
// end, facing and looking out along -x.
TEST(CoverStepBack, OpenStartTestsSideBAndPublishesTheGroundBelowIt) {
  StepBackRig s;
  s.Load({{0, 0, 0}, {100, 0, 0}});
  s.Place(0.0f, {10, 30, 0, 0}, kFaceMinusX, kFaceMinusX);
  EXPECT_TRUE(s.Ask(209));
  EXPECT_TRUE(Near(s.StepPos(), {-40, 0, 0, 0}, 1e-3f)) << "40 units past point 0, on the floor";
  EXPECT_TRUE(Near(s.StepFacing(), {-1, 0, 0, 0}, 2e-3f)) << "turned to face along the step";
  EXPECT_FALSE(s.Ask(209, 0));
  EXPECT_TRUE(s.Ask(209, 0, true));
  EXPECT_FALSE(s.Ask(209, 1, true));
  // Test numbers other than 0 and 1 never hold, negated or not.
  for (uint32_t test : {2u, 3u, 7u}) {
    EXPECT_FALSE(s.Ask(209, test)) << test;
    EXPECT_FALSE(s.Ask(209, test, true)) << test;
  }
}

TEST(CoverStepBack, AboveADropTheConditionHoldsAndNothingIsPublished) {
  StepBackRig s;
  // The open end of a cover whose last point stands near the floor's edge: side A's probe, 30
  // past the end, finds no ground within 200 units.
  s.Load({{-100, 0, 0}, {80, 0, 0}});
  s.Place(0.999f, {70, 30, 0, 0}, kFacePlusX, kFacePlusX);
  s.MarkVariables();
  EXPECT_TRUE(s.Ask(209));
  EXPECT_TRUE(Near(s.StepPos(), {7, 7, 7, 0}));
  const zyn::Vector4 rot = s.Var("cover_step_back_rot").GetQuaternion();
  EXPECT_EQ(rot.w, 1.0f);
  // Over the floor the same end publishes the probe's hit.
  s.Load({{-100, 0, 0}, {20, 0, 0}});
  s.Place(0.999f, {10, 30, 0, 0}, kFacePlusX, kFacePlusX);
  EXPECT_TRUE(s.Ask(209));
  EXPECT_TRUE(Near(s.StepPos(), {50, 0, 0, 0}, 1e-3f));
}

// Each refusal against the passing open start.
TEST(CoverStepBack, RefusesOutOfCoverWithoutAMarkupOrPastTheLimits) {
  struct Case {
    const char* what;
    void (*spoil)(StepBackRig&);
  };
  const Case cases[] = {
      {"passes as placed", [](StepBackRig&) {}},
      {"not in cover", [](StepBackRig& s) { s.Var("cover_crouch").SetBool(0); }},
      {"no markup", [](StepBackRig& s) { s.rig.player->locomotion.coverLink.markup = nullptr; }},
      {"stale owner", [](StepBackRig& s) { s.rig.player->locomotion.coverLink.owner = {17, 0xDEAD}; }},
      {"facing into the cover", [](StepBackRig& s) { s.rig.hero->rotation.z = kFaceMinusY; }},
      {"camera looking back", [](StepBackRig& s) { s.rig.camera.state.viewDirection = {1, 0, 0, 0}; }},
      {"too far past the end", [](StepBackRig& s) { s.rig.hero->position = {-25, 30, 0, 0}; }},
      {"too far along the cover", [](StepBackRig& s) { s.rig.hero->position = {25, 30, 0, 0}; }},
      {"too far out on the normal side", [](StepBackRig& s) { s.rig.hero->position = {10, -45, 0, 0}; }},
      {"segment shorter than 50", [](StepBackRig& s) { s.block.Points()[1].x = 49.0f; }},
  };
  for (const Case& c : cases) {
    StepBackRig s;
    s.Load({{0, 0, 0}, {100, 0, 0}});
    s.Place(0.0f, {10, 30, 0, 0}, kFaceMinusX, kFaceMinusX);
    c.spoil(s);
    EXPECT_EQ(s.Ask(209), &c == &cases[0]) << c.what;
  }
  // Standing exploration cover counts as cover too; a segment of exactly 50 is long enough.
  StepBackRig s;
  s.Load({{0, 0, 0}, {50, 0, 0}});
  s.Var("cover_crouch").SetBool(0);
  s.rig.player->cover.standing = 1;
  s.Place(0.0f, {10, 30, 0, 0}, kFaceMinusX, kFaceMinusX);
  EXPECT_TRUE(s.Ask(209));
}

TEST(CoverStepBack, EntryTwoTenIgnoresTheCameraAndTakesTheSecondThresholds) {
  StepBackRig s;
  s.Load({{0, 0, 0}, {100, 0, 0}});
  // The camera looks back along the cover: entry 209 refuses, entry 210 steps back.
  s.Place(0.0f, {10, 30, 0, 0}, kFaceMinusX, kFacePlusX);
  EXPECT_FALSE(s.Ask(209));
  EXPECT_TRUE(s.Ask(210));
  s.rig.camera.present = false;
  EXPECT_TRUE(s.Ask(210)) << "no camera at all";
  // 25 units past the end: beyond entry 209's 20, within entry 210's 30.
  s.Place(0.0f, {-25, 30, 0, 0}, kFaceMinusX, kFaceMinusX);
  EXPECT_FALSE(s.Ask(209));
  EXPECT_TRUE(s.Ask(210));
  // Facing 60 degrees off the step: outside entry 209's 50, within entry 210's 70.
  s.Place(0.0f, {10, 30, 0, 0}, kFaceMinusX + 1.047f, kFaceMinusX);
  EXPECT_FALSE(s.Ask(209));
  EXPECT_TRUE(s.Ask(210));
}

// An L-shaped cover: segment 0 along +x from (-100, 0) to (0, 0), segment 1 along +y to (0, 50).
// At point 1 (the corner) side A steps on along segment 0 past the corner (-x to +x), side B
// back along segment 1 (toward -y).
TEST(CoverStepBack, AtACornerSideAThenSideB) {
  struct Case {
    const char* what;
    float position;
    Vector3 at;
    float heading;
    bool holds;
    Vector3 published;
  };
  const Case cases[] = {
      // At point 1 from segment 0's end (f > 0.995) and from segment 1's start (f < 0.005).
      {"end of segment 0, along segment 0", 0.999f, {-10, -10, 0, 0}, kFacePlusX, true, {30, 0, 0, 0}},
      {"end of segment 0, back along segment 1", 0.999f, {-10, 10, 0, 0}, kFaceMinusY, true, {0, -40, 0, 0}},
      {"start of segment 1, along segment 0", 1.0f, {-10, -10, 0, 0}, kFacePlusX, true, {30, 0, 0, 0}},
      {"start of segment 1, back along segment 1", 1.002f, {-10, 10, 0, 0}, kFaceMinusY, true, {0, -40, 0, 0}},
      {"facing neither way", 1.0f, {-10, 10, 0, 0}, kFacePlusY, false, {}},
  };
  for (const Case& c : cases) {
    StepBackRig s;
    s.Load({{-100, 0, 0}, {0, 0, 0}, {0, 50, 0}});
    s.Place(c.position, c.at, c.heading, c.heading);
    EXPECT_EQ(s.Ask(209), c.holds) << c.what;
    if (c.holds) {
      EXPECT_TRUE(Near(s.StepPos(), c.published, 1e-3f)) << c.what;
    }
  }
}

TEST(CoverStepBack, NearlyStraightJointsAreNoCorner) {
  // At the interior point 1 of a cover that bends by 10 degrees, facing and standing as side B
  // would pass: the corner test fails first.
  StepBackRig s;
  s.Load({{-100, 0, 0}, {0, 0, 0}, {98.48f, 17.36f, 0}});
  s.Place(1.0f, {10, 30, 0, 0}, kFaceMinusX, kFaceMinusX);
  EXPECT_FALSE(s.Ask(209));
  EXPECT_FALSE(s.Ask(210));
  // The same place at the open start of a straight cover: side B alone passes.
  s.Load({{0, 0, 0}, {100, 0, 0}});
  s.Place(0.0f, {10, 30, 0, 0}, kFaceMinusX, kFaceMinusX);
  EXPECT_TRUE(s.Ask(209));
}

TEST(CoverStepBack, ClosedLoopsWrapAndInsideASegmentBothEndsAreTried) {
  // A closed square: at point 0 the previous segment is the last, a corner.
  StepBackRig s;
  s.Load({{0, 0, 0}, {50, 0, 0}, {50, 50, 0}, {0, 50, 0}, {0, 0, 0}}, kCrouchCover, zyn::Markup::kClosedLoop);
  s.Place(0.0f, {10, 10, 0, 0}, kFaceMinusY, kFaceMinusY);  // back along the last segment (0, 50) -> (0, 0)
  EXPECT_TRUE(s.Ask(209));
  EXPECT_TRUE(Near(s.StepPos(), {0, -30, 0, 0}, 1e-3f)) << "side A: 30 past point 0 along the last segment";
  // Inside segment 0 near its far end: side A (far corner) passes.
  s.Place(0.9f, {40, -10, 0, 0}, kFacePlusX, kFacePlusX);
  EXPECT_TRUE(s.Ask(209));
  EXPECT_TRUE(Near(s.StepPos(), {80, 0, 0, 0}, 1e-3f));
  // Near its near end facing back: side A fails, side B (near corner) passes.
  s.Place(0.1f, {10, -10, 0, 0}, kFaceMinusX, kFaceMinusX);
  EXPECT_TRUE(s.Ask(209));
  EXPECT_TRUE(Near(s.StepPos(), {-40, 0, 0, 0}, 1e-3f));
  // Inside the middle segment of an open, nearly straight cover no end is a corner.
  s.Load({{-100, 0, 0}, {0, 0, 0}, {49.8f, 4.36f, 0}, {100, 8.7f, 0}});
  s.Place(1.1f, {10, -10, 0, 0}, kFaceMinusX, kFaceMinusX);
  EXPECT_FALSE(s.Ask(209));
}

// A standing cover (point path) bending at point 1 = (0, 0): segment 0 from (-L, 0) along +x,
// segment 1 on along +y. The right probe steps on along segment 0 (+x), the left one back
// along segment 1 (-y).
TEST(CoverStepBack, PointPathProbesRoundPointOne) {
  StepBackRig s;
  s.Load({{-100, 0, 0}, {0, 0, 0}, {0, 100, 0}}, kStandingCover);
  s.Var("cover_crouch").SetBool(0);
  s.rig.player->cover.standing = 1;
  // Before point 1 only the right probe: 25 along, 5 out along N0 = (0, -1).
  s.Place(0.5f, {-10, -10, 0, 0}, kFacePlusX, kFacePlusX);
  EXPECT_TRUE(s.Ask(209));
  EXPECT_TRUE(Near(s.StepPos(), {25, -5, 0, 0}, 1e-3f));
  s.Place(0.5f, {10, 10, 0, 0}, kFaceMinusY, kFaceMinusY);
  EXPECT_FALSE(s.Ask(209)) << "the left probe is not tried before point 1";
  // After point 1 only the left probe: 20 back along segment 1, 5 out along N1 = (1, 0).
  s.Place(1.5f, {10, 10, 0, 0}, kFaceMinusY, kFaceMinusY);
  EXPECT_TRUE(s.Ask(209));
  EXPECT_TRUE(Near(s.StepPos(), {5, -20, 0, 0}, 1e-3f));
  s.Place(1.5f, {-10, -10, 0, 0}, kFacePlusX, kFacePlusX);
  EXPECT_FALSE(s.Ask(209));
}

TEST(CoverStepBack, PointPathOrderAtPointOne) {
  // Facing halfway between +x and -y, standing where both probes pass and with a camera both
  // pass, the probe tried first publishes its point.
  const Vector3 right = {25, -5, 0, 0}, left = {5, -20, 0, 0};
  struct Case {
    const char* what;
    int16_t entry;
    Vector3 camera;
    bool leanSide;  // entry 439 of her fourth controller
    Vector3 published;
  };
  const Case cases[] = {
      // Entry 209: the right probe first when N0 . K < N1 . K (N0 = (0, -1), N1 = (1, 0)).
      {"camera nearer +x", 209, {0.8f, -0.6f, 0, 0}, false, right},
      {"camera nearer -y", 209, {0.6f, -0.8f, 0, 0}, false, left},
      // Entry 210: the lean side picks, whatever the camera.
      {"lean side false", 210, {0.6f, -0.8f, 0, 0}, false, right},
      {"lean side true", 210, {0.8f, -0.6f, 0, 0}, true, left},
  };
  for (const Case& c : cases) {
    StepBackRig s;
    s.Load({{-100, 0, 0}, {0, 0, 0}, {0, 100, 0}}, kStandingCover);
    s.rig.player->stateControl->controllers[3] = s.rig.sc;
    s.rig.SetBool(439, c.leanSide);
    s.Place(1.0f, {3, -3, 0, 0}, kFacePlusX - 0.785f, 0.0f);
    s.rig.camera.state.viewDirection = c.camera;
    EXPECT_TRUE(s.Ask(c.entry)) << c.what;
    EXPECT_TRUE(Near(s.StepPos(), c.published, 1e-3f)) << c.what;
  }
}

TEST(CoverStepBack, PointPathNeedsASegmentLongerThanFifteen) {
  for (const float length : {15.0f, 15.01f}) {
    StepBackRig s;
    s.Load({{-length, 0, 0}, {0, 0, 0}, {0, 100, 0}}, kStandingCover);
    s.Var("cover_crouch").SetBool(0);
    s.rig.player->cover.standing = 1;
    s.Place(0.5f, {-10, -10, 0, 0}, kFacePlusX, kFacePlusX);
    EXPECT_EQ(s.Ask(209), length > 15.0f) << length;
    // The probe itself, called directly, answers the same.
    const zyn::CoverStepBackTuning t = zyn::CoverStepBackTuning::Read(*s.rig.player);
    EXPECT_EQ(zyn::CoverStepBack_ProbeAtMarkupPoint(*s.rig.player, t, 0, false, {1, 0, 0, 0}, t.rightProbe),
              length > 15.0f)
        << length;
  }
}

}  // namespace cover_step_back_test
