// The attach set-ups that aim a grab (kinds 603, 602/611, 610, 621) and the zipline attach
// (kind 614): the air attach's mirror thresholds and re-attach, the planar grab's height
// fraction, the ledge hang's margins and offsets, the corner transfer's ends and the zipline's
// modes by the line's slope.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/markup/AttachModeDispatch.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/traversal/targets/GrabAttachState.h"
#include "game/player/traversal/targets/GrabSetUps.h"
#include "game/player/traversal/targets/PrimAirAttachAnimTarget.h"
#include "game/player/traversal/targets/ZiplineAttach.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/RecordingTargeting.h"
#include "tests/support/MarkupFixtures.h"

namespace grab_set_ups_test {

using test_activities::ActivityRig;
using test_activities::Near;

// Copies the bits through memcpy because a pointer cast between int32_t and float would break the
// aliasing rules. The result is a carrier for raw bits, so its value as a float means nothing.
float Bits(int32_t v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
// Two 16-bit tuning words side by side (the first at the lower offset).
float Words(int16_t first, int16_t second) {
  // The first word passes through uint16_t so that a negative one can't sign-extend over the upper
  // half. Words(10, 20) gives the bits 0x0014000A, which a little-endian machine stores with the
  // 10 at the lower offset.
  return Bits(static_cast<int32_t>(static_cast<uint16_t>(first)) | static_cast<int32_t>(second) << 16);
}

// All three differ, so an offset read from the wrong half of a tuning pair shows up as a wrong
// coordinate.
constexpr int16_t kSide = 10, kHeight = 20, kEndMargin = 5;
// Both markups of a corner transfer carry this bit in the tests below; the plain ledge has flags 0
// and is refused.
constexpr uint32_t kCornerPair = 0x40000000u;

// Compares function addresses, so a kind bound to the wrong set-up fails here even if that set-up
// would run without error. Kinds 602 and 611 must resolve to the same function.
TEST(GrabSetUps, KindsAreRegisteredInTheAttachModeTable) {
  struct Case {
    int32_t kind;
    zyn::AttachSetup setup;
  };
  const Case cases[] = {{602, &zyn::SetUpPlanarGrab},   {611, &zyn::SetUpPlanarGrab},
                        {603, &zyn::SetUpAirAttachToTarget}, {610, &zyn::SetUpLedgeHang},
                        {621, &zyn::SetUpCornerTransfer}, {614, &zyn::SetUpZiplineAttach}};
  for (const Case& c : cases) EXPECT_EQ(zyn::FindAttachSetup(c.kind), c.setup) << c.kind;
}

// A ledge along +x at y = 100, two segments of 100 (the second turning to +y).
class GrabFixture : public ::testing::Test {
 protected:
  // The ledge is built from block, and members initialise in declaration order, so block has to
  // stay declared above ledge. Side and height share one packed tuning value, as the end margin
  // does with a zero second word.
  GrabFixture()
      : rig({{zyn::kTuningHangSide, Words(kSide, kHeight)}, {zyn::kTuningHangEndMargin, Words(kEndMargin, 0)},
             {zyn::kTuningAirAttachThreshold, 50.0f}, {zyn::kTuningPlanarExtentY, 2.0f},
             {zyn::kTuningPlanarExtentZ, 3.0f}}),
        block({{0, 100, 100, 0}, {100, 100, 100, 0}, {100, 200, 100, 0}}, 1),
        ledge(test::MarkupOver(block, 0)) {
    // Places her level with the middle of the first segment and 100 away from it in y, which the
    // sideways ratios of the air attach cases rely on.
    rig.hero->position = {50, 0, 0, 0};
    rig.hero->rotation.z = 0.0f;
  }
  zyn::GrabAttachState& Grab() { return rig.p.Owner().activityData->grabAttach; }
  // The cast yields null both when no target is set and when the current one has another type, so
  // a non-null check covers presence and type together.
  zyn::PrimAirAttachAnimTarget* AirTarget() {
    return dynamic_cast<zyn::PrimAirAttachAnimTarget*>(rig.player->CurrentAnimTarget());
  }
  // Writes the parameter to the candidate and to her own attach state, since set-ups may start
  // from either. The candidate's point and owner are left alone, so a test that needs them sets
  // them itself.
  void Target(zyn::Markup* m, float parameter) {
    rig.player->candidateTarget.markup = m;
    rig.player->candidateTarget.parameter = parameter;
    rig.player->attachParameter = parameter;
  }
  // Declared ahead of rig, so it is constructed first and destroyed last. Its log holds the
  // targeting calls in order, which lets tests check sequence as well as outcome.
  test_handlers::RecordingTargeting targeting;
  ActivityRig rig;
  test::MarkupDataBlock block;
  zyn::Markup ledge;
};

// --- Kind 603 ------------------------------------------------------------------------------

TEST_F(GrabFixture, AnAirAttachMirrorsPastTheThresholdAndKeepsTheLayerWithinIt) {
  // She faces (0, -1, 0), across the ledge, so she grabs its front; its normal faces her.
  struct Case {
    const char* what;
    float sideways;  // the candidate point's x offset from her, 100 ahead
    bool before;
    bool after;
  };
  // The ratio is the sideways offset over the distance to the point: 25 / sqrt(25² + 100²) is
  // about 0.24 and 10 / sqrt(10² + 100²) about 0.1. The switch lies between the two, and inside
  // that band the previous bit survives, so small offsets don't flip the mirror. Each case
  // therefore needs its starting bit.
  const Case cases[] = {{"0.24 to the right sets it", 25, false, true},
                        {"0.24 to the left clears it", -25, true, false},
                        {"0.1 keeps it set", 10, true, true},
                        {"0.1 keeps it clear", 10, false, false},
                        {"-0.1 keeps it set", -10, true, true}};
  for (const Case& c : cases) {
    Target(&ledge, 0.5f);
    rig.player->candidateTarget.point = {50 + c.sideways, 100, 100, 0};
    rig.player->locomotion.attachNormal = {0, -1, 0, 0};
    rig.p.rig.ownerSide.layers[0].flag20 = c.before;
    // Clears the target of the previous pass, so the one found after the call must come from this
    // call.
    rig.player->SetAnimTarget(nullptr);
    zyn::SetUpAirAttachToTarget(rig.sc, false);
    EXPECT_EQ(rig.p.rig.ownerSide.layers[0].flag20, c.after) << c.what;
    ASSERT_NE(AirTarget(), nullptr) << c.what;
    EXPECT_TRUE(Near(AirTarget()->surfaceNormal, {0, -1, 0, 0})) << c.what;
    EXPECT_TRUE(Near(AirTarget()->facing, {0, 1, 0, 0})) << c.what;
    EXPECT_EQ(Grab().frontSide, 1) << c.what;
    EXPECT_EQ(rig.player->grabMode, 0) << c.what;
  }
  // The log gathers the calls of all five passes, so only its first entry is checked here.
  EXPECT_EQ(targeting.log.front(), "drop") << "a new approach drops the target before acquiring";
}

TEST_F(GrabFixture, AnAirReattachFliesNinetyFramesAndPlacesTheEndPoseWithoutATarget) {
  Target(&ledge, 0.0f);
  // Differs from the 0 that Target just gave the candidate. The 0.25 expected on the candidate
  // afterwards can then only have come from her attach parameter. It also matches the attach
  // point: a quarter of the first segment is x = 25.
  rig.player->attachParameter = 0.25f;
  rig.player->attachPoint = {25, 100, 100, 0};
  rig.player->locomotion.attachNormal = {0, -1, 0, 0};
  // The mirror bit, look-ahead and done start at values a fresh state would not hold, so a field
  // left alone can be told from one that was written. Only done is expected to change.
  rig.p.rig.ownerSide.layers[0].flag20 = true;
  Grab().lookAhead = 7;
  Grab().done = 1;
  zyn::SetUpAirAttachToTarget(rig.sc, true);
  EXPECT_FLOAT_EQ(rig.player->candidateTarget.flightTime, 90.0f);
  EXPECT_FLOAT_EQ(rig.player->candidateTarget.parameter, 0.25f) << "re-acquired at her attach parameter";
  EXPECT_EQ(rig.player->CurrentAnimTarget(), nullptr);
  EXPECT_TRUE(Near(rig.player->endPosition, {25, 100, 100, 0}));
  EXPECT_TRUE(rig.p.rig.ownerSide.layers[0].flag20) << "the mirror bit is not written";
  EXPECT_EQ(Grab().lookAhead, 7) << "nor the look-ahead byte";
  EXPECT_EQ(Grab().done, 0);
  // The whole log is compared: a re-attach acquires without the drop that opens a new approach.
  EXPECT_EQ(targeting.log, std::vector<std::string>{"acquire"});
}

TEST_F(GrabFixture, AnAirAttachWithoutATargetLeavesHerRecordAlone) {
  // A successful air attach leaves grabMode at 0, so a surviving 2 shows that the set-up stopped
  // before writing it.
  rig.player->grabMode = 2;
  zyn::SetUpAirAttachToTarget(rig.sc, false);
  EXPECT_EQ(rig.player->grabMode, 2);
  EXPECT_EQ(rig.player->CurrentAnimTarget(), nullptr);
}

// --- Kinds 602 and 611 -----------------------------------------------------------------------

TEST_F(GrabFixture, APlanarGrabTakesTheHeightFractionAndZeroOnALevelSegment) {
  // The first segment rises 200 or runs level at height 50; point 2 lies 40 from its end.
  struct Case {
    const char* what;
    bool level;
  };
  const Case cases[] = {{"rising", false}, {"level", true}};
  for (const Case& c : cases) {
    // In both shapes the edge from point 1 to point 2 is 40 long, horizontal in the rising one and
    // vertical in the level one, so the expected half width is 20 either way.
    test::MarkupDataBlock plane = c.level
        ? test::MarkupDataBlock({{0, 100, 50, 0}, {40, 100, 50, 0}, {40, 100, 90, 0}}, 9)
        : test::MarkupDataBlock({{0, 100, 0, 0}, {0, 100, 200, 0}, {40, 100, 200, 0}}, 9);
    zyn::Markup face = test::MarkupOver(plane, 0x400000);
    Target(&face, 0.0f);
    rig.player->candidateTarget.point = {0, 100, 50, 0};
    zyn::SetUpPlanarGrab(rig.sc, false);
    const float p = rig.player->attachParameter;
    // On a level segment the height fraction would be 0 / 0, which is NaN, and that would spread
    // into whatever is later computed from the parameter. The set-up has to yield 0 instead.
    EXPECT_FALSE(std::isnan(p)) << c.what;
    if (c.level) {
      EXPECT_FLOAT_EQ(p, 0.0f) << c.what;
    } else {
      // Checked against the resulting attach point and not the candidate's, so the relation holds
      // wherever the grab ends up: an attach height of 50 on the 200 rise means a parameter of
      // 0.25.
      EXPECT_NEAR(rig.player->attachPoint.z, 200.0f * p, 1e-3f) << c.what << ": the parameter is the height fraction";
    }
    EXPECT_FLOAT_EQ(rig.player->attachExtents.x, 20.0f) << c.what << ": half the plane's width";
    EXPECT_FLOAT_EQ(rig.player->attachExtents.y, 2.0f) << c.what;
    EXPECT_FLOAT_EQ(rig.player->attachExtents.z, 3.0f) << c.what;
    EXPECT_FLOAT_EQ(rig.player->grabHalfWidth.x, 20.0f) << c.what;
    EXPECT_NE(AirTarget(), nullptr) << c.what << ": a state without an animation gets the air-attach target";
  }
}

TEST_F(GrabFixture, APlanarGrabMakesALadderTypeCandidateHerTarget) {
  test::MarkupDataBlock rails({{0, 100, 200, 0}, {0, 100, 0, 0}, {40, 100, 0, 0}}, 9);
  struct Case {
    const char* what;
    uint32_t flags;
    bool taken;
  };
  const Case cases[] = {{"a ladder-type candidate", 0x400000, true}, {"any other candidate", 0x40000000, false}};
  for (const Case& c : cases) {
    zyn::Markup face = test::MarkupOver(rails, c.flags);
    // Reset on each pass, so the second case doesn't start with the first case's face already as
    // her target.
    rig.player->markup = &ledge;
    Target(&face, 0.0f);
    rig.player->candidateTarget.point = {0, 100, 100, 0};
    zyn::SetUpPlanarGrab(rig.sc, false);
    EXPECT_EQ(rig.player->GetTarget(), c.taken ? &face : &ledge) << c.what;
    EXPECT_EQ(rig.player->candidateTarget.markup, &face) << c.what << ": the candidate stays as it was";
  }
}

// --- Kind 610 ------------------------------------------------------------------------------

TEST_F(GrabFixture, AHangKeepsItsMarginFromAnOpenLedgesEnds) {
  struct Case {
    const char* what;
    bool closed;
    bool marginOption;
    float entry132;
    float parameter;
    float expected;
  };
  // A parameter is the segment index plus the fraction along it. On a segment of 100, entry 132 at
  // 20 gives 0.2, and a further 0.01 is kept from the end: 0.2 + 0.01 = 0.21 at the start, 2 - 0.2
  // - 0.01 = 1.79 at the end. An entry of 2 gives way to the tuning's 5, hence 0.06. A margin of
  // 150 doesn't fit the segment, so she stays just off the start instead of being pushed to 1.51.
  // At 0.95 the ledge goes on into the next segment, so nothing is clamped.
  const Case cases[] = {
      {"start of an open ledge", false, true, 20.0f, 0.0f, 0.21f},
      {"start of a closed ledge stays", true, true, 20.0f, 0.0f, 0.0f},
      {"the tuning's end margin is the least", false, true, 2.0f, 0.0f, 0.06f},
      {"a margin longer than the segment", false, true, 150.0f, 0.0f, 0.0101f},
      {"without the option no margin", false, false, 20.0f, 0.0f, 0.01f},
      {"inside the margin-free part", false, true, 20.0f, 0.5f, 0.5f},
      {"end of the last segment", false, true, 20.0f, 1.95f, 1.79f},
      {"end of a segment that is not the last", false, true, 20.0f, 0.95f, 0.95f},
  };
  for (const Case& c : cases) {
    ledge.flags = c.closed ? zyn::Markup::kClosedLoop : 0;
    Target(&ledge, c.parameter);
    Grab().options = c.marginOption ? zyn::GrabAttachState::kOptionHangMargin : 0;
    rig.SetFloat(132, c.entry132);
    zyn::SetUpLedgeHang(rig.sc, true);
    EXPECT_NEAR(rig.player->attachParameter, c.expected, 1e-5f) << c.what;
  }
}

TEST_F(GrabFixture, AHangHangsHerBelowAndOutFromTheAttachPoint) {
  Target(&ledge, 0.5f);
  zyn::SetUpLedgeHang(rig.sc, true);
  EXPECT_TRUE(Near(rig.player->attachPoint, {50, 100, 100, 0}));
  EXPECT_TRUE(Near(rig.player->locomotion.attachNormal, {0, -1, 0, 0}));
  EXPECT_TRUE(Near(rig.player->attachDirection, {1, 0, 0, 0}));
  EXPECT_TRUE(Near(rig.player->attachExtents, {0, kSide, kHeight, 0}));
  ASSERT_NE(AirTarget(), nullptr);
  // The side offset runs against the attach normal: with a normal of (0, -1, 0), 10 out from y =
  // 100 is 110. The height is taken off z, giving 80.
  EXPECT_TRUE(Near(AirTarget()->destination, {50, 100 + kSide, 100 - kHeight, 0}));
  // Entries 134 and 135 replace the offsets with a number, not with a truth value.
  rig.SetFloat(134, 4.0f);
  // Entry 135 holds a bool here, so the tuning height of 20 must stay in force. Reading true as
  // the number 1 would put her at z = 99. Entry 134 holds a real number and moves her to y = 104.
  rig.SetBool(135, true);
  zyn::SetUpLedgeHang(rig.sc, true);
  EXPECT_TRUE(Near(AirTarget()->destination, {50, 104, 100 - kHeight, 0}));
}

TEST_F(GrabFixture, AHangTakesThePendingMarkupWhenNoCandidateLives) {
  test::MarkupDataBlock other({{0, 0, 0, 0}, {0, 100, 0, 0}});
  zyn::Markup wall = test::MarkupOver(other, 0);
  rig.player->pendingLedgeMarkup = &wall;
  rig.player->pendingLedgeParameter = 0.5f;
  zyn::SetUpLedgeHang(rig.sc, false);
  EXPECT_EQ(rig.player->GetTarget(), &wall) << "the pending markup becomes her target";
  // The pending slot is emptied once its markup has been taken, so a later hang doesn't pick it up
  // again.
  EXPECT_EQ(rig.player->pendingLedgeMarkup, nullptr);
  EXPECT_TRUE(Near(rig.player->attachPoint, {0, 50, 0, 0}));
  EXPECT_EQ(targeting.log, std::vector<std::string>{"drop"});
}

// --- Kind 621 ------------------------------------------------------------------------------

TEST_F(GrabFixture, ACornerTransferLandsNearTheEndItsDirectionNames) {
  // Her target runs along +x; the pending markup leaves its corner along +y.
  test::MarkupDataBlock a({{0, 0, 0, 0}, {100, 0, 0, 0}});
  test::MarkupDataBlock b({{100, 0, 0, 0}, {100, 100, 0, 0}});
  zyn::Markup target = test::MarkupOver(a, kCornerPair), pending = test::MarkupOver(b, kCornerPair);
  struct Case {
    const char* what;
    int32_t direction;
    float parameter;
    zyn::Vector3 point;
  };
  // The ends are approached to within 0.0001 and not reached. With the index in the whole part, a
  // parameter of exactly 1 would name the next segment, and this target has only one.
  const Case cases[] = {{"direction 4: the segment's end", 4, 0.9999f, {100, 0, 0, 0}},
                        {"any other: its start", 2, 0.0001f, {0, 0, 0, 0}}};
  const float r = 1.0f / std::sqrt(2.0f);
  for (const Case& c : cases) {
    // Starts at 0.3, away from both ends, so the expected parameter has to come from the direction
    // entry.
    Target(&target, 0.3f);
    rig.player->pendingLedgeMarkup = &pending;
    rig.player->pendingLedgeParameter = 0.5f;
    rig.SetInt(172, c.direction);
    // Both fields start opposite to their expected results, so each pass proves they were written.
    Grab().transferStarted = 0;
    Grab().busy = 3;
    zyn::SetUpCornerTransfer(rig.sc, false);
    EXPECT_NEAR(rig.player->attachParameter, c.parameter, 1e-6f) << c.what;
    EXPECT_TRUE(Near(rig.player->attachPoint, c.point)) << c.what;
    EXPECT_TRUE(Near(rig.player->locomotion.attachNormal, {-r, -r, 0, 0})) << c.what << ": between both sides";
    ASSERT_NE(AirTarget(), nullptr) << c.what;
    // The side offset of 10 is split along the diagonal, about 7.07 each in x and y, again against
    // the normal. Direction 4 thus lands at about (107.07, 7.07, -20).
    const zyn::Vector3 expected = {c.point.x + kSide * r, c.point.y + kSide * r, -kHeight, 0};
    EXPECT_TRUE(Near(AirTarget()->destination, expected)) << c.what;
    EXPECT_EQ(Grab().transferStarted, 1) << c.what;
    EXPECT_EQ(Grab().busy, 0u) << c.what;
  }
}

// The pending markup and the nudge off 0 are both written although no transfer follows, so a
// refused call still changes her state.
TEST_F(GrabFixture, ACornerTransferWithoutAPendingMarkupTakesHerTarget) {
  Target(&ledge, 0.0f);
  zyn::SetUpCornerTransfer(rig.sc, false);
  EXPECT_EQ(rig.player->pendingLedgeMarkup, &ledge);
  EXPECT_FLOAT_EQ(rig.player->attachParameter, 0.001f) << "an attach parameter of exactly 0 moves off it";
  EXPECT_EQ(rig.player->CurrentAnimTarget(), nullptr) << "a markup without the corner pair flag gets no transfer";
}

// --- Kind 614 ------------------------------------------------------------------------------

class ZiplineFixture : public GrabFixture {
 protected:
  // The line falls 100 over a run of 300, so parameter 0.4 lies at x = 120 and z = 200 - 40 = 160,
  // the attach point used below.
  ZiplineFixture() : lineBlock({{0, 0, 200, 0}, {300, 0, 100, 0}}, 7), line(test::MarkupOver(lineBlock, 0)) {}
  test::MarkupDataBlock lineBlock;
  zyn::Markup line;
};

TEST_F(ZiplineFixture, TheLinesSlopeChoosesTheRidingMode) {
  struct Case {
    const char* what;
    zyn::Vector3 direction;
    int32_t mode;
    float offset;
  };
  // Only a negative z in the direction selects mode 1; level counts with rising and gets the
  // half-turn facing offset. The direction is set by hand while the line stays the same, so the
  // mode must follow attachDirection and not the markup's points.
  const Case cases[] = {{"falling along d", {1, 0, -0.5f, 0}, 1, 0.0f},
                        {"exactly level", {1, 0, 0, 0}, 2, zyn::kPi},
                        {"rising along d", {1, 0, 0.5f, 0}, 2, zyn::kPi}};
  for (const Case& c : cases) {
    rig.player->candidateTarget.markup = &line;
    rig.player->candidateTarget.parameter = 0.4f;
    rig.player->attachDirection = c.direction;
    rig.player->attachPoint = {120, 0, 160, 0};
    zyn::SetUpZiplineAttach(rig.sc, false);
    EXPECT_EQ(rig.player->grabMode, c.mode) << c.what;
    EXPECT_FLOAT_EQ(rig.player->locomotion.facingOffset, c.offset) << c.what;
    EXPECT_FLOAT_EQ(rig.player->attachParameter, 0.4f) << c.what;
    const zyn::Vector3 n = rig.player->locomotion.attachNormal;
    // Two unit vectors in the vertical plane are square to the line, and the z check picks the
    // upward one. For the direction (1, 0, -0.5) it points along (0.5, 0, 1), whose dot product
    // with it is 0.5 - 0.5 = 0.
    EXPECT_NEAR(zyn::Dot3(n, c.direction), 0.0f, 1e-5f) << c.what << ": square to the line";
    EXPECT_NEAR(n.y, 0.0f, 1e-5f) << c.what << ": in its vertical plane";
    EXPECT_GT(n.z, 0.0f) << c.what;
  }
  // The animation reads its target through named instance variables on the hero. All three passes
  // use the same attach point, so one check after the loop is enough.
  const zyn::Vector4 at = zyn::VariableRef::MakeInstanceVariable(*rig.hero, "animtarget_pos").GetVector();
  EXPECT_FLOAT_EQ(at.x, 120.0f);
  EXPECT_FLOAT_EQ(at.z, 160.0f);
  EXPECT_FALSE(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "animtarget_wait").GetBool());
  EXPECT_FALSE(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "animtarget_isusertransform").GetBool());
}

