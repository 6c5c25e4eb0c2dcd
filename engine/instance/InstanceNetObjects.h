#pragma once
// What the instance layer asks of the replicated object that mirrors an instance (its
// `netHandle`): whether it still resolves, whether this station holds its master copy with
// no operation pending, and letting it go of the instance. The network layer installs its
// own; until then no handle resolves, so every instance is its own master.
//
//   if (instance->IsNetMaster()) ...                    // change state the replica mirrors

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InstanceNetObjects {
 public:
  virtual ~InstanceNetObjects() = default;
  /// True when the handle names a replicated object that exists.
  virtual bool Resolves(uint32_t handle) = 0;
  /// True when this station holds the object's master copy and no operation is pending on it.
  virtual bool IsMasterCopy(uint32_t handle) = 0;
  /// Tells the replicated object to let go of the instance.
  virtual void LetGo(uint32_t handle, Instance& instance) = 0;
};

/// The replicated objects in force.
ServiceSlot<InstanceNetObjects>& InstanceNetObjectsSlot();

}  // namespace zyn
