#pragma once
// The physics world as the in-game frame and level changes drive it: the simulation step
// with the game frame scale, the contact step, the collision layer's step, and a reset
// flag raised by the level teardown with the reset of a restore. Rigid-body physics is
// not built yet: its least world (LeastPhysicsWorld.h) keeps the flag and steps nothing.
//
//   zyn::PhysicsWorld& physics = zyn::GetPhysicsWorld();
//   physics.Step(flow.gameFrameScale);  ...  physics.ContactStep();  ...  physics.CollisionLayerStep();
//   physics.SetResetFlag();  physics.Reset();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  /// Asks the world to reset at its next step.
  virtual void SetResetFlag() = 0;
  /// Resets the world now.
  virtual void Reset() = 0;
  /// Advances the simulation by the game frame scale (1.0 = one 30 Hz frame).
  virtual void Step(float gameFrameScale) = 0;
  /// Reports the frame's contacts.
  virtual void ContactStep() = 0;
  /// The collision layer's per-frame step.
  virtual void CollisionLayerStep() = 0;
};

/// The slot of the physics world in force (the least one until another is installed).
ServiceSlot<PhysicsWorld>& PhysicsWorldSlot();
/// The physics world in force; never null.
PhysicsWorld& GetPhysicsWorld();

}  // namespace zyn
