/*
 * Runs one physics step as a series of phases, so that a frame can spread the work over several
 * calls. BeginFrame resets the phase counter, the Advance methods move it on, and FinishStep runs
 * whatever remains. Phase 0 fixes the step length that later phases use and decides whether the
 * step is solved in two halves, the second of them in the phase after the solver.
 */
#include <algorithm>

#include "engine/instance/damage/DamageServices.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/multibody/MultibodyClient.h"

namespace zyn {

void MultibodyClient::BeginFrame() {
  stepPhase_ = 0;
  frameStamp_ = DamageServicesSlot().Get().GameTimeMs();
}

void MultibodyClient::AdvanceStepPhase(float dt) {
  if (stepPhase_ >= kPhaseCount) return;
  RunPhase(stepPhase_, stepPhase_ == 0 ? dt : stepDt_);
  ++stepPhase_;
}

void MultibodyClient::AdvanceStepPhases(float dt, uint16_t n) {
  for (uint16_t i = 0; i < n && stepPhase_ < kPhaseCount; ++i) AdvanceStepPhase(dt);
}

// If no phase has run yet, phase 0 starts from the length kept from the step before.
void MultibodyClient::FinishStep() {
  while (stepPhase_ < kPhaseCount) AdvanceStepPhase(stepDt_);
  stepPhase_ = 0;
}

void MultibodyClient::RunPhase(uint16_t phase, float dt) {
  if (!world_.IsInitialised()) return;
  const float h = std::min(dt, kLongestStep);
  switch (phase) {
    case 0:
      stepDt_ = PrepareStep(dt);
      break;
    case 1:
      // The contact messages of the step before have all been delivered by now.
      ContactMessages::Get().BeginStep();
      world_.BeginStep(timing_.splitStep);
      break;
    case 2:
      world_.RefreshCollision();
      world_.ContactStage1();
      world_.ContactStage2();
      break;
    case 3:
      world_.ContactStage3();
      world_.ContactStage4(dt);
      world_.SolveStep(timing_.splitStep ? 0.5f * h : h, timing_.splitStep);
      world_.EndStep();
      break;
    default: {
      const uint64_t phaseStart = clock_();
      if (timing_.splitStep) {
        ContactMessages::Get().BeginStep();
        world_.Step(0.5f * h, false);
        ++timing_.halvedSteps;
      }
      ++timing_.splitStepCount;
      const uint64_t now = clock_();
      timing_.lastStepTime = now - timing_.stepStartTime;
      timing_.lastSecondHalfTime = now - phaseStart;
      break;
    }
  }
}

float MultibodyClient::PrepareStep(float dt) {
  if (!timing_.normalTimeSet) {
    timing_.normalTime = kSplitRecoveryFrames;
    timing_.normalTimeSet = true;
  }
  timing_.stepStartTime = clock_();
  ApplyWind();
  const float secondHalf =
      timing_.stepStartTime != 0 ? static_cast<float>(timing_.lastSecondHalfTime) * kFramesPerMicrosecond : 0.0f;
  // While splitting, the time the last second half took raises the limit, so that this extra work
  // is allowed for before a frame counts as slow.
  const float threshold = kSecondHalfWeight * secondHalf + kLongFrame;
  if (dt > kLongFrame && (!timing_.splitStep || dt > threshold)) {
    ++timing_.slowFrames;
    timing_.normalTime = 0.0f;
    // If the limit were 3, three slow frames in a row would be cut to kLongFrame and the fourth
    // would turn splitting on.
    if (timing_.slowFrames <= kLongFramesBeforeSplit) return kLongFrame;
    timing_.splitStep = true;
    return dt;
  }
  timing_.normalTime = std::min(timing_.normalTime + dt, kSplitRecoveryFrames);
  // The equality is exact because std::min returns the cap itself once it is reached.
  if (timing_.splitStep && timing_.normalTime == kSplitRecoveryFrames) {
    timing_.splitStep = false;
    timing_.slowFrames = 0;
  }
  if (!timing_.splitStep) timing_.slowFrames = 0;
  return dt;
}

}  // namespace zyn
