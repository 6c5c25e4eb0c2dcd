#pragma once
// The sight ray of the player's senses.
//
//   if (zyn::SenseRayTest(player, *target, eye, focus, false)) ...   // nothing in between

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Casts from `start` to `end` with the sight mask (or its alternative), ignoring the
/// looker: nothing hit, or a shape of the target or of a child of it, is seen.
bool SenseRayTest(Instance* looker, Instance& target, const Vector3& start, const Vector3& end, bool alternativeMask);

}  // namespace zyn
