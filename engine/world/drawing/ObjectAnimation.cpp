/*
 * Starts an object's animation on its instance's animation component, creating the component first
 * when the instance has none. Both play calls get it from EnsureAnimComponent, then use the
 * GameInstanceParts service to start the animation before setting the channel's mode. The
 * component is filed as an instance extension, so later calls find and reuse it.
 */
#include "engine/world/drawing/ObjectAnimation.h"

#include "engine/instance/GameInstanceParts.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

// Channel play modes: loop; play to the end.
constexpr uint32_t kLoop = 1;
constexpr uint32_t kPlayToEnd = 2;

// The instance's animation component, made with the placement's set when it has none.
void* EnsureAnimComponent(Instance& instance) {
  if (void* component = instance.FindExtension(kAnimComponentExtension)) return component;
  CreateAnimComponentOnDemand(instance, GameInstancePartsSlot().Get().DefaultAnimationSet(instance));
  // Looked up again because creation returns nothing and may file no component; callers must
  // handle null.
  return instance.FindExtension(kAnimComponentExtension);
}

}  // namespace

// Does not check for an existing component, so EnsureAnimComponent looks first.
void CreateAnimComponentOnDemand(Instance& instance, int32_t animationSet) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr || transform->current == nullptr) return;
  void* component = GameInstancePartsSlot().Get().CreateAnimComponentForSet(instance, animationSet);
  if (component != nullptr) instance.SetExtension(kAnimComponentExtension, component);
}

int32_t PlayObjectAnimLooped(Instance& instance, uint32_t animation) {
  void* component = EnsureAnimComponent(instance);
  if (component == nullptr || animation == kNoObjectAnimation) return component != nullptr ? 1 : 0;
  GameInstanceParts& parts = GameInstancePartsSlot().Get();
  // Only the low 16 bits reach the service, while the test against 255 uses the full value.
  parts.PlayAnim(component, 0, 0, static_cast<uint16_t>(animation));
  return parts.SetChannelMode(component, 0, 0, kLoop);
}

void PlayObjectAnimOnce(Instance& instance, uint32_t animation) {
  void* component = EnsureAnimComponent(instance);
  if (component == nullptr || animation == kNoObjectAnimation) return;
  GameInstanceParts& parts = GameInstancePartsSlot().Get();
  parts.PlayAnim(component, 0, 0, static_cast<uint16_t>(animation));
  parts.SetChannelMode(component, 0, 0, kPlayToEnd);
}

}  // namespace zyn
