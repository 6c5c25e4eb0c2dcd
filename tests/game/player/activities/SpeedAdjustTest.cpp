// The ground speed adjustment: the stick velocity's band, limits, cones, stagger and target
// axis; the movement force under its acceleration limits; the gait; wading; and the handlers
// the family binds in controller 0's set.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/graph/states/AnimGoals.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "game/player/activities/movement/PlayerMove.h"
#include "game/player/activities/movement/PlayerSlope.h"
#include "game/player/activities/movement/SpeedAdjustActivities.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace speed_adjust_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::Vector3;

// Besides filling the velocity, the call records the wished movement as source vector 0 and may
// set the turn rates of the facing request, so the tests look at the player only after it.
Vector3 StickVelocity(ActivityRig& rig) {
  Vector3 v;
  zyn::PlayerMove::ComputeStickVelocity(&v, rig.sc, zyn::kControlMoveDirection);
  return v;
}

void SetOwnerFloat(ActivityRig& rig, const char* name, float value) {
  zyn::VariableRef::MakeInstanceVariable(*rig.hero, name).SetFloat(value);
}

// Each row: entry → handler per role, in controller 0's set.
TEST(SpeedAdjust, TheFamilyIsBoundInControllerZero) {
  using zyn::StateHandler;
  // The columns stand in the order enter, resume, exit, update; resume is checked under
  // Role::kContinue. Several rows reuse one handler: entry 70 runs its update on resume as well,
  // and entry 80 shares the exit of entry 70.
  struct Row {
    int32_t entry;
    StateHandler enter, resume, exit, update;
  };
  const Row rows[] = {
      {70, nullptr, &zyn::Move_AdjustGroundSpeed_Update, &zyn::Move_AdjustGroundSpeed_Exit,
       &zyn::Move_AdjustGroundSpeed_Update},
      {71, nullptr, nullptr, nullptr, &zyn::Move_AdjustSwimSpeed_Update},
      {72, nullptr, nullptr, nullptr, &zyn::Move_AdjustWadeSpeed_Update},
      {76, nullptr, nullptr, nullptr, &zyn::Move_AnimDrivenStep_Update},
      {77, &zyn::Move_AdjustSlopeSpeed_Enter, nullptr, &zyn::Move_AdjustSlopeSpeed_Exit,
       &zyn::Move_AdjustSlopeSpeed_Update},
      {80, nullptr, nullptr, &zyn::Move_AdjustGroundSpeed_Exit, &zyn::Move_AdjustAssistedSpeed_Update},
      {82, nullptr, &zyn::Move_AdjustCombatSpeed_Update, &zyn::Adjust_EvadeSpeed_Exit,
       &zyn::Move_AdjustCombatSpeed_Update},
      {92, &zyn::Move_Entry92_Enter, nullptr, nullptr, nullptr},
      {94, &zyn::Move_Entry94_Update, nullptr, nullptr, &zyn::Move_Entry94_Update},
      {95, &zyn::Move_Entry95_Update, nullptr, nullptr, &zyn::Move_Entry95_Update},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(BoundHandler(0, r.entry, Role::kEnter), r.enter) << r.entry;
    EXPECT_EQ(BoundHandler(0, r.entry, Role::kContinue), r.resume) << r.entry;
    EXPECT_EQ(BoundHandler(0, r.entry, Role::kExit), r.exit) << r.entry;
    EXPECT_EQ(BoundHandler(0, r.entry, Role::kUpdate), r.update) << r.entry;
    // The other three sets are probed for the update role only.
    for (uint32_t set = 1; set < 4; ++set) EXPECT_EQ(BoundHandler(set, r.entry, Role::kUpdate), nullptr) << r.entry;
  }
  // The crawl's exit is bound here; its update with the wall crawl.
  EXPECT_EQ(BoundHandler(0, 79, Role::kExit), &zyn::MoveAdjust_AdjustWallCrawlSpeed_Exit);
}

