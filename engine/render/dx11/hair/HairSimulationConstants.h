#pragma once
// The values the hair simulation programs read each compute draw: the four hair profiles and
// shading records, which of them a frame's n-th hair object takes, the sub-steps of a frame,
// the reset counting, and the simulation block `cbSimPerPrimGroup` built from a profile and
// the object's root motion, wind and collision capsules.
//
//   zyn::HairSimulationInput input = ...;               // the object's state for this step
//   zyn::HairSimulationBlock block;
//   const zyn::HairSimulationResult result = zyn::BuildHairSimulationBlock(input, &block);

#include <cstdint>

#include "engine/world/HairProfileRecord.h"

namespace zyn {

constexpr uint32_t kHairShadingFloats = 8;
constexpr uint32_t kMaxHairCapsules = 11;

/// A collision capsule: end point A and radius, end point B and radius squared.
struct HairCapsule {
  float a[4];
  float b[4];
};
static_assert(sizeof(HairCapsule) == 32);

/// The simulation constant block `cbSimPerPrimGroup` (464 bytes).
struct HairSimulationBlock {
  float wind[4][4];
  int32_t lengthConstraintIterations;
  int32_t collision;
  float restLengthFactor;
  float gravityMagnitude;
  float timeStep;
  float damping;
  float localStiffness;
  float globalStiffness;
  float globalEffectiveRange;
  uint32_t strandCount;
  uint32_t capsuleCount;
  float collisionDampen;
  HairCapsule capsules[kMaxHairCapsules];
};
static_assert(sizeof(HairSimulationBlock) == 464);

/// The start-up profiles and shading records.
void DefaultHairProfiles(HairProfileRecord out[kHairProfileCount]);
void DefaultHairShading(float out[kHairProfileCount][kHairShadingFloats]);

/// Which profile the simulation of the frame's n-th hair object takes.
uint32_t HairSimulationProfileOf(uint32_t objectNumber);
/// Which profile and shading record its drawing and shadows take; `defaultSlot` is set for
/// the objects that take neither of the named ones.
struct HairDrawChoice {
  uint32_t profile;
  uint32_t shading;
  bool defaultSlot;
};
HairDrawChoice HairDrawChoiceOf(uint32_t objectNumber);

/// A frame time above 1/26 s runs as two halves.
struct HairSubSteps {
  uint32_t count;
  float step;
};
HairSubSteps HairSubStepsOf(float frameSeconds);

/// What a compute draw knows of its object and frame.
struct HairSimulationInput {
  HairProfileRecord profile;
  uint32_t objectNumber;
  float stepSeconds;                 ///< this sub-step's time
  uint32_t gameMilliseconds;         ///< for the gust
  uint32_t millisecondsSinceLast;    ///< since the previous simulation of the object
  float wind[3];                     ///< at the root
  float rootPosition[3];
  float previousRootPosition[3];
  float previousRootVelocity[3];
  bool resetFlag;                    ///< the drawable's reset detection fired
  uint32_t strandCount;
  const HairCapsule* capsules;
  uint32_t capsuleCount;
};

/// What the object keeps between simulations.
struct HairSimulationState {
  uint32_t resetCounter = 0;
};

struct HairSimulationResult {
  float resetWeight;
  bool fastMotion;
  uint8_t localIterations;
  float rootVelocity[3];  ///< stored in the object with the root position
};

/// Speeds (units per second) above which wind stops and fast motion starts, and the speed
/// change that counts as a teleport.
constexpr float kHairWindlessSpeed = 150.0f;
constexpr float kHairFastSpeed = 1500.0f;
constexpr float kHairTeleportSpeedChange = 1200.0f;
/// Simulations a teleport keeps the reset weight for after its own.
constexpr uint32_t kHairResetSimulations = 8;

/// Fills the block (zeroed first) and steps the object's reset counter.
HairSimulationResult BuildHairSimulationBlock(const HairSimulationInput& input, HairSimulationState* state,
                                              HairSimulationBlock* block);

/// The compute drawable's reset detection, shared by all hair objects: a scene reset, a
/// cinematic's reset query, or a root speed jump while a cinematic runs sets five frames.
class HairResetDetector {
 public:
  static constexpr uint32_t kResetFrames = 5;
  /// True when this drawable resets; the counter steps down once per call.
  bool Detect(bool sceneReset, bool cinematicActive, bool cinematicResetQuery, float rootSpeed, float previousRootSpeed);
  uint32_t GetCounter() const { return counter_; }

 private:
  uint32_t counter_ = 0;
};

}  // namespace zyn
