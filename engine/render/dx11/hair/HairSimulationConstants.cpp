/*
 * Computes the constants for one hair simulation from the frame's input and a tuning profile,
 * along with the frame's sub-steps and the reset decisions. BuildHairSimulationBlock fills a
 * zeroed block in stages: wind and profile values first, then overrides that depend on how fast
 * the root moves, then capsules and iteration counts. Later stages overwrite earlier ones, so
 * their order matters. What lasts between calls is the reset counter in the caller's state and the
 * one inside HairResetDetector.
 */
#include "engine/render/dx11/hair/HairSimulationConstants.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr float kSubStepLimit = 1.0f / 26.0f;
constexpr float kShortestStep = 1.0f / 60.0f;
constexpr float kSmallestTimeStep = 0.0001f;
constexpr float kWindStrength = 20.0f;
// This is 3e-6 radians per millisecond. The gust uses the squared sine, which repeats every pi
// radians, or about 17.5 minutes.
constexpr float kGustRate = 0.001f * 0.003f;
constexpr float kGustBase = 0.5f;
constexpr float kWindTurnRadians = 5.0f * 3.14159265358979f / 180.0f;
constexpr float kNoTurnRadians = 0.001f;
constexpr float kFastRestLength = 0.5f;
constexpr float kStiff = 1.0f;
constexpr float kFullIterationMilliseconds = 25.0f;
constexpr uint32_t kDampingConstant = 0;
constexpr uint32_t kGravityConstant = 1;
constexpr uint32_t kLocalStiffnessConstant = 2;
constexpr uint32_t kGlobalStiffnessConstant = 3;
constexpr uint32_t kRangeConstant = 4;

float VectorLength(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

/// Turns `v` by the shortest rotation that takes +X to the unit vector `d`.
void TurnFromX(const float d[3], const float v[3], float out[3]) {
  // Rounding can push the component of a unit vector just past 1, where acos would return NaN.
  const float cosine = std::clamp(d[0], -1.0f, 1.0f);
  // Close to +X the rotation axis shrinks towards zero length and has no usable direction, so the
  // vector is passed through.
  if (std::acos(cosine) < kNoTurnRadians) {
    std::memcpy(out, v, 3 * sizeof(float));
    return;
  }
  // Axis X x d = (0, -d.z, d.y), turned by the angle between them (Rodrigues).
  float axis[3] = {0.0f, -d[2], d[1]};
  const float axisLength = VectorLength(axis);
  if (axisLength == 0.0f) {  // d is -X: half a turn about Z
    out[0] = -v[0];
    out[1] = -v[1];
    out[2] = v[2];
    return;
  }
  for (float& a : axis) a /= axisLength;
  const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
  const float dot = axis[0] * v[0] + axis[1] * v[1] + axis[2] * v[2];
  const float cross[3] = {axis[1] * v[2] - axis[2] * v[1], axis[2] * v[0] - axis[0] * v[2],
                          axis[0] * v[1] - axis[1] * v[0]};
  // For d = +Z the axis is (0, -1, 0), the cosine 0 and the sine 1, so v = (1, 0, 0) comes out as
  // (0, 0, 1), which is d.
  for (int i = 0; i < 3; ++i) out[i] = v[i] * cosine + cross[i] * sine + axis[i] * dot * (1.0f - cosine);
}

void FillWind(const HairSimulationInput& input, HairSimulationBlock* block) {
  // Written before the early return, so the fourth component is 1 even without wind. The other
  // three then keep the zeros of the caller's memset.
  for (auto& vector : block->wind) vector[3] = 1.0f;
  const float scale = kWindStrength * input.profile.windScale;
  const float w[3] = {input.wind[0] * scale, input.wind[1] * scale, input.wind[2] * scale};
  const float strength = VectorLength(w);
  // The negated test also catches NaN, and together with the finite check it protects the division
  // by strength below.
  if (!(strength > 0.0f) || !std::isfinite(strength)) return;
  const float wave = zyn::Sin(static_cast<float>(input.gameMilliseconds) * kGustRate);
  // The squared sine lies between 0 and 1, so the gust swings between 0.5 and 1.5 times the
  // strength: a strength of 20 gives 10 to 30.
  const float gust = (wave * wave + kGustBase) * strength;
  const float d[3] = {w[0] / strength, w[1] / strength, w[2] / strength};
  const float c = zyn::Cos(kWindTurnRadians);
  const float s = zyn::Sin(kWindTurnRadians);
  // +X turned about +Y, -Y, +Z and -Z of the frame whose x axis is d.
  const float local[4][3] = {{c, 0.0f, -s}, {c, 0.0f, s}, {c, s, 0.0f}, {c, -s, 0.0f}};
  for (int i = 0; i < 4; ++i) {
    float turned[3];
    TurnFromX(d, local[i], turned);
    for (int k = 0; k < 3; ++k) block->wind[i][k] = turned[k] * gust;
  }
}

// Divides and truncates, but never goes below one iteration: 5 over 2.5 gives 2, and 3 over 25
// gives 1 instead of 0.
int32_t IterationsFor(int32_t iterations, float factor) {
  return std::max(1, static_cast<int32_t>(static_cast<float>(iterations) / factor));
}

}  // namespace

