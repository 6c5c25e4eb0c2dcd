/*
 * Removes family objects from the world, either at once or when a countdown in the family state
 * runs out. Starting the countdown and ticking it both read the despawn time from the object's
 * record, so an object without one is never despawned by the tick.
 */
#include "game/components/families/FamilyDespawn.h"

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "game/components/families/FamilyObjectRecord.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/FamilyState.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

void Despawn(Instance& instance) {
  if (HierarchyComponent* links = HierarchyComponent::Of(&instance)) {
    if (links->firstChild != nullptr) links->DetachChildren();
    links->Detach();
  }
  GetRenderNeighbour().StopEffects(instance, kAllEffects);
  KillUnlessQueued(instance);
}

void StartDespawnCountdown(Instance& instance) {
  const FamilyObjectRecord record = ReadFamilyObjectRecord(instance);
  FamilyState* state = FindFamilyState(&instance);
  if (record.HasDespawnTime() && state != nullptr) state->countdown = record.despawnTime;
  // Runs even when no countdown was started.
  GetMultibodyClient().RemoveInstance(instance);
}

void TickDespawnCountdown(Instance& instance) {
  if (!ReadFamilyObjectRecord(instance).HasDespawnTime()) return;
  FamilyState* state = FindFamilyState(&instance);
  if (state == nullptr) return;
  // Example: a despawn time of 90 with a frame time of 1 reaches 0 on the 90th tick.
  state->countdown -= GetShellNeighbour().FrameTime();
  if (state->countdown <= 0.0f) Despawn(instance);
}

}  // namespace zyn
