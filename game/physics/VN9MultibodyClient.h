#pragma once
// The game's multibody client as the game start, the in-game frame and level changes
// drive it: its two start-up stages, the frame's pre-step, step (mode 2), body, joint and
// post-steps, the world's frame calls and its resets. The least client
// (LeastMultibodyClient.h) owns the physics world and steps it in stages across the
// frame's step, body step and joint step.
//
//   zyn::GetMultibodyClient().Initialise();  zyn::GetMultibodyClient().OnInitialised();
//   per frame: Step(scale, 2) ... BodyStep(scale) ... JointStep(scale) ... WorldStep(scale)
//   zyn::GetMultibodyClient().Reset();

#include "engine/core/statics/Service.h"

namespace zyn {

class PhysicsWorld;

/// The mode of the in-game frame's multibody step.
constexpr int kMultibodyFrameMode = 2;

class VN9MultibodyClient {
 public:
  virtual ~VN9MultibodyClient() = default;
  /// First stage of the start-up (game start): sizes and tunes the world.
  virtual void Initialise() = 0;
  /// Second stage, once initialised.
  virtual void OnInitialised() = 0;
  virtual void PreStep() = 0;
  /// Steps the client by the game frame scale in a mode: the world's step begins.
  virtual void Step(float gameFrameScale, int mode) = 0;
  /// Collision refresh and the first two contact stages.
  virtual void BodyStep(float gameFrameScale) = 0;
  /// The last two contact stages, the island solve and the end of the world's step.
  virtual void JointStep(float gameFrameScale) = 0;
  virtual void PostStep() = 0;
  /// The in-game frame's physics step by the game frame scale.
  virtual void WorldStep(float gameFrameScale) = 0;
  /// Reports the frame's contacts.
  virtual void ContactStep() = 0;
  /// The collision layer's per-frame step.
  virtual void CollisionLayerStep() = 0;
  /// Asks the world to reset at its next step (level teardown).
  virtual void SetWorldResetFlag() = 0;
  /// Resets the world now (restore).
  virtual void ResetWorld() = 0;
  /// Resets the client between levels.
  virtual void Reset() = 0;
  /// Resets its bodies: a restore runs both kinds (0 and 1) before Reset.
  virtual void ResetBodies(int kind) = 0;
  /// The physics world, or null before Initialise (and in stand-ins without one).
  virtual PhysicsWorld* World() = 0;
};

/// The slot of the multibody client in force (the least one until another is installed).
ServiceSlot<VN9MultibodyClient>& MultibodyClientSlot();
/// The multibody client in force; never null.
VN9MultibodyClient& GetMultibodyClient();

}  // namespace zyn
