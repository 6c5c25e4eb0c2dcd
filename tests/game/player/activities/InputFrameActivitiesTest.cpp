// The movement-input frame, the traversal and approach targets, the overlay duration and the
// side probe: their binding (entry -> handlers); the frame's dispatch by entry 167 (the frame
// angle pushed and popped around the facings, the traversal targets started, updated and ended
// without a push, nothing at all without an enumerated value); the frame rows each facing
// gives her movement input; the overlay's shortest duration; the side probe's step, heading and
// return, its skips, and the refresh from request 97.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/InputFrameActivities.h"
#include "game/player/services/world/MarkupLinkPrediction.h"
#include "game/player/services/world/PlayerTraversalTargets.h"
#include "game/player/services/camera/PlayerTwistRig.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/stick/PlayerStickInput.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"

namespace input_frame_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::Vector3;

// Radians in one degree, because the stick's thresholds hold radians while the cases are written
// in degrees: 30 degrees becomes about 0.5236.
constexpr float kDegree = 0.017453292f;

// What the traversal code was asked, in order ("start anim", "update ledge" ...).
class FakeTargets final : public zyn::PlayerTraversalTargets {
 public:
  void StartAnimTarget(zyn::StateControl*) override { calls.push_back("start anim"); }
  void UpdateAnimTarget(zyn::StateControl*) override { calls.push_back("update anim"); }
  void FinishAnimTarget(zyn::StateControl*) override { calls.push_back("finish anim"); }
  void StartLedgeControl(zyn::StateControl*) override { calls.push_back("start ledge"); }
  void UpdateLedgeControl(zyn::StateControl*) override { calls.push_back("update ledge"); }
  void EndLedgeControl(zyn::StateControl*) override { calls.push_back("end ledge"); }
  void StartEdgeControl(zyn::StateControl*) override { calls.push_back("start edge"); }
  void UpdateEdgeControl(zyn::StateControl*) override { calls.push_back("update edge"); }
  void EndEdgeControl(zyn::StateControl*) override { calls.push_back("end edge"); }
  // Keeps the point as well as the call, so a test can check which position the approach was
  // started towards.
  void StartApproach(zyn::StateControl*, const Vector3& point) override {
    calls.push_back("start approach");
    approached = point;
  }
  void UpdateApproach(zyn::StateControl*) override { calls.push_back("update approach"); }
  void FinishApproach(zyn::StateControl*) override { calls.push_back("finish approach"); }
  std::vector<std::string> calls;
  Vector3 approached = {};
};

// Records the overlay durations in the order they are set. The other overrides are empty, so a
// test using this rig sees nothing but the overlay.
class OverlayRig final : public zyn::PlayerTwistRig {
 public:
  void SetHeadAngle(zyn::Instance&, float) override {}
  void ApplyAimTwist(zyn::Instance&, float, const zyn::AimTwistLimits&) override {}
  void SetSpineControllers(zyn::Instance&, bool, float) override {}
  void SetOverlayDuration(zyn::Instance&, float frames) override { overlays.push_back(frames); }
  std::vector<float> overlays;
};

// Each refresh with where she stood, the request and the link.
class RecordingPrediction final : public zyn::MarkupLinkPrediction {
 public:
  // Position and heading are copied during the call because the side probe moves her, refreshes
  // the link and puts her back before it returns; reading them afterwards would show only where
  // she ended. The request and the link are kept as addresses, to be compared by identity.
  // Returning true reports the refresh as successful.
  bool UpdateLink(zyn::Instance& owner, zyn::MarkupLink& link, const zyn::PredictionRequest* request) override {
    refreshes.push_back({owner.position, request, &link, link.predictedHeading});
    return true;
  }
  struct Refresh {
    Vector3 at;
    const zyn::PredictionRequest* request;
    const zyn::MarkupLink* link;
    float heading;
  };
  std::vector<Refresh> refreshes;
};

