// The player's animation-graph getters of her facing goal, movement groups, sense targets,
// rotations, camera, probes, water and markups: each by the name it is asked for, names of
// no group leaving the output alone, and the publishing's table naming them.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/statics/Service.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/world/markup/Markup.h"
#include "game/player/handlers/graph/PlayerGraphProviders.h"
#include "game/player/handlers/graph/PlayerGraphValueGetters.h"
#include "game/player/handlers/graph/PlayerGraphVariableGetters.h"
#include "game/player/services/camera/PlayerGraphCamera.h"
#include "game/player/services/reads/PlayerGraphSync.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"

namespace player_graph_getters_test {

using test_activities::Near;

// Stands in for the network side of the getters. With networked left at false NetRecord answers
// null, so a getter falls back on the player's own values; a test raises networked and follower to
// play a master or a follower.
class FakeSync final : public zyn::PlayerGraphSync {
 public:
  // The follower flag is written even when null is returned, so the caller's variable is set
  // either way. The record handed out is the fake's own, not a copy: what a getter writes through
  // the pointer can be read back from the fake after the call.
  zyn::PlayerNetGraphRecord* NetRecord(zyn::Instance&, bool* isFollower) override {
    *isFollower = follower;
    return networked ? &record : nullptr;
  }
  bool PortableMarkerIndex(zyn::Instance&, int32_t*) override { return false; }
  bool ItemMarkerIndices(zyn::Instance&, int16_t[4]) override { return false; }
  bool networked = false, follower = false;
  zyn::PlayerNetGraphRecord record;
};

// Hands out view states the test fills in beforehand. With present false the output stays
// untouched, so a getter has to go by the returned flag and not by what the structure holds.
class FakeCamera final : public zyn::PlayerGraphCamera {
 public:
  bool Read(zyn::Instance&, int32_t, zyn::PlayerGraphCameraStates* out) override {
    if (present) *out = states;
    return present;
  }
  bool present = true;
  zyn::PlayerGraphCameraStates states;
};

// Answers probe elements below a count the test sets. The count starts at zero, so until then
// every index is refused.
class FakeProbes final : public zyn::PlayerGroundProbes {
 public:
  bool RefreshElement(zyn::Instance&, int32_t index, bool, zyn::PlayerProbeResult* out) override {
    asked = index;
    // The count itself is already out of range: with three elements the indices 0 to 2 answer and
    // 3 fails. A refused index leaves the result as the caller had it.
    if (index < 0 || index >= elements) return false;
    *out = result;
    return true;
  }
  void SetProbeOrigin(zyn::Instance&, const zyn::Vector3&) override {}
  void SetProbeDirection(zyn::Instance&, const zyn::Vector3&) override {}
  int32_t elements = 0, asked = -100;
  zyn::PlayerProbeResult result;
};

// The rig's tuning holds floats: an integer goes in with its bits.
float FloatWithBitsOf(int32_t value) {
  // Copying the bytes keeps the bit pattern, where a cast would convert the number: a cast of 2
  // gives 2.0f, whose bits read back as 0x40000000, not 2. The result is fit only for being
  // carried about; -1, for one, becomes a NaN, which compares unequal even to itself.
  float f;
  std::memcpy(&f, &value, sizeof(f));
  return f;
}

// The context identifies a variable by this 16-bit id and not by its text, so each name a test
// uses is turned into its symbol first.
uint16_t SymbolOf(const char* name) {
  zyn::Symbol symbol;
  zyn::Symbol::FromName(symbol, name, true);
  return symbol.Id();
}

// A player facing -Y at the origin with the fakes in force, and a context for any name.
struct GetterRig {
  explicit GetterRig(const test_activities::Tuning& tuning = {}) : rig(tuning) {}
  test_activities::ActivityRig rig;
  FakeSync sync;
  FakeCamera camera;
  FakeProbes probes;
  // The three scoped services are declared after the fakes they refer to. Members are built in
  // order and destroyed in reverse, so a slot is bound only while its fake exists; moving a fake
  // below its service would break that.
  zyn::ScopedService<zyn::PlayerGraphSync> useSync{zyn::PlayerGraphSyncSlot(), sync};
  zyn::ScopedService<zyn::PlayerGraphCamera> useCamera{zyn::PlayerGraphCameraSlot(), camera};
  zyn::ScopedService<zyn::PlayerGroundProbes> useProbes{zyn::PlayerGroundProbesSlot(), probes};
  zyn::PlayerVariableContext context{};

