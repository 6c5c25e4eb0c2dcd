/*
 * Spreads one physics frame over three calls that must come in the order Step, BodyStep,
 * JointStep; the first raises stepping_ and the last lowers it, so a stage called without a begun
 * step does nothing.
 */
#include "game/physics/LeastMultibodyClient.h"

namespace zyn {

namespace {
constexpr Vector3 kGameGravity{0.0f, 0.0f, -0.9492f, 0.0f};
constexpr float kGameBounceThreshold = 1.6f;
}  // namespace

void LeastMultibodyClient::Initialise() {
  world_.Init(kGameWorld);
  world_.SetGravity(kGameGravity);
  world_.contactSoftness = 0.0f;
  world_.errorReduction = 0.1f;
  world_.solverIterations = PhysicsWorld::kDefaultIterations;
  world_.cacheMatchDistance = 10.0f;
  world_.contactSlop = 1.0f;
  world_.bounceThreshold = kGameBounceThreshold;
}

void LeastMultibodyClient::Step(float, int) {
  if (!world_.IsInitialised()) return;
  world_.BeginStep(false);
  stepping_ = true;
}

void LeastMultibodyClient::BodyStep(float) {
  if (!stepping_) return;
  world_.RefreshCollision();
  world_.ContactStage1();
  world_.ContactStage2();
}

void LeastMultibodyClient::JointStep(float gameFrameScale) {
  if (!stepping_) return;
  // A frame scale of 3.5 is solved as 2.0, so a long frame slows the simulation down instead of
  // giving the solver one large step.
  const float dt = gameFrameScale < kLongestStep ? gameFrameScale : kLongestStep;
  world_.ContactStage3();
  world_.ContactStage4(dt);
  world_.SolveStep(dt, false);
  world_.EndStep();
  stepping_ = false;
}

}  // namespace zyn
