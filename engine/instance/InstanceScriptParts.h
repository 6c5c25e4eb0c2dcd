#pragma once
// What starting an instance's scripts asks of the script layer: the script component, the
// start itself and the release of the argument object's reference. Until the script layer
// installs its own, nothing starts.
//
//   instance->StartScripts(overrideScript, argument);        // see Instance.h
//   zyn::ScopedService<zyn::InstanceScriptParts> use(zyn::InstanceScriptPartsSlot(), fake);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct IntroRecord;

class InstanceScriptParts {
 public:
  virtual ~InstanceScriptParts() = default;
  /// Creates the instance's script component unless it has one.
  virtual void EnsureScriptComponent(Instance& instance) = 0;
  /// Starts the script (null: the object's own) with the placement's script parameters
  /// (null placement: none) and the argument object.
  virtual void Start(Instance& instance, const void* script, const IntroRecord* placement, void* argument) = 0;
  /// Drops the instance's reference to the argument object.
  virtual void ReleaseArgument(void* argument) = 0;
};

/// The parts in force.
ServiceSlot<InstanceScriptParts>& InstanceScriptPartsSlot();

}  // namespace zyn