  // The rig has a single context which each call overwrites, and the returned pointer is to that
  // context. Use it at once: a pointer kept from an earlier call would show the later name.
  void* For(const char* name) {
    context = {rig.hero, SymbolOf(name), rig.sc};
    return &context;
  }
};

// The name carries two choices, the movement group and the value wanted from it. For the angle,
// degrees count from her forward with her left positive: a goal along -X, her right, reads -90,
// and one along +X reads 90. A zero goal has no direction and must read 0, not a NaN.
TEST(PlayerGraphGetters, MoveScalarsReadTheGroupInHerFrame) {
  struct Case {
    const char* name;
    zyn::Vector3 goal;
    float expected;
  };
  // Her forward is -Y, her right -X: behind her is +Y.
  const Case cases[] = {
      {"player_movegoal_controlled_forward", {0, -2, 0, 0}, 2.0f},
      {"player_movegoal_controlled_right", {-3, 0, 0, 0}, 3.0f},
      {"player_movegoal_controlled_up", {0, 0, 4, 0}, 4.0f},
      {"player_movegoal_controlled_speed", {3, 4, 0, 0}, 5.0f},
      {"player_movegoal_controlled_angle", {0, 1, 0, 0}, 180.0f},
      {"player_movegoal_controlled_angle", {-1, 0, 0, 0}, -90.0f},
      {"player_movegoal_controlled_angle", {1, 0, 0, 0}, 90.0f},
      {"player_movegoal_controlled_angle", {0, -1, 0, 0}, 0.0f},
      {"player_movegoal_controlled_angle", {0, 0, 0, 0}, 0.0f},
      {"player_movegoal_controlled_speed", {0, 0, 0, 0}, 0.0f},
      {"player_movegoal_automatic_forward", {0, -2, 0, 0}, 0.0f},  // another group's goal is zero
      {"player_facinggoal_angle", {0, -2, 0, 0}, 0.0f},           // no movement name
  };
  for (const Case& c : cases) {
    GetterRig g;
    // Slot 0 belongs to the controlled group. Nothing else is filled, which is why the automatic
    // row reads zero although its goal column holds two units forward.
    g.rig.player->graphInputs.goalVectors[0] = c.goal;
    EXPECT_NEAR(zyn::PlayerVars::GetMoveScalar(g.For(c.name)), c.expected, 1e-3f) << c.name;
  }
}

// Landing and ride have a stored vector of their own, while the acceleration groups are summed
// from the force table. Slot 2 is the controlled part, slots 0 and 3 together the automatic part
// {0, 1, -2}, and the total adds the three to {1, 1, -2}.
TEST(PlayerGraphGetters, MoveGroupsPickTheirWorldVectors) {
  GetterRig g;
  zyn::Player& p = *g.rig.player;
  p.graphInputs.jumpLandingGoal = {1, 2, 3, 0};
  p.graphInputs.rideAcceleration = {4, 5, 6, 0};
  // The table is emptied first so that the three forces set below are the whole of the sums
  // expected.
  p.forceTable.ClearAll("test");
  p.forceTable.SetForce(0, zyn::PlayerForceTable::kFrameWorld, 0, 0, -2, "test", 1.0f);
  p.forceTable.SetForce(2, zyn::PlayerForceTable::kFrameWorld, 1, 0, 0, "test", 1.0f);
  p.forceTable.SetForce(3, zyn::PlayerForceTable::kFrameWorld, 0, 1, 0, "test", 1.0f);
  struct Case {
    const char* name;
    zyn::Vector3 expected;
  };
  // The ending of the name plays no part here: a name in _up or _amount still yields the whole
  // vector of its group. The unexpected group and a name outside the movement groups both read
  // zero.
  const Case cases[] = {
      {"player_movegoal_jumplanding_vector", {1, 2, 3, 0}},  {"player_movegoal_jumplanding_up", {1, 2, 3, 0}},
      {"player_moveaccel_ride_amount", {4, 5, 6, 0}},        {"player_moveaccel_controlled_vector", {1, 0, 0, 0}},
      {"player_moveaccel_automatic_vector", {0, 1, -2, 0}},  {"player_moveaccel_total_vector", {1, 1, -2, 0}},
      {"player_moveaccel_unexpected_vector", {0, 0, 0, 0}},  {"player_cover_timesincewallcover", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The nines tell a written zero from an untouched buffer. The two rows expecting zeros pass
    // only if the getter really stores them.
    float out[4] = {9, 9, 9, 9};
    zyn::PlayerVars::GetMoveWorldVector(out, g.For(c.name));
    EXPECT_TRUE(Near({out[0], out[1], out[2], out[3]}, c.expected)) << c.name;
  }
  // In her frame (rows side, backward, up = identity): the same lanes.
  float local[4] = {};
  // At heading zero her backward row is +Y, so the force of 1 along +Y stays +1 in the second lane
  // instead of turning negative.
  zyn::PlayerVars::GetMoveVector(local, g.For("player_moveaccel_automatic_vector"));
  EXPECT_TRUE(Near({local[0], local[1], local[2], local[3]}, {0, 1, -2, 0}));
}

// Movement of the whole frame becomes movement per unit of step: 4 + 2 over a step of 2 is 3. With
// a step of zero or below the divisor is one, so the sum of 6 comes through with no division by
// zero and no flipped sign.
TEST(PlayerGraphGetters, TheActualMovementIsDividedByTheFrameStepOrByOne) {
  const float steps[] = {2.0f, 0.0f, -1.0f};
  const float expected[] = {3.0f, 6.0f, 6.0f};
  for (int i = 0; i < 3; ++i) {
    GetterRig g;
    g.rig.clock.step = steps[i];
    // Two separate sources are filled because the total has to add them up; reading a single one
    // would give 4 or 2 before the division.
    g.rig.player->motion.translationBySource[1] = {4, 0, 0, 0};
    g.rig.player->motion.translationBySource[7] = {2, 0, 0, 0};
    float out[4] = {};
    zyn::PlayerVars::GetMoveWorldVector(out, g.For("player_moveactual_total_vector"));
    EXPECT_FLOAT_EQ(out[0], expected[i]) << steps[i];
  }
}

TEST(PlayerGraphGetters, TheFacingAngleFollowsTheReplicatedByteOrWritesIt) {
  struct Case {
    const char* name;
    bool networked, follower;
    int8_t byte;
    float expected;
  };
  const Case cases[] = {
      {"player_facinggoal_angle", true, true, 127, 180.0f},
      {"player_facinggoal_angle", true, true, -64, -90.708664f},
      {"player_facinggoal_circular", true, true, 127, 1.0f},
      {"player_facinggoal_angle", false, false, 127, 90.0f},  // no network object: her own
      {"player_facinggoal_angle", true, false, 0, 90.0f},     // the master keeps her own
      {"player_facinggoal_circular", false, false, 0, 0.5f},
      {"player_facingspeed_angle", false, false, 0, 45.0f},
      {"player_facingspeed_circular", false, false, 0, 0.25f},
      {"player_facinggoal_lastbigangle", false, false, 0, 180.0f},
      {"player_facinggoal_timesincelastbigangle", false, false, 0, 7.0f},
      {"player_aim_pitch", false, false, 0, 0.0f},
  };
  for (const Case& c : cases) {
    GetterRig g;
    zyn::PlayerGraphInputs& in = g.rig.player->graphInputs;
    // The inputs are kept in radians while the angle names answer in degrees: half pi comes out as
    // 90 and the speed of pi/4 about z as 45. The time since the last big angle is no angle and
    // passes through as 7.
    in.facingGoalAngle = zyn::kHalfPi;
    in.facingSpeed = {0, 0, zyn::kPi / 4.0f, 0};
    in.facingLastBigAngle = zyn::kPi;
    in.facingTimeSinceBigAngle = 7.0f;
    g.sync.networked = c.networked;
    g.sync.follower = c.follower;
    // In the master's row the byte starts at 0, so finding 63 afterwards shows that the getter
    // stored it.
    g.sync.record.facingAngle = c.byte;
    EXPECT_NEAR(zyn::PlayerVars::GetFacingValue(g.For(c.name)), c.expected, 1e-3f) << c.name << " " << int(c.byte);
    if (c.networked && !c.follower) {
      EXPECT_EQ(g.sync.record.facingAngle, 63);  // 90 degrees as b / 127 x 180, truncated
      EXPECT_EQ(g.sync.record.facingKey, SymbolOf("player_facinggoal_angle"));
    }
  }
}

// With the goal a quarter turn away from her, the goal direction is perpendicular to her forward
// and up, which gives 0 for both, and lies along her side axis, which gives a length of 1.
TEST(PlayerGraphGetters, FacingAxesDotTheGoalWithHerRows) {
  GetterRig g;
  // Goal: turned a quarter to face -X (rows: side, backward, up).
  g.rig.player->facing.FaceHeading(-zyn::kHalfPi);
  EXPECT_NEAR(zyn::PlayerVars::GetFacingValue(g.For("player_facinggoal_axis_forward")), 0.0f, 1e-4f);
  // The absolute value leaves open which side counts as positive; the check is only that the goal
  // lies fully along the side axis.
  EXPECT_NEAR(std::fabs(zyn::PlayerVars::GetFacingValue(g.For("player_facinggoal_axis_right"))), 1.0f, 1e-4f);
  EXPECT_NEAR(zyn::PlayerVars::GetFacingValue(g.For("player_facinggoal_axis_up")), 0.0f, 1e-4f);
  float axis[4] = {};
  zyn::PlayerVars::GetFacingAxisVector(axis, g.For("player_facinggoal_axis_vector"));
  EXPECT_TRUE(Near({axis[0], axis[1], axis[2], axis[3]}, {0, 0, 1, 0}));
}

// Nothing is targeted in a bare rig. Distance then reads a very large number, not zero, so that a
// test for being closer than some limit fails, while height difference and elevation read level.
// 100000000 is exact as a float, so plain equality is sound.
TEST(PlayerGraphGetters, SenseTargetsWithoutATargetAreFarAndLevel) {
  const char* names[] = {"player_meleesensetarget_heightdiff", "player_meleesensetarget_distance",
                         "player_meleesensetarget_elevationangle", "player_rangedsensetarget_heightdiff",
                         "player_rangedsensetarget_distance", "player_rangedsensetarget_elevationangle"};
  const float expected[] = {0.0f, 100000000.0f, 0.0f, 0.0f, 100000000.0f, 0.0f};
  GetterRig g;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(zyn::PlayerVars::GetSenseTargetValue(g.For(names[i])), expected[i]) << names[i];
  EXPECT_EQ(zyn::PlayerVars::GetRopeTugElevation(g.For("player_ropetug_elevationangle")), 0.0f);
}

// Lanes run x, y, z, w: {0, 0, 0, 1} is no rotation and {0, 0, 1, 0} a half turn about z. A
// rotation name with nothing attached still writes the identity, whereas the position name, which
// this getter does not know, leaves the sevens in place.
TEST(PlayerGraphGetters, RotationsByNameAndAnyOtherNameLeavesTheOutput) {
  GetterRig g;
  g.rig.player->graphInputs.jumpTargetRotation = {0, 0, 1, 0};
  struct Case {
    const char* name;
    float expected[4];
  };
  const Case cases[] = {{"player_actual_quat_worldspace", {0, 0, 0, 1}},
                        {"markup_jumptarget_rot", {0, 0, 1, 0}},
                        {"markup_attachedmarkup_rot", {0, 0, 0, 1}},  // no attached markup
                        {"markup_jumptarget_pos", {7, 7, 7, 7}}};
  for (const Case& c : cases) {
    float out[4] = {7, 7, 7, 7};
    zyn::PlayerVars::GetRotation(out, g.For(c.name));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-5f) << c.name << " lane " << i;
  }
}

// Pitch is the z of the view axis, -0.5, and not its angle, which would be -0.5236 radians. The
// yaw offset is the heading difference over pi, so a quarter turn reads 0.5. Input yaw is the turn
// since the previous rotation in degrees, wrapped: from 179 to -179 is -358 raw and reads 2.
TEST(PlayerGraphGetters, CameraValuesFromTheViewStates) {
  auto yaw = [](float degrees) { return zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, degrees * zyn::kRadiansPerDegree); };
  struct Case {
    const char* name;
    bool present, isDefault;
    float before, now;  // yaw in degrees
    float expected;
  };
  const Case cases[] = {
      {"player_camera_worldpitch", true, false, 0, 0, -0.5f},
      {"player_camera_worldpitch", true, true, 0, 0, 0.0f},   // a default state
      {"player_camera_yawoffset", true, true, 0, 0, 0.0f},
      {"player_camera_yawoffset", true, false, 0, 0, 0.5f},   // the view axis a quarter right of her
      {"player_camera_inputyawrotation", true, false, 179, -179, 2.0f},
      {"player_camera_inputyawrotation", true, false, -179, 179, -2.0f},
      {"player_camera_inputyawrotation", true, false, 10, 30, 20.0f},
      {"player_camera_worldpitch", false, false, 0, 0, 0.0f},  // no camera component
      {"player_aim_pitch", true, false, 0, 0, 0.25f},
  };
  for (const Case& c : cases) {
    GetterRig g;
    g.rig.player->graphInputs.aimPitch = 0.25f;
    g.camera.present = c.present;
    // The view axis below is the same in every row, so the zeros of the default rows come from
    // this flag and not from a level camera.
    g.camera.states.isDefault = c.isDefault ? 1 : 0;
    // Facing -Y, a view axis along +X is heading pi/2 from hers.
    g.camera.states.viewAxis = {0.866f, 0.0f, -0.5f, 0.0f};
    g.camera.states.previousRotation = yaw(c.before);
    g.camera.states.rotation = yaw(c.now);
    EXPECT_NEAR(zyn::PlayerVars::GetCameraValue(g.For(c.name)), c.expected, 1e-3f) << c.name;
  }
}

