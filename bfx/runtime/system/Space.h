#pragma once
// A space of the navigation world: its placement in the host's world (position and
// orientation, with the transforms both ways) and one component per module slot. All
// middleware geometry inside a space is in its coordinates. The world keeps the spaces in
// creation order and the default space that calls without a space use.
//
//   bfx::Space* space = bfx::GetDefaultSpace();
//   bfx::Vec3 local = space->WorldToLocal(worldPoint);

#include <cstdint>

#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/HandleTargetBase.h"
#include "bfx/runtime/system/ModuleRegistry.h"

namespace bfx {

class Space : public HandleTargetBase {
 public:
  /// A space at the origin with the world's axes; each registered module adds its component.
  Space(int32_t id, const ModuleRegistry& modules);
  ~Space() override;

  int32_t GetId() const { return id_; }
  const Vec3& GetPosition() const { return position_; }
  const Quaternion& GetOrientation() const { return orientation_; }
  const Quaternion& GetInverseOrientation() const { return inverseOrientation_; }
  const Matrix4& GetSpaceToWorld() const { return spaceToWorld_; }
  const Matrix4& GetWorldToSpace() const { return worldToSpace_; }
  /// The component at a module slot, or null.
  SpaceComponent* GetComponent(uint32_t slot) const { return slot < kModuleSlotCount ? components_[slot] : nullptr; }
  /// Stores a module's component (the space owns it from here on).
  void SetComponent(uint32_t slot, SpaceComponent* component);

  /// A world point in the space's coordinates, and back.
  Vec3 WorldToLocal(const Vec3& point) const { return TransformPoint(point, worldToSpace_); }
  Vec3 LocalToWorld(const Vec3& point) const { return TransformPoint(point, spaceToWorld_); }

  /// A world orientation, normalised, in the space's axes.
  Quaternion ToSpaceOrientation(const Quaternion& orientation) const {
    return QuatMultiply(inverseOrientation_, QuatNormalize(orientation));
  }

  /// Moves the space by `offset` and rebuilds its transforms.
  void Shift(const Vec3& offset);

  /// Updates every component in slot order, then simulates every one in slot order.
  void Step(float dt);

 private:
  int32_t id_;
  Vec3 position_{0.0f, 0.0f, 0.0f};
  Quaternion orientation_ = kIdentityQuaternion;
  Quaternion inverseOrientation_ = kIdentityQuaternion;
  Matrix4 spaceToWorld_;
  Matrix4 worldToSpace_;
  SpaceComponent* components_[kModuleSlotCount] = {};
};

}  // namespace bfx