// A player with a stick input and the recording traversal targets installed. `useTargets` is
// declared after `targets`, so it is built later and destroyed first, and the service slot does
// not outlive the fake it refers to.
struct FrameRig {
  // A gtest ASSERT cannot be used in a constructor, so a missing stick input is reported here
  // without stopping the test. Stick() dereferences the pointer and relies on it being set.
  FrameRig() { EXPECT_NE(rig.player->stickInput, nullptr); }
  zyn::PlayerStickInput& Stick() { return *rig.player->stickInput; }
  // The kind matters as much as the number: entry 167 has to be stored as an enumerated value,
  // since the same number stored as an integer makes the frame's handlers do nothing.
  void Mode(int32_t mode) { rig.SetValue(167, zyn::StateControlValue::kEnum, static_cast<uint32_t>(mode)); }
  ActivityRig rig;
  FakeTargets targets;
  zyn::ScopedService<zyn::PlayerTraversalTargets> useTargets{zyn::PlayerTraversalTargetsSlot(), targets};
};

TEST(InputFrameActivities, TheyAreBoundInControllerZero) {
  struct Row {
    int32_t entry;
    Role role;
    zyn::StateHandler handler;
  };
  // A null handler is an expectation too: entry 37 acts on Enter alone, and entry 58 has no Exit,
  // so the side probe must leave her where she stood by the end of each call.
  const Row rows[] = {
      {104, Role::kEnter, &zyn::MoveInputFrame_Enter},       {104, Role::kUpdate, &zyn::MoveInputFrame_Update},
      {104, Role::kExit, &zyn::MoveInputFrame_Exit},         {103, Role::kEnter, &zyn::TraversalAnimTarget_Enter},
      {103, Role::kUpdate, &zyn::TraversalAnimTarget_Update}, {103, Role::kExit, &zyn::TraversalAnimTarget_Exit},
      {102, Role::kEnter, &zyn::ApproachTarget_Enter},       {102, Role::kUpdate, &zyn::ApproachTarget_Update},
      {102, Role::kExit, &zyn::ApproachTarget_Exit},         {37, Role::kEnter, &zyn::OverlayDuration_Enter},
      {37, Role::kUpdate, nullptr},                          {37, Role::kExit, nullptr},
      {58, Role::kEnter, &zyn::SideProbe_Enter},             {58, Role::kUpdate, &zyn::SideProbe_Update},
      {58, Role::kExit, nullptr},
  };
  for (const Row& r : rows) EXPECT_EQ(BoundHandler(0, r.entry, r.role), r.handler) << r.entry;
}

TEST(InputFrameActivities, TheFrameDispatchesByItsFacingSource) {
  struct Case {
    int32_t mode;
    std::vector<std::string> calls;  // Enter, Update, Exit
    int32_t pushed;                  // thresholds above the base after the Enter
    // An absolute stack top, unlike `pushed`, which is counted above the test's own push. For 231
    // the top goes 1, 2, 1; for 610 it stays at 1 through the Enter and the Exit takes it to 0;
    // for 612 it is 1 throughout.
    int32_t afterExit;
  };
  const Case cases[] = {
      {231, {}, 1, 1},
      {611, {}, 1, 1},
      {999, {}, 1, 1},  // any other enumerated value faces the attach normal
      {610, {"start ledge", "update ledge", "end ledge"}, 0, 0},
      {621, {"start ledge", "update ledge", "end ledge"}, 0, 0},
      {628, {"start ledge", "update ledge", "end ledge"}, 0, 0},
      {612, {"start anim", "update anim", "finish anim"}, 0, 1},
      {625, {"start edge", "update edge", "end edge"}, 0, 0},
  };
  for (const Case& c : cases) {
    // A new rig for each mode, so the recorded calls and the threshold stack start empty and one
    // case cannot hide another's leftover push.
    FrameRig t;
    t.Mode(c.mode);
    // One push below ours shows the traversal targets' exits pop, and the anim target's does not.
    t.Stick().PushThreshold(0.5f);
    zyn::MoveInputFrame_Enter(t.rig.sc);
    EXPECT_EQ(t.Stick().thresholdTop, 1 + c.pushed) << c.mode;
    zyn::MoveInputFrame_Update(t.rig.sc);
    zyn::MoveInputFrame_Exit(t.rig.sc);
    EXPECT_EQ(t.targets.calls, c.calls) << c.mode;
    EXPECT_EQ(t.Stick().thresholdTop, c.afterExit) << c.mode;
  }
}