// Reading also publishes: on a networked player who is not a follower these getters store what
// they computed. The two bytes use different scales, the yaw offset 127ths of half a turn and the
// aim pitch whole degrees, so two quarter turns end up as 63 and 90.
TEST(PlayerGraphGetters, CameraValuesAreWrittenToHerNetworkObject) {
  GetterRig g;
  g.sync.networked = true;
  g.rig.player->graphInputs.aimPitch = zyn::kHalfPi;
  g.camera.states.isDefault = 0;
  g.camera.states.viewAxis = {1, 0, 0, 0};
  // The returned values are dropped on purpose, since it is the store into the record that is
  // checked below.
  zyn::PlayerVars::GetCameraValue(g.For("player_camera_yawoffset"));
  zyn::PlayerVars::GetCameraValue(g.For("player_aim_pitch"));
  EXPECT_EQ(g.sync.record.cameraYawOffset.value, 63);  // 0.5 x 127
  EXPECT_EQ(g.sync.record.aimPitch, 90);
}

// The ceiling is the hit point's height less hers, 50 - 10 = 40, and 1e12 when nothing is hit, so
// open sky never looks low. The pushable answers the hit distance, or -1, which no real distance
// can be.
TEST(PlayerGraphGetters, ProbesReadTheirElementsWithTheirFallbacks) {
  struct Case {
    int32_t pushableElement, elements;
    bool hit;
    float ceiling, pushable;
  };
  const Case cases[] = {
      {2, 3, true, 40.0f, 12.5f},
      {2, 3, false, 1e12f, -1.0f},
      {3, 3, true, 40.0f, -1.0f},   // past the element count
      {-1, 3, true, 40.0f, -1.0f},  // no pushable element
  };
  for (const Case& c : cases) {
    // The element index of the pushable comes from tuning offset 4528. Rows that make it invalid
    // still expect a ceiling of 40, so the ceiling has to be read from another element.
    GetterRig g({{4528, FloatWithBitsOf(c.pushableElement)}});
    g.rig.hero->position = {0, 0, 10, 0};
    g.probes.elements = c.elements;
    g.probes.result.hit = c.hit ? 1 : 0;
    g.probes.result.point = {0, 0, 50, 0};
    g.probes.result.distance = 12.5f;
    EXPECT_EQ(zyn::PlayerVars::GetCeilingHeight(g.For("player_ceilingheight")), c.ceiling);
    EXPECT_EQ(zyn::PlayerVars::GetDistanceToPushable(g.For("player_distancetopushable")), c.pushable);
  }
}

