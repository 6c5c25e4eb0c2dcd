#pragma once
// A tutorial page turns the player's camera to what it is about: every anchored camera (kind
// 3) of her camera component looks at the page's target with the page's offset. The camera
// keeps no busy state for a controller, so each anchored camera takes the target.
//
//   zyn::nodes::FollowTutorialTarget(*player.instance, lookTargetId, offset);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {
class Instance;
}  // namespace zyn

namespace zyn::nodes {

/// False (nothing changed) when the player has no camera component or no live instance has
/// the target's intro id.
bool FollowTutorialTarget(const Instance& player, uint32_t targetIntroId, const Vector3& offset);

}  // namespace zyn::nodes
