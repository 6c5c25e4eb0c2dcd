#pragma once
// The motion of a mover sent along a direction: it moves at a fixed speed over the walkable
// surface without a path, folding its direction over edges between slopes, and may halt
// while a neighbour stands in its way ahead.
//
//   auto* locomoter = new (bfx::kCategoryMover) bfx::LocomoterImpl(transform, area, &state);
//   locomoter->MoveInDirection(direction, speed, flags);

#include <cstdint>

#include "bfx/mover/motion/MotionBase.h"
#include "bfx/mover/motions/MoveInDirectionFlags.h"

namespace bfx {

class MotionState;

class LocomoterImpl final : public MotionBase {
 public:
  /// Stands still at `transform` on `area`.
  LocomoterImpl(const Matrix4& transform, const AreaHandle& area, MotionState* state);

  const char* GetName() const override { return "MoveInDirection"; }
  void FaceFree() override;
  void FaceAlongPath() override;
  void FacePoint(const Vec3& point) override;
  void FaceDirection(const Vec3& direction) override;
  Vec3 GetPosition() const override;
  Matrix4 GetTransform() const override;
  void SetTransform(const Matrix4&, const Vec3&, const AreaHandle&) override {}
  bool AcceptsSurface(Area* area) override;
  void OnSurfaceChanged(const Vec3& oldPosition, Area* oldArea, const Vec3& newPosition, Area* newArea,
                        const Vec3& edgeAxis) override;
  void Update(float dt) override;
  /// The commanded velocity, also while halted.
  Vec3 GetVelocity() const override { return direction_ * speed_; }
  void SetDrivenVelocity(const Vec3& velocity) override;
  bool GetSteering(SteeringRecord* out) const override;
  void GetAvoidanceClass(int32_t* motion) const override;

  /// Keeps the direction's part in the plane of the area it stands on, as a unit vector.
  void MoveInDirection(const Vec3& direction, float speed, const MoveInDirectionFlags& flags);
  /// Halted for a neighbour ahead.
  bool IsBlocked() const { return blockedTime_ > 0.0f; }
  const Vec3& GetDirection() const { return direction_; }

 private:
  Vec3 Heading() const;
  bool NeighbourAhead() const;
  Vec3 InPlane(const Vec3& v) const;

  MotionState* motion_;
  Vec3 direction_{0.0f, 0.0f, 0.0f};
  float speed_ = 0.0f;
  Vec3 measuredVelocity_{0.0f, 0.0f, 0.0f};
  MoveInDirectionFlags flags_;
  float blockedTime_ = 0.0f;
  Vec3 drivenVelocity_{0.0f, 0.0f, 0.0f};
};

}  // namespace bfx