// The depth is the stored 30 plus the world's wave of 2.5. Both numbers are exact in binary, which
// allows an exact comparison.
TEST(PlayerGraphGetters, WaterDepthAddsTheWave) {
  GetterRig g;
  g.rig.player->locomotion.waterDepth = 30.0f;
  g.rig.world.wave = 2.5f;
  EXPECT_EQ(zyn::PlayerVars::GetWaterDepth(g.For("player_waterdepth")), 32.5f);
}

TEST(PlayerGraphGetters, MarkupValuesByName) {
  struct Case {
    const char* name;
    float expected;
  };
  // Her candidate point 3 ahead of her and 4 up; her attach point 1 to her right.
  const Case cases[] = {
      {"markup_jumptarget_timetoattach", 12.0f},
      {"markup_to_markup_deltaz", 4.0f},
      {"markup_to_markup_absdeltaxy", std::sqrt(10.0f)},
      {"markup_to_tnode_deltaxy", 0.0f},     // neither a target nor a live candidate markup
      {"markup_facing_zrotdiff", 0.0f},      // no segment
      {"markup_attachedelevationangle", 0.0f},
      {"player_ceilingheight", 0.0f},
  };
  for (const Case& c : cases) {
    GetterRig g;
    g.rig.player->candidateTarget.flightTime = 12.0f;
    // Differences run from her attach point to this point: (0, -3, 4) less (-1, 0, 0) is (1, -3,
    // 4). Height gives 4, and the flat distance leaves height out: the root of 1 + 9.
    g.rig.player->candidateTarget.point = {0, -3, 4, 0};
    g.rig.player->attachPoint = {-1, 0, 0, 0};
    EXPECT_NEAR(zyn::PlayerVars::GetMarkupValue(g.For(c.name)), c.expected, 1e-4f) << c.name;
  }
}

