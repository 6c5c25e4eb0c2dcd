#include "game/net/components/NetDestructibleComponent.h"

#include "game/physics/components/DestructibleComponent.h"

namespace zyn {

bool NetDestructibleComponent::SetDestroyed(bool children) {
  if (!IsSettledMaster() || mDestructibleState.mbDestroyed) return false;
  mDestructibleState.mbDestroyedChildren = children;
  mDestructibleState.mbDestroyed = true;
  UpdateDataSet(&mDestructibleState);
  return true;
}

void NetDestructibleComponent::ApplyTo(DestructibleComponent& component) const {
  if (mDestructibleState.mbDestroyed) component.Break(mDestructibleState.mbDestroyedChildren, true);
}

}  // namespace zyn
