#pragma once
// The idle motion: the mover stands at its spot, turning as its facing asks and keeping its
// ground probe on the ground below it. It is the motion every mover starts with and returns
// to between goals.
//
//   auto* idle = new (bfx::kCategoryMover) bfx::IdleImpl(transform, area, &state);
//   each step: idle->Update(dt);

#include "bfx/mover/motion/MotionBase.h"

namespace bfx {

class MotionState;

class IdleImpl final : public MotionBase {
 public:
  /// Stands at `transform` (its position and forward row) on `area`.
  IdleImpl(const Matrix4& transform, const AreaHandle& area, MotionState* state);

  const char* GetName() const override { return "Idle"; }
  /// The facing controller takes each request at once.
  void FaceFree() override;
  void FaceAlongPath() override;
  void FacePoint(const Vec3& point) override;
  void FaceDirection(const Vec3& direction) override;
  Vec3 GetPosition() const override;
  Matrix4 GetTransform() const override;
  void SetTransform(const Matrix4& transform, const Vec3& velocity, const AreaHandle& area) override;
  /// Turns toward the facing mode's target and steps the ground probe.
  void Update(float dt) override;
  /// A turn in place toward a point or direction.
  bool GetSteering(SteeringRecord* out) const override;

  /// Where the idle stands: the place it was made or last set at.
  const Vec3& GetHome() const { return home_; }

 private:
  MotionState* state_;
  Vec3 home_;
};

}  // namespace bfx
