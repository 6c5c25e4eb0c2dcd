#pragma once
// A ray against the level's static collision, for game code that only needs to know where a
// line first meets the world.
//
//   zyn::Vector3 ground;
//   if (zyn::RayCastStatic(from, below, &ground)) ...   // ground: where the ray hit

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// The collision filter of RayCastStatic.
inline constexpr uint32_t kStaticRayFilter = 71;

/// Casts from `from` to `to`; on a hit `out` becomes the hit's position. True on a hit; `out` is
/// left as it was otherwise.
bool RayCastStatic(const Vector3& from, const Vector3& to, Vector3* out);

}  // namespace zyn
