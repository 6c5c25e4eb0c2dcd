#pragma once
// The game's markup line parts: the joint that holds a line's owner and attached object
// together is a real joint of the owner body's physics world, and the loose pieces of a broken
// line are rope simulations of the line's rope description, each drawn by a rope renderable
// that follows its particles. Primitive positions, the drawable at the end and the break
// effect are still the least parts'.
//
//   zyn::InstallPhysicsMarkupLineParts();   // start-up, once

#include "game/components/markups/MarkupLineParts.h"

namespace zyn {

class RopeRenderable;
class RopeSim;

/// One loose piece of a broken line: its simulation and the renderable bound to it.
struct MarkupRopePiece {
  RopeSim* rope;
  RopeRenderable* drawable;  ///< null when none could be had
};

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
  /// A `MarkupRopePiece` laid out straight from `from` to `to` with the request's length, its
  /// renderable hidden; null when the description makes no rope.
  void* CreateRope(const MarkupRopeRequest& request) override;
  /// Holds the last particle at the pin, steps the rope and shows the renderable along it.
  void StepRope(void* rope, const Vector3* pin, float frames) override;
  /// Takes the rope off the global list and frees it with its renderable.
  void DestroyRope(void* rope) override;
  void StartEffect(Instance& owner, uint32_t effect, const Vector3& at) override {
    least_.StartEffect(owner, effect, at);
  }

 private:
  LeastMarkupLineParts least_;
};

/// Puts the game's parts in force for good.
void InstallPhysicsMarkupLineParts();

}  // namespace zyn
