#pragma once
// Where a seize placement side measures from: the anchor (or facing target) of a kind 0-7 as
// a position and a frame (rows: side, backward, up), the object-family element and attach
// point it may name, and the unit directions the placement builds frames and facings from.
//
//   zyn::SeizeAnchorContext context{character, partner, linked, placement, &previous};
//   zyn::SeizeAnchor anchor = zyn::ResolveSeizeAnchor(context, side.anchorKind, elementIndex, side);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct FamilyElement;
struct SeizePlacement;
struct SeizePlacementSide;

/// Anchor kinds (also facing target kinds).
enum SeizeAnchorKind : uint32_t {
  kAnchorSelf = 0,
  kAnchorPartner = 1,
  kAnchorElement = 2,
  kAnchorLinked = 3,
  kAnchorAttachPoint = 4,
  kAnchorSegment = 5,
  kAnchorPreviousSide = 6,
  kAnchorLastLinked = 7,
};

/// A position and the frame whose rows turn offsets and give facings.
struct SeizeAnchor {
  Vector3 position = {};
  Matrix frame = {};
  bool valid = false;  ///< set once a side has placed (the kind-6 anchor of the next)
};

/// What one placement call resolves anchors against.
struct SeizeAnchorContext {
  Instance* character;
  Instance* partner;  ///< may be null
  Instance* linked;   ///< may be null
  const SeizePlacement* placement;
  const SeizeAnchor* previous;  ///< the side placed before in the same call
};

/// The anchor of `kind`; `element` is the element index of kind 2. A kind that finds nothing
/// (no partner, element, linked instance, attach point or segment; an earlier side missing)
/// gives the character itself; an unknown kind too.
SeizeAnchor ResolveSeizeAnchor(const SeizeAnchorContext& context, uint32_t kind, int32_t element,
                               const SeizePlacementSide& side);
/// The character whose family holds the placement's elements: the one whose object type id is
/// the placement's, else the other (the character when it has no partner).
Instance* SeizeElementOwner(const SeizePlacement& placement, Instance* character, Instance* partner);
/// The element of the character's family; false when there is none or it is not active.
bool GetFamilyElement(Instance* character, int32_t index, FamilyElement* out);
/// The world matrix of the attach point (bone 0, model segment 1, segment key 2) of the
/// character; false when it has none.
bool GetAttachPointMatrix(Instance* character, uint8_t attachKind, int32_t index, Matrix* out);

/// The unit horizontal direction from `from` towards `to`; when they share x and y, the
/// horizontal part of `to`'s forward axis, else (0, -1, 0). Never NaN.
Vector3 HorizontalDirection(const Instance& from, const Vector3& to);
/// The frame at `position` whose forward axis is `forward` (upright when it is vertical).
Matrix FrameFacing(const Vector3& forward, const Vector3& position);

}  // namespace zyn
