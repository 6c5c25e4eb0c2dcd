#pragma once
// The steps of an instance's removal that belong to other subsystems (the notifier, the
// action graphs, the saved-state pool, the hierarchy, lights, physics and every component
// the instance layer does not own), called by Instance::Remove in its fixed order. Until
// those subsystems install theirs, the least steps do nothing.
//
//   zyn::ScopedService<zyn::InstanceRemovalSteps> use(zyn::InstanceRemovalStepsSlot(), fake);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InstanceRemovalSteps {
 public:
  virtual ~InstanceRemovalSteps() = default;
  /// Releases the spatial entry and drops the birth waits the instance holds.
  virtual void ReleaseEntries(Instance& instance) = 0;
  /// Tells the game notifier and unregisters the instance from the action graphs.
  virtual void Announce(Instance& instance) = 0;
  /// Drops the instance's saved record for good (removal kind 0 without kept state).
  virtual void DropSavedRecords(Instance& instance) = 0;
  /// Detaches it from its parent and its children, and removes its dynamic lights.
  virtual void Detach(Instance& instance) = 0;
  /// Records a dead instance's unique id in the saved-state pool.
  virtual void MarkDead(Instance& instance) = 0;
  /// Destroys the components the instance layer does not own, in removal order, and takes
  /// the instance out of the collision world.
  virtual void DestroyComponents(Instance& instance) = 0;
  /// Releases the object data's use.
  virtual void ReleaseObject(Instance& instance) = 0;
};

/// The steps in force.
ServiceSlot<InstanceRemovalSteps>& InstanceRemovalStepsSlot();

}  // namespace zyn
