/*
 * Keeps at most one animated component per instance in a single shared array, addressed by the
 * slot index and unique id of the owner's handle. Creation resolves the graph set from the owner's
 * object record and piece, then builds the component in the owner's slot. Lookup and destruction
 * go through that same handle.
 */
#include "engine/anim/graph/components/AnimatedComponentArray.h"

#include "engine/anim/graph/components/AnimatedInstances.h"

#include "engine/anim/graph/AnimGraphLoadCheck.h"
#include "engine/anim/graph/AnimGraphSetRegistry.h"
#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

AnimGraphSet* FindAnimGraphSetOf(const Instance& owner) {
  if (owner.objectData == nullptr) return nullptr;
  const ObjectRecord* record = FindObjectRecord(owner.objectData->objectId);
  if (record == nullptr || record->data == nullptr) return nullptr;
  return AnimGraphSets().Find(AnimGraphSourceOf(*record).objectName, AnimGraphPieceOf(owner));
}

AnimatedComponentArray& AnimatedComponents() {
  // The named values are made first so they outlive the array: a component's destructor
  // unbinds its built-in values from its owner's table.
  NamedValueComponentArray();
  static AnimatedComponentArray array;
  return array;
}

AnimatedComponent* CreateAnimatedComponent(Instance& owner, const Skeleton& skeleton) {
  return AnimatedComponents().Add(owner.handle.slotIndex, owner.handle.uniqueId, &owner, skeleton, FindAnimGraphSetOf(owner));
}

AnimatedComponent* FindAnimatedComponent(const Instance& owner) {
  return AnimatedComponents().Find(owner.handle.slotIndex, owner.handle.uniqueId);
}

void DestroyAnimatedComponent(const Instance& owner) {
  ForgetAnimatedByFamily(owner);
  AnimatedComponent* animated = FindAnimatedComponent(owner);
  if (animated == nullptr) return;
  // Remove is given only the slot, so the lookup above, which also passes the unique id, must
  // succeed first. The graph is stopped while the component is still whole.
  animated->StopGraph();
  AnimatedComponents().Remove(owner.handle.slotIndex);
}

}  // namespace zyn