// The speed band and the owner's limits: speed and the turn rates handed to the facing request.
TEST(SpeedAdjust, SpeedBandAndScriptLimits) {
  // Traced for a speedlimit of 0.5: the speed is cut to 0.5, the ratio to the highest speed is 0.5
  // / 2 = 0.25, and the turn rate becomes 10 * 0.25 * 0.7 = 1.75 degrees. A limit of 5 caps the
  // ratio at 1, giving 7. With both limits 0 the rate stays 10, without the factor 0.7.
  struct Case {
    const char* what;
    float lowest, stick;
    bool obey;
    float speedlimit, speedlimitmult;
    float speed;
    float rateDegrees;  // entry 325 = 10 after scaling; -1: not set
  };
  // Highest speed 2 throughout.
  const Case cases[] = {
      {"band without limits", 1.0f, 0.5f, false, 0.0f, 0.0f, 1.5f, -1.0f},
      {"speedlimit 0.5 of highest 2", 0.0f, 1.0f, true, 0.5f, 0.0f, 0.5f, 10.0f * 0.25f * 0.7f},
      {"speedlimit above highest", 0.0f, 1.0f, true, 5.0f, 0.0f, 2.0f, 10.0f * 1.0f * 0.7f},
      {"no limit at all: unscaled", 0.0f, 1.0f, true, 0.0f, 0.0f, 2.0f, 10.0f},
      {"speedlimitmult 0.25", 0.0f, 1.0f, true, 0.0f, 0.25f, 0.5f, 10.0f * 0.25f * 0.7f},
      {"a limit below the lowest speed gives the lowest", 1.0f, 1.0f, true, 0.5f, 0.0f, 1.0f, 10.0f * 0.25f * 0.7f},
  };
  // The stick moves the speed between the lowest and the highest: 1 + 0.5 * (2 - 1) = 1.5 in the
  // first row. In the last row the lowest speed wins over the limit, yet the turn rate still
  // follows the limit's ratio of 0.25.
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.SetFloat(190, c.lowest);
    rig.SetFloat(192, 2.0f);
    rig.SetBool(196, c.obey);
    rig.SetFloat(325, 10.0f);
    SetOwnerFloat(rig, "speedlimit", c.speedlimit);
    SetOwnerFloat(rig, "speedlimitmult", c.speedlimitmult);
    // A rate of -1 marks the request as untouched, so the row that doesn't obey the limits can
    // show that no rate was written.
    rig.player->facing.SetTurnRate(-1.0f);
    rig.Stick(c.stick, {0.0f, -1.0f, 0.0f, 0.0f});
    const Vector3 v = StickVelocity(rig);
    EXPECT_NEAR(v.Length(), c.speed, 1e-5f) << c.what;
    // The marker is compared as it stands; only real rates are converted from degrees to radians.
    const float expected = c.rateDegrees < 0.0f ? -1.0f : c.rateDegrees * zyn::kRadiansPerDegree;
    EXPECT_NEAR(rig.player->facing.GetTurnRates().x, expected, 1e-6f) << c.what;
  }
}

