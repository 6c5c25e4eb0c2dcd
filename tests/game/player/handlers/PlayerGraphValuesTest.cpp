// The player's animation-graph value providers: each getter by the name it is asked for, the
// publishing binding them in place of the least getters, the defender's melee-collision
// getter, and the condition callback by condition type.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/anim/graph/states/AnimTransitionConditions.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/statics/Service.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"
#include "game/player/handlers/graph/PlayerGraphCondition.h"
#include "game/player/handlers/graph/PlayerGraphValues.h"
#include "game/player/services/reads/PlayerGraphWorld.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace player_graph_values_test {

// Replaces the clocks, the graph timers and the network camera with values the test sets, so
// elapsed times are exact and do not depend on the machine. It also keeps the last timer id asked
// for.
class FakeGraphWorld final : public zyn::PlayerGraphWorld {
 public:
  bool ReadNetCamera(zyn::Instance&, zyn::PlayerNetCameraBytes* out) override {
    // Without a network object the bytes are left as they were, and the returned flag alone says
    // so.
    if (networked) *out = bytes;
    return networked;
  }
  uint32_t PlayTimeMs() override { return playMs; }
  uint32_t TertiaryClockMs() override { return tertiaryMs; }
  uint32_t GraphTimerStamp(zyn::Instance&, uint32_t id) override {
    timerAsked = id;
    return timerStamp;
  }
  bool networked = false;
  zyn::PlayerNetCameraBytes bytes;
  uint32_t playMs = 0, tertiaryMs = 0, timerStamp = 0, timerAsked = 0;
};

uint16_t SymbolOf(const char* name) {
  zyn::Symbol symbol;
  zyn::Symbol::FromName(symbol, name, true);
  return symbol.Id();
}

// A player on one controller with the fake world in force, and a context for any name.
struct GraphRig {
  test_activities::ActivityRig rig;
  FakeGraphWorld world;
  // Declared after the fake it refers to, so it is destroyed first and the slot is bound only
  // while the fake exists.
  zyn::ScopedService<zyn::PlayerGraphWorld> use{zyn::PlayerGraphWorldSlot(), world};
  zyn::PlayerVariableContext context{};

  // Overwrites the one context of this rig, so the pointer is good for the name given until the
  // next call.
  void* For(const char* name) {
    context = {rig.hero, SymbolOf(name), rig.sc};
    return &context;
  }
};

// The minus sign puts her right on the negative side of the angle: half the stick at pi/2 points
// fully left. Forward is 0.5 x cos(pi/2), which is not quite zero in floats, hence the tolerance.
TEST(PlayerGraphValues, TheStickGetterSwitchesOnTheName) {
  struct Case {
    const char* name;
    float expected;
  };
  // Amount 0.5 at angle pi/2: forward 0.5 cos, right -0.5 sin, any other name the angle.
  const Case cases[] = {{"player_analogl_forward", 0.0f}, {"player_analogl_right", -0.5f},
                        {"player_aim_pitch", zyn::kHalfPi}};
  for (const Case& c : cases) {
    GraphRig g;
    g.rig.player->stickMagnitude = 0.5f;
    g.rig.player->stickHeadingOffset = zyn::kHalfPi;
    EXPECT_NEAR(zyn::PlayerVars::GetAnalogStick(g.For(c.name)), c.expected, 1e-5f) << c.name;
  }
}

// Frames are (now - start - pause) x 30 / 1000 with the fraction dropped: 50 ms is 1.5 frames and
// reads 1. A start of 0 means no flight yet. A cut-off later than the start takes the place of
// now, so 1200 - 1000 = 200 ms gives 6 however late it is; an earlier one is ignored.
TEST(PlayerGraphValues, TimeInAirCountsWholeFramesLessPausesAndFreezesAtTheCutOff) {
  struct Case {
    const char* name;
    uint32_t start, pause, cutOff, now;
    float frames;
  };
  const Case cases[] = {
      {"before the first flight", 0, 0, 0, 5000, 0.0f},
      {"right at the start", 1000, 0, 0, 1000, 0.0f},
      {"one second in", 1000, 0, 0, 2000, 30.0f},
      {"part frames are dropped", 1000, 0, 0, 1050, 1.0f},
      {"a pause of half a second is left out", 1000, 500, 0, 2000, 15.0f},
      {"a cut-off of an earlier flight does not count", 1000, 0, 500, 2000, 30.0f},
      {"cut off 200 ms in: frozen there", 1000, 0, 1200, 9000, 6.0f},
  };
  for (const Case& c : cases) {
    GraphRig g;
    g.world.playMs = c.now;
    g.rig.player->graphInputs.inAirStartMs = c.start;
    g.rig.player->graphInputs.inAirPauseMs = c.pause;
    g.rig.player->graphInputs.inAirCutOffMs = c.cutOff;
    EXPECT_EQ(zyn::PlayerVars::GetTimeInAir(g.For("player_time_inair")), c.frames) << c.name;
  }
}

