// The rope and swing activities of controller 0: the tension's ease and give-up, tracking the
// wall (refound, or dropped on the fifth miss), the wall run held in the wall's plane with its
// push-back, reel and stall, and the free swing's reel, pump and turn.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "game/physics/families/ropes/RopeTuning.h"
#include "game/player/Player.h"
#include "game/player/grapple/RopeSwingActivities.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "tests/game/player/grapple/GrappleWalls.h"

namespace rope_swing_activities_test {

using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using test_grapple::GrappleRig;
using test_grapple::GrappleWalls;
using zyn::Vector3;

// The tuning table holds floats, but some entries are read as integers. Those need the integer's
// bit pattern: IntBits(4) is not 4.0f, and a plain 4.0f would be read as a huge count.
float IntBits(int32_t v) { return std::bit_cast<float>(v); }

// The reference goes into the live ledge state, so a test can write a slot before an update and
// read the handler's changes through the same name.
zyn::GrappleTargetSlot& Slot(GrappleRig& g, uint32_t n) { return zyn::GetLedgeState(g.rig.sc)->grapple[n]; }

// Down and Up replace all three fields, so nothing is left over from an earlier call, and leaving
// out the value or the direction sets it to zero.
void Down(GrappleRig& g, int32_t control, float value = 0.0f, const Vector3& direction = {}) {
  zyn::PlayerControlRecord& r = g.rig.controls.records[control];
  r.flags = zyn::PlayerControlRecord::kDown;
  r.value = value;
  r.direction = direction;
}
// An Up control can still carry a value and a direction. The tests use this for the stick, whose
// deflection counts without any button being down.
void Up(GrappleRig& g, int32_t control, float value = 0.0f, const Vector3& direction = {}) {
  zyn::PlayerControlRecord& r = g.rig.controls.records[control];
  r.flags = 0;
  r.value = value;
  r.direction = direction;
}

TEST(RopeSwingActivities, AreBoundOnControllerZero) {
  EXPECT_EQ(BoundHandler(0, 128, Role::kUpdate), &zyn::Grapple_RopeTensionEase);
  EXPECT_EQ(BoundHandler(0, 129, Role::kUpdate), &zyn::Grapple_WallTrack);
  EXPECT_EQ(BoundHandler(0, 130, Role::kEnter), &zyn::Grapple_WallRunSwing_Enter);
  EXPECT_EQ(BoundHandler(0, 130, Role::kUpdate), &zyn::Grapple_WallRunSwing_Update);
  EXPECT_EQ(BoundHandler(0, 135, Role::kUpdate), &zyn::Grapple_RopeSwing);
}

// Tension 100 easing to 20 over 4 frames; the anchor counts as still below speed 1.
struct Tension : GrappleRig {
  // Both the attached instance and the rope's holder are set, since the ease does nothing without
  // the first and gives up without the second. The anchor hangs straight above her, so the whole
  // pull lies on z.
  Tension() : GrappleRig({{2552, 100.0f}, {2556, 20.0f}, {2560, 1.0f}, {2564, IntBits(4)}}) {
    attached = rig.hero;
    rope.holder = rig.hero->handle;
    AddAnchorBody({0.0f, 0.0f, 100.0f, 0.0f});
  }
  /// One Update; the pull it put on the anchor (down toward her).
  float Pull() {
    // The force is cleared first so that the result is the pull of this one frame and not a sum
    // over the frames before.
    anchorBody.userForce = {};
    zyn::Grapple_RopeTensionEase(rig.sc);
    EXPECT_EQ(anchorBody.userForce.x, 0.0f);
    return -anchorBody.userForce.z;
  }
};

TEST(GrappleRopeTensionEase, EasesToTheEndTensionInNFramesAndStaysThere) {
  Tension t;
  t.anchorBody.linearVelocity = {5.0f, 0.0f, 0.0f, 0.0f};  // moving: no give-up
  // The ease is half a cosine wave over four frames: 20 + 40 x (1 + cos(pi x i / 4)) gives 100,
  // 88.3, 60, 31.7 and 20. The two extra values check that the count stops at the end, as the
  // cosine would otherwise climb again.
  const float expected[] = {100.0f, 20.0f + 40.0f * (1.0f + std::cos(zyn::kPi * 0.25f)), 60.0f,
                            20.0f + 40.0f * (1.0f + std::cos(zyn::kPi * 0.75f)), 20.0f, 20.0f, 20.0f};
  for (float e : expected) EXPECT_NEAR(t.Pull(), e, 1e-3f);
  EXPECT_EQ(t.Scratch().flags & zyn::GrappleActivityState::kGiveUp, 0u);
}

// One rig lives at a time: each case has its own scope.
TEST(GrappleRopeTensionEase, GivesUpAfterNStillFramesOrWhenTheRopeCannotPull) {
  {
    Tension t;
    for (int i = 0; i < 4; ++i) t.Pull();
    EXPECT_EQ(t.Scratch().stillCounter, 4u);
    EXPECT_EQ(t.Scratch().flags, 0u) << "N still frames are allowed";
    // At 1.5 the anchor is above the still speed of 1. The count drops to 0 rather than pausing,
    // so the five still frames below start afresh.
    t.anchorBody.linearVelocity = {1.5f, 0.0f, 0.0f, 0.0f};
    t.Pull();
    EXPECT_EQ(t.Scratch().stillCounter, 0u) << "a moving anchor restarts the count";
    t.anchorBody.linearVelocity = {};
    for (int i = 0; i < 5; ++i) t.Pull();
    EXPECT_EQ(t.Scratch().flags, zyn::GrappleActivityState::kGiveUp) << "the fifth still frame gives up";
  }
  {
    Tension cannot;
    cannot.rope.holder = {0, 0};  // nothing to pull toward
    // The anchor moves, which rules out the still count as the reason for giving up.
    cannot.anchorBody.linearVelocity = {5.0f, 0.0f, 0.0f, 0.0f};
    cannot.Pull();
    EXPECT_EQ(cannot.Scratch().flags, zyn::GrappleActivityState::kGiveUp);
  }
  Tension loose;
  loose.attached = nullptr;
  loose.Pull();
  // The counter shows that the ease itself did not advance, so an attached instance that appears
  // later would still begin at the full tension.
  EXPECT_EQ(loose.Scratch().tensionEaseCounter, 0u) << "nothing without an attached instance";
}

TEST(GrappleWallTrack, RefindsTheWallOrDropsTheFirstSlotOnTheFifthMiss) {
  GrappleWalls w({{2600, 2.0f}});
  GrappleRig& g = w.g;
  g.attached = g.rig.hero;
  w.Place({0.0f, 0.0f, 100.0f, 0.0f}, 0.0f);
  g.AddUserBody({0.0f, 0.0f, 100.0f, 0.0f});
  g.AddRappelBody({0.0f, 0.0f, 600.0f, 0.0f});
  g.AddAnchorBody({0.0f, 0.0f, 600.0f, 0.0f});
  g.userBody.mass = 10.0f;
  zyn::GrappleTargetSlot& first = Slot(g, 0);
  // The slot starts with two misses on record, so the 0 below shows that a hit resets the count
  // and does not just leave it alone.
  first = {{60.0f, 0.0f, 100.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 2};
  w.WallFacingMinusX(60.0f);
  w.rays.Settle();
  zyn::Grapple_WallTrack(g.rig.sc);
  EXPECT_NEAR(g.userBody.userForce.z, -(2.0f - 0.9492f) * 10.0f, 1e-4f) << "her weight on the body";
  EXPECT_EQ(first.valid, 1);
  EXPECT_EQ(first.missCount, 0u);
  // On a hit the second slot is brought to the same point and made valid as well.
  EXPECT_TRUE(Near(Slot(g, 1).point, first.point));
  EXPECT_EQ(Slot(g, 1).valid, 1);

  // The force is cleared once and then left to add up over the four updates, which is why the
  // check below expects four times the upward 0.9492 x 10.
  g.userBody.userForce = {};
  g.rig.SetBool(372, true);
  first.direction = {1.0f, 0.0f, 0.0f, 0.0f};  // looks away from the wall: every probe misses
  // Four misses must leave the slot valid, so that a short gap in the wall does not lose it. The
  // update after the loop is the fifth.
  for (uint32_t miss = 1; miss <= 4; ++miss) {
    zyn::Grapple_WallTrack(g.rig.sc);
    EXPECT_EQ(first.valid, 1) << miss;
  }
  EXPECT_NEAR(g.userBody.userForce.z, 4 * 10.0f * 0.9492f, 1e-3f) << "held up while entry 372 holds";
  zyn::Grapple_WallTrack(g.rig.sc);
  EXPECT_EQ(first.valid, 0) << "the fifth miss in a row";
}

// The wall run: the rope from the user body at her origin up to the rappel body 100 away,
// leaning by `angle` along the wall whose normal is -x.
struct WallRun : GrappleRig {
  explicit WallRun(const test_activities::Tuning& tuning = {}) : GrappleRig(tuning) {
    attached = rig.hero;
    AddUserBody({});
    userBody.mass = 2.0f;
    Lean(0.0f);
    Slot(*this, 0) = {{50.0f, 0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
  }
  void Lean(float degrees) {
    // The rope keeps its length of 100 and tilts toward +y, within the plane of the wall, so a
    // positive angle means +y. The anchor body moves along with the rappel body to keep both ends
    // at one place.
    const float a = degrees * zyn::kRadiansPerDegree;
    AddRappelBody({0.0f, 100.0f * std::sin(a), 100.0f * std::cos(a), 0.0f});
    AddAnchorBody(rappelBody.position);
  }
  void Update() {
    userBody.userForce = {};
    zyn::Grapple_WallRunSwing_Update(rig.sc);
  }
};

TEST(GrappleWallRunSwing, EnterHoldsTheVelocityInTheWallPlaneAndLatchesTheLimit) {
  struct Case {
    bool first, second;
    Vector3 expected;  // V = (3, 4, 0) within the plane, at most 2.5 long
  } cases[] = {
      {true, false, {0.0f, 2.5f, 0.0f, 0.0f}},   // wall normal -x: (0, 3.2, 0) capped
      {false, true, {1.8f, 0.0f, 0.0f, 0.0f}},   // wall normal y
      {false, false, {0.0f, 2.5f, 0.0f, 0.0f}},  // no wall: the plane across (1, 0, 0)
  };
  for (const Case& c : cases) {
    WallRun w({{2708, 2.5f}});
    Slot(w, 0).valid = c.first ? 1 : 0;
    Slot(w, 1) = {{}, {0.0f, 1.0f, 0.0f, 0.0f}, static_cast<uint8_t>(c.second ? 1 : 0), 0};
    w.Scratch().velocity = {3.0f, 4.0f, 0.0f, 0.0f};
    // All the low 20 bits are set beforehand, so the check for exactly 0x1000 shows that Enter
    // clears everything except the latch. The counter and the reel values start non-zero for the
    // same reason.
    w.Scratch().flags = 0xFFFFFu;
    w.Scratch().pushBackCounter = 9;
    w.rope.reelSpeed = 1.0f;
    w.rope.reelCompanion = 1.0f;
    w.rig.clock.playMs = 2468;
    zyn::Grapple_WallRunSwing_Enter(w.rig.sc);
    EXPECT_TRUE(Near(w.userBody.linearVelocity, c.expected, 1e-4f)) << c.first << c.second;
    EXPECT_EQ(w.Scratch().flags, 0x1000u);
    EXPECT_EQ(w.Scratch().pushBackCounter, 0u);
    EXPECT_EQ(w.Scratch().wallRunStart, 2468u);
    EXPECT_EQ(w.rope.reelSpeed, 0.0f);
    EXPECT_EQ(w.rope.reelCompanion, 0.0f);
  }
}

TEST(GrappleWallRunSwing, PushesBackBeyondTheSwingLimitOnlyOnceTheLatchIsOpen) {
  WallRun w({{2712, 30.0f}, {2716, 0.5f}, {2724, 10.0f}, {2728, IntBits(100)}, {2692, IntBits(100)}});
  w.Lean(40.0f);
  // The velocity points the way the rope leans. The push-back is -0.5 times it, so -0.5 x 4 = -2
  // along y.
  w.Scratch().velocity = {0.0f, 4.0f, 0.0f, 0.0f};  // swinging outward
  // This is the state that Enter leaves behind. A run that begins beyond the limit is therefore
  // not pushed back until the rope has once come within 30 degrees.
  w.Scratch().flags = 0x1000;
  w.Update();
  EXPECT_TRUE(w.userBody.userForce.IsZero()) << "the latch holds the push-back off";
  EXPECT_EQ(w.Scratch().flags & 0xC000u, 0u);

  w.Lean(20.0f);
  w.Update();
  EXPECT_EQ(w.Scratch().flags & 0x1000u, 0u) << "within the limit the latch opens";
  w.Lean(40.0f);
  w.Update();
  EXPECT_TRUE(Near(w.userBody.userForce, {0.0f, -2.0f, 0.0f, 0.0f})) << "-0.5 V";
  EXPECT_EQ(w.Scratch().flags & 0xC000u, 0x8000u) << "toward positive angles";
  // At 20 degrees the push-back would still go on, although it needs more than 30 to begin. The
  // gap between the two angles keeps it from switching on and off around one value.
  w.Lean(5.0f);
  w.Update();
  EXPECT_EQ(w.Scratch().flags & 0xC000u, 0u) << "ends within 10 degrees";
}

TEST(GrappleWallRunSwing, DirectStickReelsOnlyWhileReelingIsAllowed) {
  // The swing limit of 90 keeps the push-back out of this test. The other two are the reel rates,
  // one for each direction.
  WallRun w({{2680, 3.0f}, {2684, 5.0f}, {2712, 90.0f}});
  Down(w, 216);
  Up(w, 206, 0.5f);
  Up(w, 210, 0.0f, {0.0f, 0.0f, -1.0f, 0.0f});
  w.Update();
  EXPECT_EQ(w.rope.reelSpeed, 0.0f) << "entry 362 unset";
  w.rig.SetBool(362, true);
  w.Update();
  // A stick value of 0.5 is multiplied by the rate for its direction, giving -2.5 here and 1.5
  // once the direction turns up. The two low flag bits swap with the sign and are not set
  // together.
  EXPECT_FLOAT_EQ(w.rope.reelSpeed, -0.5f * 5.0f);
  EXPECT_EQ(w.Scratch().flags & 3u, 2u);
  Up(w, 210, 0.0f, {0.0f, 0.0f, 1.0f, 0.0f});
  w.Update();
  EXPECT_FLOAT_EQ(w.rope.reelSpeed, 0.5f * 3.0f);
  EXPECT_EQ(w.Scratch().flags & 3u, 1u);
}

TEST(GrappleWallRunSwing, SidePushAlongTheWallAndTheStallPushBack) {
  WallRun w({{2712, 90.0f}, {2616, 200.0f}, {2620, 400.0f}, {2736, 10.0f}, {2740, 30.0f}, {2688, 0.25f},
             {2692, IntBits(2)}});
  w.rig.SetBool(363, true);
  w.rig.player->stickMagnitude = 1.0f;
  w.rig.player->stickHeading = zyn::kPi * 0.5f;  // straight to her side (she faces -y)
  w.Update();
  // Rope up, facing -y: along Rn x facing = (1, 0, 0), F 20 x h' 1 x mass 2.
  EXPECT_TRUE(Near(w.userBody.userForce, {40.0f, 0.0f, 0.0f, 0.0f}, 1e-3f));
  EXPECT_EQ(w.Scratch().flags & 0x180u, 0x180u) << "stick active, positive sense";

  w.rig.player->stickMagnitude = 0.0f;
  w.Lean(20.0f);
  w.Scratch().velocity = {0.0f, -4.0f, 0.0f, 0.0f};
  // The limit is 2 frames, and the frames up to and including the third pass without force. The
  // push comes on the fourth, -0.25 x -4 = 1 along y, together with the higher damping.
  for (int frame = 0; frame < 3; ++frame) {
    w.Update();
    EXPECT_TRUE(w.userBody.userForce.IsZero()) << frame;
  }
  w.Update();
  EXPECT_TRUE(Near(w.userBody.userForce, {0.0f, 1.0f, 0.0f, 0.0f})) << "-0.25 V after three quiet frames";
  EXPECT_FLOAT_EQ(w.userBody.linearDamping, 0.05f);
  // Stick input ends the stall at once: the count returns to 0 and the damping falls back from
  // 0.05 to 0.02.
  w.rig.player->stickMagnitude = 1.0f;
  w.Update();
  EXPECT_EQ(w.Scratch().stallCounter, 0u);
  EXPECT_FLOAT_EQ(w.userBody.linearDamping, 0.02f);
}

// The free swing: the rope straight up 100 from the user body, she faces -y.
struct Swing : GrappleRig {
  explicit Swing(const test_activities::Tuning& tuning = {}) : GrappleRig(tuning) {
    attached = rig.hero;
    AddUserBody({});
    AddRappelBody({0.0f, 0.0f, 100.0f, 0.0f});
    AddAnchorBody({0.0f, 0.0f, 100.0f, 0.0f});
    userBody.mass = 2.0f;
    // The clock starts far from 0 so that a time stamp written by the swing cannot be confused
    // with an untouched field.
    rig.clock.playMs = 100000;
  }
  void Update() {
    userBody.userForce = {};
    zyn::Grapple_RopeSwing(rig.sc);
  }
};

// The rope of 100 is half of the first band's 200. The forward pump then lies midway between 10
// and 30, at 20, and the backward one midway between 4 and 8, at 6.
const test_activities::Tuning kSwingTuning = {
    {2868, 0.1f},  {2872, 30.0f}, {2876, 30.0f}, {2896, 3.0f},  {2900, 5.0f},  {2904, 2.0f},  {2916, 10.0f},
    {2928, 50.0f}, {2932, 60.0f}, {2908, 60.0f}, {2616, 200.0f}, {2620, 400.0f}, {2944, 10.0f}, {2948, 30.0f},
    {2952, 4.0f},  {2956, 8.0f},  {2884, 10.0f}, {2888, 10.0f}, {2912, 1.5f}};

TEST(GrappleRopeSwing, ThePumpPushesAlongHerFacingAndNeverWithAReel) {
  {
    Swing s(kSwingTuning);
    Up(s, 206, 1.0f);
    Up(s, 208, 0.0f, {0.0f, -1.0f, 0.0f, 0.0f});  // stick forward
    s.Update();
    // Band one at half length: backward F = -6, times M 1 and mass 2, along her facing (0, -1, 0).
    EXPECT_TRUE(Near(s.userBody.userForce, {0.0f, 12.0f, 0.0f, 0.0f}, 1e-3f)) << "backward: not moving with her";
    EXPECT_EQ(s.Scratch().flags & 0x50u, 0x10u);
    // The stick has not changed; her velocity now runs along her facing, and that alone turns the
    // pump from backward to forward. The result is 20 x 1 x 2 = 40 along -y.
    s.Scratch().velocity = {0.0f, -1.0f, 0.0f, 0.0f};
    s.Update();
    EXPECT_NEAR(s.userBody.userForce.y, -40.0f, 1e-3f) << "forward with her facing: F = 20";
    EXPECT_EQ(s.Scratch().flags & 0x70u, 0x70u);
    EXPECT_EQ(s.Scratch().flags & 0xCu, 0u) << "no turn while pumping";
  }

  Swing reel(kSwingTuning);
  // The stick is the same as in the pump above. Only entry 362 and control 216 differ, and
  // together they turn it into a reel.
  reel.rig.SetBool(362, true);
  Down(reel, 216);
  Up(reel, 206, 1.0f);
  Up(reel, 208, 0.0f, {0.0f, -1.0f, 0.0f, 0.0f});
  reel.Update();
  EXPECT_TRUE(reel.userBody.userForce.IsZero()) << "a reel does not pump";
  // The mask takes in the turn bits and the pump bit too, so a value of 1 means that the reel
  // excludes both.
  EXPECT_EQ(reel.Scratch().flags & 0x1Fu, 0x1u);
  EXPECT_FLOAT_EQ(reel.rope.reelSpeed, 3.0f) << "cos(a2) x M x 2896";
}

TEST(GrappleRopeSwing, APendingLengthChangeReelsAtMostTheTuningsRate) {
  Swing s(kSwingTuning);
  s.rig.SetBool(362, true);
  s.rope.totalLength = 100.0f;
  // The target is 10 longer than the rope, five times the rate of 2, so the rate has to limit the
  // change. A longer target gives a negative reel speed.
  zyn::SetRopeTargetLength(100.0f + 5.0f * 2.0f);
  s.Update();
  // The target length is not part of the rig, so it is put back to 0 before the checks and cannot
  // start a reel in a later test.
  zyn::SetRopeTargetLength(0.0f);
  EXPECT_FLOAT_EQ(s.rope.reelSpeed, -2.0f);
  EXPECT_EQ(s.Scratch().flags & 3u, 2u);
}

TEST(GrappleRopeSwing, TurnsTowardASidewaysStickAndStampsASteepRope) {
  Swing s(kSwingTuning);
  Up(s, 206, 0.5f);
  // A heading of 1.5 is about 86 degrees away from her facing, so the stick leads to a turn and
  // not to a pump.
  const Vector3 side = zyn::DirectionFromHeading(1.5f);  // too far sideways to pump
  Up(s, 208, 0.0f, side);
  s.Update();
  EXPECT_EQ(s.Scratch().flags & 0xCu, 0x4u);
  EXPECT_EQ(s.rig.player->facing.mode, zyn::PlayerFacing::kDirection);
  EXPECT_NEAR(s.rig.player->facing.turnRates.x, 5.0f * zyn::kRadiansPerDegree, 1e-6f);
  EXPECT_EQ(s.rope.changeMs, 0u) << "a rope within 60 degrees of up leaves the stamp";

  // The rope now leans about 84 degrees from up, past the limit of 60. The stamp lies 1500 ms
  // ahead of the clock, which is the 1.5 of entry 2912 in seconds.
  s.AddRappelBody({100.0f, 0.0f, 10.0f, 0.0f});
  s.AddAnchorBody({100.0f, 0.0f, 10.0f, 0.0f});
  s.Update();
  EXPECT_EQ(s.rope.changeMs, 100000u + 1500u);
}

}  // namespace rope_swing_activities_test
