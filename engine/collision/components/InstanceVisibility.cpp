#include "engine/collision/components/InstanceVisibility.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/containers/Array.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/uber/UberObjectComposite.h"

namespace zyn {

namespace instance_visibility {

constexpr uint32_t kActionHideEvent = 0x3EC04619;
// Hidden instances carry the collide component's second hidden bit (beside its collision-off
// flag), as the default dispatcher's hide sets them.
constexpr uint32_t kCollideHiddenBit = 0x02;

// Collision follows visibility: a shown instance takes part, a hidden one leaves (its
// collision-off flag and hidden bit set; the filter back to the default when asked).
void SetCollisionOff(Instance& instance, bool off, bool resetProfile) {
  CollideComponent* collide = FindCollideComponent(&instance);
  if (collide == nullptr) return;
  if (!off) {
    collide->flags &= ~kCollideHiddenBit;
    collide->ClearFlagAndWake();
    return;
  }
  collide->flags |= kCollideHiddenBit;
  collide->SetFlagAndWake();
  if (resetProfile) collide->ClearFilterPreset();
}

// A hidden instance's updates are suspended.
void SetSuspended(Instance& instance, bool suspended) {
  if (ObjectComponent* object = GetObjectComponent(&instance)) {
    if (suspended) object->stateFlags |= ObjectComponent::kSuspended;
    else object->stateFlags &= ~ObjectComponent::kSuspended;
  }
}

bool HandlesItsMessages(const Instance& instance) {
  const ObjectComponent* object = GetObjectComponent(&instance);
  return object != nullptr && object->handlers.message != nullptr;
}

}  // namespace instance_visibility

void SetDrawableHidden(Instance& instance, bool hidden) {
  if (InstanceDrawable* drawable = InstanceDrawable::Of(&instance)) {
    if (hidden) drawable->Hide();
    else drawable->Show();
  }
}

void SendHideMessage(Instance& instance, bool hidden) {
  // The handlers read a non-null argument as "hide".
  Instance::SendMessage(&instance, instance_visibility::kActionHideEvent,
                        reinterpret_cast<const void*>(static_cast<uintptr_t>(hidden)));
}

void SetInstanceHidden(Instance& instance, bool hidden) {
  namespace iv = instance_visibility;
  if (iv::HandlesItsMessages(instance)) {
    SendHideMessage(instance, hidden);
    return;
  }
  SetDrawableHidden(instance, hidden);
  iv::SetCollisionOff(instance, hidden, false);
  iv::SetSuspended(instance, hidden);
}

void HideInstanceParts(Instance& instance, bool hideDrawable, bool suspend, bool collisionOff) {
  namespace iv = instance_visibility;
  // The sections are named first: hiding one may not change the composite's list under us.
  Array<InstanceHandle> targets;
  if (const UberObjectComposite* composite = UberObjectComposite::FromInstance(&instance)) {
    for (const InstanceHandle& section : composite->sections)
      if (section.IsSet()) targets.PushBack(section);
  } else {
    targets.PushBack(instance.handle);
  }
  for (uint32_t i = 0; i < targets.Count(); ++i) {
    Instance* target = GetInstance(targets[i]);
    if (target == nullptr) continue;
    SetDrawableHidden(*target, hideDrawable);
    iv::SetSuspended(*target, suspend);
    iv::SetCollisionOff(*target, collisionOff, true);
  }
}

}  // namespace zyn
