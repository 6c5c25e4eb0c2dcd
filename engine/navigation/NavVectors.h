#pragma once
// The engine's vectors as the navigation middleware takes them, and back.
//
//   bfx::CreateLink(&link, zyn::ToVec3(from), zyn::ToVec3(to), params);

#include "bfx/runtime/geometry/Vec3.h"
#include "engine/core/math/Vector.h"

namespace zyn {

inline bfx::Vec3 ToVec3(const Vector3& v) { return {v.x, v.y, v.z}; }
/// The middleware's vector as the engine's (w = 0).
inline Vector3 FromVec3(const bfx::Vec3& v) { return {v.x, v.y, v.z, 0.0f}; }

}  // namespace zyn
