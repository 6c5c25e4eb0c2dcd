/*
 * Takes instances out of the world, either at once or through a pending list that is worked off at
 * a safe point. Queueing sets a flag on the instance and puts its pointer in the list; the flag
 * decides, and the list merely says where to look. ProcessPendingInstanceRemovals sorts the listed
 * instances into revived, waiting, player and due ones, and hands the due ones to the same fixed
 * teardown that RemoveInstance uses. Work owned by other subsystems goes through the removal steps
 * and hierarchy links in their service slots.
 */
#include "engine/instance/lifecycle/InstanceRemoval.h"

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/InstanceHierarchyLinks.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/instance/lifecycle/PendingRemovalList.h"
#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

namespace {

constexpr EventId kControlRemove = MakeEventId("evControlRemove");

// Two of these steps do act: ReleaseEntries gives back the spatial entry and nulls the pointer, so
// a second call releases nothing, and Detach zeroes the lighting cell key.
class LeastInstanceRemovalSteps final : public InstanceRemovalSteps {
 public:
  void ReleaseEntries(Instance& instance) override {
    if (instance.spatialEntry != nullptr) DrawableSceneSlot().Get().ReleaseEntity(instance.spatialEntry);
    instance.spatialEntry = nullptr;
  }
  void Announce(Instance&) override {}
  void DropSavedRecords(Instance&) override {}
  void Detach(Instance& instance) override { instance.lightingCellKey = 0; }
  void MarkDead(Instance&) override {}
  void DestroyComponents(Instance&) override {}
  void ReleaseObject(Instance&) override {}
};

// Reporting no children makes the child walks below end at once.
class LeastInstanceHierarchyLinks final : public InstanceHierarchyLinks {
 public:
  Instance* FirstChild(Instance&) override { return nullptr; }
  Instance* NextSibling(Instance&) override { return nullptr; }
  uint32_t LinkedPlacementId(Instance&) override { return 0; }
};

// Constant-initialised: queueing reaches it without a guarded static.
PendingRemovalList g_pendingRemovals;

PendingRemovalList& PendingRemovals() { return g_pendingRemovals; }

// The instance whose flags decide: the parent of an attached instance, else itself.
Instance& Judge(Instance& instance) {
  // Both the attached flag and a parent pointer are needed; an attached instance with a null
  // parent is judged by its own flags.
  return (instance.flags & Instance::kAttached) != 0 && instance.parent != nullptr ? *instance.parent : instance;
}

bool IsQueued(const Instance& instance) {
  // Unlike Judge, this looks at the parent whether or not the instance is flagged as attached. A
  // child therefore counts as queued as soon as its parent is, without being in the pending list
  // itself.
  const bool self = (instance.flags & Instance::kQueuedForRemoval) != 0;
  const bool parent = instance.parent != nullptr && (instance.parent->flags & Instance::kQueuedForRemoval) != 0;
  return self || parent;
}

bool IsPlayerObject(const Instance& instance) {
  return instance.objectData != nullptr && (instance.objectData->flagWord & ObjectData::kPlayerObject) != 0;
}

// `object` is the instance's object component as the caller found it (null for none).
void DestroyOwnComponents(Instance& instance, ObjectComponent* object) {
  // The stream and intro components are looked up again by handle because the steps that ran
  // before may have removed them; a missing one is skipped.
  const InstanceHandle h = instance.handle;
  ComponentTable<StreamComponent>& streams = StreamComponentTable();
  if (StreamComponent* stream = streams.Find(h.slotIndex, h.uniqueId)) streams.Remove(stream);
  ComponentTable<IntroComponent>& intros = IntroComponentTable();
  if (IntroComponent* intro = intros.Find(h.slotIndex, h.uniqueId)) intros.Remove(intro);
  if (object != nullptr) ObjectComponentTable().Remove(object);
  DestroyUserDataComponent(instance);
  // Only an instance with a spline component has anything for the spline layer to destroy.
  if (instance.spline != nullptr) InstanceSplinePartsSlot().Get().Destroy(instance);
  DestroyGameFlagComponent(instance);
}

}  // namespace

ServiceSlot<InstanceHierarchyLinks>& InstanceHierarchyLinksSlot() {
  static LeastInstanceHierarchyLinks least;
  static ServiceSlot<InstanceHierarchyLinks> slot(least);
  return slot;
}