void DefaultHairProfiles(HairProfileRecord out[kHairProfileCount]) {
  HairProfileRecord profile{};
  profile.shadingA = 0.14f;
  profile.shadingB = 0.35f;
  profile.collision = 1;
  profile.simulationIterations = 5;
  profile.localIterations = 3;
  profile.blendOnly = 1.0f;
  // In index order these are damping, gravity, local stiffness, global stiffness and global range.
  // Each profile gets the same set.
  const float constants[5] = {0.4f, 100.0f, 0.85f, 0.45f, 0.8f};
  std::copy(std::begin(constants), std::end(constants), profile.constants);
  std::fill(out, out + kHairProfileCount, profile);
}

void DefaultHairShading(float out[kHairProfileCount][kHairShadingFloats]) {
  const float record[kHairShadingFloats] = {0.2f, 0.75f, 0.2f, 50.0f, 0.4f, 40.0f, 0.15f, -0.6f};
  for (uint32_t i = 0; i < kHairProfileCount; ++i) std::copy(std::begin(record), std::end(record), out[i]);
}

uint32_t HairSimulationProfileOf(uint32_t objectNumber) {
  switch (objectNumber) {
    case 0: return 3;
    case 2: return 0;
    case 3: return 2;
    default: return 1;
  }
}

// The first value of each choice is the number HairSimulationProfileOf returns for the same
// object, so change the two tables together. Object 1 and numbers above 3 share the default.
HairDrawChoice HairDrawChoiceOf(uint32_t objectNumber) {
  switch (objectNumber) {
    case 0: return {3, 0, false};
    case 2: return {0, 2, false};
    case 3: return {2, 3, false};
    default: return {1, 1, true};
  }
}

// The limit is about 38.5 ms. A 50 ms frame becomes two steps of 25 ms and a 33 ms frame stays
// whole; longer frames are still only halved.
HairSubSteps HairSubStepsOf(float frameSeconds) {
  if (frameSeconds > kSubStepLimit) return {2, frameSeconds * 0.5f};
  return {1, frameSeconds};
}

