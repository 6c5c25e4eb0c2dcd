#pragma once
// The world's up direction and reference axis, from the up-axis code the host gives at
// creation: 0 = +X, 1 = +Y, 2 = +Z, 3 = -X, 4 = -Y, 5 = -Z; any other code is +Z.
//
//   bfx::Vec3 up = bfx::AxisVector(1);                 // (0, 1, 0)
//   float height = bfx::AxisComponent(position, 1);    // position.y

#include <cstdint>

#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

/// The up-axis code the context starts with (+Z).
inline constexpr int32_t kDefaultUpAxis = 2;

struct WorldAxes {
  Vec3 up;
  Vec3 referenceAxis;
};

/// The unit vector of the code.
Vec3 AxisVector(int32_t code);
/// The component of `v` along the code's axis (x for 0 and 3, y for 1 and 4, z otherwise).
float AxisComponent(const Vec3& v, int32_t code);
/// The frame whose row 2 is the code's up vector and whose row 0 its reference axis.
Matrix4 AxisFrame(int32_t code);
/// The axes of a code: up its vector, the reference axis row 0 of its frame.
WorldAxes AxesOf(int32_t code);

}  // namespace bfx
