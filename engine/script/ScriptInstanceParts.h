#pragma once
// Starting an instance's scripts through its script component: the component is made on
// demand, the start creates the script object from the placement's script (a
// PlacementScript, or null for the class the object data or the game names), and the
// spawn's reference to the argument object is dropped at the end.
//
//   zyn::InstallScriptInstanceParts();       // the game's script layer, at start-up
//   instance->StartScripts(nullptr, nullptr);  // a birth

#include "engine/instance/InstanceScriptParts.h"

namespace zyn {

class ScriptInstanceParts final : public InstanceScriptParts {
 public:
  void EnsureScriptComponent(Instance& instance) override;
  void Start(Instance& instance, const void* script, const IntroRecord* placement, void* argument) override;
  /// The argument is a script object the spawn holds one strong reference to.
  void ReleaseArgument(void* argument) override;
};

/// Installs the parts for good.
void InstallScriptInstanceParts();

}  // namespace zyn
