#pragma once
// What attaching and moving instances change in subsystems the instance layer sits below:
// the collide component's attach links, the instance move, the parent's dynamic segments
// and the cloth component. Until those subsystems install theirs, the least parts set the
// position directly, refuse dynamic segments and have no collide or cloth component.
//
//   zyn::ScopedService<zyn::HierarchyAttachParts> use(zyn::HierarchyAttachPartsSlot(), fake);

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class HierarchyAttachParts {
 public:
  virtual ~HierarchyAttachParts() = default;
  /// Clears the two attach link words of the instance's collide component.
  virtual void ClearCollideAttachLinks(Instance& instance) = 0;
  /// Moves the instance to a position with a full update, keeping its old position as the
  /// previous one when asked.
  virtual void MoveInstance(Instance& instance, const Vector3& position, bool recordPrevious) = 0;
  /// Adds a segment {bone, local offset, local rotation} to the instance's segment table;
  /// its model segment index, or -1 when it has no room.
  virtual int16_t AddDynamicSegment(Instance& instance, int32_t bone, const Vector3& offset, const Euler& rotation) = 0;
  /// True when the instance's collide component has a collision table.
  virtual bool HasCollisionTable(Instance& instance) = 0;
  /// The cloth component's frame update over the time step (nothing without one).
  virtual void UpdateCloth(Instance& instance, float timeStep) = 0;
};

/// The parts in force.
ServiceSlot<HierarchyAttachParts>& HierarchyAttachPartsSlot();

}  // namespace zyn
