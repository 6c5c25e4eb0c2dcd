#pragma once
// How the game's IK nodes find an object's IK component: the animation runtime's array by the
// owner's handle; a fake in tests.

#include "engine/anim/ik/IKComponent.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class AnimIKComponents {
 public:
  virtual ~AnimIKComponents() = default;
  /// The owner's IK component, or null.
  virtual IKComponent* For(Instance* owner) = 0;
};

/// The animation runtime's IK components.
class RuntimeAnimIKComponents final : public AnimIKComponents {
 public:
  IKComponent* For(Instance* owner) override;
};

ServiceSlot<AnimIKComponents>& AnimIKComponentsSlot();
inline AnimIKComponents& GetAnimIKComponents() { return AnimIKComponentsSlot().Get(); }

}  // namespace zyn