TEST(PlayerGraphGetters, SegmentAnglesOfTheCandidateMarkup) {
  struct Case {
    const char* name;
    std::initializer_list<std::initializer_list<float>> points;
    float expected;
    uint32_t flags = 0;
  };
  // The ledge row traced: for d = (1, -1, 0) the cross product with up is (-1, -1, 0), and its
  // negative (1, 1, 0) points behind her to the left, 135 degrees. Without the flag the same
  // points read d itself, 45 degrees to her left. The folded row goes from -135 by half a turn to
  // 45.
  const Case cases[] = {
      // A near-vertical segment seen end-on: a right angle.
      {"markup_attachedanglefb", {{0, 0, 0}, {0, 0.001f, 1}}, 90.0f},
      // Rising 30 degrees straight ahead of her.
      {"markup_attachedanglefb", {{0, 0, 0}, {0, -0.8660254f, 0.5f}}, -30.0f},
      {"markup_attachedelevationangle", {{0, 0, 0}, {0, -0.8660254f, 0.5f}}, 30.0f},
      // Level, behind her to the right (-135 degrees off her): folded to 45.
      {"markup_facing_zrotdiff", {{0, 0, 0}, {-1, 1, 0}}, 45.0f},
      // A ledge (flag 0x40000000) reads the direction it faces, -(d x up), unfolded.
      {"markup_facing_zrotdiff", {{0, 0, 0}, {1, -1, 0}}, 135.0f, 0x40000000u},
      {"markup_facing_zrotdiff", {{0, 0, 0}, {1, -1, 0}}, 45.0f},
      // Candidate point (1, 0) from her, candidate markup alive: 1 to her left.
      {"markup_to_tnode_right", {{0, 0, 0}, {-1, 0, 0}}, -1.0f},
  };
  for (const Case& c : cases) {
    GetterRig g;
    // The block and the markup are named locals that last for the pass, because the candidate
    // keeps a plain pointer to the markup.
    test::MarkupDataBlock block(c.points);
    zyn::Markup markup = test::MarkupOver(block, c.flags);
    g.rig.player->candidateTarget.markup = &markup;
    g.rig.player->candidateTarget.point = {1, 0, 0, 0};
    // Halfway along the first segment, the only one a two-point block has.
    g.rig.player->attachParameter = 0.5f;
    // The near-vertical row is stricter than it looks: the arctangent of 1 over 0.001 is about
    // 89.94 degrees, outside this tolerance, so the getter has to answer a full right angle there.
    EXPECT_NEAR(zyn::PlayerVars::GetMarkupValue(g.For(c.name)), c.expected, 1e-2f) << c.name;
  }
}

