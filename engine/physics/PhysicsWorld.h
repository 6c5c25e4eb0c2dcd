#pragma once
// The physics world as the in-game frame and level changes drive it: the simulation step
// with the game frame scale, the contact step, the collision layer's step, and a reset
// flag raised by the level teardown with the reset of a restore. Rigid-body physics is
// not built yet: this least world keeps the flag, counts its resets and steps nothing.
//
//   zyn::PhysicsWorld& physics = zyn::GetPhysicsWorld();
//   physics.Step(flow.gameFrameScale);  ...  physics.ContactStep();  ...  physics.CollisionLayerStep();
//   physics.SetResetFlag();  physics.Reset();

#include <cstdint>

namespace zyn {

class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  /// Asks the world to reset at its next step.
  virtual void SetResetFlag() { resetFlag = 1; }
  /// Resets the world now.
  virtual void Reset() { resetFlag = 0; }
  /// Advances the simulation by the game frame scale (1.0 = one 30 Hz frame).
  virtual void Step(float /*gameFrameScale*/) {}
  /// Reports the frame's contacts.
  virtual void ContactStep() {}
  /// The collision layer's per-frame step.
  virtual void CollisionLayerStep() {}

  uint8_t resetFlag = 0;
};

/// The physics world in force (the least one unless another is installed).
PhysicsWorld& GetPhysicsWorld();
/// Installs a world (tests; null restores the least one). The caller keeps it alive.
void SetPhysicsWorld(PhysicsWorld* world);

}  // namespace zyn
