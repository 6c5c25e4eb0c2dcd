#pragma once
// The engine's vectors as the navigation middleware takes them.
//
//   bfx::CreateLink(&link, zyn::ToVec3(from), zyn::ToVec3(to), params);

#include "bfx/runtime/geometry/Vec3.h"
#include "engine/core/math/Vector.h"

namespace zyn {

inline bfx::Vec3 ToVec3(const Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace zyn