TEST_F(ZiplineFixture, TheSecondRecordStandsInForACandidateThatIsNoLiveZipline) {
  zyn::TraversalTargetRecord& second = rig.player->otherTargets[0];
  // The candidate is a ledge, not a zipline: the second record's zipline is taken and emptied.
  rig.player->candidateTarget.markup = &ledge;
  second.markup = &line;
  // Every field of the second record starts non-zero, so the checks below show that the whole
  // record is emptied and not just its markup pointer.
  second.parameter = 0.7f;
  second.flightTime = 12.0f;
  second.word = 3;
  zyn::SetUpZiplineAttach(rig.sc, false);
  EXPECT_EQ(rig.player->candidateTarget.markup, &line);
  EXPECT_FLOAT_EQ(rig.player->attachParameter, 0.7f);
  EXPECT_EQ(second.markup, nullptr);
  EXPECT_FLOAT_EQ(second.parameter, 0.0f);
  EXPECT_FLOAT_EQ(second.flightTime, 0.0f);
  EXPECT_EQ(second.word, 0);
  EXPECT_EQ(targeting.log, std::vector<std::string>{"acquire"});

  // Neither record names a live markup: nothing is set up and the second record stays.
  targeting.log.clear();
  rig.player->candidateTarget.markup = &line;
  // The markup pointer is still valid and names a zipline, yet the dead owner alone must
  // disqualify the candidate.
  rig.player->candidateTarget.markupOwner = {7, 12345};  // an owner that does not live
  second.markup = nullptr;
  // 0.9 and 0.2 are markers: a set-up that ran on would overwrite her attach parameter or clear
  // the second record.
  second.parameter = 0.9f;
  rig.player->attachParameter = 0.2f;
  zyn::SetUpZiplineAttach(rig.sc, false);
  EXPECT_TRUE(targeting.log.empty());
  EXPECT_FLOAT_EQ(rig.player->attachParameter, 0.2f);
  EXPECT_FLOAT_EQ(second.parameter, 0.9f);
}

}  // namespace grab_set_ups_test