TEST(InputFrameActivities, TheFrameAngleComesFromEntry407OrTheDefault) {
  struct Case {
    bool set;
    float degrees;
    float expected;  // degrees
  };
  // Only a positive entry 407 is used as given. Unset, zero and -10 all fall back to 5 degrees.
  for (const Case& c : {Case{true, 30.0f, 30.0f}, Case{false, 0.0f, 5.0f}, Case{true, 0.0f, 5.0f},
                        Case{true, -10.0f, 5.0f}}) {
    FrameRig t;
    t.Mode(231);
    if (c.set) t.rig.SetFloat(407, c.degrees);
    zyn::MoveInputFrame_Enter(t.rig.sc);
    // The stack starts at top 0 and a push raises the top before the value is read from that
    // index, so the pushed angle is in slot 1. The check comes first because slot 1 means nothing
    // if no push happened.
    ASSERT_EQ(t.Stick().thresholdTop, 1);
    EXPECT_NEAR(t.Stick().thresholds[1], c.expected * kDegree, 1e-6f) << c.degrees;
  }
}

TEST(InputFrameActivities, WithoutAnEnumeratedSourceTheFrameDoesNothing) {
  // Two ways of lacking an enumerated source: entry 167 not set at all, and entry 167 holding 231
  // as an integer.
  for (const bool integer : {false, true}) {
    FrameRig t;
    if (integer) t.rig.SetInt(167, 231);  // an integer is not an enumerated value
    // With one threshold already on the stack, a stray pop would leave the top at 0 and a stray
    // push would leave it at 2, so both would show.
    t.Stick().PushThreshold(0.5f);
    // Copies taken before the handlers run, since the Update rewrites these rows when it does have
    // a source.
    const Vector3 rows[3] = {t.Stick().frameRows[0], t.Stick().frameRows[1], t.Stick().frameRows[2]};
    zyn::MoveInputFrame_Enter(t.rig.sc);
    zyn::MoveInputFrame_Update(t.rig.sc);
    zyn::MoveInputFrame_Exit(t.rig.sc);
    EXPECT_EQ(t.Stick().thresholdTop, 1);
    EXPECT_TRUE(t.targets.calls.empty());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(t.Stick().frameRows[i], rows[i]));
  }
}

TEST(InputFrameActivities, EachFacingGivesTheInputItsFrameAboutHer) {
  const Vector3 up = {0.0f, 0.0f, 1.0f, 0.0f};
  struct Case {
    int32_t mode;
    Vector3 back;  // row 0: minus the facing
  };
  FrameRig t;
  t.rig.hero->position = {10.0f, 20.0f, 5.0f, 0.0f};
  t.rig.hero->rotation.z = zyn::kHalfPi;  // her Y axis is (-1, 0, 0)
  // 40 units from her along +Y, so facing this point gives (0, 1, 0) and a row 0 of (0, -1, 0).
  t.rig.player->candidateTarget.point = {10.0f, 60.0f, 5.0f, 0.0f};
  t.rig.player->locomotion.attachNormal = {0.0f, -1.0f, 0.0f, 0.0f};
  // 231 uses her own facing, 611 the direction to the candidate target's point, and 700 stands for
  // the remaining values, which use the attach normal. With that normal at (0, -1, 0), row 0 is
  // (0, 1, 0).
  for (const Case& c : {Case{231, {1.0f, 0.0f, 0.0f, 0.0f}}, Case{611, {0.0f, -1.0f, 0.0f, 0.0f}},
                        Case{700, {0.0f, 1.0f, 0.0f, 0.0f}}}) {
    t.Mode(c.mode);
    // The rig is shared by the three cases, so row 0 is cleared to keep the previous case's result
    // from passing for this one.
    t.Stick().frameRows[0] = {};
    zyn::MoveInputFrame_Update(t.rig.sc);
    EXPECT_TRUE(Near(t.Stick().frameRows[0], c.back, 1e-5f)) << c.mode;
    // The side row is up crossed with row 0: for 231, (0, 0, 1) x (1, 0, 0) gives (0, 1, 0).
    EXPECT_TRUE(Near(t.Stick().frameRows[1], zyn::Cross(up, c.back), 1e-5f)) << c.mode;
    EXPECT_TRUE(Near(t.Stick().frameRows[2], up)) << c.mode;
    EXPECT_TRUE(Near(t.Stick().framePivot, t.rig.hero->position)) << c.mode;
  }
  EXPECT_EQ(t.Stick().thresholdTop, 0);  // the Update pushes nothing
}

