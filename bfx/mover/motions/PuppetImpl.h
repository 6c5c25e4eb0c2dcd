#pragma once
// The motion of a mover the game places directly: it only keeps the position and the
// orientation it is given, ignores facing requests and driven velocities, and never moves
// on its own.
//
//   auto* puppet = new (bfx::kCategoryMover) bfx::PuppetImpl(transform);
//   puppet->SetPuppetPosition(point);

#include "bfx/mover/motion/MotionBase.h"

namespace bfx {

class PuppetImpl final : public MotionBase {
 public:
  explicit PuppetImpl(const Matrix4& transform);

  const char* GetName() const override { return "Puppet"; }
  Vec3 GetPosition() const override { return position_; }
  Matrix4 GetTransform() const override { return MatrixFromQuatPosition(orientation_, position_); }
  void SetTransform(const Matrix4& transform, const Vec3& velocity, const AreaHandle& area) override;
  bool AcceptsSurface(Area*) override { return false; }
  void Update(float) override {}

  void SetPuppetPosition(const Vec3& position) { position_ = position; }
  void SetPuppetOrientation(const Quaternion& orientation) { orientation_ = orientation; }

 private:
  Vec3 position_;
  Quaternion orientation_;
};

}  // namespace bfx
