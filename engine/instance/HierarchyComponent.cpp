/*
 * Keeps instances in a tree whose links live in one component table, looked up by slot index and
 * unique id. A parent points to its first child and children chain through nextSibling, so
 * attaching edits the parent's component as well as the child's. Links are raw instance pointers,
 * and the walks look up a component again at each step. Attaching refuses loops, which the upward
 * walks rely on to end.
 */
#include "engine/instance/HierarchyComponent.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceComponents.h"

namespace zyn {

namespace {

// An instance without a component or parent is its own root, and null gives null.
Instance* HierarchyRoot(Instance* instance) {
  while (const HierarchyComponent* links = HierarchyComponent::Of(instance)) {
    if (links->parent == nullptr) break;
    instance = links->parent;
  }
  return instance;
}

// True when `ancestor` is `instance` or one of its parents: attaching there would close a loop.
bool IsSelfOrAncestor(const Instance* ancestor, Instance* instance) {
  for (; instance != nullptr; instance = HierarchyComponent::Of(instance)->parent) {
    if (instance == ancestor) return true;
    // Tested before the loop's step, which dereferences the same component to reach the parent.
    if (HierarchyComponent::Of(instance) == nullptr) return false;
  }
  return false;
}

}  // namespace

HierarchyComponent::HierarchyComponent() {
  spare.SetIdentity();
  offset.SetIdentity();
}

ComponentTable<HierarchyComponent>& HierarchyComponentTable() {
  // Built on the first call, so other static initialisers can use the table whatever their order.
  static ComponentTable<HierarchyComponent> table;
  return table;
}

HierarchyComponent* HierarchyComponent::Create(Instance& owner) {
  HierarchyComponent* component = HierarchyComponentTable().Add(owner.handle.slotIndex, owner.handle.uniqueId);
  if (component != nullptr) component->owner = &owner;
  return component;
}

HierarchyComponent* HierarchyComponent::Of(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return HierarchyComponentTable().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void HierarchyComponent::AttachTo(Instance* newParent, uint8_t parentKind, int16_t parentIndex, uint8_t ownKind,
                                  int16_t ownIndex) {
  if (newParent == nullptr || newParent == owner || !newParent->handle.IsSet()) return;
  // A pointer whose slot was freed or reused no longer resolves to itself through its handle. The
  // checks come before Detach, so a refused attachment leaves the current parent in place.
  if (GetInstance(newParent->handle) != newParent) return;
  HierarchyComponent* parentLinks = Of(newParent);
  if (parentLinks == nullptr || parentLinks->owner != newParent) return;
  if (IsSelfOrAncestor(owner, newParent)) return;
  if (parent != nullptr) Detach();
  // New children go to the front: attaching A and then B gives the order B, A.
  nextSibling = parentLinks->firstChild;
  parentLinks->firstChild = owner;
  parent = newParent;
  parentSegmentKind = parentKind;
  parentSegment = parentIndex;
  ownSegmentKind = ownKind;
  ownSegment = ownIndex;
  reserved = 0;
  attachFlags = 0;
  if (ownSegment != kNoSegment) Instance::SendMessage(newParent, kControlLinkEvent, owner);
}

// Relies on this component's nextSibling still being intact, so Detach clears it only afterwards.
// Removing B from C, B, A makes C point to A; an owner that is not found leaves the chain
// unchanged.
void HierarchyComponent::UnlinkFromParent(HierarchyComponent& parentLinks) {
  if (parentLinks.firstChild == owner) {
    parentLinks.firstChild = nextSibling;
    return;
  }
  for (Instance* child = parentLinks.firstChild; child != nullptr;) {
    HierarchyComponent* links = Of(child);
    if (links == nullptr) return;
    if (links->nextSibling == owner) {
      links->nextSibling = nextSibling;
      return;
    }
    child = links->nextSibling;
  }
}

void HierarchyComponent::Detach() {
  const ObjectComponent* object = GetObjectComponent(owner);
  // In this state the parent's chain and nextSibling stay as they are and no unlink event is sent;
  // only the parent pointer and segments are cleared.
  if (object != nullptr && (object->stateFlags & kObjectStateKeepsSiblingLink) != 0) {
    parent = nullptr;
    parentSegment = kNoSegment;
    ownSegment = kNoSegment;
    return;
  }
  if (parent == nullptr) return;
  if (HierarchyComponent* parentLinks = Of(parent)) UnlinkFromParent(*parentLinks);
  Instance::SendMessage(parent, kControlUnlinkEvent, owner);
  nextSibling = nullptr;
  parent = nullptr;
  parentSegment = kNoSegment;
  ownSegment = kNoSegment;
}

void HierarchyComponent::DetachChildren() {
  Instance* child = firstChild;
  while (child != nullptr) {
    Instance::SendMessage(owner, kControlUnlinkEvent, child);
    HierarchyComponent* links = Of(child);
    if (links == nullptr) break;
    // Saved before Detach, which normally clears nextSibling and would end the walk after one
    // child.
    Instance* next = links->nextSibling;
    links->Detach();
    child = next;
  }
  firstChild = nullptr;
}

Instance* HierarchyParentOf(const Instance* instance) {
  const HierarchyComponent* links = HierarchyComponent::Of(instance);
  return links != nullptr ? links->parent : nullptr;
}

Instance* HierarchyFirstChildOf(const Instance* instance) {
  const HierarchyComponent* links = HierarchyComponent::Of(instance);
  return links != nullptr ? links->firstChild : nullptr;
}

Instance* HierarchyNextSiblingOf(const Instance* child) {
  const HierarchyComponent* links = HierarchyComponent::Of(child);
  return links != nullptr ? links->nextSibling : nullptr;
}

bool SharesHierarchyRoot(Instance* a, Instance* b) {
  // An instance does not share a root with itself, but it does with its own parent or child.
  if (a == b) return false;
  return HierarchyRoot(a) == HierarchyRoot(b);
}

}  // namespace zyn
