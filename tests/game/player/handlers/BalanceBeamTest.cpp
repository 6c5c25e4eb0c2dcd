// The balance beam: the sway step (countered by the stick or not, held by the start delay,
// the correction gain, the lean and slope blends), the beam turn blend with its turn-around,
// and the landing on level, sloped, short and missing beams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/markup/AttachModeDispatch.h"
#include "game/player/handlers/attach/BalanceBeam.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/RecordingTargeting.h"
#include "tests/support/MarkupFixtures.h"

namespace balance_beam_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

constexpr float kDeg = zyn::kRadiansPerDegree;
constexpr uint32_t kBlock = 5288;
constexpr uint32_t kBeamFlag = 0x10000;
constexpr float kAlongX = zyn::kHalfPi;  // the heading that faces +x

float Halves(int16_t low, int16_t high) {
  const uint32_t bits = static_cast<uint16_t>(low) | (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
float Bits(int32_t word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

struct Gains {
  float atMinimum = 1.0f, atMaximum = 1.0f;
};

// The default block: sway limit 10 degrees, sway 1-2 degrees a frame, durations 30-40 and
// 50-60, correction 2-8 degrees, step factors 0.5 and 2, no shake, no start delay, unstable
// limit 1000, hold 30, still limit 10, full-lean limit 5. Lean target gain 1, hold gain 0, no
// acceleration limit, lean rate 1.
test_activities::Tuning SwayTuning(Gains g = {}, int32_t flags = 0) {
  return {{kBlock + 0, 10.0f},          {kBlock + 4, 1.0f},           {kBlock + 8, 2.0f},
          {kBlock + 12, Halves(30, 40)}, {kBlock + 16, Halves(50, 60)}, {kBlock + 20, 2.0f},
          {kBlock + 24, 8.0f},          {kBlock + 28, 0.5f},          {kBlock + 32, 2.0f},
          {kBlock + 36, 0.0f},          {kBlock + 40, g.atMinimum},   {kBlock + 44, g.atMaximum},
          {kBlock + 48, Halves(0, 1000)}, {kBlock + 52, Halves(30, 10)}, {kBlock + 56, Halves(5, 0)},
          {5252, 1.0f},                 {5256, 0.0f},                 {5260, 0.0f},
          {5264, 1.0f},                 {5284, Bits(flags)}};
}

// A rig on a beam along +x (its second point sets the slope), facing along it, seeded.
struct BeamRig {
  explicit BeamRig(const test_activities::Tuning& tuning, float rise = 0.0f)
      : rig(tuning), block({{0, 0, 0}, {100, 0, rise}, {100, 100, rise}}), beam(test::MarkupOver(block, kBeamFlag)) {
    zyn::GlobalRandom() = zyn::Random{};
    rig.player->candidateTarget.markup = &beam;
    rig.player->markup = &beam;
    rig.player->attachParameter = 0.5f;
    rig.hero->rotation.z = kAlongX;
    rig.player->moveHeading = kAlongX;
    b = zyn::GetBalanceState(rig.sc);
    zyn::BalanceState::Reseed(*b, rig.sc);
    zyn::Balance_Sway_Enter(rig.sc);
  }
  // The stick held at a heading (magnitude 1), or at rest.
  void Stick(float heading) {
    rig.player->stickMagnitude = 1.0f;
    rig.player->moveHeading = heading;
  }
  zyn::BalanceState& B() { return *b; }
  test::RecordingLayer& Layer() { return rig.p.rig.ownerSide.layers[0]; }

  ActivityRig rig;
  test::MarkupDataBlock block;
  zyn::Markup beam;
  zyn::BalanceState* b = nullptr;
};

TEST(BalanceBeam, HandlersAreBound) {
  EXPECT_EQ(BoundHandler(0, 40, Role::kUpdate), &zyn::Balance_Sway_Update);
  EXPECT_EQ(BoundHandler(0, 7, Role::kEnter), &zyn::Balance_BeamHeading_Enter);
  EXPECT_EQ(BoundHandler(0, 7, Role::kUpdate), &zyn::Balance_BeamHeading_Update);
  EXPECT_EQ(zyn::FindAttachSetup(625), &zyn::SetUpBeamLanding);
}

TEST(BalanceBeam, SwayIsRepeatableAndTurnsAtItsLimit) {
  std::vector<float> first;
  for (int run = 0; run < 2; ++run) {
    BeamRig r(SwayTuning());
    const uint8_t sign = r.B().signFlag;
    bool flipped = false;
    for (int frame = 0; frame < 40; ++frame) {
      zyn::Balance_Sway_Update(r.rig.sc);
      EXPECT_LE(std::fabs(r.B().swayOffset), 12.0f * kDeg) << frame;  // the limit plus one step
      flipped = flipped || r.B().signFlag != sign;
      if (run == 0) {
        first.push_back(r.B().swayOffset);
      } else {
        EXPECT_FLOAT_EQ(r.B().swayOffset, first[frame]) << frame;
      }
    }
    EXPECT_TRUE(flipped);  // 1-2 degrees a frame reaches the 10-degree limit within 40 frames
    EXPECT_FLOAT_EQ(r.B().elapsedTime, 40.0f);
  }
}

TEST(BalanceBeam, StartDelayFreezesTheSwayWhileTheStillTimeCounts) {
  BeamRig r(SwayTuning());
  r.B().startDelay = 3.0f;
  r.Stick(kAlongX + 40.0f * kDeg);  // far off: would be off balance at once
  for (int frame = 0; frame < 3; ++frame) zyn::Balance_Sway_Update(r.rig.sc);
  EXPECT_FLOAT_EQ(r.B().swayOffset, 0.0f);
  EXPECT_FLOAT_EQ(r.B().stillTime, 3.0f);
  EXPECT_FLOAT_EQ(r.B().unstableTime, 0.0f);
  EXPECT_EQ(r.B().offBalance, 0);
  EXPECT_FLOAT_EQ(r.B().lean, 0.0f);
  zyn::Balance_Sway_Update(r.rig.sc);  // the delay is over
  EXPECT_NE(r.B().swayOffset, 0.0f);
  EXPECT_EQ(r.B().offBalance, 1);
}

TEST(BalanceBeam, TheStickCountersTheSway) {
  struct Case {
    const char* name;
    bool counter;     // the stick follows the sway
    bool offBalance;
  };
  const Case cases[] = {{"held straight", false, true}, {"countered", true, false}};
  for (const Case& c : cases) {
    BeamRig r(SwayTuning());
    bool ever = false;
    for (int frame = 0; frame < 30; ++frame) {
      r.Stick(zyn::WrapAnglePi(r.B().referenceHeading + (c.counter ? r.B().swayOffset + r.B().swayAngle : 0.0f)));
      zyn::Balance_Sway_Update(r.rig.sc);
      ever = ever || r.B().offBalance != 0;
    }
    EXPECT_EQ(ever, c.offBalance) << c.name;
  }
}

TEST(BalanceBeam, FullLeanNeededHoldsTheFlagForTheFullLeanTime) {
  BeamRig r(SwayTuning({}, 1 << 3));
  r.B().swayAngle = 0.0f;
  r.Stick(kAlongX + 20.0f * kDeg);
  for (int frame = 1; frame <= 6; ++frame) {
    zyn::Balance_Sway_Update(r.rig.sc);
    // Frame 1 leans her fully; the next five count the full-lean time up to its limit of 5.
    EXPECT_EQ(r.B().offBalance, frame == 6 ? 1 : 0) << frame;
    if (frame < 6) {
      EXPECT_FLOAT_EQ(r.B().lean, -1.0f);
    }
  }
  r.rig.player->stickMagnitude = 0.0f;  // at rest the full lean counts at once
  zyn::BalanceState& b = r.B();
  b.offBalance = 0;
  b.fullLeanTime = 0.0f;
  b.lean = -1.0f;
  zyn::Balance_Sway_Update(r.rig.sc);
  EXPECT_EQ(b.offBalance, 1);
}

TEST(BalanceBeam, LeanFollowsTheHeadingErrorByTheGain) {
  struct Case {
    Gains gains;
    bool mirrored;
    float lean;  // after one frame with the stick 20 degrees left of the beam
  };
  const float o = std::sqrt(20.0f / 90.0f);  // off balance: the root of the error's share of a right angle
  const Case cases[] = {
      {{0.0f, 0.0f}, false, -o},                 // equal gains of 0 count as 1
      {{2.0f, 2.0f}, false, -2.0f * o},
      {{1.0f, 3.0f}, false, -1.0f},              // beyond the maximum angle: the second gain, clamped
      {{1.0f, 1.0f}, true, o},                   // mirrored: the other way
  };
  for (const Case& c : cases) {
    BeamRig r(SwayTuning(c.gains));
    r.B().swayAngle = 0.0f;
    r.Layer().flag20 = c.mirrored;
    r.Layer().motionMode = 7;
    r.Stick(kAlongX + 20.0f * kDeg);
    zyn::Balance_Sway_Update(r.rig.sc);
    EXPECT_EQ(r.B().offBalance, 1);
    EXPECT_EQ(r.B().leanSide, 1);
    EXPECT_NEAR(r.B().lean, c.lean, 1e-4f) << c.gains.atMinimum << " " << c.gains.atMaximum;
    EXPECT_NEAR(r.Layer().parameters[1], c.lean, 1e-4f);
  }
}

TEST(BalanceBeam, SlopeBlendByMotionMode) {
  struct Case {
    float rise;     // of the 100-unit segment
    uint8_t mode;
    float slope;    // blend input 1
  };
  const Case cases[] = {
      {0.0f, 23, 0.0f},        // level
      {57.735f, 23, -1.0f},    // 30 degrees up: a full blend
      {-28.87f, 23, 0.5369f},  // about 16 degrees down
      {57.735f, 9, 0.0f},      // another mode clears the blends
  };
  for (const Case& c : cases) {
    BeamRig r(SwayTuning(), c.rise);
    r.Layer().motionMode = c.mode;
    r.Layer().parameters[2] = 0.7f;
    zyn::Balance_Sway_Update(r.rig.sc);
    EXPECT_NEAR(r.Layer().parameters[2], c.slope, 2e-3f) << c.rise << " mode " << int(c.mode);
    EXPECT_NEAR(r.B().slopeValue, c.slope, 2e-3f);
  }
}

TEST(BalanceBeam, BeamTurnStepsByTheTurnRate) {
  struct Case {
    bool hasRate;
    float rate;
    float turn;  // the turn value after one frame toward a stick 45 degrees off the beam
  };
  const Case cases[] = {{false, 0.0f, 0.5f}, {true, 0.0f, 0.1f}, {true, -1.0f, 0.1f}, {true, 0.3f, 0.3f}};
  for (const Case& c : cases) {
    BeamRig r(SwayTuning());
    if (c.hasRate) r.rig.SetFloat(10, c.rate);
    r.Layer().motionMode = 2;
    r.Stick(kAlongX + 45.0f * zyn::kRadiansPerDegree);
    zyn::Balance_BeamHeading_Update(r.rig.sc);
    EXPECT_NEAR(r.B().turnValue, c.turn, 1e-5f) << c.hasRate << " " << c.rate;
    EXPECT_NEAR(r.Layer().parameters[1], c.turn, 1e-5f);
  }
}

TEST(BalanceBeam, BeamBlendsWithoutATargetFallToZero) {
  BeamRig r(SwayTuning());
  r.rig.player->markup = nullptr;
  r.Layer().motionMode = 7;
  r.Layer().parameters[1] = r.Layer().parameters[2] = 0.5f;
  r.Stick(kAlongX + 0.3f);
  zyn::Balance_BeamHeading_Update(r.rig.sc);
  EXPECT_FLOAT_EQ(r.Layer().parameters[1], 0.0f);
  EXPECT_FLOAT_EQ(r.Layer().parameters[2], 0.0f);
  EXPECT_FLOAT_EQ(r.B().turnValue, 0.0f);
}

TEST(BalanceBeam, TurnAroundOnTheBeam) {
  struct Case {
    float stickOff;  // degrees off the beam
    float bodyOff;   // radians her body is off the beam
    float turn;      // the turn value so far
    bool turns;
  };
  const Case cases[] = {
      {100.0f, 0.0f, 1.0f, true},
      {90.0f, 0.0f, 1.0f, false},   // square to the beam never turns her
      {100.0f, 0.02f, 1.0f, false}, // her body is not on the beam's line
      {100.0f, 0.0f, 0.4f, false},  // the turn is not at its limit
      {125.0f, 0.0f, 1.0f, false},  // past 120 degrees
  };
  for (const Case& c : cases) {
    BeamRig r(SwayTuning());
    r.rig.player->locomotion.beamTurn = 1;
    r.B().turnValue = c.turn;
    r.rig.hero->rotation.z = kAlongX + c.bodyOff;
    r.Layer().motionMode = 7;
    r.Stick(kAlongX + c.stickOff * kDeg);
    zyn::Balance_BeamHeading_Update(r.rig.sc);
    const zyn::PlayerLocomotion& l = r.rig.player->locomotion;
    EXPECT_EQ(l.attachedSide, c.turns ? 2 : 1) << c.stickOff << " " << c.bodyOff << " " << c.turn;
    EXPECT_EQ(l.beamTurn, c.turns ? 2 : 1);
    if (!c.turns) continue;
    EXPECT_FLOAT_EQ(l.facingOffset, zyn::kPi);
    EXPECT_NEAR(r.B().referenceHeading, -kAlongX, 1e-5f);
    EXPECT_NEAR(r.B().travelHeading, -kAlongX, 1e-5f);
    EXPECT_NEAR(std::fabs(r.B().oppositeHeading), kAlongX, 1e-5f);
    EXPECT_NEAR(r.B().turnHeading, 3.0f * kAlongX, 1e-5f);
    EXPECT_TRUE(Near(zyn::DirectionFromHeading(r.rig.hero->rotation.z), {-1, 0, 0, 0}));
  }
}

// The landing fixtures: a level beam 100 long, a short beam 15 long, and a grab ledge.
struct Landing {
  explicit Landing(float length = 100.0f, uint32_t flags = kBeamFlag)
      : rig(SwayTuning()), block({{0, 0, 0}, {length, 0, 0}}), markup(test::MarkupOver(block, flags)) {
    rig.player->candidateTarget.markup = &markup;
    rig.player->candidateTarget.point = {50, 0, 0, 0};
    rig.player->attachPoint = {7, 7, 7, 0};
    rig.player->locomotion.attachedSide = 1;
    rig.SetBodyVelocity({30, 40, -50, 0});
  }
  ActivityRig rig;
  test_handlers::RecordingTargeting targeting;
  test::MarkupDataBlock block;
  zyn::Markup markup;
};

TEST(BalanceBeam, LandingFromTheAirTakesTheSideByHerFacing) {
  struct Case {
    float length;
    float parameter;
    float heading;
    int32_t side;
    float reference;  // the record's reference heading
  };
  const Case cases[] = {
      {100.0f, 0.5f, -kAlongX, 2, -kAlongX},  // facing back along the beam, 50 along: turned
      {100.0f, 0.5f, kAlongX, 1, kAlongX},
      {100.0f, 0.05f, -kAlongX, 1, kAlongX},  // 5 units along a long segment: the side stays
      {15.0f, 0.05f, -kAlongX, 2, -kAlongX},  // a short segment: where she lands does not matter
  };
  for (const Case& c : cases) {
    Landing l(c.length);
    l.rig.player->candidateTarget.parameter = c.parameter;
    l.rig.hero->rotation.z = c.heading;
    zyn::SetUpBeamLanding(l.rig.sc, false);
    zyn::Player& p = *l.rig.player;
    const zyn::BalanceState& b = *zyn::GetBalanceState(l.rig.sc);
    EXPECT_EQ(l.targeting.log, std::vector<std::string>{"acquire"});
    EXPECT_EQ(p.locomotion.attachedSide, c.side) << c.length << " " << c.parameter << " " << c.heading;
    EXPECT_NEAR(b.referenceHeading, c.reference, 1e-5f);
    EXPECT_NEAR(b.travelHeading, c.reference, 1e-5f);
    EXPECT_EQ(b.segment, 0);
    EXPECT_EQ(b.expectedSegment, -1);
    EXPECT_EQ(b.expectedStamp, l.rig.clock.playMs);
    EXPECT_FLOAT_EQ(p.attachParameter, c.parameter);
    EXPECT_TRUE(Near(p.attachPoint, {50, 0, 0, 0}));
    EXPECT_TRUE(Near(p.attachDirection, {1, 0, 0, 0}));
    EXPECT_TRUE(Near(p.locomotion.attachNormal, {0, -1, 0, 0}));
    EXPECT_TRUE(Near(p.endPosition, {50, 0, 0, 0}));
    const zyn::Matrix& frame = zyn::GetLedgeState(l.rig.sc)->attachFrame;
    EXPECT_FLOAT_EQ(frame.m[0][0], -1.0f);
    EXPECT_FLOAT_EQ(frame.m[3][0], 50.0f);
    EXPECT_TRUE(Near(l.rig.BodyVelocity(), {30, 0, 0, 0}));  // momentum kept along the beam only
  }
}

TEST(BalanceBeam, LandingWithoutABeamOnlyAcquiresTheTarget) {
  Landing l(100.0f, 0x10);  // a grab ledge, no beam flag
  l.rig.player->markup = &l.markup;
  l.rig.player->candidateTarget.parameter = 0.5f;
  zyn::SetUpBeamLanding(l.rig.sc, false);
  EXPECT_EQ(l.targeting.log, (std::vector<std::string>{"drop", "acquire"}));
  EXPECT_TRUE(Near(l.rig.player->attachPoint, {7, 7, 7, 0}));
  EXPECT_TRUE(Near(l.rig.BodyVelocity(), {30, 40, -50, 0}));
  EXPECT_EQ(zyn::GetBalanceState(l.rig.sc)->expectedStamp, 0u);
}

TEST(BalanceBeam, LandingOnTheCurrentBeamKeepsTheTravelHeading) {
  Landing l;
  l.rig.player->candidateTarget.markup = nullptr;  // no candidate: her attach point on the current beam
  l.rig.player->markup = &l.markup;
  l.rig.player->attachParameter = 0.25f;
  l.rig.player->moveSecondHeading = zyn::kPi;  // the goal's second heading turns her facing round
  l.rig.hero->rotation.z = kAlongX;
  l.rig.SetBool(542, true);
  zyn::BalanceState& b = *zyn::GetBalanceState(l.rig.sc);
  b.segment = 3;
  b.travelHeading = 1.25f;
  zyn::SetUpBeamLanding(l.rig.sc, false);
  EXPECT_TRUE(l.targeting.log.empty());
  EXPECT_TRUE(Near(l.rig.player->attachPoint, {7, 7, 7, 0}));
  EXPECT_EQ(l.rig.player->locomotion.attachedSide, 2);
  EXPECT_EQ(b.expectedSegment, 3);
  EXPECT_EQ(b.segment, 0);
  EXPECT_FLOAT_EQ(b.travelHeading, 1.25f);
  EXPECT_TRUE(Near(l.rig.BodyVelocity(), {30, 40, -50, 0}));  // ResetGravity: no momentum change
}

}  // namespace balance_beam_test
