/*
 * Gives each instance its reaction state on first request, through a replaceable host service.
 * Later calls return the existing state, and an instance being removed has its state freed.
 */
#include "game/physics/families/reactions/ReactionStateHost.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/physics/families/spawning/TaggedRecordNumbering.h"

namespace zyn {

ServiceSlot<ReactionStateHost>& ReactionStateHostSlot() {
  // The default host is constructed before the slot that refers to it, and so is destroyed after
  // it.
  static LeastReactionStateHost least;
  static ServiceSlot<ReactionStateHost> slot(least);
  return slot;
}

ReactionState* EnsureReactionState(Instance& instance) {
  ReactionStateHost& host = ReactionStateHostSlot().Get();
  const ObjectComponent* object = GetObjectComponent(&instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    host.Free(instance);
    return nullptr;
  }
  if (!host.EnsureModifiableComponent(instance)) return nullptr;
  if (ReactionState* existing = host.Find(instance)) return existing;
  ReactionState* state = host.CreateAndReset(instance);
  if (state == nullptr) return nullptr;
  // Only a newly created state gets this far, so repeated calls do not number the lists again.
  NumberTaggedRecords(host.StateList(instance), kStateRecordSize, kStateRecordTag);
  NumberTaggedRecords(host.ReactionList(instance), kReactionRecordSize, kReactionRecordTag);
  return state;
}

}  // namespace zyn
