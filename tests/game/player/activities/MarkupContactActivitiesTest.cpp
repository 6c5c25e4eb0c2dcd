// The markup contact activities: the markup angles from her segment, the pre-evaluation's
// result by markup kind and reach, the evaluation at a point by kind (ledge hold, pole, wall,
// air attach, clearance sweep), the per-frame attachment request with its options, offsets
// and markup switch, the entry 47/60/61 life cycle around entry 126, the pending attach of
// entry 52, and her target as an attach request.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/AttachModeDispatch.h"
#include "game/player/activities/markup/LedgeGrabTiming.h"
#include "game/player/activities/markup/MarkupAttachmentRequest.h"
#include "game/player/activities/markup/MarkupContactActivities.h"
#include "game/player/handlers/markup/MarkupContactClassify.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/world/MarkupContactProbes.h"
#include "game/player/services/network/PlayerLinkNetwork.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/traversal/search/TargetRequest.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeLinkNetwork.h"
#include "tests/game/player/activities/ScriptedContactProbes.h"
#include "tests/support/MarkupFixtures.h"

namespace markup_contact_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::Vector3;
namespace MC = zyn::MarkupContact;

constexpr uint32_t kLedge = 0x40000000, kPole = 0x400000, kOnTop = 0x10, kVertical = 0x4000000;
constexpr uint32_t kLevel = 0x2000000, kBeam = 0x10000;
constexpr int16_t kEvaluate = 126;

// Row i of the frame with its fourth lane dropped (row 3: the origin).
Vector3 Row(const zyn::Matrix& frame, int i) { return {frame.m[i][0], frame.m[i][1], frame.m[i][2], 0.0f}; }

class MarkupContactActivities : public ::testing::Test {
 protected:
  MarkupContactActivities() : rig({}, true), useProbes(zyn::MarkupContactProbesSlot(), probes) {}
  // She holds `markup` at its start, the hold's normal +y.
  void Hold(zyn::Markup& markup) {
    rig.player->markup = &markup;
    rig.player->candidateTarget.markup = &markup;  // the classification's
    rig.player->attachParameter = 0.0f;
    rig.player->attachPoint = {1.0f, 2.0f, 3.0f, 0.0f};
    rig.player->attachDirection = {1.0f, 0.0f, 0.0f, 0.0f};
    rig.player->locomotion.attachNormal = {0.0f, 1.0f, 0.0f, 0.0f};
  }
  float Input(const char* name) { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name).GetFloat(); }
  uint32_t& Bits() { return rig.sc->work.markup.contactResultFlags; }

  ActivityRig rig;
  test_activities::ScriptedProbes probes;
  zyn::ScopedService<zyn::MarkupContactProbes> useProbes;
  // A flat one along +x and an upright one (vertical markups run from their top down).
  test::MarkupDataBlock flatPoints{{0, 0, 0}, {10, 0, 0}};
  test::MarkupDataBlock uprightPoints{{0, 0, 10}, {0, 0, 0}};
};

TEST_F(MarkupContactActivities, TheActivitiesAreBoundInControllerZero) {
  struct Bound {
    int32_t entry;
    Role role;
    zyn::StateHandler handler;
  };
  const Bound bound[] = {
      {25, Role::kExit, &zyn::MarkupContact_StoreAttachPoint_Exit},
      {47, Role::kPreEnter, &zyn::MarkupContact_PreEvaluate},
      {47, Role::kUpdate, &zyn::MarkupContact_PreEvaluate},
      {47, Role::kExit, &zyn::MarkupContact_Reset_Exit},
      {48, Role::kEnter, &zyn::MarkupContact_Target_Enter},
      {48, Role::kUpdate, &zyn::MarkupContact_Target_Update},
      {49, Role::kEnter, &zyn::MarkupContact_GrabLink_Enter},
      {49, Role::kUpdate, &zyn::MarkupContact_GrabLink_Update},
      {52, Role::kExit, &zyn::MarkupContact_AttachPending_Exit},
      {60, Role::kPreEnter, &zyn::MarkupContact_Attach_PreEnter},
      {60, Role::kEnter, &zyn::MarkupContact_Attach_Enter},
      {60, Role::kContinue, &zyn::MarkupContact_Attach_Continue},
      {60, Role::kExit, &zyn::MarkupContact_Attach_Exit},
      {61, Role::kEnter, &zyn::MarkupContact_Hold_Enter},
      {61, Role::kContinue, &zyn::AttachOffset_Continue},
      {61, Role::kExit, &zyn::MarkupContact_Hold_Exit},
  };
  for (const Bound& b : bound) EXPECT_EQ(BoundHandler(0, b.entry, b.role), b.handler) << b.entry;
}

