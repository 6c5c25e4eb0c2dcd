/*
 * Combines two flags from separate components of an instance: the drawable's hidden bit, then the
 * collide component's collision-off bit.
 */
#include "game/components/HiddenAndIntangible.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"

namespace zyn {

bool HiddenAndIntangible(const Instance& instance) {
  const InstanceDrawable* drawable = InstanceDrawable::Of(&instance);
  // A missing drawable or collide component answers false, so an item that lacks either is not
  // taken as put away.
  if (drawable == nullptr || (drawable->flags & InstanceDrawable::kHidden) == 0) return false;
  const CollideComponent* collide = FindCollideComponent(&instance);
  return collide != nullptr && (collide->flags & CollideComponent::kCollisionOff) != 0;
}

}  // namespace zyn
