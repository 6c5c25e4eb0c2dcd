#pragma once
// Whether the collision world stands between two points, for effects that fade when hidden.
//
//   if (zyn::IsLineBlocked(flashPoint, camera.position)) ...

#include "engine/core/math/Vector.h"

namespace zyn {

/// Query flags of the effects' line-of-sight cast: static and dynamic geometry.
inline constexpr uint32_t kLineOfSightFlags = 0x10003;

/// True when the game's collision world's ray between the two points hits something.
bool IsLineBlocked(const Vector3& from, const Vector3& to);

}  // namespace zyn