HairSimulationResult BuildHairSimulationBlock(const HairSimulationInput& input, HairSimulationState* state,
                                              HairSimulationBlock* block) {
  // Later code relies on these zeros: wind is not written in still air, and the capsules stay
  // empty when collision is off.
  std::memset(block, 0, sizeof(*block));
  const HairProfileRecord& profile = input.profile;
  HairSimulationResult result{};
  FillWind(input, block);

  block->collision = profile.collision;
  block->restLengthFactor = 1.0f;
  block->gravityMagnitude = profile.constants[kGravityConstant];
  // A step shorter than 1/60 s is raised to it before scaling, so 1/120 s counts as 1/60 s. The
  // floor on the next line keeps the step above zero for the velocity division.
  const float step = std::max(input.stepSeconds, kShortestStep) * profile.timeStepScale;
  block->timeStep = step >= kSmallestTimeStep ? step : kSmallestTimeStep;  // a NaN scale too
  block->damping = profile.constants[kDampingConstant];
  block->localStiffness = profile.constants[kLocalStiffnessConstant];
  block->globalStiffness = profile.constants[kGlobalStiffnessConstant];
  block->globalEffectiveRange = profile.constants[kRangeConstant];
  block->strandCount = input.strandCount;

  for (int i = 0; i < 3; ++i) {
    result.rootVelocity[i] = (input.rootPosition[i] - input.previousRootPosition[i]) / block->timeStep;
  }
  const float speed = VectorLength(result.rootVelocity);
  // Compares the lengths of the velocities, so a change of direction at constant speed does not
  // count as a jump.
  const float speedChange = std::fabs(speed - VectorLength(input.previousRootVelocity));
  // A trigger gives full weight to this simulation and to the next kHairResetSimulations ones,
  // which count the state down. A new trigger meanwhile starts the count again.
  if (speedChange > kHairTeleportSpeedChange || input.resetFlag) {
    state->resetCounter = kHairResetSimulations;
    result.resetWeight = 1.0f;
  } else if (state->resetCounter > 0) {
    --state->resetCounter;
    result.resetWeight = 1.0f;
  }
  block->collisionDampen = result.resetWeight;

  // Clears the direction parts that FillWind wrote and leaves the fourth component at 1.
  if (speed > kHairWindlessSpeed) {
    for (auto& vector : block->wind) vector[0] = vector[1] = vector[2] = 0.0f;
  }
  // Has to run before the capsule copy, because switching collision off here is what makes that
  // copy be skipped. Object 0 gets stiffer local constraints and half the rest length, the others
  // full global stiffness and range.
  if (speed > kHairFastSpeed) {
    block->collision = 0;
    if (input.objectNumber == 0) {
      block->restLengthFactor = kFastRestLength;
      block->localStiffness = kStiff;
      result.fastMotion = true;
    } else {
      block->globalStiffness = kStiff;
      block->globalEffectiveRange = kStiff;
    }
  }
  if (block->collision != 0) {
    // The cap keeps the copy within the block's capsule array.
    block->capsuleCount = std::min(input.capsuleCount, kMaxHairCapsules);
    if (input.capsules != nullptr) std::copy_n(input.capsules, block->capsuleCount, block->capsules);
  }

  // Fewer iterations when simulations come closer together than 25 ms; a repeat within the
  // same millisecond takes the fewest.
  const float factor = input.millisecondsSinceLast == 0
                           ? kFullIterationMilliseconds
                           : std::max(1.0f, kFullIterationMilliseconds / static_cast<float>(input.millisecondsSinceLast));
  // At 10 ms the factor is 2.5, so 5 iterations become 2 and 3 become 1. From 25 ms upwards the
  // factor is 1 and the profile's counts are used in full.
  block->lengthConstraintIterations = IterationsFor(profile.simulationIterations, factor);
  // The mask keeps the low byte, and since the factor is at least 1 the result fits in eight bits.
  result.localIterations = static_cast<uint8_t>(IterationsFor(profile.localIterations & 0xFF, factor));
  return result;
}

// A trigger makes this call and the following ones report a reset, kResetFrames calls in all, and
// a new trigger restarts the count. A speed jump counts only while a cinematic is active; a scene
// reset counts at any time.
bool HairResetDetector::Detect(bool sceneReset, bool cinematicActive, bool cinematicResetQuery, float rootSpeed,
                               float previousRootSpeed) {
  if (sceneReset || (cinematicActive && cinematicResetQuery) ||
      (cinematicActive && std::fabs(rootSpeed - previousRootSpeed) > kHairTeleportSpeedChange)) {
    counter_ = kResetFrames;
  }
  // Read before the decrement, so the last counted call still reports a reset.
  const bool reset = counter_ > 0;
  if (counter_ > 0) --counter_;
  return reset;
}

}  // namespace zyn
