#pragma once
// Pushing a standing point out of a wall until a circle fits: after a blocked test, up to
// three tries, each (radius + 5) on along the push direction from the latest snapped point;
// the first clear one wins, else the roomiest blocked one seen (or the point as it was).

#include <functional>

#include "engine/core/math/Vector.h"
#include "engine/navigation/NavigationQueries.h"

/// A clearance test at a point; true when the circle fits there.
using NpcClearanceTest = std::function<bool(const zyn::Vector3& at, zyn::NavClearance* out)>;

/// The push direction is the wall's offset from the snapped point, else the request point's
/// offset to the wall, else to `npcPosition`; with none of them horizontal, `current` stays.
zyn::Vector3 PushAwayFromWall(const NpcClearanceTest& test, const zyn::NavClearance& blocked, const zyn::Vector3& point,
                              const zyn::Vector3& npcPosition, float radius, const zyn::Vector3& current);
