#pragma once
// The game's markup line parts: the joint that holds a line's owner and attached object
// together is a real joint of the owner body's physics world. Primitive positions, the
// drawable, the loose rope pieces and the break effect are still the least parts' (no
// drawing or rope simulation is reachable from here yet).
//
//   zyn::InstallPhysicsMarkupLineParts();   // start-up, once

#include "game/components/markups/MarkupLineParts.h"

namespace zyn {

class PhysicsMarkupLineParts final : public MarkupLineParts {
 public:
  Vector3 PrimitivePosition(Instance& owner, int32_t index) override { return least_.PrimitivePosition(owner, index); }
  /// Between the attached object's rigid body (the world without one) and the owner's, at
  /// the line's start; null when the owner has no body or its world has no joint left.
  void* CreateJoint(const MarkupJointRequest& request) override;
  /// Gives the joint back to its world without calling the break notice.
  void FreeJoint(void* joint) override;
  void* CreateDrawable(Instance& owner, uint32_t asset) override { return least_.CreateDrawable(owner, asset); }
  void PlaceDrawable(void* drawable, const Matrix& world) override { least_.PlaceDrawable(drawable, world); }
  void ReleaseDrawable(void* drawable) override { least_.ReleaseDrawable(drawable); }
  void* CreateRope(const MarkupRopeRequest& request) override { return least_.CreateRope(request); }
  void StepRope(void* rope, const Vector3* pin, float frames) override { least_.StepRope(rope, pin, frames); }
  void DestroyRope(void* rope) override { least_.DestroyRope(rope); }
  void StartEffect(Instance& owner, uint32_t effect, const Vector3& at) override {
    least_.StartEffect(owner, effect, at);
  }

 private:
  LeastMarkupLineParts least_;
};

/// Puts the game's parts in force for good.
void InstallPhysicsMarkupLineParts();

}  // namespace zyn
