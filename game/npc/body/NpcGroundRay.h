#pragma once
// A straight-down collision ray through a point, as the NPC's traversals drop their points
// onto the ground: from `reach` above the point to `reach` below it, ignoring the NPC.

#include "engine/core/math/Vector.h"

namespace zyn {
class Instance;
}

/// `point` moved onto the ground the ray hits; unchanged without a hit.
zyn::Vector3 DropOntoGround(const zyn::Vector3& point, float reach, zyn::Instance* ignore);