ServiceSlot<InstanceRemovalSteps>& InstanceRemovalStepsSlot() {
  static LeastInstanceRemovalSteps least;
  static ServiceSlot<InstanceRemovalSteps> slot(least);
  return slot;
}

void QueueInstanceRemoval(Instance& instance) {
  if (IsQueued(instance)) return;
  instance.flags |= Instance::kQueuedForRemoval;
  PendingRemovals().Insert(&instance);
}

void KillInstance(Instance& instance) {
  ObjectComponent* object = GetObjectComponent(&instance);
  // A kept instance would be taken off the queue by ProcessPendingInstanceRemovals instead of
  // being removed, so a death has to clear this first.
  if (object != nullptr) object->stateFlags &= ~ObjectComponent::kKept;
  const uint32_t linked = InstanceHierarchyLinksSlot().Get().LinkedPlacementId(instance);
  if (Instance* placed = FindInstanceByIntroID(linked)) {
    if (ObjectComponent* placedObject = GetObjectComponent(placed)) placedObject->ClearFlag200();
  }
  // RemoveFoundInstance reads this flag later and calls MarkDead for it. An instance without an
  // object component is still queued, but leaves no such mark.
  if (object != nullptr) object->stateFlags |= ObjectComponent::kDead;
  QueueInstanceRemoval(instance);
}

void QueueInstanceRemovalOfChildren(Instance& instance, bool clearKept) {
  InstanceHierarchyLinks& links = InstanceHierarchyLinksSlot().Get();
  for (Instance* child = links.FirstChild(instance); child != nullptr; child = links.NextSibling(*child)) {
    // Grandchildren go first because IsQueued also looks at the parent: once the child carries the
    // flag, queueing its own children would return early and they would not enter the pending
    // list.
    QueueInstanceRemovalOfChildren(*child, clearKept);
    if (clearKept) {
      if (ObjectComponent* object = GetObjectComponent(child)) object->stateFlags &= ~ObjectComponent::kKept;
    }
    QueueInstanceRemoval(*child);
  }
}

void RemoveInstanceChildren(Instance& instance) {
  InstanceHierarchyLinks& links = InstanceHierarchyLinksSlot().Get();
  for (Instance* child = links.FirstChild(instance); child != nullptr;) {
    Instance* next = links.NextSibling(*child);  // read before the child's slot is freed
    RemoveInstanceChildren(*child);
    RemoveInstance(*child, RemovalKind::kGone, true);
    child = next;
  }
}

bool UnqueueInstance(Instance& instance) {
  // The entry stays in the pending list; the next processing finds the flag cleared and drops it.
  // The parent's flag is untouched, so the instance still counts as queued while its parent is.
  if (!IsQueued(instance)) return false;
  instance.flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  return true;
}

void ForgetInstanceRemoval(Instance& instance) { PendingRemovals().Erase(&instance); }

uint32_t GetPendingRemovalCount() { return PendingRemovals().Count(); }

bool GetAcceptsMessages(const Instance& instance) {
  return (Judge(const_cast<Instance&>(instance)).flags & Instance::kAcceptsMessagesWhileQueued) != 0;
}

void ToggleAcceptsMessages(Instance& instance) { Judge(instance).flags ^= Instance::kAcceptsMessagesWhileQueued; }

void ClearAcceptsMessages(Instance& instance) {
  Judge(instance).flags &= static_cast<uint16_t>(~Instance::kAcceptsMessagesWhileQueued);
}