TEST_F(MarkupContactActivities, TheMarkupAnglesFollowHerSegmentsPitch) {
  // She faces -y (her x axis is +x); each segment rises at 45 degrees.
  struct Case {
    std::initializer_list<float> second;
    float frontBack, leftRight;
  };
  const Case cases[] = {
      {{0, -1, 1}, -45.0f, 0.0f},  // straight ahead and rising
      {{0, 1, 1}, 45.0f, 0.0f},    // behind her and rising
      {{1, 0, 1}, 0.0f, -45.0f},   // to her right and rising
      {{-1, 0, 1}, 0.0f, 45.0f},   // to her left and rising
  };
  for (const Case& c : cases) {
    test::MarkupDataBlock points({{0, 0, 0}, c.second});
    zyn::Markup segment = test::MarkupOver(points, kLevel);
    Hold(segment);
    MC::UpdateAngles(rig.sc);
    EXPECT_NEAR(Input("markupangle_frontback"), c.frontBack, 1e-3f);
    EXPECT_NEAR(Input("markupangle_leftright"), c.leftRight, 1e-3f);
  }
  // Without a target both go back to 0.
  rig.player->markup = nullptr;
  MC::UpdateAngles(rig.sc);
  EXPECT_EQ(Input("markupangle_frontback"), 0.0f);
  EXPECT_EQ(Input("markupangle_leftright"), 0.0f);
}

TEST_F(MarkupContactActivities, ThePreEvaluationJudgesTheHoldByKindAndReach) {
  struct Case {
    const char* what;
    uint32_t flags;
    bool upright, below, reach, ledge;
    int32_t result;
  };
  const Case cases[] = {
      {"no contact kind", kBeam, false, false, true, true, MC::kNoContact},
      {"a pole she is level with", kPole, true, false, false, false, MC::kCanHold},
      {"a pole far above her, held on top", kPole | kOnTop, false, true, false, false, MC::kHoldsOnTop},
      {"held on top", kOnTop, false, false, true, true, MC::kHoldsOnTop},
      {"near vertical", kVertical, true, false, false, false, MC::kCanHold},
      {"a ledge the air attach reaches", kLedge, false, false, true, false, MC::kCanHold},
      {"a level markup out of reach", kLevel, false, false, false, true, MC::kHoldsOnTop},
      {"a ledge that holds", kLedge, false, false, false, true, MC::kCanHold},
      {"a ledge that does not", kLedge, false, false, false, false, MC::kHoldsOnTop},
  };
  for (const Case& c : cases) {
    zyn::Markup markup = test::MarkupOver(c.upright ? uprightPoints : flatPoints, c.flags);
    Hold(markup);
    probes.below = c.below;
    probes.reach = c.reach;
    probes.ledge = c.ledge;
    rig.player->contactResult = 7;
    MC::Evaluate(rig.sc);
    EXPECT_EQ(rig.player->contactResult, c.result) << c.what;
    EXPECT_EQ(rig.player->previousContactResult, 7) << c.what;
    // The contact frame: the hold's normal, across it horizontally, at the attach point.
    const zyn::Matrix& frame = rig.sc->work.markup.contactFrame;
    EXPECT_TRUE(Near(Row(frame, 0), {0.0f, 1.0f, 0.0f, 0.0f})) << c.what;
    EXPECT_TRUE(Near(Row(frame, 1), {1.0f, 0.0f, 0.0f, 0.0f})) << c.what;
    EXPECT_TRUE(Near(Row(frame, 3), {1.0f, 2.0f, 3.0f, 0.0f})) << c.what;
  }
  // Near vertical she turns to face the surface.
  EXPECT_NEAR(rig.player->locomotion.facingOffset, zyn::WrapAnglePi(zyn::HeadingOf({0, 1, 0, 0}) + zyn::kPi), 1e-5f);

  // An inactive markup, and no target without a live grab link, leave the result alone.
  zyn::Markup off = test::MarkupOver(flatPoints, kBeam | zyn::Markup::kDisabled);
  Hold(off);
  rig.player->contactResult = 7;
  MC::Evaluate(rig.sc);
  rig.player->markup = nullptr;
  MC::Evaluate(rig.sc);
  EXPECT_EQ(rig.player->contactResult, 7);
  // Without a target her live grab link is judged.
  zyn::Markup grabbed = test::MarkupOver(flatPoints, kBeam);
  rig.player->locomotion.grabLink.markup = &grabbed;
  MC::Evaluate(rig.sc);
  EXPECT_EQ(rig.player->contactResult, MC::kNoContact);
}