// A provider is looked up by name and by whether the player is a replica. Scalars must come with a
// float getter; the vector and rotation names must have none, since their values do not fit in one
// float.
TEST(PlayerGraphGetters, ThePublishingTableNamesEachGetter) {
  struct Case {
    const char* name;
    bool replica;
    bool isFloat;
  };
  const Case cases[] = {{"player_facinggoal_angle", false, true},       {"player_moveaccel_total_amount", false, true},
                        {"player_moveaccel_controlled_speed", false, true}, {"player_movegoal_ride_vector", false, false},
                        {"markup_attachedmarkup_rot", false, false},    {"player_camera_worldpitch", false, true},
                        {"markup_to_markup_deltaforward", false, true}, {"player_ropetug_elevationangle", false, true}};
  for (const Case& c : cases) {
    const zyn::PlayerGraphProvider* provider = zyn::FindPlayerGraphProvider(c.name, c.replica);
    // Stops the test on a missing name, since the next line reads through the pointer.
    ASSERT_NE(provider, nullptr) << c.name;
    EXPECT_EQ(provider->floatGetter != nullptr, c.isFloat) << c.name;
  }
  // The local camera is bound only to a player on this machine.
  EXPECT_EQ(zyn::FindPlayerGraphProvider("player_aim_pitch", false)->floatGetter, &zyn::PlayerVars::GetCameraValue);
  // The same name leads to a different getter on a replica, so the replica flag has to be part of
  // the lookup.
  EXPECT_NE(zyn::FindPlayerGraphProvider("player_aim_pitch", true)->floatGetter, &zyn::PlayerVars::GetCameraValue);
}

}  // namespace player_graph_getters_test
