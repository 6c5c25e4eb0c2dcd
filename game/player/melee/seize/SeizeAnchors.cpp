/*
 * Turns the anchor kind of a placement side into a frame and a position. ResolveSeizeAnchor picks
 * the source, such as an instance, a family element, an attach point or the previous side's
 * anchor, and falls back to the character's own anchor when that source is missing. The linked
 * case also stores its position in a static that the last-linked case reads later, so these two
 * depend on call order and share one position among all characters.
 */
#include "game/player/melee/seize/SeizeAnchors.h"

#include <cstring>
#include <limits>

#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/services/objects/FamilyElements.h"

namespace zyn {

namespace {
constexpr Vector3 kAnchorModelForward{0.0f, -1.0f, 0.0f, 0.0f};
constexpr Vector3 kAnchorUp{0.0f, 0.0f, 1.0f, 0.0f};

/// The position of the last kind-3 anchor (the kind-7 anchor's); main thread only.
Vector3& LastLinkedAnchorPosition() {
  static Vector3 position = {};
  return position;
}

SeizeAnchor AnchorOf(const Instance& instance) {
  SeizeAnchor anchor;
  instance.GetWorldMatrix(anchor.frame);
  anchor.position = instance.position;
  // Overwrites the matrix's own translation so that the frame and `position` agree exactly.
  anchor.frame.SetTranslation(anchor.position);
  return anchor;
}

SeizeAnchor AnchorOfMatrix(const Matrix& m) {
  SeizeAnchor anchor;
  anchor.frame = m;
  anchor.position = m.GetTranslation();
  anchor.position.w = 0.0f;
  return anchor;
}

int16_t ParameterInt16(const SeizePlacementSide& side, size_t at) {
  int16_t value = 0;
  // Copied bytewise because the parameter is a raw byte array with no promised alignment.
  memcpy(&value, side.anchorParameter + at, sizeof value);
  return value;
}

int32_t ParameterInt32(const SeizePlacementSide& side) {
  int32_t value = 0;
  memcpy(&value, side.anchorParameter, sizeof value);
  return value;
}
}  // namespace

Vector3 HorizontalDirection(const Instance& from, const Vector3& to) {
  const Vector3 forward = activity::ForwardOf(from);
  const Vector3 level = UnitOr({forward.x, forward.y, 0.0f, 0.0f}, kAnchorModelForward);
  // Height is ignored. A target straight above or below leaves no horizontal length, so the
  // instance's level forward is used, and the model forward if that is vertical too.
  return UnitOr({to.x - from.position.x, to.y - from.position.y, 0.0f, 0.0f}, level);
}

Matrix FrameFacing(const Vector3& forward, const Vector3& position) {
  const Vector3 back = UnitOr({-forward.x, -forward.y, -forward.z, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  // A vertical `forward` makes this cross product zero, and the fixed side axis keeps the frame
  // valid. For forward (0, -1, 0), back is (0, 1, 0), side (1, 0, 0) and up (0, 0, 1): no
  // rotation.
  Vector3 side = UnitOr(Cross(back, kAnchorUp), {1.0f, 0.0f, 0.0f, 0.0f});
  const Vector3 up = Cross(side, back);
  Matrix m;
  m.Build(side, back, up, position);
  return m;
}

Instance* SeizeElementOwner(const SeizePlacement& placement, Instance* character, Instance* partner) {
  // Without a partner the character is taken even if its object type does not match.
  if (partner == nullptr || IsInstanceOfObject(character, placement.objectType)) return character;
  return partner;
}

bool GetFamilyElement(Instance* character, int32_t index, FamilyElement* out) {
  if (character == nullptr) return false;
  FamilyElement element;
  if (!GetFamilyElements().Element(*character, index, &element) || element.active == 0) return false;
  *out = element;
  return true;
}

bool GetAttachPointMatrix(Instance* character, uint8_t attachKind, int32_t index, Matrix* out) {
  // Refused rather than cut down, because 65537 would wrap to index 1 and find the wrong point.
  if (index < std::numeric_limits<int16_t>::min() || index > std::numeric_limits<int16_t>::max()) return false;
  return FindInstanceSegmentMatrix(character, attachKind, static_cast<int16_t>(index), *out);
}

SeizeAnchor ResolveSeizeAnchor(const SeizeAnchorContext& context, uint32_t kind, int32_t element,
                               const SeizePlacementSide& side) {
  Instance& self = *context.character;
  Instance* partner = context.partner;
  Matrix m;
  switch (kind) {
    case kAnchorPartner:
      return AnchorOf(partner != nullptr ? *partner : self);
    case kAnchorElement: {
      FamilyElement found;
      if (!GetFamilyElement(SeizeElementOwner(*context.placement, &self, partner), element, &found)) break;
      return AnchorOfMatrix(FrameFacing(found.direction, found.position));
    }
    case kAnchorLinked:
      if (context.linked == nullptr) break;
      LastLinkedAnchorPosition() = context.linked->position;
      return AnchorOf(*context.linked);
    case kAnchorAttachPoint:
      // Byte 0 of the parameter is the attach kind and bytes 2 and 3 are the index; the segment
      // case reads all four bytes as one index.
      if (partner == nullptr || !GetAttachPointMatrix(partner, side.anchorParameter[0], ParameterInt16(side, 2), &m)) {
        break;
      }
      return AnchorOfMatrix(m);
    case kAnchorSegment:
      if (partner == nullptr || !GetAttachPointMatrix(partner, kSegmentKey, ParameterInt32(side), &m)) break;
      return AnchorOfMatrix(m);
    case kAnchorPreviousSide:
      if (context.previous == nullptr || !context.previous->valid) break;
      return *context.previous;
    case kAnchorLastLinked:
      // Until a linked anchor has been resolved this is the world origin. The frame carries no
      // rotation, as only the position was kept.
      m.BuildTranslation(LastLinkedAnchorPosition());
      return AnchorOfMatrix(m);
    default:
      break;
  }
  return AnchorOf(self);
}

}  // namespace zyn