// Leaving either the frame or the traversal target keeps her ledge-exit frame and lets her
// movement goal take its heading again (each such update is one fewer pending).
TEST(InputFrameActivities, LeavingTheFrameOrTheTraversalTargetSavesHerLedgeExitFrame) {
  FrameRig t;
  zyn::Player& p = *t.rig.player;
  // Starting at 3 leaves room for two exits to be counted: the frame's exit brings it to 2 and the
  // traversal target's exit to 1.
  p.moveGoalPending = 3;
  p.moveGoalDirection = {1, 0, 0, 0};
  t.Mode(231);
  zyn::MoveInputFrame_Exit(t.rig.sc);
  EXPECT_EQ(p.moveGoalPending, 2);
  EXPECT_NEAR(p.moveHeading, zyn::kHalfPi, 1e-5f);
  zyn::TraversalAnimTarget_Exit(t.rig.sc);
  EXPECT_EQ(p.moveGoalPending, 1);
  FrameRig u;
  u.rig.player->moveGoalPending = 3;
  u.rig.SetInt(167, 231);  // not an enumerated value: the frame's exit does nothing
  zyn::MoveInputFrame_Exit(u.rig.sc);
  EXPECT_EQ(u.rig.player->moveGoalPending, 3);
}

TEST(InputFrameActivities, TheTraversalAndApproachTargetsRunWithTheirEntries) {
  FrameRig t;
  t.rig.player->candidateTarget.point = {1.0f, 2.0f, 3.0f, 0.0f};
  // Entry 167 is left unset: entry 103 drives the anim target directly, while the input frame
  // reaches the same three calls through mode 612.
  zyn::TraversalAnimTarget_Enter(t.rig.sc);
  zyn::TraversalAnimTarget_Update(t.rig.sc);
  zyn::TraversalAnimTarget_Exit(t.rig.sc);
  zyn::ApproachTarget_Enter(t.rig.sc);
  zyn::ApproachTarget_Update(t.rig.sc);
  zyn::ApproachTarget_Exit(t.rig.sc);
  EXPECT_EQ(t.targets.calls, (std::vector<std::string>{"start anim", "update anim", "finish anim", "start approach",
                                                       "update approach", "finish approach"}));
  EXPECT_TRUE(Near(t.targets.approached, {1.0f, 2.0f, 3.0f, 0.0f}));
}

TEST(InputFrameActivities, TheOverlayLastsTheStateAnimationAtLeastThreeFrames) {
  struct Case {
    bool animated;
    float length;  // hundredths of a frame
    float frames;
  };
  // Lengths are divided by 100 and then raised to at least 3: 4500 gives 45, 200 gives 2 and so
  // becomes 3, and 300 sits exactly on the limit. Without an animation the 4500 is ignored and the
  // minimum is used.
  for (const Case& c : {Case{true, 4500.0f, 45.0f}, Case{true, 200.0f, 3.0f}, Case{true, 300.0f, 3.0f},
                        Case{false, 4500.0f, 3.0f}}) {
    ActivityRig rig;
    OverlayRig overlay;
    zyn::ScopedService<zyn::PlayerTwistRig> use(zyn::PlayerTwistRigSlot(), overlay);
    rig.p.rig.ownerSide.hasAnimation = c.animated;
    // Set on each layer, so the result does not depend on which layer the handler reads.
    for (test::RecordingLayer& layer : rig.p.rig.ownerSide.layers) layer.length = c.length;
    zyn::OverlayDuration_Enter(rig.sc);
    ASSERT_EQ(overlay.overlays.size(), 1u);
    EXPECT_FLOAT_EQ(overlay.overlays[0], c.frames) << c.length;
  }
}

