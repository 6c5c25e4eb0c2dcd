#include "game/components/parts/PieceVisibility.h"

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/InstanceVisibility.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"

namespace zyn {

namespace piece_visibility {

// The collide component's second hidden bit, kept beside its collision-off flag as every
// hide sets them.
constexpr uint32_t kCollideHiddenBit = 0x02;
// Collision flags of a shown piece's shapes: static tests, dynamic pairs, segment queries and
// static sweeps; a hidden piece's shapes meet nothing.
constexpr uint8_t kShownShapeFlags = CollisionGeomEntry::kNewFlags;
constexpr uint8_t kHiddenShapeFlags = 0;

void SetOwnShapeFlags(Instance& piece, uint8_t flags) {
  const PhysicsBody* body = PieceBody(&piece);
  if (body == nullptr || body->owner != &piece) return;
  for (PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody) {
    if (shape->collisionEntry != nullptr) shape->collisionEntry->SetFlags(flags);
  }
}

}  // namespace piece_visibility

void SetPieceVisibility(Instance& piece, bool hidden) {
  namespace pv = piece_visibility;
  SetDrawableHidden(piece, hidden);
  if (CollideComponent* collide = FindCollideComponent(&piece)) {
    if (hidden) {
      collide->flags |= pv::kCollideHiddenBit;
      collide->SetFlagAndWake();
    } else {
      collide->flags &= ~pv::kCollideHiddenBit;
      collide->ClearFlagAndWake();
    }
  }
  pv::SetOwnShapeFlags(piece, hidden ? pv::kHiddenShapeFlags : pv::kShownShapeFlags);
}

void SetAllPiecesVisibility(PartList& list, bool hidden) {
  for (uint32_t i = 0; i < list.Size(); ++i) {
    if (list.pieces[i] != nullptr) SetPieceVisibility(*list.pieces[i], hidden);
  }
}

bool PieceHidden(const Instance& piece) {
  const InstanceDrawable* drawable = InstanceDrawable::Of(&piece);
  const CollideComponent* collide = FindCollideComponent(&piece);
  return drawable != nullptr && (drawable->flags & InstanceDrawable::kHidden) != 0 && collide != nullptr &&
         (collide->flags & CollideComponent::kCollisionOff) != 0;
}

}  // namespace zyn
