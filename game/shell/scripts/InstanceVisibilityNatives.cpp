// The instance base's visibility natives: show or hide the instance (its drawable, its
// collision and its object flag), the same for every section of a composite, and the
// drawable alone. An object that handles messages decides for itself (it is sent
// "evActionHide" instead).

#include <cstdint>
#include <vector>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/shell/scripts/InstanceNatives.h"

namespace zyn {

namespace {

constexpr uint32_t kActionHideEvent = 0x3EC04619;
// Hidden instances carry these, as the default dispatcher's hide sets them: the collide
// component's second hidden bit (beside its collision-off flag) and the object component's
// suspended flag.
constexpr uint32_t kCollideHiddenBit = 0x02;
constexpr uint32_t kObjectSuspendedFlag = ObjectComponent::kSuspended;
// The object id whose instances handle their own hiding.
constexpr uint32_t kSelfHidingObject = 2;

void ShowDrawable(Instance& instance, bool visible) {
  if (InstanceDrawable* drawable = InstanceDrawable::Of(&instance)) {
    if (visible) drawable->Show();
    else drawable->Hide();
  }
}

// Collision follows visibility: a shown instance takes part, a hidden one leaves (its
// collision-off flag and hidden bit set; the filter back to the default when asked).
void ShowCollision(Instance& instance, bool visible, bool resetProfile) {
  CollideComponent* collide = FindCollideComponent(&instance);
  if (collide == nullptr) return;
  if (visible) {
    collide->flags &= ~kCollideHiddenBit;
    collide->ClearFlagAndWake();
  } else {
    collide->flags |= kCollideHiddenBit;
    collide->SetFlagAndWake();
    if (resetProfile) collide->ClearFilterPreset();
  }
}

// A shown instance runs its updates, a hidden one is suspended.
void SetObjectShown(Instance& instance, bool shown) {
  if (ObjectComponent* object = GetObjectComponent(&instance)) {
    if (shown) object->stateFlags &= ~kObjectSuspendedFlag;
    else object->stateFlags |= kObjectSuspendedFlag;
  }
}

bool HandlesItsMessages(const Instance& instance) {
  const ObjectComponent* object = GetObjectComponent(&instance);
  return object != nullptr && object->handlers.message != nullptr;
}

void SendHide(Instance& instance, bool visible) {
  Instance::SendMessage(&instance, kActionHideEvent, reinterpret_cast<const void*>(static_cast<uintptr_t>(visible)));
}

void VisibilityShow(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  const bool visible = BoolArgument(n, a, 0);
  if (HandlesItsMessages(*instance)) {
    SendHide(*instance, visible);
    return;
  }
  ShowDrawable(*instance, visible);
  ShowCollision(*instance, visible, false);
  SetObjectShown(*instance, visible);
}

void VisibilityHideUnhide(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  const bool hide = BoolArgument(n, a, 0);
  const bool flagOff = BoolArgument(n, a, 1);
  const bool collisionOff = BoolArgument(n, a, 2);
  std::vector<InstanceHandle> targets;
  if (const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance)) {
    for (const InstanceHandle& section : composite->sections)
      if (section.IsSet()) targets.push_back(section);
  } else {
    targets.push_back(instance->handle);
  }
  for (const InstanceHandle& handle : targets) {
    Instance* target = GetInstance(handle);
    if (target == nullptr) continue;
    ShowDrawable(*target, !hide);
    SetObjectShown(*target, !flagOff);
    ShowCollision(*target, !collisionOff, true);
  }
}

void VisibilityDrawableOnly(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  const bool visible = BoolArgument(n, a, 0);
  if (instance->objectData != nullptr && instance->objectData->objectId == kSelfHidingObject) {
    SendHide(*instance, visible);
    return;
  }
  ShowDrawable(*instance, visible);
}

constexpr BuiltNative kVisibilityNatives[] = {
    {9, &VisibilityShow},
    {11, &VisibilityHideUnhide},
    {104, &VisibilityDrawableOnly},
};

}  // namespace

std::span<const BuiltNative> InstanceVisibilityNatives() { return kVisibilityNatives; }

}  // namespace zyn
