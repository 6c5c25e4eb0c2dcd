/*
 * Gives the grapple item a fresh rope at set-up, or frees its rope when the object component marks
 * the item as being removed. The carried-item parts create and free the rope; the hooked target is
 * held only by weak reference.
 */
#include "game/physics/families/ropes/GrappleItem.h"

#include "engine/core/refcount/WeakRef.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/physics/families/thrown/CarriedItemParts.h"

namespace zyn {

void SetUpGrappleItem(Instance& instance) {
  CarriedItemParts& parts = CarriedItemPartsSlot().Get();
  GrappleItemState* state = parts.GrappleState(instance);
  if (state == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(&instance);
  // An instance without an object component counts as not being removed.
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    parts.FreeGrappleRope(state->rope);
    state->rope = nullptr;
    return;
  }
  // A rope left from an earlier set-up would be lost when replaced.
  if (state->rope != nullptr) parts.FreeGrappleRope(state->rope);
  state->rope = parts.CreateGrappleRope(instance);
  state->flags = 0;
  state->second = 0;
  // The new rope must not start with the last one's target.
  WeakRef::Release(state->hookedTarget);
  state->flags |= GrappleItemState::kSetUp;
}

RCObject* ResolveHookedTarget(GrappleItemState& state) { return WeakRef::Resolve(state.hookedTarget); }

}  // namespace zyn
