#pragma once
// The movable sub-parts of loaded units: each frame a sub-part whose carrier (the instance of
// its placement) moved since the last frame moves by as much, with its cells, their collision
// items, its IMF models with their drawables and the collision lists the physics world holds
// of them (dropped and taken again where they went), and its box; the unit's instances standing in
// the box before the move ride along. A carrier first seen (born, or back after a restore)
// sets where it stands and moves nothing. Only the carrier's translation is followed: the
// stored records keep positions, not orientations.
//
//   zyn::MoveMovableSubParts(unit);            // the per-frame unit step, every loaded unit
//   zyn::ShiftMovableSubParts(unit, offset);   // the unit moved as a whole

#include "engine/core/math/Vector.h"

namespace zyn {

struct StreamUnit;

/// Nothing for a unit without movable sub-parts or without its runtime.
void MoveMovableSubParts(StreamUnit& unit);
/// The boxes and the carriers' last places move with the unit (its carriers move with it too).
void ShiftMovableSubParts(StreamUnit& unit, const Vector3& offset);

}  // namespace zyn
