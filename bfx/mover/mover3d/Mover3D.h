#pragma once
// The public face of a flying agent's mover, and the stepping interface its space's 3D
// movement component drives. Public calls take the middleware lock; points and orientations
// cross them in world axes.
//
//   bfx::Mover3D* flyer = bfx::CreateMover3D(position, orientation, tune);
//   flyer->GotoPos3D(goal, bfx::kStopAtGoal, false);
//   if (flyer->IsIdle3D()) ...
//   bfx::DestroyMover3D(flyer);

#include <cstdint>

#include "bfx/mover/mover3d/Mover3DTune.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/HandleTargetBase.h"
#include "bfx/runtime/handles/ResourceHandle.h"

namespace bfx {

/// Goto flags: the first byte set stops the mover at its goal.
inline constexpr uint32_t kStopAtGoal = 1;

class Mover3D : public HandleTargetBase {
 public:
  /// Heads for the goal unless it repeats the last one (or the position) and `force` is clear;
  /// ignored when the goal has no volume or no path.
  virtual void GotoPos3D(const Vec3& goal, uint32_t flags, bool force) = 0;
  /// Moves the mover to a point inside a volume (nothing outside every volume).
  virtual void WarpMover3D(const Vec3& position, const Quaternion& orientation) = 0;
  virtual void SetFrozen3D(bool frozen) = 0;
  virtual Vec3 GetPosition3D() const = 0;
  virtual Quaternion GetOrientation3D() const = 0;
  /// Zero while frozen or when the tune reports none.
  virtual Vec3 GetVelocity3D() const = 0;
  /// Arrived, or idle.
  virtual bool IsIdle3D() const = 0;
  /// The point snapped into the volume the planner finds for it from the mover's volume; the
  /// mover's position without a volume.
  virtual Vec3 GetReachablePoint3D(const Vec3& point) const = 0;
};

class Mover3DBase {
 public:
  virtual ~Mover3DBase() = default;
  virtual void Think(float dt) = 0;
  virtual void Advance(float dt) = 0;
  virtual void Finish() = 0;
};

/// A mover in the space of the handle (null when the space is gone or nothing could be made).
Mover3D* CreateMover3D(const ResourceHandle& space, const Vec3& position, const Quaternion& orientation,
                       const Mover3DTune& tune);
/// The same in the default space.
Mover3D* CreateMover3D(const Vec3& position, const Quaternion& orientation, const Mover3DTune& tune);
/// Takes the mover out of its space and deletes it.
void DestroyMover3D(Mover3D* mover);

}  // namespace bfx
