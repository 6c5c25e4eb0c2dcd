#pragma once
// The wall-crawl measures behind the attach conditions: whether a surface is steep enough to
// cling to and lies ahead of her motion and her facing.
//
//   if (zyn::WallCrawl::CanAttachToSurface(*player, hit.normal)) ...

#include "engine/core/math/Vector.h"

namespace zyn {

class Player;

namespace WallCrawl {

/// False for a surface whose normal's |z| reaches the sine of the steepness limit, or that
/// her horizontal motion (her forward (0, -1, 0) when she barely moves) approaches at more
/// than the approach limit; else true when she faces into it within the facing limit (alias
/// WallCrawl_CanAttachToSurface).
bool CanAttachToSurface(const Player& player, const Vector3& normal);

}  // namespace WallCrawl
}  // namespace zyn
