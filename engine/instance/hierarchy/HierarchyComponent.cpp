/*
 * Keeps the attachment tree as singly linked child lists threaded through the components, with
 * instance pointers as links and a table lookup at each step. An attachment passes CanAttachTo,
 * then Link sets the links, FollowParent adapts the owner to its parent, and FinishAttach tells
 * the parent and marks both transforms. The named and bone variants first work out segments and
 * then join that path. Messages run the parent's handler inside the call, so the order of link
 * changes and messages decides what a handler sees.
 */
#include "engine/instance/hierarchy/HierarchyComponent.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/instance/hierarchy/AttachmentCorrection.h"
#include "engine/instance/hierarchy/HierarchyAttachParts.h"
#include "engine/instance/streaming/StreamMembership.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

// An instance without a component or without a parent is its own root. The climb ends only because
// CanAttachTo refuses loops.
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
    // The loop step reads through this component, so it has to be found before the climb goes on.
    if (HierarchyComponent::Of(instance) == nullptr) return false;
  }
  return false;
}

}  // namespace

HierarchyComponent::HierarchyComponent() {
  spare.SetIdentity();
  offset.SetIdentity();
  linkedLocal.SetIdentity();
}

ComponentTable<HierarchyComponent>& HierarchyComponentTable() {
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

// The handle must resolve back to the same pointer, which rejects an instance that no longer owns
// its slot. The last test refuses loops: with B attached to A, attaching A to B climbs from B to A
// and fails.
bool HierarchyComponent::CanAttachTo(Instance* newParent) const {
  if (newParent == nullptr || newParent == owner || !newParent->handle.IsSet()) return false;
  if (GetInstance(newParent->handle) != newParent) return false;
  const HierarchyComponent* parentLinks = Of(newParent);
  if (parentLinks == nullptr || parentLinks->owner != newParent) return false;
  return !IsSelfOrAncestor(owner, newParent);
}

void HierarchyComponent::Link(Instance& newParent, uint8_t parentKind, int16_t parentIndex, uint8_t ownKind,
                              int16_t ownIndex) {
  if (parent != nullptr) Detach();
  // Used without a null test because CanAttachTo has found the parent's component; callers run
  // that check first.
  HierarchyComponent& parentLinks = *Of(&newParent);
  // A new child goes to the head, so attaching B and then C lists C, B. The old head is read
  // before firstChild is replaced.
  nextSibling = parentLinks.firstChild;
  parentLinks.firstChild = owner;
  parent = &newParent;
  parentSegmentKind = parentKind;
  parentSegment = parentIndex;
  ownSegmentKind = ownKind;
  ownSegment = ownIndex;
}

void HierarchyComponent::FollowParent(Instance& newParent) {
  HierarchyAttachParts& parts = HierarchyAttachPartsSlot().Get();
  parts.ClearCollideAttachLinks(*owner);
  if (TransformComponent* transform = TransformComponent::Of(owner)) {
    // The child's scale becomes relative to its x (a zero x has nothing to divide by).
    const float x = transform->scale.x;
    // A scale of {2, 4, 6, 1} becomes {1, 2, 3, 0.5}: w is divided as well.
    if (x != 0.0f) {
      transform->scale = {transform->scale.x / x, transform->scale.y / x, transform->scale.z / x, transform->scale.w / x};
    }
  }
  if (const StreamComponent* parentStream = GetStreamComponent(&newParent)) {
    SetInstanceStreamUnit(*owner, parentStream->currentUnitId);
  }
}

void HierarchyComponent::FinishAttach(Instance& newParent) {
  // Sent once the links, segments and attach flags are set, so the handler finds the child already
  // attached. A child without an own segment is attached silently.
  if (ownSegment != kNoSegment) Instance::SendMessage(&newParent, kControlLinkEvent, owner);
  const StreamComponent* parentStream = GetStreamComponent(&newParent);
  StreamComponent* stream = GetStreamComponent(owner);
  // A parent without a stream component counts as not fixed, so the owner loses the flag then too.
  if (stream != nullptr && (parentStream == nullptr || (parentStream->streamFlags & StreamComponent::kFixedUnit) == 0)) {
    stream->streamFlags &= static_cast<uint16_t>(~StreamComponent::kFixedUnit);
  }
  for (Instance* moved : {owner, &newParent}) {
    if (TransformComponent* transform = TransformComponent::Of(moved)) transform->flags |= TransformComponent::kDirty;
  }
}

void HierarchyComponent::AttachTo(Instance* newParent, uint8_t parentKind, int16_t parentIndex, uint8_t ownKind,
                                  int16_t ownIndex) {
  // Checked before Link, so a refused request leaves an existing attachment as it was.
  if (!CanAttachTo(newParent)) return;
  Link(*newParent, parentKind, parentIndex, ownKind, ownIndex);
  FollowParent(*newParent);
  reserved = 0;
  // Clears the offset bit of an earlier attachment, so the matrix still stored in offset is no
  // longer applied, and clears the axis drop bits too. Axis drops therefore have to be set after
  // attaching.
  attachFlags = 0;
  FinishAttach(*newParent);
}

void HierarchyComponent::AttachKeepingOffset(Instance* newParent, uint8_t parentKind, int16_t parentIndex,
                                             uint8_t ownKind, int16_t ownIndex) {
  if (!CanAttachTo(newParent)) return;
  Link(*newParent, parentKind, parentIndex, ownKind, ownIndex);
  const bool playerObject = owner->objectData != nullptr && (owner->objectData->flagWord & ObjectData::kPlayerObject) != 0;
  if (!playerObject) FollowParent(*newParent);
  reserved = 0;
  // Must be zero before GetParentSegmentMatrix below, which would otherwise multiply the old
  // offset into the parent segment.
  attachFlags = 0;
  Matrix parentSegmentWorld;
  GetParentSegmentMatrix(&parentSegmentWorld);
  Matrix ownSegmentWorld;
  // When the own segment cannot be found, the owner's world matrix stands in for it.
  if (!FindInstanceSegmentMatrix(owner, ownSegmentKind, ownSegment, ownSegmentWorld)) owner->GetWorldMatrix(ownSegmentWorld);
  Matrix toParent;
  // With unrotated segments, a parent at x 10 and an own segment at x 13 give an offset of x 3;
  // when the parent moves to 20, the target becomes 23.
  MatrixOrthoInverse(&toParent, parentSegmentWorld);
  MatrixMultiply(&offset, toParent, ownSegmentWorld);  // offset x parent segment = own segment
  attachFlags = kAttachApplyOffset;
  FinishAttach(*newParent);
}

void HierarchyComponent::AttachAtBoneKeepingOffset(Instance* newParent, int32_t bone, uint8_t ownKind,
                                                   int16_t ownIndex) {
  // All refusals come before AddDynamicSegment, so the parent gains no segment for an attachment
  // that would be turned down. The upper limit keeps the cast to int16_t below from changing the
  // index.
  if (!CanAttachTo(newParent) || bone < 0 || bone > INT16_MAX) return;
  Matrix boneWorld;
  if (!FindInstanceSegmentMatrix(newParent, kSegmentBone, static_cast<int16_t>(bone), boneWorld)) return;
  Matrix toBone;  // the transpose of the bone's rotation
  toBone.SetIdentity();
  for (int row = 0; row < 3; ++row) {
    // For a pure rotation the transpose is the inverse, so it turns world directions into the
    // bone's axes.
    for (int column = 0; column < 3; ++column) toBone.m[row][column] = boneWorld.m[column][row];
  }
  const Vector3 fromBone = {owner->position.x - boneWorld.m[3][0], owner->position.y - boneWorld.m[3][1],
                            owner->position.z - boneWorld.m[3][2], 0.0f};
  // If the bone's x axis points along world y, an owner 2 units away along world y gets the local
  // offset (2, 0, 0).
  const Vector3 localOffset = TransformVector(fromBone, toBone);
  Matrix ownFirst;
  const TransformComponent* transform = TransformComponent::Of(owner);
  // The first current matrix is preferred as the owner's actual orientation; the stored Euler
  // rotation serves when there are no matrices.
  if (transform != nullptr && transform->current != nullptr) {
    ownFirst = transform->current[0];
  } else {
    MatrixFromEulerZYX(&ownFirst, owner->rotation);
  }
  Matrix localRotationMatrix;
  MatrixMultiply3x3(&localRotationMatrix, toBone, ownFirst);  // own rotation relative to the bone
  Euler localRotation;
  MatrixToEuler(&localRotation, localRotationMatrix, kEulerOrderXYZr);
  const int16_t segment =
      HierarchyAttachPartsSlot().Get().AddDynamicSegment(*newParent, bone, localOffset, localRotation);
  if (segment < 0) return;
  // The new segment already carries the owner's placement, so a plain snap keeps it in place
  // without the offset flag.
  AttachTo(newParent, kSegmentModel, segment, ownKind, ownIndex);
}

void HierarchyComponent::AttachToNamed(const NamedAttachRequest& request) {
  const SegmentReference parentSegmentRef = ResolveMarkerReference(request.parentMarker, request.boneAllowed);
  const SegmentReference own = request.hasOwnMarker ? ResolveMarkerReference(request.ownMarker, request.boneAllowed)
                                                    : SegmentReference{kSegmentBone, 0};
  AttachTo(request.parent, parentSegmentRef.kind, parentSegmentRef.index, own.kind, own.index);
}

void HierarchyComponent::AttachKeepingOffsetNamed(const NamedAttachRequest& request) {
  const SegmentReference parentSegmentRef = ResolveMarkerReference(request.parentMarker, request.boneAllowed);
  const SegmentReference own = request.hasOwnMarker ? ResolveMarkerReference(request.ownMarker, request.boneAllowed)
                                                    : SegmentReference{kSegmentBone, 0};
  AttachKeepingOffset(request.parent, parentSegmentRef.kind, parentSegmentRef.index, own.kind, own.index);
}

// Finds the child in front of the owner and links it past the owner: in C, B, A, removing B makes
// C point to A. The owner's own nextSibling is only read here, so Detach must clear it afterwards.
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
  // The parent's child list is not touched here and nextSibling stays, so a walk over that list
  // can still pass beyond the owner. No unlink message is sent from this branch.
  if (object != nullptr && (object->stateFlags & kObjectStateKeepsSiblingLink) != 0) {
    parent = nullptr;
    parentSegment = kNoSegment;
    ownSegment = kNoSegment;
    return;
  }
  if (parent != nullptr) {
    if (HierarchyComponent* parentLinks = Of(parent)) UnlinkFromParent(*parentLinks);
    // At this point the owner has normally left the child list but its parent pointer is still
    // set, so the handler can read both. The links are cleared only afterwards, because unlinking
    // needs nextSibling.
    Instance::SendMessage(parent, kControlUnlinkEvent, owner);
    nextSibling = nullptr;
    parent = nullptr;
    parentSegment = kNoSegment;
    ownSegment = kNoSegment;
  }
  // Runs for an owner without a parent as well.
  if (StreamComponent* stream = GetStreamComponent(owner)) ApplyFixedUnitRule(*stream, owner->objectData);
}

void HierarchyComponent::DetachChildren() {
  Instance* child = firstChild;
  while (child != nullptr) {
    Instance::SendMessage(owner, kControlUnlinkEvent, child);
    HierarchyComponent* links = Of(child);
    if (links == nullptr) break;
    // Read before Detach, which clears nextSibling in the usual case and would end the walk after
    // one child.
    Instance* next = links->nextSibling;
    links->Detach();
    child = next;
  }
  // Needed for children whose Detach leaves the list alone, and when a missing component stops the
  // loop early.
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
  if (a == b) return false;
  // A parent and its child share a root; two different instances without components do not, as
  // each is its own root.
  return HierarchyRoot(a) == HierarchyRoot(b);
}

}  // namespace zyn