namespace {

// RemoveInstance for a caller that has just found the instance's object component (null for
// none) and the removal steps in force.
void RemoveFoundInstance(Instance& instance, ObjectComponent* object, RemovalKind kind, bool forget,
                         InstanceRemovalSteps& steps) {
  // Uber families get the first chance at the removal. When their layer returns true it has dealt
  // with the instance, and none of the steps below run.
  if (object != nullptr && IsUberFamily(object->familyId) && UberObjectsSlot().Get().Remove(instance, kind, forget))
    return;
  // The flags are copied once, so the decisions below rest on the state at the start even if a
  // step changes the component.
  const uint32_t state = object != nullptr ? object->stateFlags : 0;
  steps.ReleaseEntries(instance);
  steps.Announce(instance);
  // Saved records survive when the instance leaves with its unit or keeps its state, so that a
  // later birth can take them back.
  if (kind == RemovalKind::kGone && (state & ObjectComponent::kKeepsState) == 0) steps.DropSavedRecords(instance);
  if (EventManager* events = GetEventManager()) events->Broadcast(kControlRemove, &instance, 0, nullptr, 0);
  steps.Detach(instance);
  if ((state & ObjectComponent::kDead) != 0) steps.MarkDead(instance);
  if (object != nullptr && (state & ObjectComponent::kRunsOnRemove) != 0) {
    // The mark is set before the callback, so code reached from OnRemove can see that this removal
    // is already under way.
    object->stateFlags |= ObjectComponent::kBeingRemoved;
    object->OnRemove(GetFrameTimeScale().Record());
  }
  // The id is erased after the event and the removal callback, so both run while the instance is
  // still registered under it. The slot is freed last because the steps in between still work on
  // the instance.
  EraseUniqueId(instance);
  steps.DestroyComponents(instance);
  DestroyOwnComponents(instance, object);  // the object component goes here only
  steps.ReleaseObject(instance);
  instance.ReleaseNetObject();
  if (forget) ForgetInstanceRemoval(instance);
  FreeInstanceSlot(instance.handle.slotIndex);
}

}  // namespace

void RemoveInstance(Instance& instance, RemovalKind kind, bool forget) {
  RemoveFoundInstance(instance, GetObjectComponent(&instance), kind, forget, InstanceRemovalStepsSlot().Get());
}

void ProcessPendingInstanceRemovals(RemovalKind kind, bool clearPermissions, bool keepPlayers) {
  PendingRemovalList& pending = PendingRemovals();
  // Handles, not pointers: a removal may remove (and free) others on the list.
  Array<InstanceHandle> snapshot;
  snapshot.Reserve(pending.Count());
  for (uint32_t place = 0; place < pending.Count();) {
    const Instance* member = pending.At(place);
    if (!member->handle.IsSet()) {
      // The place is not advanced after erasing, so whichever entry takes it over is examined as
      // well.
      pending.EraseAt(place);  // removed without being forgotten: its slot is free
      continue;
    }
    snapshot.PushBack(member->handle);
    ++place;
  }
  Array<InstanceHandle> players;
  ComponentTable<ObjectComponent>& objects = ObjectComponentTable();
  InstanceRemovalSteps& steps = InstanceRemovalStepsSlot().Get();
  for (const InstanceHandle handle : snapshot) {
    // Resolving the handle again is what makes the snapshot usable: an instance removed by an
    // earlier turn of this loop yields null here.
    Instance* instance = GetInstance(handle);
    if (instance == nullptr) continue;  // removed meanwhile
    if (!IsQueued(*instance)) {
      pending.Erase(instance);  // taken off the queue (Unqueue) without being forgotten
      continue;
    }
    if (clearPermissions) instance->flags &= static_cast<uint16_t>(~Instance::kAcceptsMessagesWhileQueued);
    ObjectComponent* object = objects.Find(handle.slotIndex, handle.uniqueId);
    // The order of these tests matters: being kept wins over accepting messages, and both win over
    // being a player object. A kept player object thus returns to life instead of joining the
    // players list.
    if (object != nullptr && (object->stateFlags & ObjectComponent::kKept) != 0) {
      UnqueueInstance(*instance);
      pending.Erase(instance);
    } else if (GetAcceptsMessages(*instance)) {
      continue;  // stays queued until the bit is cleared
    } else if (IsPlayerObject(*instance)) {
      players.PushBack(handle);
    } else {
      // Erased from the list before the teardown, which is why forget is passed as false.
      pending.Erase(instance);
      RemoveFoundInstance(*instance, object, kind, false, steps);
    }
  }
  if (!keepPlayers) {
    for (const InstanceHandle handle : players) {
      // Removing one player may take another along, so each handle is resolved again.
      Instance* instance = GetInstance(handle);
      if (instance == nullptr) continue;
      pending.Erase(instance);
      RemoveInstance(*instance, kind, false);
    }
  }
}

void RemoveAllInstances() {
  for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance))
    QueueInstanceRemoval(*instance);
  // Clearing the permissions and not keeping players lets as many as possible go through the full
  // teardown. Kept instances come back to life here, and children of queued parents may not be
  // listed, so FreeAllInstances empties the array and Clear drops the pointers left in the list.
  ProcessPendingInstanceRemovals(RemovalKind::kGone, true, false);
  FreeAllInstances();
  PendingRemovals().Clear();
}

}  // namespace zyn
