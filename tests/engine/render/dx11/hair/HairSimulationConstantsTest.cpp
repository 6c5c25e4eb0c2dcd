// The hair simulation's per-draw values: profile and shading choice by object number, the
// sub-steps of a long frame, iterations cut for frequent simulations, the reset weight a
// teleport keeps for eight more simulations, wind turned into four gusting vectors (and
// none when off or when the root moves fast), fast motion, and capsules only with collision.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/dx11/hair/HairSimulationConstants.h"

namespace zyn {
namespace {

// Baseline that the block tests copy and change in a few fields, so that a different result points
// at the changed field. Whatever is not set here keeps the value that value-initialisation gives
// it.
HairSimulationInput StillInput() {
  HairSimulationInput input{};
  HairProfileRecord profiles[kHairProfileCount];
  DefaultHairProfiles(profiles);
  input.profile = profiles[0];
  // The start-up profiles have a scale of 0, which would pin the time step at 0.0001 in these
  // tests; 1 lets the step through.
  input.profile.timeStepScale = 1.0f;
  input.profile.windScale = 1.0f;
  input.stepSeconds = 1.0f / 30.0f;
  input.millisecondsSinceLast = 33;
  input.strandCount = 64;
  return input;
}

float Length(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The block is copied byte for byte into a constant buffer, so a field that moved would reach the
// compute programs at the wrong place without any compile error. That is why offsets are pinned.
TEST(HairSimulationConstants, TheBlockAndTheProfilesKeepTheirLayouts) {
  EXPECT_EQ(offsetof(HairSimulationBlock, lengthConstraintIterations), 64u);
  EXPECT_EQ(offsetof(HairSimulationBlock, timeStep), 80u);
  EXPECT_EQ(offsetof(HairSimulationBlock, strandCount), 100u);
  EXPECT_EQ(offsetof(HairSimulationBlock, collisionDampen), 108u);
  EXPECT_EQ(offsetof(HairSimulationBlock, capsules), 112u);
  EXPECT_EQ(offsetof(HairProfileRecord, collision), 9u);
  EXPECT_EQ(offsetof(HairProfileRecord, constants), 24u);
  EXPECT_EQ(offsetof(HairProfileRecord, windScale), 48u);

  HairSimulationState state;
  HairSimulationBlock block;
  BuildHairSimulationBlock(StillInput(), &state, &block);
  // The profile's constants 1 to 5 go to damping, gravity, local and global stiffness, range.
  EXPECT_FLOAT_EQ(block.damping, 0.4f);
  EXPECT_FLOAT_EQ(block.gravityMagnitude, 100.0f);
  EXPECT_FLOAT_EQ(block.localStiffness, 0.85f);
  EXPECT_FLOAT_EQ(block.globalStiffness, 0.45f);
  EXPECT_FLOAT_EQ(block.globalEffectiveRange, 0.8f);
  EXPECT_EQ(block.strandCount, 64u);
  EXPECT_EQ(block.collision, 1);
  EXPECT_FLOAT_EQ(block.restLengthFactor, 1.0f);
}

TEST(HairSimulationConstants, ObjectNumbersChooseProfilesAndShading) {
  struct Case {
    uint32_t number;
    uint32_t simulation;
    HairDrawChoice draw;
  };
  // The simulation profile and the draw profile agree in each row, so an object is simulated and
  // drawn with the same profile number. Number 7 gets the answers of 1, not those of 3 that a wrap
  // modulo 4 would give.
  const Case cases[] = {{0, 3, {3, 0, false}}, {1, 1, {1, 1, true}}, {2, 0, {0, 2, false}},
                        {3, 2, {2, 3, false}}, {7, 1, {1, 1, true}}};
  for (const Case& c : cases) {
    EXPECT_EQ(HairSimulationProfileOf(c.number), c.simulation) << c.number;
    const HairDrawChoice draw = HairDrawChoiceOf(c.number);
    EXPECT_EQ(draw.profile, c.draw.profile) << c.number;
    EXPECT_EQ(draw.shading, c.draw.shading) << c.number;
    EXPECT_EQ(draw.defaultSlot, c.draw.defaultSlot) << c.number;
  }
  float shading[kHairProfileCount][kHairShadingFloats];
  DefaultHairShading(shading);
  EXPECT_FLOAT_EQ(shading[3][3], 50.0f);
  EXPECT_FLOAT_EQ(shading[3][7], -0.6f);
}

TEST(HairSimulationConstants, ALongFrameRunsTwoHalfSteps) {
  // Two steps of 0.025 s still add up to the whole 0.05 s, so the hair does not fall behind the
  // frame.
  const HairSubSteps slow = HairSubStepsOf(0.05f);
  EXPECT_EQ(slow.count, 2u);
  EXPECT_FLOAT_EQ(slow.step, 0.025f);
  const HairSubSteps normal = HairSubStepsOf(1.0f / 30.0f);
  EXPECT_EQ(normal.count, 1u);
  EXPECT_FLOAT_EQ(normal.step, 1.0f / 30.0f);
}

TEST(HairSimulationConstants, FrequentSimulationsRunFewerIterations) {
  struct Case {
    uint32_t milliseconds;
    int32_t iterations;
    uint8_t local;
  };
  // The step stays at 1/30 s in each row, so the counts come from the elapsed milliseconds. 25 ms
  // already gets the full 5 and 3, 16 ms gets 3 and 1, and both counts stop at 1 even for 0 ms.
  const Case cases[] = {{16, 3, 1}, {33, 5, 3}, {25, 5, 3}, {1, 1, 1}, {0, 1, 1}};
  for (const Case& c : cases) {
    HairSimulationInput input = StillInput();
    input.millisecondsSinceLast = c.milliseconds;
    HairSimulationState state;
    HairSimulationBlock block;
    const HairSimulationResult result = BuildHairSimulationBlock(input, &state, &block);
    EXPECT_EQ(block.lengthConstraintIterations, c.iterations) << c.milliseconds;
    EXPECT_EQ(result.localIterations, c.local) << c.milliseconds;
  }
}

TEST(HairSimulationConstants, TheTimeStepHasAFloorAndTheDefaultScaleGivesIt) {
  HairSimulationInput input = StillInput();
  input.stepSeconds = 0.001f;
  HairSimulationState state;
  HairSimulationBlock block;
  BuildHairSimulationBlock(input, &state, &block);
  // 0.001 s is raised to 1/60 s, about 0.0167. The profile's scale has to act after that floor:
  // acting before it, the scale of 0 below would end at 1/60 too, not at 0.0001.
  EXPECT_FLOAT_EQ(block.timeStep, 1.0f / 60.0f);
  input.profile.timeStepScale = 0.0f;  // as the start-up profiles have it
  BuildHairSimulationBlock(input, &state, &block);
  EXPECT_FLOAT_EQ(block.timeStep, 0.0001f);
}

TEST(HairSimulationConstants, ATeleportKeepsTheResetWeightForEightMoreSimulations) {
  HairSimulationState state;
  HairSimulationBlock block;
  HairSimulationInput input = StillInput();
  // previousRootVelocity stays zero, so the jump is a sudden change of velocity. The fast-motion
  // test passes a matching previous velocity and gets no reset.
  input.rootPosition[0] = 100.0f;  // 3000 units per second within one step
  std::vector<float> weights;
  // Eleven rounds are the teleport, the eight it holds and two at 0. After the first round the
  // input is still, so the state alone carries the weight.
  for (int i = 0; i < 11; ++i) {
    weights.push_back(BuildHairSimulationBlock(input, &state, &block).resetWeight);
    EXPECT_EQ(block.collisionDampen, weights.back()) << i;
    input = StillInput();  // standing still from here on
  }
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(weights[i], 1.0f) << i;
  EXPECT_EQ(weights[9], 0.0f);
  EXPECT_EQ(weights[10], 0.0f);

  HairSimulationState fresh;
  HairSimulationInput reset = StillInput();
  reset.resetFlag = true;
  EXPECT_EQ(BuildHairSimulationBlock(reset, &fresh, &block).resetWeight, 1.0f);
  // The counter is still full after the flagged simulation, which therefore does not use up one of
  // those that follow.
  EXPECT_EQ(fresh.resetCounter, kHairResetSimulations);
}

TEST(HairSimulationConstants, WindBecomesFourGustingVectorsFiveDegreesOffItsDirection) {
  HairSimulationInput input = StillInput();
  input.wind[1] = 0.5f;  // along +Y: strength 10 after the factor of 20
  HairSimulationState state;
  HairSimulationBlock block;
  BuildHairSimulationBlock(input, &state, &block);
  const float gust = 0.5f * 10.0f;  // game time 0: no wave
  for (const auto& vector : block.wind) {
    EXPECT_NEAR(Length(vector), gust, 1e-4f);
    // The wind runs along +Y, so y over length is the cosine of the angle off it: 5 x cos 5
    // degrees makes y about 4.98.
    EXPECT_NEAR(std::acos(vector[1] / Length(vector)) * 180.0f / 3.14159265f, 5.0f, 1e-2f);
    EXPECT_EQ(vector[3], 1.0f);
  }
  // Along +X the frame is the identity: the turns stay in the x-z and x-y planes.
  input = StillInput();
  input.wind[0] = 1.0f;
  BuildHairSimulationBlock(input, &state, &block);
  // Vector 0 leans towards -z and vector 2 towards +y, each leaving the other's axis at exactly 0.
  EXPECT_EQ(block.wind[0][1], 0.0f);
  EXPECT_LT(block.wind[0][2], 0.0f);
  EXPECT_EQ(block.wind[2][2], 0.0f);
  EXPECT_GT(block.wind[2][1], 0.0f);

  input.profile.windScale = 0.0f;  // wind off
  BuildHairSimulationBlock(input, &state, &block);
  for (const auto& vector : block.wind) {
    EXPECT_EQ(Length(vector), 0.0f);
    EXPECT_EQ(vector[3], 1.0f);
  }
}

TEST(HairSimulationConstants, FastMotionDropsWindAndCollisionAndStiffensByObject) {
  // Twelve are more than a block can hold: its buffer has 464 bytes, the capsules begin at 112 and
  // take 32 each, so at most 11 fit. The slower rows thus also check that the count is capped.
  HairCapsule capsules[12] = {};
  capsules[0].a[3] = 2.0f;
  struct Case {
    float speed;
    uint32_t object;
    bool windless, fast, flag;
  };
  const Case cases[] = {{100.0f, 0, false, false, false},
                        {200.0f, 0, true, false, false},
                        {2000.0f, 0, true, true, true},
                        {2000.0f, 1, true, true, false}};
  for (const Case& c : cases) {
    HairSimulationInput input = StillInput();
    input.wind[0] = 1.0f;
    input.objectNumber = c.object;
    input.capsules = capsules;
    input.capsuleCount = 12;
    // Moving steadily at the speed, so that no reset is counted.
    input.rootPosition[0] = c.speed / 30.0f;
    // At 2000 the root covers 66.7 units in 1/30 s, which is 2000 per second again, so the
    // velocity does not change.
    input.previousRootVelocity[0] = c.speed;
    HairSimulationState state;
    HairSimulationBlock block;
    const HairSimulationResult result = BuildHairSimulationBlock(input, &state, &block);
    EXPECT_EQ(result.resetWeight, 0.0f) << c.speed;
    EXPECT_EQ(Length(block.wind[0]) == 0.0f, c.windless) << c.speed;
    EXPECT_EQ(block.collision == 0, c.fast) << c.speed;
    EXPECT_EQ(block.capsuleCount, c.fast ? 0u : kMaxHairCapsules) << c.speed;
    EXPECT_EQ(result.fastMotion, c.flag) << c.speed;
    EXPECT_FLOAT_EQ(block.restLengthFactor, c.flag ? 0.5f : 1.0f) << c.speed;
    EXPECT_FLOAT_EQ(block.localStiffness, c.flag ? 1.0f : 0.85f) << c.speed;
    // Fast but without the flag, as for object 1: rest length and local stiffness stay, while
    // global stiffness and range go to 1.
    const bool other = c.fast && !c.flag;
    EXPECT_FLOAT_EQ(block.globalStiffness, other ? 1.0f : 0.45f) << c.speed;
    EXPECT_FLOAT_EQ(block.globalEffectiveRange, other ? 1.0f : 0.8f) << c.speed;
    EXPECT_NEAR(result.rootVelocity[0], c.speed, c.speed * 1e-4f) << c.speed;
  }
}

TEST(HairResetDetector, AResetCauseResetsTheNextFiveDrawables) {
  struct Case {
    bool scene, cinematic, query;
    float speed;
    bool fires;
  };
  // The query and the speed count during a cinematic: 1300 fires with one and not without, and
  // 1100 is too slow even then. A scene reset needs neither.
  const Case cases[] = {{true, false, false, 0.0f, true},    {false, true, true, 0.0f, true},
                        {false, false, true, 0.0f, false},   {false, true, false, 1300.0f, true},
                        {false, false, false, 1300.0f, false}, {false, true, false, 1100.0f, false}};
  for (const Case& c : cases) {
    HairResetDetector detector;
    const bool first = detector.Detect(c.scene, c.cinematic, c.query, c.speed, 0.0f);
    EXPECT_EQ(first, c.fires) << c.speed;
    if (!c.fires) continue;
    // The detector counts its run down by itself. The firing call and four quiet ones return true,
    // five in all, and then the loop ends.
    int more = 0;
    while (detector.Detect(false, false, false, 0.0f, 0.0f)) ++more;
    EXPECT_EQ(more, 4) << c.speed;
  }
}

}  // namespace
}  // namespace zyn