// The side probe's rig: a target markup of the given flags, her grab link, the recording
// prediction and the scripted traversal host.
struct SideRig {
  explicit SideRig(uint32_t flags) {
    markup.flags = flags;
    rig.player->candidateTarget.markup = &markup;
    // The grab request and request 97 are separate objects, so comparing addresses tells which of
    // the two a refresh was made with.
    rig.player->locomotion.grabRequest = &grabRequest;
    request97.id = 97;
    host.request = &request97;
    rig.hero->position = {10.0f, 20.0f, 30.0f, 0.0f};
    rig.hero->rotation.z = 0.5f;
    rig.p.rig.ownerSide.hasAnimation = true;
  }
  // The rig is the first member and so is destroyed last, after the markup and the request it was
  // pointed at. Clearing both pointers here keeps it from holding dangling ones during its own
  // teardown.
  ~SideRig() {
    rig.player->candidateTarget.markup = nullptr;
    rig.player->locomotion.grabRequest = nullptr;
  }
  void Side(int32_t side) { rig.SetValue(387, zyn::StateControlValue::kEnum, static_cast<uint32_t>(side)); }
  ActivityRig rig;
  zyn::Markup markup;
  zyn::PredictionRequest grabRequest{};
  zyn::PredictionRequest request97{};
  RecordingPrediction prediction;
  test_traversal::ScriptedTraversalHost host;
  zyn::ScopedService<zyn::MarkupLinkPrediction> usePrediction{zyn::MarkupLinkPredictionSlot(), prediction};
  zyn::ScopedService<zyn::TraversalHost> useHost{zyn::TraversalHostSlot(), host};
};

TEST(InputFrameActivities, TheSideProbeStepsBesideHerAndBack) {
  struct Case {
    bool enumerated;
    int32_t side;
    float sideValue;
    float turn;       // added to her heading
    int axis;         // 0 X, 1 Y
    float direction;  // along or against it
  };
  // The second row pairs side 453 with a side value of 5, which alone would choose the other side,
  // so it shows that an enumerated entry 387 wins over the value.
  const Case cases[] = {
      {true, 452, 0.0f, zyn::kHalfPi, 0, 1.0f},
      {true, 453, 5.0f, -zyn::kHalfPi, 0, -1.0f},
      {true, 451, 0.0f, zyn::kPi, 1, 1.0f},
      {false, 0, 2.0f, zyn::kHalfPi, 0, 1.0f},     // her side value above 0: as 452
      {false, 0, 0.0f, -zyn::kHalfPi, 0, -1.0f},   // at most 0: as 453
  };
  for (const Case& c : cases) {
    SideRig t(0x10000);
    if (c.enumerated) t.Side(c.side);
    t.rig.sc->work.twist.side = c.sideValue;
    const Vector3 stood = t.rig.hero->position;
    zyn::SideProbe_Update(t.rig.sc);
    ASSERT_EQ(t.prediction.refreshes.size(), 1u) << c.side;
    const RecordingPrediction::Refresh& r = t.prediction.refreshes[0];
    Vector3 axis = c.axis == 0 ? zyn::activity::RightOf(*t.rig.hero)
                               : zyn::activity::Negate(zyn::activity::ForwardOf(*t.rig.hero));
    // The refresh must happen 15 units away from where she stood: to her right for 452, to her
    // left for 453 and behind her for 451.
    EXPECT_TRUE(Near(r.at, zyn::activity::AddScaled(stood, axis, 15.0f * c.direction), 1e-4f)) << c.side;
    EXPECT_EQ(r.request, &t.grabRequest);
    EXPECT_EQ(r.link, &t.rig.player->locomotion.grabLink);
    // The heading is expected wrapped into one turn: for 453, 0.5 - 1.5708 is -1.0708, which
    // becomes about 5.2124.
    EXPECT_NEAR(r.heading, zyn::WrapAngleTwoPi(0.5f + c.turn), 1e-5f) << c.side;
    // Zero tolerance asks for exactly the position she had; stepping out and subtracting the step
    // again could miss it by rounding.
    EXPECT_TRUE(Near(t.rig.hero->position, stood, 0.0f)) << c.side;
  }
}