// The word is compared as a whole and not tested for a bit: 0x40000001 still contains the ledge
// bit, yet it is not a ledge. A name of another group answers 0 whatever the class.
TEST(PlayerGraphValues, AttachTargetKindIsAnEqualityTestOnTheClassWord) {
  struct Case {
    const char* name;
    uint32_t classWord;
    uint32_t expected;
  };
  const Case cases[] = {
      {"player_markup_attachtargetledge", 0x40000000, 1},
      {"player_markup_attachtargetledge", 0x40000001, 0},
      {"player_markup_attachtargetbalancebeam", 0x10000, 1},
      {"player_markup_attachtargetzipline", 0x1000000, 1},
      {"player_markup_attachtargetzipline", 0x40000000, 0},
      {"player_time_inair", 0x40000000, 0},
  };
  for (const Case& c : cases) {
    GraphRig g;
    g.rig.player->graphInputs.attachTargetClass = c.classWord;
    EXPECT_EQ(zyn::PlayerVars::GetAttachTargetKind(g.For(c.name)), c.expected) << c.name << " " << c.classWord;
  }
}

// The fourth lane tells a full copy from one of three lanes: the jump target keeps a 1 there and
// the other two positions a 0, while the buffer starts at -1.
TEST(PlayerGraphValues, PositionsByNameAndAnyOtherNameLeavesTheOutput) {
  GraphRig g;
  g.rig.hero->position = {1.0f, 2.0f, 3.0f, 0.0f};
  g.rig.player->graphInputs.jumpTargetPosition = {4.0f, 5.0f, 6.0f, 1.0f};
  g.rig.player->attachPoint = {7.0f, 8.0f, 9.0f, 0.0f};
  struct Case {
    const char* name;
    float x, w;
  };
  const Case cases[] = {{"player_actual_pos_worldspace", 1.0f, 0.0f},
                        {"markup_jumptarget_pos", 4.0f, 1.0f},
                        {"markup_attachedmarkup_pos", 7.0f, 0.0f},
                        {"player_time_inair", -1.0f, -1.0f}};
  for (const Case& c : cases) {
    alignas(16) float out[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    const float* result = zyn::PlayerVars::GetPosition(out, g.For(c.name));
    // The caller's buffer is returned even for the name that leaves it unwritten, so the return
    // value does not tell whether the name was known.
    EXPECT_EQ(result, out);
    EXPECT_EQ(out[0], c.x) << c.name;
    EXPECT_EQ(out[3], c.w) << c.name << ": the fourth component is copied too";
  }
}

// The entry has three states, and a missing value is not the same as false: only a value that is
// present and false makes her wait.
TEST(PlayerGraphValues, TheJumpWaitsExactlyWhenEntry123HoldsAFalseValue) {
  struct Case {
    const char* name;
    int value;  // -1: no value
    uint32_t expected;
  };
  const Case cases[] = {{"no value", -1, 0}, {"false", 0, 1}, {"true", 1, 0}};
  for (const Case& c : cases) {
    GraphRig g;
    // A -1 skips the call so that the entry keeps no value at all.
    if (c.value >= 0) g.rig.SetBool(123, c.value != 0);
    EXPECT_EQ(zyn::PlayerVars::GetJumpTargetWaitsForAnimTarget(g.For("markup_jumptarget_waittoanimtarget")),
              c.expected)
        << c.name;
  }
  // The entry holds false again, which would answer 1 for the right name, so the 0 below can come
  // only from the name.
  GraphRig g;
  g.rig.SetBool(123, false);
  EXPECT_EQ(zyn::PlayerVars::GetJumpTargetWaitsForAnimTarget(g.For("player_time_inair")), 0u) << "another name";
}

// The difference has to be taken as signed: a stamp of 13000 against a clock of 12345 gives -655,
// where unsigned arithmetic would give over four billion. A stamp of 0 is not special and yields
// the whole clock.
TEST(PlayerGraphValues, TimeSinceCoverIsASignedMillisecondDifference) {
  struct Case {
    const char* name;
    int32_t crouch, wall;
    uint32_t now;
    float expected;
  };
  const Case cases[] = {
      {"player_cover_timesincecrouchcover", 0, 0, 12345, 12345.0f},
      {"player_cover_timesincecrouchcover", 12000, 0, 12345, 345.0f},
      {"player_cover_timesincewallcover", 0, 13000, 12345, -655.0f},
      {"player_time_inair", 100, 100, 12345, 0.0f},
  };
  for (const Case& c : cases) {
    GraphRig g;
    g.world.tertiaryMs = c.now;
    g.rig.player->graphInputs.leftCrouchCoverMs = c.crouch;
    g.rig.player->graphInputs.leftWallCoverMs = c.wall;
    EXPECT_EQ(zyn::PlayerVars::GetTimeSinceCover(g.For(c.name)), c.expected) << c.name;
  }
}

// The two pitches travel as whole degrees and come out in radians; the yaw offset travels in
// 127ths, so -64 reads about -0.504. Input yaw uses no byte: it is the change of her own heading
// in degrees, 179 - (-179) = 358, wrapped to -2.
TEST(PlayerGraphValues, TheNetworkCameraReadsItsBytesAndZeroWithoutANetworkObject) {
  struct Case {
    const char* name;
    float expected;
  };
  const Case cases[] = {
      {"player_camera_worldpitch", 30.0f * zyn::kRadiansPerDegree},
      {"player_camera_yawoffset", -64.0f / 127.0f},
      {"player_aim_pitch", -10.0f * zyn::kRadiansPerDegree},
      {"player_camera_inputyawrotation", -2.0f},  // heading 179 degrees after -179: wrapped
      {"player_camera_inputpitchrotation", 0.0f},
  };
  for (const Case& c : cases) {
    GraphRig g;
    g.rig.hero->previousRotation.z = -179.0f * zyn::kRadiansPerDegree;
    g.rig.hero->rotation.z = 179.0f * zyn::kRadiansPerDegree;
    g.world.bytes = {-10, 30, -64};
    // Asked before networked is raised. Even the input yaw, which could be had from her rotations
    // alone, reads 0 then.
    EXPECT_EQ(zyn::PlayerVars::GetNetCameraValue(g.For(c.name)), 0.0f) << c.name << " without a network object";
    g.world.networked = true;
    EXPECT_NEAR(zyn::PlayerVars::GetNetCameraValue(g.For(c.name)), c.expected, 1e-3f) << c.name;
  }
}

TEST(PlayerGraphValues, SmallGettersReadWhatThePlayerKeeps) {
  GraphRig g;
  EXPECT_EQ(zyn::ReturnZeroFloat(g.For("player_numberoffoesdetected")), 0.0f);
  g.rig.player->heightMarks[0] = 50.0f;
  g.rig.hero->position.z = 20.0f;
  // The highest point, kept in the first height mark, less her present height: 50 - 20.
  EXPECT_EQ(zyn::PlayerVars::GetFallHeightFromApex(g.For("player_fall_height_from_apex")), 30.0f);
  // Without a facing request the stored goal matrix gives the rotation: a quarter turn about z.
  zyn::Matrix& m = g.rig.player->facing.stored;
  m.SetRows({0.0f, 1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
  alignas(16) float q[4] = {};
  zyn::PlayerVars::GetFacingGoalWorldQuat(q, g.For("player_facinggoal_worldspace_quat"));
  EXPECT_NEAR(q[0], 0.0f, 1e-5f);
  EXPECT_NEAR(q[1], 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, so only the size is checked: the sine and
  // cosine of half a quarter turn are both 0.7071.
  EXPECT_NEAR(std::abs(q[2]), 0.70710677f, 1e-5f);
  EXPECT_NEAR(std::abs(q[3]), 0.70710677f, 1e-5f);
}

TEST(PlayerGraphValues, TheDefenderReadsFalseWithoutAnOpponentAndTrueForAnotherName) {
  GraphRig g;
  zyn::PlayerVariableContext context{g.rig.hero, zyn::CharacterVars::DefenderMeleeCollisionSymbol(), g.rig.sc};
  // Her own attacker variable is set to 1, so the 0 below shows that the getter does not answer a
  // defender's question from it.
  zyn::VariableRef::MakeInstanceVariable(*g.rig.hero, "character_as_attacker_is_attacker_melee_collision_on").SetBool(1);
  EXPECT_EQ(zyn::CharacterVars::GetAttackerMeleeCollisionOn(&context), 0u);
  // Another name answers with all bits set, not with 1, so a caller has to test for nonzero and
  // not compare with 1.
  EXPECT_EQ(zyn::CharacterVars::GetAttackerMeleeCollisionOn(g.For("player_time_inair")), 0xFFFFFFFFu);
}

// The condition callback by type.
TEST(PlayerGraphCondition, TimerFramesAreComparedAtThirtyPerSecond) {
  struct Case {
    uint32_t elapsed;
    uint8_t op;
    float operand;
    bool holds;
  };
  const Case cases[] = {{0, 2, 0.0f, true},     {1000, 2, 30.0f, true}, {1000, 4, 29.0f, true},
                        {1010, 2, 30.0f, true}, {999, 0, 30.0f, true},  {1000, 0, 30.0f, false},
                        {1000, 9, 30.0f, false}};
  for (const Case& c : cases) {
    GraphRig g;
    g.world.timerStamp = 5000;
    g.world.playMs = 5000 + c.elapsed;
    // The record is raw bytes: the timer id in the first four, the operator at byte 4 and the
    // operand as a float at byte 8. Bytes 5 to 7 are padding and stay zero.
    uint8_t data[12] = {};
    const uint32_t timer = 7;
    std::memcpy(data, &timer, 4);
    data[4] = c.op;
    std::memcpy(data + 8, &c.operand, 4);
    EXPECT_EQ(zyn::PlayerVars::EvaluateGraphCondition(zyn::kGraphConditionTimer, data, g.rig.sc), c.holds)
        << c.elapsed << " op " << int(c.op);
    EXPECT_EQ(g.world.timerAsked, timer);
  }
}

TEST(PlayerGraphCondition, StateControlConditionsGoToControllerZeroOrItsFollower) {
  GraphRig g;
  // Entry 123 holds false: test 0 (holds when false) of a boolean condition there.
  const zyn::StateControlCondition condition = test::ConditionRecord(0, 0);
  // No control follows controller 0: type 22 does not hold, whatever the record asks.
  ASSERT_EQ(g.rig.sc->follower, nullptr);
  EXPECT_FALSE(zyn::PlayerVars::EvaluateGraphCondition(zyn::kGraphConditionFollower, &condition, g.rig.sc));
  // Compares the callback with a direct evaluation of the same record, so what is checked is the
  // forwarding to controller 0 and not a particular answer.
  EXPECT_EQ(zyn::PlayerVars::EvaluateGraphCondition(zyn::kGraphConditionController, &condition, g.rig.sc),
            g.rig.sc->EvaluateCondition(&condition, 0));
  // A null control counts as a condition that does not hold, so the callback has to check it
  // before looking for a follower.
  EXPECT_FALSE(zyn::PlayerVars::EvaluateGraphCondition(zyn::kGraphConditionFollower, &condition, nullptr));
  EXPECT_FALSE(zyn::PlayerVars::EvaluateGraphCondition(99, &condition, g.rig.sc)) << "not a type of the player's";
  EXPECT_EQ(zyn::PlayerGraphConditionHook(g.rig.sc, zyn::kGraphConditionFollower, &condition), 0);
}

// The condition data here is just a 32-bit key. A zero key and a nonzero one both fail, because
// without a weapon there is no ammunition to count.
TEST(PlayerGraphCondition, AmmunitionFailsWithoutAnEquippedWeapon) {
  GraphRig g;
  for (uint32_t key : {0u, 1234u}) {
    EXPECT_FALSE(zyn::PlayerVars::EvaluateGraphCondition(zyn::kGraphConditionAmmo, &key, g.rig.sc)) << key;
  }
}

}  // namespace player_graph_values_test
