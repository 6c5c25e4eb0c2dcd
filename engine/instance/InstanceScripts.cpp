// Starting an instance's scripts.

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstanceScriptParts.h"
#include "engine/instance/uber/UberObjectComposite.h"

namespace zyn {

namespace {
// With these in force StartScripts runs through its steps without effect.
class LeastInstanceScriptParts final : public InstanceScriptParts {
 public:
  void EnsureScriptComponent(Instance&) override {}
  void Start(Instance&, const void*, const IntroRecord*, void*) override {}
  void ReleaseArgument(void*) override {}
};
}  // namespace

ServiceSlot<InstanceScriptParts>& InstanceScriptPartsSlot() {
  static LeastInstanceScriptParts least;
  static ServiceSlot<InstanceScriptParts> slot(least);
  return slot;
}

// Uses up one reference to the argument object: it is released at the end whichever branch ran,
// even when no script was started.
void Instance::StartScripts(const void* script, void* argument) {
  InstanceScriptParts& parts = InstanceScriptPartsSlot().Get();
  parts.EnsureScriptComponent(*this);
  const IntroComponent* intro = GetIntroComponent(this);
  // Stays null for an instance without an intro component, which means no script parameters.
  const IntroRecord* placement = intro != nullptr ? intro->placementRecord : nullptr;
  // Tested before the attached flag, so an instance with both goes to its composite. If no
  // composite is found, nothing starts.
  if ((flags & kUberDriven) != 0) {
    if (UberObjectComposite* composite = UberObjectComposite::FromInstance(this))
      composite->StartScripts(script, placement, argument);
  } else if ((flags & kAttached) == 0) {
    // Reached only by instances that are neither uber-driven nor attached; an attached one starts
    // nothing here.
    parts.Start(*this, script, placement, argument);
  }
  if (argument != nullptr) parts.ReleaseArgument(argument);
}

}  // namespace zyn
