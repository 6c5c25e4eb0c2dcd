#pragma once
// The multibody client until the physics-driven components are built: it owns the
// physics world, sizes and tunes it at start-up and runs each frame's step in stages:
// the frame's step begins it, the body step refreshes collision and runs the first two
// contact stages, the joint step runs the last two, the island solve and the end.

#include "engine/physics/PhysicsWorld.h"
#include "game/physics/VN9MultibodyClient.h"

namespace zyn {

class LeastMultibodyClient final : public VN9MultibodyClient {
 public:
  /// The world's capacities for the game.
  static constexpr PhysicsWorldSettings kGameWorld{600, 1900, 100, 300, 1200, 15};
  /// The solver never steps more than two frames at once.
  static constexpr float kLongestStep = 2.0f;

  void Initialise() override;
  void OnInitialised() override {}
  void PreStep() override {}
  void Step(float gameFrameScale, int mode) override;
  void BodyStep(float gameFrameScale) override;
  void JointStep(float gameFrameScale) override;
  void PostStep() override {}
  void WorldStep(float) override {}
  void ContactStep() override {}
  void CollisionLayerStep() override {}
  void SetWorldResetFlag() override {}
  void ResetWorld() override {}
  void Reset() override {}
  void ResetBodies(int) override {}
  PhysicsWorld* World() override { return world_.IsInitialised() ? &world_ : nullptr; }

 private:
  PhysicsWorld world_;
  bool stepping_ = false;
};

}  // namespace zyn