TEST(InputFrameActivities, TheSideProbeSkips) {
  // Another enumerated side; a near-level target; a grab link held by a live instance; no
  // target; a target of neither flag.
  for (int skip = 0; skip < 5; ++skip) {
    // The other four cases keep the flag that does probe, so each differs from a working setup in
    // one condition only.
    SideRig t(skip == 4 ? 0x20000u : 0x10000u);
    zyn::Instance* holder = nullptr;
    if (skip == 0) t.Side(454);
    if (skip == 1) t.host.nearLevel = true;
    if (skip == 2) {
      // An allocated instance is needed because the link's owner handle has to name a live one to
      // count as held.
      holder = zyn::AllocateInstance();
      t.rig.player->locomotion.grabLink.owner = holder->handle;
    }
    if (skip == 3) t.rig.player->candidateTarget.markup = nullptr;
    zyn::SideProbe_Update(t.rig.sc);
    EXPECT_TRUE(t.prediction.refreshes.empty()) << skip;
    // A skipped probe must also leave the link's heading alone, not merely omit the refresh.
    EXPECT_FLOAT_EQ(t.rig.player->locomotion.grabLink.predictedHeading, 0.0f) << skip;
    // Gives the slot back so later tests find the instance array as it was. The checks above are
    // non-fatal, so this line is reached even when they fail.
    if (holder != nullptr) zyn::FreeInstanceSlot(holder->handle.slotIndex);
  }
}

TEST(InputFrameActivities, APredictedMarkupRefreshesTheGrabLinkWithRequest97) {
  SideRig t(0x40000000);
  const Vector3 stood = t.rig.hero->position;
  // With this flag the link is refreshed from where she stands, without the sideways step, and
  // with the request the traversal host supplies in place of her grab request.
  zyn::SideProbe_Update(t.rig.sc);
  ASSERT_EQ(t.prediction.refreshes.size(), 1u);
  EXPECT_EQ(t.prediction.refreshes[0].request, &t.request97);
  EXPECT_TRUE(Near(t.prediction.refreshes[0].at, stood, 0.0f));
}

TEST(InputFrameActivities, TheSideProbeEnterMarksHerAndTellsTheLayerOfHerGrabLink) {
  SideRig t(0x10000);
  t.rig.clock.playMs = 4321;
  // A non-zero start value, so that the reset to 0 by the Enter can be seen.
  t.rig.sc->work.slowMotionAccumulator = 77;
  zyn::SideProbe_Enter(t.rig.sc);
  EXPECT_EQ(t.rig.sc->work.slowMotionStart, 4321u);
  EXPECT_EQ(t.rig.sc->work.slowMotionAccumulator, 0u);
  // Her height when the probe begins: the rig places her at z = 30.
  EXPECT_FLOAT_EQ(t.rig.player->heightMarks[0], 30.0f);
  EXPECT_EQ(t.prediction.refreshes.size(), 1u);  // then as Update
  EXPECT_FLOAT_EQ(t.rig.p.rig.ownerSide.layers[0].parameters[1], 1.0f);  // the grab link is not live
  zyn::Markup ledge;
  // Setting the markup makes the link live, so a second Enter must turn the layer's parameter from
  // 1 to 0.
  t.rig.player->locomotion.grabLink.markup = &ledge;
  zyn::SideProbe_Enter(t.rig.sc);
  EXPECT_FLOAT_EQ(t.rig.p.rig.ownerSide.layers[0].parameters[1], 0.0f);
  // `ledge` is declared after the rig and is destroyed before it, so the link must let go of it
  // first.
  t.rig.player->locomotion.grabLink.markup = nullptr;
}

}  // namespace input_frame_activities_test
