/*
 * Looks up an object's IK component by its handle in the animation runtime's array, behind a
 * service slot that holds this lookup from the start.
 */
#include "engine/anim/nodes/bones/AnimIKComponents.h"

#include "engine/anim/AnimationRuntime.h"
#include "engine/instance/Instance.h"

namespace zyn {

IKComponent* RuntimeAnimIKComponents::For(Instance* owner) {
  IKComponentArray* array = GetAnimationRuntime().IKComponents();
  // Without an owner or an array the answer is null.
  return owner != nullptr && array != nullptr ? array->Find(owner->handle) : nullptr;
}

ServiceSlot<AnimIKComponents>& AnimIKComponentsSlot() {
  static RuntimeAnimIKComponents runtime;
  static ServiceSlot<AnimIKComponents> slot(runtime, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
