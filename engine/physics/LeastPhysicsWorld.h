#pragma once
// The physics world until rigid-body physics is built: it keeps the reset flag and steps
// nothing.

#include "engine/physics/PhysicsWorld.h"

namespace zyn {

class LeastPhysicsWorld final : public PhysicsWorld {
 public:
  void SetResetFlag() override { resetFlag_ = 1; }
  void Reset() override { resetFlag_ = 0; }
  void Step(float) override {}
  void ContactStep() override {}
  void CollisionLayerStep() override {}

 private:
  uint8_t resetFlag_ = 0;
};

}  // namespace zyn