// The velocity and the recorded wish are separate results. A stick at rest clears both, while a
// top speed of 0 stops the body but keeps the wish.
TEST(SpeedAdjust, StickAtRestAndTheWishToMove) {
  {
    ActivityRig rig;
    rig.Stick(0.0f, {0.0f, -1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(StickVelocity(rig).IsZero());
    EXPECT_TRUE(rig.player->GetSourceVector(0).IsZero());
  }
  {
    ActivityRig rig;
    rig.SetFloat(192, 0.0f);  // a limit of 0: the body stands, the wish is recorded
    rig.Stick(0.5f, {0.0f, -1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(StickVelocity(rig).IsZero());
    // The wish is the stick's direction times its magnitude, 0.5 here, not scaled by the speed
    // limit.
    EXPECT_TRUE(Near(rig.player->GetSourceVector(0), {0.0f, -0.5f, 0.0f, 0.0f}));
  }
}

// Facing (0, -1, 0): directions by their angle off the facing, right positive.
TEST(SpeedAdjust, ForwardAndBackwardCones) {
  // Entry 183 holds the forward cone and entry 184 the backward one, both in degrees to either
  // side of the facing. A 0 switches that cone off: with a forward cone of 0, a stick at 120
  // degrees moves at 120.
  struct Case {
    const char* what;
    float cone, backCone, angleDegrees;
    float expectedAngle;  // -1000: zero velocity
  };
  const Case cases[] = {
      {"150 beyond the back cone of 135", 0.0f, 135.0f, 150.0f, -1000.0f},
      {"120 inside the back cone moves", 0.0f, 135.0f, 120.0f, 120.0f},
      {"60 right pulled to the cone of 30", 30.0f, 0.0f, 60.0f, 30.0f},
      {"60 left pulled to the cone of 30", 30.0f, 0.0f, -60.0f, -30.0f},
      {"20 inside the cone stays", 30.0f, 0.0f, 20.0f, 20.0f},
      {"120 with both cones is pulled", 30.0f, 135.0f, 120.0f, 30.0f},
  };
  // The back cone stops her and the forward cone only redirects her. With both set, 120 is inside
  // 135, so she moves, and is then pulled to 30.
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.SetFloat(183, c.cone);
    rig.SetFloat(184, c.backCone);
    rig.SetFloat(192, 2.0f);
    rig.Stick(1.0f, zyn::DirectionFromHeading(c.angleDegrees * zyn::kRadiansPerDegree));
    const Vector3 v = StickVelocity(rig);
    // Beyond the back cone the velocity is zero but the wish still holds the stick's full
    // direction.
    if (c.expectedAngle < -999.0f) {
      EXPECT_TRUE(v.IsZero()) << c.what;
      EXPECT_TRUE(Near(rig.player->GetSourceVector(0), zyn::DirectionFromHeading(c.angleDegrees * zyn::kRadiansPerDegree)))
          << c.what;
      continue;
    }
    // Pulling the direction to the edge of the cone must not cost speed, so the length stays at
    // the highest speed of 2.
    EXPECT_NEAR(v.Length(), 2.0f, 1e-4f) << c.what;
    EXPECT_TRUE(Near(v, zyn::MulVectorScalar(zyn::DirectionFromHeading(c.expectedAngle * zyn::kRadiansPerDegree), 2.0f)))
        << c.what;
  }
}

// The velocity is bound to the axis only where entry 124 is present and false; an absent entry
// behaves like true.
TEST(SpeedAdjust, TheTargetAxisHoldsOnlyWhenEntry124SaysSo) {
  // The player's candidate target holds a pointer to this, so it is declared outside the loop and
  // outlives every rig.
  zyn::Markup markup;
  for (int mode = 0; mode < 3; ++mode) {  // 0 absent, 1 false, 2 true
    ActivityRig rig;
    rig.player->candidateTarget.markup = &markup;
    rig.player->locomotion.targetAxis = {1.0f, 0.0f, 0.0f, 0.0f};
    if (mode > 0) rig.SetBool(124, mode == 2);
    rig.Stick(1.0f, zyn::DirectionFromHeading(0.5f));
    const Vector3 v = StickVelocity(rig);
    const Vector3 full = zyn::DirectionFromHeading(0.5f);
    // At a heading of 0.5 radians the X part is about 0.48. Bound to the X axis, the velocity
    // keeps that part and loses its Y part.
    EXPECT_TRUE(Near(v, mode == 1 ? Vector3{full.x, 0.0f, 0.0f, 0.0f} : full)) << mode;
  }
}

// The force comes from the difference between the wanted velocity and the body's, cut to the
// limit. From rest the difference is -2 on Y, cut to -0.5; from -4 it is +2, cut to 0.25 by the
// smaller deceleration limit. The acceleration delay of 5 frames holds back the second row but not
// the third, which is slowing down.
TEST(SpeedAdjust, AccelerationLimitsAndDelays) {
  struct Case {
    const char* what;
    Vector3 body;
    float timeInState;
    Vector3 force;
    uint32_t frame;
  };
  // Wanted velocity (0, -2, 0); accel 0.5, decel 0.25; accel delay 5, decel delay 0.
  const Case cases[] = {
      {"at rest, accelerating within the limit", {}, 10.0f, {0.0f, -0.5f, 0.0f, 0.0f}, 1},
      {"at rest inside the acceleration delay", {}, 2.0f, {}, 0},
      {"moving faster decelerates in the delay", {0.0f, -4.0f, 0.0f, 0.0f}, 2.0f, {0.0f, 0.25f, 0.0f, 0.0f}, 1},
      {"already at the velocity: disabled", {0.0f, -2.0f, 0.0f, 0.0f}, 10.0f, {}, 0},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.SetFloat(186, 0.5f);
    rig.SetFloat(187, 0.25f);
    rig.SetFloat(188, 5.0f);
    rig.SetBodyVelocity(c.body);
    rig.sc->timeInState = c.timeInState;
    zyn::PlayerMove::ApplyMoveVelocity(rig.sc, {0.0f, -2.0f, 0.0f, 0.0f}, "test");
    EXPECT_TRUE(Near(rig.MoveForce(), c.force)) << c.what;
    // A frame of 0 means that the force is switched off, which is how an empty force differs from
    // an armed one.
    EXPECT_EQ(rig.MoveForceFrame(), c.frame) << c.what;
    // The wish is recorded in every row, even where the delay or an already matching velocity
    // leaves no force.
    EXPECT_TRUE(Near(rig.player->GetSourceVector(0), {0.0f, -2.0f, 0.0f, 0.0f})) << c.what;
  }
}

// No acceleration entries are set, so the whole difference is made up in one step: 1 / 0.5 = 2.
// The second call then has a value to leave alone: with a step of 0 it must neither divide nor
// overwrite the force.
TEST(SpeedAdjust, UnlimitedForceDividesByTheStepAndAZeroStepLeavesTheForce) {
  ActivityRig rig;
  rig.SetBodyVelocity({});
  rig.clock.step = 0.5f;
  zyn::PlayerMove::ApplyMoveVelocity(rig.sc, {1.0f, 0.0f, 0.0f, 0.0f}, "test");
  EXPECT_TRUE(Near(rig.MoveForce(), {2.0f, 0.0f, 0.0f, 0.0f}));
  rig.clock.step = 0.0f;
  zyn::PlayerMove::ApplyMoveVelocity(rig.sc, {0.0f, 3.0f, 0.0f, 0.0f}, "test");
  EXPECT_TRUE(Near(rig.MoveForce(), {2.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(SpeedAdjust, StaggerStaysCentredWithoutNoiseAndWalksWithIt) {
  {
    // Value 708 is left out here and set in the second half, which is the difference between
    // staying centred and walking.
    ActivityRig rig({{696, 30.0f}, {700, 0.1f}, {704, 0.1f}, {712, 0.9f}});
    zyn::VariableRef::MakeInstanceVariable(*rig.hero, "mortally_wounded").SetBool(1);
    rig.SetBool(398, true);
    for (int frame = 0; frame < 5; ++frame) {
      // The clock has to move before each call, since the offset steps once per frame; without
      // this the loop would test a single step five times.
      rig.clock.playMs += 33;
      Vector3 out;
      zyn::PlayerMove::ApplyMortalWoundStagger(&out, rig.sc, {0.0f, -1.0f, 0.0f, 0.0f}, 30.0f * zyn::kRadiansPerDegree);
      EXPECT_TRUE(Near(out, {0.0f, -1.0f, 0.0f, 0.0f}));
    }
    EXPECT_EQ(rig.sc->work.activity.stagger.offset, 0.0f);
    EXPECT_EQ(rig.sc->work.activity.stagger.rate, 0.0f);
  }
  {
    ActivityRig rig({{708, 0.5f}, {712, 1.0f}});
    // Puts the shared generator back to its default state, so the drawn offset doesn't depend on
    // which tests ran before.
    zyn::GlobalRandom() = zyn::Random{};
    zyn::VariableRef::MakeInstanceVariable(*rig.hero, "mortally_wounded").SetBool(1);
    rig.SetBool(398, true);
    Vector3 out;
    rig.clock.playMs += 33;
    zyn::PlayerMove::ApplyMortalWoundStagger(&out, rig.sc, {0.0f, -1.0f, 0.0f, 0.0f}, 0.5f);
    const float offset = rig.sc->work.activity.stagger.offset;
    EXPECT_NE(offset, 0.0f);
    EXPECT_LE(std::fabs(offset), 1.0f);
    EXPECT_NEAR(out.Length(), 1.0f, 1e-4f);
    // The offset is a share of the largest angle, between -1 and 1: an offset of 0.4 with an angle
    // of 0.5 would turn the direction by 0.2 radians. Wrapping keeps a small turn to the other
    // side from being read as almost a full circle.
    EXPECT_NEAR(zyn::WrapAnglePi(zyn::HeadingOf(out)), offset * 0.5f, 1e-3f);
    // A second call in the same frame turns by the stored offset without stepping.
    Vector3 again;
    // The clock is deliberately not moved between the two calls.
    zyn::PlayerMove::ApplyMortalWoundStagger(&again, rig.sc, {0.0f, -1.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_EQ(rig.sc->work.activity.stagger.offset, offset);
    // Leaving the wound centres it.
    zyn::VariableRef::MakeInstanceVariable(*rig.hero, "mortally_wounded").SetBool(0);
    // Centring doesn't wait for a new frame: the clock still stands where it was when the offset
    // was drawn.
    zyn::PlayerMove::ApplyMortalWoundStagger(&again, rig.sc, {0.0f, -1.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_EQ(rig.sc->work.activity.stagger.offset, 0.0f);
  }
}

TEST(SpeedAdjust, GaitBySpeedWithHysteresis) {
  struct Step {
    float speed;
    const char* goal;
  };
  // Defaults: walk 2-6, run 8-12, sprint 14-16, hysteresis 0.5.
  const Step steps[] = {{7.0f, "Move_Run"},   {4.0f, "Move_Walk"}, {7.0f, "Move_Walk"},
                        {9.0f, "Move_Run"},   {13.0f, "Move_Run"}, {15.0f, "Move_Sprint"},
                        {0.0f, "Move_Sprint"}};
  ActivityRig rig;
  rig.SetValue(75, zyn::PlayerMove::kGaitGateType, 0);
  // One rig serves all steps because the result depends on the gait before. Speeds of 7, 13 and 0
  // lie in no band, even one widened by 0.5, and keep the current gait: 7 gives a run at the start
  // but a walk after walking, and 0 leaves the sprint.
  for (const Step& s : steps) {
    zyn::PlayerMove::SelectGait(rig.sc, s.speed);
    EXPECT_EQ(rig.p.rig.ownerSide.goals[zyn::StateControlOwner::kState], zyn::AnimGoalStateId(s.goal)) << s.speed;
  }
  // Without the gate that the first rig has under entry 75, even a plain running speed must set no
  // goal.
  ActivityRig ungated;
  zyn::PlayerMove::SelectGait(ungated.sc, 9.0f);
  // Looked up with count, because indexing the map would itself insert the key.
  EXPECT_EQ(ungated.p.rig.ownerSide.goals.count(zyn::StateControlOwner::kState), 0u);
}

// A player with a network object and the authority writes her choice to its gait byte.
TEST(SpeedAdjust, TheMasterCopyReplicatesItsGait) {
  // Plays an online host so that the player counts as the master copy. The remaining overrides
  // give the least answer and do nothing.
  class GaitNetwork final : public zyn::PlayerNetwork {
   public:
    bool IsOffline() override { return false; }
    bool IsHost() override { return true; }
    bool HasNetPlayer(zyn::Instance&) override { return false; }
    uint32_t PlayerInfoIndex(zyn::Instance&) override { return 0; }
    bool ReplicatedTruths(zyn::Instance&, bool[2]) override { return false; }
    bool ReplicatedGait(zyn::Instance&, uint8_t* out) override {
      *out = gait;
      return true;
    }
    // Only logs the value: ReplicatedGait goes on returning the field below, so writing here
    // doesn't feed back into the next choice.
    void SetReplicatedGait(zyn::Instance&, uint8_t value) override { written.push_back(value); }
    void SendInputAction(zyn::Instance&) override {}
    void SendYawOffset(zyn::Instance&, int16_t) override {}
    bool TakeChangedYawOffset(zyn::Instance&, int16_t*) override { return false; }
    zyn::NetInstance* FindNetPlayer(zyn::Instance&) override { return nullptr; }
    bool StepReplica(zyn::Instance&, float, zyn::Vector3*) override { return false; }
    void StepMaster(zyn::Instance&, float) override {}
    bool NamesNetPlayer(uint32_t) override { return false; }
    zyn::NetPlayerInfoFields* CreateNetPlayerInfo(zyn::PlayerInfo&, const uint32_t[2]) override { return nullptr; }
    void AddPlayerInfoListener(zyn::PlayerInfoEventListener*) override {}
    void RemovePlayerInfoListener(zyn::PlayerInfoEventListener*) override {}
    bool LeaveMarkupRemotely(zyn::Instance&) override { return false; }
    uint8_t gait = 0;
    std::vector<uint8_t> written;
  };
  ActivityRig rig;
  GaitNetwork net;
  // Declared after the network object, so it is destroyed first and its slot never outlasts the
  // object it refers to.
  zyn::ScopedService<zyn::PlayerNetwork> use(zyn::PlayerNetworkSlot(), net);
  rig.SetValue(75, zyn::PlayerMove::kGaitGateType, 0);
  zyn::PlayerMove::SelectGait(rig.sc, 15.0f);
  zyn::PlayerMove::SelectGait(rig.sc, 4.0f);
  // The sprint at 15 is sent as 2 and the walk at 4 as 0, one write per choice and in order.
  EXPECT_EQ(net.written, (std::vector<uint8_t>{2, 0}));
  // Sending the byte doesn't replace the local result: the animation goal follows the latest gait
  // too.
  EXPECT_EQ(rig.p.rig.ownerSide.goals[zyn::StateControlOwner::kState], zyn::AnimGoalStateId("Move_Walk"));
}

TEST(SpeedAdjust, WadingHeight) {
  // Water surface 10, wading depth 2, the owner at z 6.5: g = 1.5.
  {
    ActivityRig rig;
    zyn::PlayerLocomotion& l = rig.player->locomotion;
    l.inWater = true;
    l.waterSurface = 10.0f;
    l.wadingDepth = 2;
    l.waterDepth = 4.0f;
    rig.hero->position = {0.0f, 0.0f, 6.5f, 0.0f};
    // Entry 540 caps how fast she rises.
    rig.SetFloat(540, 3.0f);
    rig.SetBodyVelocity({0.0f, 0.0f, -1.0f, 0.0f});
    zyn::Move_AdjustWadeSpeed_Update(rig.sc);
    // The gap is 10 - 2 - 6.5 = 1.5, below the cap of 3, so it is taken whole as the upward speed.
    // The body's fall of -1 doesn't enter into it.
    EXPECT_NEAR(rig.player->GetSourceVector(0).z, 1.5f, 1e-5f);
  }
  // g = 5 on the ground: lifted by 2 at once, V.z = min(5, rise).
  {
    ActivityRig rig;
    zyn::PlayerLocomotion& l = rig.player->locomotion;
    l.inWater = true;
    l.waterSurface = 10.0f;
    l.wadingDepth = 2;
    l.waterDepth = 4.0f;
    rig.hero->position = {0.0f, 0.0f, 3.0f, 0.0f};
    rig.SetFloat(540, 3.0f);
    zyn::Move_AdjustWadeSpeed_Update(rig.sc);
    // The gap is 10 - 2 - 3 = 5. The position moves by 2 at once, from 3 to 5, and the upward
    // speed is cut from 5 to the cap of 3.
    EXPECT_NEAR(rig.hero->position.z, 5.0f, 1e-5f);
    EXPECT_NEAR(rig.player->GetSourceVector(0).z, 3.0f, 1e-5f);
  }
  // Out of water: the ground path, no lift.
  {
    ActivityRig rig;
    rig.hero->position = {0.0f, 0.0f, 3.0f, 0.0f};
    zyn::Move_AdjustWadeSpeed_Update(rig.sc);
    // Compared exactly, since the ground path must not write the height at all.
    EXPECT_EQ(rig.hero->position.z, 3.0f);
  }
}

// The calls build on one another: a moved stick stores its direction, and a stick at rest then
// either keeps it or replaces it, as entry 185 says.
TEST(SpeedAdjust, CombatMoveDirectionAndEvadeExit) {
  ActivityRig rig;
  const Vector3 left = {-1.0f, 0.0f, 0.0f, 0.0f};
  rig.Stick(1.0f, left);
  zyn::Move_AdjustCombatSpeed_Update(rig.sc);
  EXPECT_TRUE(Near(rig.sc->work.activity.lastMoveDirection, left));
  rig.Stick(0.0f, left);
  rig.SetBool(185, true);
  zyn::Move_AdjustCombatSpeed_Update(rig.sc);
  EXPECT_TRUE(Near(rig.sc->work.activity.lastMoveDirection, left));
  rig.SetBool(185, false);
  zyn::Move_AdjustCombatSpeed_Update(rig.sc);
  // With entry 185 false, a stick at rest stores (0, 1, 0), straight back from her facing of (0,
  // -1, 0), and the earlier direction to the left is lost.
  EXPECT_TRUE(Near(rig.sc->work.activity.lastMoveDirection, {0.0f, 1.0f, 0.0f, 0.0f}));
  rig.SetBodyVelocity({});
  // Arms the movement force first, so that the frame of 0 after the exit shows that the exit
  // switched it off.
  zyn::PlayerMove::ApplyMoveVelocity(rig.sc, {1.0f, 0.0f, 0.0f, 0.0f}, "test");
  zyn::Adjust_EvadeSpeed_Exit(rig.sc);
  EXPECT_EQ(rig.MoveForceFrame(), 0u);
}

// Speeds 2 to 6 by the stick, reference 4: half a stick steps 4 a frame toward the stick,
// the layer playing at 1.0.
TEST(SpeedAdjust, TheAnimationDrivenStepRunsOnlyUnderTheGraph) {
  // Half a stick gives 2 + 0.5 * (6 - 2) = 4 units a frame. The layer's speed is that over the
  // reference, 4 / 4 = 1.0.
  ActivityRig rig;
  rig.SetFloat(201, 2.0f);
  rig.SetFloat(202, 6.0f);
  rig.SetFloat(395, 4.0f);
  rig.Stick(0.5f, zyn::DirectionFromHeading(0.5f * 3.1415927f));  // to her right
  zyn::Move_AnimDrivenStep_Update(rig.sc);
  // Without entry 71 and a graph the stick alone must not move her, even though it is already
  // pushed. Both are switched on together afterwards, so this test doesn't tell which of them was
  // holding her.
  EXPECT_TRUE(Near(rig.hero->position, {}));
  rig.SetBool(71, true);
  rig.p.rig.ownerSide.hasGraph = true;
  zyn::Move_AnimDrivenStep_Update(rig.sc);
  EXPECT_TRUE(Near(rig.hero->position, {4.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(rig.p.rig.ownerSide.layers[0].speeds.back(), 1.0f);
}

// Goes through the StateControl names and control 211 in place of the default one, and must give
// what the stick routines give: a velocity of 3 at full stick, and from rest, with no acceleration
// limit, a force of the same size.
TEST(SpeedAdjust, TheMoveRequestNamesAreTheStickRoutines) {
  ActivityRig rig;
  rig.SetFloat(192, 3.0f);
  rig.SetBodyVelocity({});
  rig.Stick(1.0f, {1.0f, 0.0f, 0.0f, 0.0f}, 211);
  Vector3 v;
  zyn::StateControl::BuildMoveRequest(&v, rig.sc, 211);
  EXPECT_TRUE(Near(v, {3.0f, 0.0f, 0.0f, 0.0f}));
  zyn::StateControl::ApplyMoveRequest(rig.sc, v, "test");
  EXPECT_TRUE(Near(rig.MoveForce(), {3.0f, 0.0f, 0.0f, 0.0f}));
}

}  // namespace speed_adjust_test
