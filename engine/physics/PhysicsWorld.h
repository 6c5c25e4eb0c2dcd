#pragma once
// The physics world as level changes drive it: a reset flag raised by the level teardown
// and the reset of a restore. Rigid-body physics is not built yet: this least world keeps
// the flag and counts its resets.
//
//   zyn::GetPhysicsWorld().SetResetFlag();
//   zyn::GetPhysicsWorld().Reset();

#include <cstdint>

namespace zyn {

class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  /// Asks the world to reset at its next step.
  virtual void SetResetFlag() { resetFlag = 1; }
  /// Resets the world now.
  virtual void Reset() { resetFlag = 0; }

  uint8_t resetFlag = 0;
};

/// The physics world in force (the least one unless another is installed).
PhysicsWorld& GetPhysicsWorld();
/// Installs a world (tests; null restores the least one). The caller keeps it alive.
void SetPhysicsWorld(PhysicsWorld* world);

}  // namespace zyn
