/*
 * Replicates a destructible's one-time break. The master records it in the dataset and sends it; a
 * duplica applies it when the update ends, or on binding if the component was not there yet.
 */
#include "game/net/components/NetDestructibleComponent.h"

#include "game/net/components/NetDestructibleComponentState.h"
#include "game/physics/components/DestructibleComponent.h"
#include "game/physics/components/DestructibleComponentArray.h"
#include "net/objects/DOOperations.h"

namespace zyn {

bool NetDestructibleComponent::SetDestroyed(bool children) {
  // A later call changes nothing: after SetDestroyed(false), SetDestroyed(true) returns false and
  // the children flag stays false.
  if (!IsSettledMaster() || mDestructibleState.mbDestroyed) return false;
  mDestructibleState.mbDestroyedChildren = children;
  mDestructibleState.mbDestroyed = true;
  // Both flags are set by now, so a single update carries them together.
  UpdateDataSet(&mDestructibleState);
  return true;
}

void NetDestructibleComponent::ApplyTo(DestructibleComponent& component) const {
  if (mDestructibleState.mbDestroyed) component.Break(mDestructibleState.mbDestroyedChildren, true);
}

DestructibleComponent* NetDestructibleComponent::FindDestructible() const {
  return FindDestructibleComponent(GetOwnerInstance());
}

ISavableComponent* NetDestructibleComponent::FindGameComponent() const { return FindDestructible(); }

void NetDestructibleComponent::Initialize() {
  // Covers a destruction received before the component existed, which AfterOperation had nothing
  // to apply to.
  if (BindToGameComponent()) ApplyTo(*FindDestructible());
}

void NetDestructibleComponentState::AfterOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet) return;
  Corvane::DuplicatedObject* target = operation.GetTarget();
  // The master is left out because its state is the source of the update, not something received.
  if (target == nullptr || target->IsADuplicationMaster() ||
      !target->IsAKindOf(NetDestructibleComponent::StaticClassId()))
    return;
  const auto* twin = static_cast<NetDestructibleComponent*>(target);
  if (DestructibleComponent* component = twin->FindDestructible()) twin->ApplyTo(*component);
}

}  // namespace zyn
