#pragma once
// A system component that only carries a state its owner sets, for parts of the kit that
// are driven directly rather than through a group ("Join processing", "Fault processing",
// "DOCore state").
//
//   Corvane::ComponentState state(u"DOCore state");
//   state.SetState(Corvane::SystemComponent::kTerminating);

#include "net/kit/components/SystemComponent.h"

namespace Corvane {

class ComponentState final : public SystemComponent {
 public:
  explicit ComponentState(const char16_t* name) : SystemComponent(name) {}
  const char16_t* GetTypeName() const override { return u"ComponentState"; }
  /// The state as its owner set it; nothing else moves it, so there is nothing to update
  /// first (GetState's answer, without its calls).
  State GetSetState() const { return GetStoredState(); }
};

}  // namespace Corvane
