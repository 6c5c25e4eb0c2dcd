#pragma once
// The links of the attachment tree (parent, first child, next sibling) and the attach
// parameters of one instance: which segment of the parent it follows and which of its own
// segments is placed there.
//
//   zyn::HierarchyComponent* child = zyn::HierarchyComponent::Create(weapon);
//   child->AttachTo(&hero, zyn::kSegmentBone, handBone, zyn::kSegmentBone, 0);   // parent told "evControlLink"
//   child->Detach();                                                            // parent told "evControlUnlink"
//
// A child is in one child list only: attaching an attached child detaches it first.
// The matrix rebuild that places children on their parents' segments is in
// InstanceTransforms.h.

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/hierarchy/MarkerReference.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;

/// How a segment index is read: a bone of the current matrices, a model segment, a segment key.
inline constexpr uint8_t kSegmentBone = 0;
inline constexpr uint8_t kSegmentModel = 1;
inline constexpr uint8_t kSegmentKey = 2;
/// No segment.
inline constexpr int16_t kNoSegment = -1;

/// Sent to the parent with the child as data when a child with an own segment is attached.
inline constexpr EventId kControlLinkEvent = MakeEventId("evControlLink");
/// Sent to the parent with the child as data when a child is detached.
inline constexpr EventId kControlUnlinkEvent = MakeEventId("evControlUnlink");

/// An attach request by marker references: without an own marker the own segment is bone 0.
struct NamedAttachRequest {
  Instance* parent = nullptr;
  MarkerReference parentMarker = {0, 0};
  MarkerReference ownMarker = {0, 0};
  bool hasOwnMarker = false;
  bool boneAllowed = false;
};

class HierarchyComponent final : public ISavableComponent {
 public:
  /// Object component state flag under which Detach only forgets the parent and segments.
  static constexpr uint32_t kObjectStateKeepsSiblingLink = 0x20;

  HierarchyComponent();

  /// The owner's component in the table, its owner set; null when the slot is taken.
  static HierarchyComponent* Create(Instance& owner);
  /// The instance's component, or null (no instance, stale handle, none created).
  static HierarchyComponent* Of(const Instance* instance);

  /// Snap attachment to `parent`'s segment. Ignored when the parent is the owner, not a
  /// live instance or without a component, or when the parent hangs below the owner (a
  /// loop). An attached owner is detached first. The owner's collide attach links are
  /// cleared, its scale made relative to its x, it moves into the parent's unit, loses
  /// FixedUnit unless the parent has it, and both are marked for a rebuild.
  void AttachTo(Instance* parent, uint8_t parentKind, int16_t parentIndex, uint8_t ownKind, int16_t ownIndex);
  /// Attachment that keeps the current relative placement (the offset, attach flag bit 0).
  /// A player object keeps its collide links, scale and unit. Refused as AttachTo.
  void AttachKeepingOffset(Instance* parent, uint8_t parentKind, int16_t parentIndex, uint8_t ownKind,
                           int16_t ownIndex);
  /// Adds a segment on the parent's bone where the owner is now and snaps to it. Nothing
  /// when the bone is not one of the parent's current matrices or the parent has no room
  /// for another segment.
  void AttachAtBoneKeepingOffset(Instance* parent, int32_t bone, uint8_t ownKind, int16_t ownIndex);
  /// AttachTo and AttachKeepingOffset with the references resolved.
  void AttachToNamed(const NamedAttachRequest& request);
  void AttachKeepingOffsetNamed(const NamedAttachRequest& request);
  /// Takes the owner out of its parent's child list and tells the parent; then FixedUnit
  /// is set again as at creation. Under object state 0x20 only the parent and segments go.
  void Detach();
  /// Detaches every child in list order; the owner is told twice per child.
  void DetachChildren();

  /// The world matrix of the parent segment, times the offset with attach flag bit 0. A
  /// bone segment is read from the parent's current matrices, the others from the segment
  /// services. Without a parent segment (or one that cannot be found) `out` starts from the
  /// parent's root matrix, so the child follows the parent as a whole.
  void GetParentSegmentMatrix(Matrix* out) const;
  /// Moves the `count` matrices of the owner's pose rigidly so that its own segment lands on
  /// the parent segment (rotation axes dropped by the attach flags). Without an own segment
  /// the pose stays as it is.
  void ApplyAttachment(Matrix* pose, uint32_t count) const;

  Matrix spare;   ///< identity; kept for the layout of the component
  Matrix offset;  ///< own segment relative to the parent segment (attach flag bit 0)
  Instance* owner = nullptr;
  Instance* parent = nullptr;
  Instance* firstChild = nullptr;
  Instance* nextSibling = nullptr;
  uint32_t reserved = 0;
  int16_t parentSegment = kNoSegment;
  int16_t ownSegment = kNoSegment;
  uint8_t parentSegmentKind = kSegmentBone;
  uint8_t ownSegmentKind = kSegmentBone;
  uint8_t attachFlags = 0;
  uint32_t linkedPlacementId = 0;  ///< intro unique id of the placement it is linked to; 0 none
  int32_t linkedBone = -1;         ///< the bone of that placement's instance it rides on
  Matrix linkedLocal;              ///< its placement relative to that bone (identity until linked)

 private:
  bool CanAttachTo(Instance* newParent) const;
  void Link(Instance& newParent, uint8_t parentKind, int16_t parentIndex, uint8_t ownKind, int16_t ownIndex);
  void FollowParent(Instance& newParent);
  void FinishAttach(Instance& newParent);
  void UnlinkFromParent(HierarchyComponent& parentLinks);
};

/// The table of hierarchy components ("HierarchyComponentArray").
ComponentTable<HierarchyComponent>& HierarchyComponentTable();

/// The world matrix of an instance's segment: a bone of its current matrices (kind 0) or
/// the segment services' model segment or key; false when there is none.
bool FindInstanceSegmentMatrix(Instance* instance, uint8_t kind, int16_t index, Matrix& out);

/// The kind of a point reference whose index is a signed bone. A point reference is a
/// marker reference whose kind 1 is an unsigned bone and kind 2 a segment key.
inline constexpr uint8_t kPointSignedBone = 0;
/// The world matrix a point reference names: the current matrix of its bone, or of the
/// instance's segment with its key. False for a null instance, a bone outside the pose, a
/// missing segment or another kind (out untouched).
bool ResolvePointSpecMatrix(Matrix* out, Instance* instance, const MarkerReference& point);
/// The translation of that matrix (w 0), read in place for a bone; false as above.
bool ResolvePointSpecPosition(Vector3* out, Instance* instance, const MarkerReference& point);

/// The instance's parent in the attachment tree; null without one or without a component.
Instance* HierarchyParentOf(const Instance* instance);
/// The instance's first child; null without one.
Instance* HierarchyFirstChildOf(const Instance* instance);
/// The child's next sibling; null without one.
Instance* HierarchyNextSiblingOf(const Instance* child);

/// False for the same instance; else whether a and b climb to the same root.
bool SharesHierarchyRoot(Instance* a, Instance* b);

}  // namespace zyn