TEST_F(MarkupContactActivities, TheEvaluationAtAPointTakesTheProbeOfItsKind) {
  zyn::Markup ledge = test::MarkupOver(flatPoints, kLedge);
  Hold(ledge);
  const Vector3 at = {4.0f, 0.0f, 0.0f, 0.0f};
  // A ledge: prepared (and her own target's ledge data), then the hold's queries decide.
  probes.hold = test_activities::ScriptedProbes::LedgeHold::kNone;
  EXPECT_FALSE(MC::EvaluateAttach(&ledge, at, 0.4f, rig.sc));
  EXPECT_EQ(probes.calls, (std::vector<char>{'u', 't'}));
  probes.hold = test_activities::ScriptedProbes::LedgeHold::kResponsible;
  probes.above = false;
  EXPECT_TRUE(MC::EvaluateAttach(&ledge, at, 0.4f, rig.sc));
  probes.hold = test_activities::ScriptedProbes::LedgeHold::kFree;
  EXPECT_FALSE(MC::EvaluateAttach(&ledge, at, 0.4f, rig.sc));
  EXPECT_TRUE(probes.steps.empty());
  // Above the ledge: the sweep runs along her x axis, count x step from entries 155 and 119.
  probes.above = true;
  rig.SetInt(155, 3);
  rig.SetFloat(119, 4.0f);
  EXPECT_TRUE(MC::EvaluateAttach(&ledge, at, 0.4f, rig.sc));
  EXPECT_EQ(probes.steps, (std::vector<float>{0.0f, 4.0f, 8.0f}));
  EXPECT_TRUE(Near(probes.stepDirection, {1.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(rig.sc->work.markup.contactClear, 1);
  probes.failingStep = 2;
  probes.steps.clear();
  EXPECT_FALSE(MC::EvaluateAttach(&ledge, at, 0.4f, rig.sc));
  EXPECT_EQ(probes.steps.size(), 2u);  // stops at the first blocked step
  EXPECT_EQ(rig.sc->work.markup.contactClear, 0);

  // A pole: its probe alone; near vertical: the pole probe, then the wall's answer.
  probes.calls.clear();
  zyn::Markup pole = test::MarkupOver(flatPoints, kPole);
  probes.pole = true;
  EXPECT_TRUE(MC::EvaluateAttach(&pole, at, 0.0f, rig.sc));
  zyn::Markup wall = test::MarkupOver(uprightPoints, kVertical);
  EXPECT_FALSE(MC::EvaluateAttach(&wall, at, 0.0f, rig.sc));
  EXPECT_EQ(probes.calls, (std::vector<char>{'p', 'p', 'w'}));
  // A level bar without the swept kinds: the air attach; others of that kind: no hold.
  zyn::Markup level = test::MarkupOver(flatPoints, kLevel);
  probes.airAttach = true;
  EXPECT_TRUE(MC::EvaluateAttach(&level, at, 0.0f, rig.sc));
  zyn::Markup plain = test::MarkupOver(uprightPoints, kOnTop);
  EXPECT_FALSE(MC::EvaluateAttach(&plain, at, 0.0f, rig.sc));
  EXPECT_EQ(probes.airAttaches, 1);
  // A beam: the sweep along her facing (-y).
  zyn::Markup beam = test::MarkupOver(flatPoints, kBeam);
  probes.failingStep = -1;
  EXPECT_TRUE(MC::EvaluateAttach(&beam, at, 0.0f, rig.sc));
  EXPECT_TRUE(Near(probes.stepDirection, {0.0f, -1.0f, 0.0f, 0.0f}));
  // No markup, or an inactive one: no hold.
  zyn::Markup off = test::MarkupOver(flatPoints, kBeam | zyn::Markup::kDisabled);
  EXPECT_FALSE(MC::EvaluateAttach(nullptr, at, 0.0f, rig.sc));
  EXPECT_FALSE(MC::EvaluateAttach(&off, at, 0.0f, rig.sc));
}

TEST_F(MarkupContactActivities, AtAFractionAnUnreachableMarkupTakesHerAttachmentsFrame) {
  zyn::Markup beam = test::MarkupOver(flatPoints, kBeam);
  Hold(beam);
  rig.player->secondContactWord = 9;
  MC::EvaluateAtFraction(&beam, 0.25f, rig.sc);
  EXPECT_EQ(rig.player->secondContactWord, 0);
  ASSERT_EQ(probes.reachAsked.size(), 1u);
  EXPECT_TRUE(Near(probes.reachAsked[0], {2.5f, 0.0f, 0.0f, 0.0f}));  // a quarter along
  const zyn::Matrix& frame = rig.sc->work.markup.contactFrame;
  EXPECT_TRUE(Near(Row(frame, 0), {-1.0f, 0.0f, 0.0f, 0.0f}));  // against her attach direction
  EXPECT_TRUE(Near(Row(frame, 1), {0.0f, 1.0f, 0.0f, 0.0f}));   // her attach normal
  EXPECT_TRUE(Near(Row(frame, 2), {0.0f, 0.0f, -1.0f, 0.0f}));  // normal x direction
  EXPECT_TRUE(Near(Row(frame, 3), {1.0f, 2.0f, 3.0f, 0.0f}));
  // A reachable one takes the ledge frame at the point.
  probes.reach = true;
  MC::EvaluateAtFraction(&beam, 0.25f, rig.sc);
  EXPECT_TRUE(Near(Row(rig.sc->work.markup.contactFrame, 3), {2.5f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(MarkupContactActivities, TheAttachmentRequestCarriesHerEntriesOptions) {
  zyn::Markup beam = test::MarkupOver(flatPoints, kBeam);
  Hold(beam);
  rig.player->attachParameter = 0.5f;
  rig.SetValue(139, zyn::StateControlValue::kEnum, 669);
  rig.SetValue(143, zyn::StateControlValue::kBool, 1);
  rig.SetValue(125, zyn::StateControlValue::kEnum, 666);
  rig.SetValue(124, zyn::StateControlValue::kEnum, 700);  // not one of its values
  rig.SetBool(131, true);
  rig.SetBool(149, true);
  rig.SetBool(127, true);
  rig.SetBool(140, true);
  rig.SetInt(111, 1);  // read only when it holds a truth value
  rig.SetFloat(134, 6.0f);
  rig.SetFloat(135, 7.0f);
  MC::AttachCallback(rig.sc);
  ASSERT_EQ(probes.requests.size(), 1u);
  const zyn::MarkupAttachmentRequest& r = probes.requests[0];
  EXPECT_EQ(r.instance, rig.hero);
  EXPECT_EQ(r.markup, &beam);
  EXPECT_EQ(r.position, 0.5f);
  EXPECT_EQ(r.optionAOn + 2 * r.optionAOff, 2);
  EXPECT_EQ(r.optionB, 1);
  EXPECT_EQ(r.optionCOff + 2 * r.optionCOn, 1);
  EXPECT_EQ(r.optionDOff + r.optionDOn, 0);
  EXPECT_EQ(r.flag131 + 2 * r.flag138 + 4 * r.flag148 + 8 * r.flag149, 9);
  EXPECT_EQ(r.switchMarkup + 2 * r.flag128 + 4 * r.flag140, 5);
  EXPECT_EQ(r.flag111, 0);
  EXPECT_EQ(r.delayed, 0);
  // Not delayed: the offsets go to her candidate's attach offset.
  EXPECT_TRUE(Near(rig.player->candidateTarget.attachOffset, {0.0f, 6.0f, 7.0f, 0.0f}));
  EXPECT_TRUE(Near(rig.player->delayedAttachOffset, {}));

  // Entry 108's time passed in the state: delayed, and the delayed offset takes the values.
  rig.SetFloat(108, 2.0f);
  rig.sc->timeInState = 3.0f;
  rig.SetFloat(135, 8.0f);
  MC::AttachCallback(rig.sc);
  EXPECT_EQ(probes.requests.back().delayed, 1);
  EXPECT_TRUE(Near(rig.player->delayedAttachOffset, {0.0f, 6.0f, 8.0f, 0.0f}));
  rig.sc->timeInState = 1.0f;
  MC::AttachCallback(rig.sc);
  EXPECT_EQ(probes.requests.back().delayed, 0);

  // Without a target nothing is asked, and the angles stay as they were.
  rig.player->markup = nullptr;
  MC::AttachCallback(rig.sc);
  EXPECT_EQ(probes.requests.size(), 3u);
}

TEST_F(MarkupContactActivities, TheContactWordsSwitchBitMovesTheRequestOntoThePendingMarkup) {
  zyn::Markup beam = test::MarkupOver(flatPoints, kBeam);
  zyn::Markup next = test::MarkupOver(flatPoints, kBeam);
  Hold(beam);
  rig.SetBool(kEvaluate, true);
  rig.player->pendingLedgeMarkup = &next;
  rig.player->pendingLedgeParameter = 0.75f;
  // No move direction: the classification leaves the bits above the six alone.
  Bits() = 0x40 | 0x100 | 0x0C;
  MC::AttachCallback(rig.sc);
  ASSERT_EQ(probes.requests.size(), 1u);
  EXPECT_EQ(probes.requests[0].markup, &next);
  EXPECT_EQ(probes.requests[0].position, 0.75f);
  EXPECT_EQ(probes.requests[0].switchMarkup, 1);
  EXPECT_EQ(probes.requests[0].blocked, 0);
  EXPECT_EQ(Bits(), 0x100u);  // the switch bit is spent, the bits above kept
  // Without the switch bit the request stays on her target.
  MC::AttachCallback(rig.sc);
  EXPECT_EQ(probes.requests[1].markup, &beam);
  EXPECT_EQ(probes.requests[1].switchMarkup, 0);
}

TEST_F(MarkupContactActivities, Entry126DecidesWhatEntries60And61Evaluate) {
  zyn::Markup beam = test::MarkupOver(flatPoints, kBeam);
  Hold(beam);
  // Without a value in entry 126 the Enter of 60 installs the callback and clears the byte only.
  rig.sc->work.markup.contactEvaluated = 1;
  rig.player->contactResult = 5;
  zyn::MarkupContact_Attach_Enter(rig.sc);
  EXPECT_EQ(rig.sc->stateCallback, &MC::AttachCallback);
  EXPECT_EQ(rig.sc->work.markup.contactEvaluated, 0);
  EXPECT_EQ(rig.player->contactResult, 5);
  // ... while the Enter of 61 evaluates and classifies.
  Bits() = 0x3F | 0x80;
  zyn::MarkupContact_Hold_Enter(rig.sc);
  EXPECT_EQ(rig.player->contactResult, MC::kNoContact);
  EXPECT_EQ(Bits(), 0x80u);
  EXPECT_NE(rig.sc->stateCallback, &MC::AttachCallback);
  // The Exit of 61 resets when 126 has no value; the Exit of 60 does not.
  rig.player->contactResult = 5;
  zyn::MarkupContact_Attach_Exit(rig.sc);
  EXPECT_EQ(rig.player->contactResult, 5);
  zyn::MarkupContact_Hold_Exit(rig.sc);
  EXPECT_EQ(rig.player->contactResult, MC::kNoContact);
  EXPECT_TRUE(rig.sc->work.markup.contactFrame.IsIdentity());

  // With 126 set the Enter of 60 evaluates once; while the byte holds and she has a target the
  // pre-evaluation of 47 is skipped, without a target it runs.
  rig.SetBool(kEvaluate, true);
  zyn::MarkupContact_Attach_Enter(rig.sc);
  EXPECT_EQ(rig.sc->work.markup.contactEvaluated, 1);
  rig.player->contactResult = 5;
  zyn::MarkupContact_PreEvaluate(rig.sc);
  EXPECT_EQ(rig.player->contactResult, 5);
  rig.player->markup = nullptr;
  zyn::Markup grabbed = test::MarkupOver(flatPoints, kBeam);
  rig.player->locomotion.grabLink.markup = &grabbed;
  zyn::MarkupContact_PreEvaluate(rig.sc);
  EXPECT_EQ(rig.player->contactResult, MC::kNoContact);
  // The Exit of 60 with 126 set resets, clears the byte and both angles.
  rig.player->contactResult = 5;
  zyn::activity::SetAnimFloat(*rig.hero, "markupangle_leftright", 9.0f);
  zyn::MarkupContact_Attach_Exit(rig.sc);
  EXPECT_EQ(rig.player->contactResult, MC::kNoContact);
  EXPECT_EQ(rig.sc->work.markup.contactEvaluated, 0);
  EXPECT_EQ(Input("markupangle_leftright"), 0.0f);
}

TEST_F(MarkupContactActivities, LeavingEntry52AttachesHerToThePendingMarkupAndFramesHerStick) {
  zyn::Markup beam = test::MarkupOver(flatPoints, kBeam);
  zyn::Markup next = test::MarkupOver(uprightPoints, kVertical);
  Hold(beam);
  rig.player->pendingLedgeMarkup = &next;
  rig.player->pendingLedgeParameter = 0.5f;
  zyn::MarkupContact_AttachPending_Exit(rig.sc);
  ASSERT_EQ(probes.attaches.size(), 1u);
  const zyn::TargetRequest& a = probes.attaches[0];
  EXPECT_EQ(a.instance, rig.hero);
  EXPECT_EQ(a.markup, &next);
  EXPECT_EQ(a.position, 0.5f);
  EXPECT_EQ(a.markupFlags, kBeam);  // the hold is her target's
  EXPECT_TRUE(Near(a.attachNormal, {0.0f, 1.0f, 0.0f, 0.0f}));
  ASSERT_EQ(probes.frames.size(), 1u);
  const zyn::Matrix& frame = probes.frames[0];
  EXPECT_TRUE(Near(Row(frame, 0), {1.0f, 0.0f, 0.0f, 0.0f}));  // along her segment
  EXPECT_TRUE(Near(Row(frame, 1), {0.0f, 1.0f, 0.0f, 0.0f}));  // up x along
  EXPECT_TRUE(Near(Row(frame, 2), {0.0f, 0.0f, 1.0f, 0.0f}));
  EXPECT_TRUE(Near(Row(frame, 3), {1.0f, 2.0f, 3.0f, 0.0f}));
}

TEST_F(MarkupContactActivities, LeavingEntry25WithEntry131PutsHerAttachPointOnHerTarget) {
  zyn::Markup beam = test::MarkupOver(flatPoints, kBeam);
  Hold(beam);
  rig.player->attachParameter = 0.25f;
  zyn::MarkupContact_StoreAttachPoint_Exit(rig.sc);
  EXPECT_TRUE(Near(rig.player->attachPoint, {1.0f, 2.0f, 3.0f, 0.0f}));  // 131 not set
  rig.SetBool(131, true);
  zyn::MarkupContact_StoreAttachPoint_Exit(rig.sc);
  EXPECT_TRUE(Near(rig.player->attachPoint, {2.5f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(rig.player->attachParameter, 0.25f);
  // A position off the markup is brought onto it first, and both are stored: the end's
  // point is the last point, never one asked for past it.
  const struct {
    float position;
    float onMarkup;
    float x;
  } ends[] = {{1.0f, 1.0f, 10.0f}, {1.75f, 1.0f, 10.0f}, {-0.5f, 0.0f, 0.0f}, {NAN, 0.0f, 0.0f}};
  for (const auto& end : ends) {
    rig.player->attachParameter = end.position;
    zyn::MarkupContact_StoreAttachPoint_Exit(rig.sc);
    EXPECT_TRUE(Near(rig.player->attachPoint, {end.x, 0.0f, 0.0f, 0.0f})) << end.position;
    EXPECT_EQ(rig.player->attachParameter, end.onMarkup) << end.position;
  }
}

TEST_F(MarkupContactActivities, LeavingEntry26PreparesTheAttachThenLeavesAsEntry25Does) {
  zyn::Markup beam = test::MarkupOver(flatPoints, kBeam);
  Hold(beam);
  rig.player->attachParameter = 0.25f;
  rig.SetBool(131, true);
  zyn::AttachMode_Exit26(rig.sc);
  EXPECT_TRUE(Near(rig.player->attachPoint, {2.5f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(MarkupContactActivities, HerTargetAsAnAttachRequestHereAndFromHerNetworkObject) {
  zyn::Markup beam = test::MarkupOver(flatPoints, kBeam);
  zyn::Markup replicated = test::MarkupOver(uprightPoints, kVertical);
  Hold(beam);
  rig.player->attachParameter = 0.3f;
  zyn::TargetRequest request;
  rig.player->FillTargetRequest(&request);
  EXPECT_EQ(request.instance, rig.hero);
  EXPECT_EQ(request.markup, &beam);
  EXPECT_EQ(request.position, 0.3f);
  EXPECT_TRUE(Near(request.attachPoint, {1.0f, 2.0f, 3.0f, 0.0f}));
  EXPECT_TRUE(Near(request.attachNormal, {0.0f, 1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(request.markupFlags, kBeam);
  // Without a target: no markup and no flags.
  rig.player->markup = nullptr;
  rig.player->FillTargetRequest(&request);
  EXPECT_EQ(request.markup, nullptr);
  EXPECT_EQ(request.markupFlags, 0u);

  // From the network: nothing without a network object, else its target with her hold.
  test_activities::FakeNetwork network;
  zyn::ScopedService<zyn::PlayerLinkNetwork> useNetwork(zyn::PlayerLinkNetworkSlot(), network);
  network.target = &replicated;
  zyn::TargetRequest fromNet;
  fromNet.position = -1.0f;
  rig.player->FillTargetRequestFromNet(&fromNet);
  EXPECT_EQ(fromNet.markup, nullptr);
  EXPECT_EQ(fromNet.position, -1.0f);
  network.role.netPlayers = true;
  rig.player->FillTargetRequestFromNet(&fromNet);
  EXPECT_EQ(fromNet.markup, &replicated);
  EXPECT_EQ(fromNet.markupFlags, kVertical);
  EXPECT_EQ(fromNet.position, 0.3f);
}

}  // namespace markup_contact_test
