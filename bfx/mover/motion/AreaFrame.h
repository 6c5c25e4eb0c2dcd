#pragma once
// What a mover reads of the area it stands on: the area's frame (first row along its first
// edge, third its normal, second the normal crossed with the first) and its tilt mark, the
// area's property bit, which lets a mover that keeps upright tilt to this area's slope.
//
//   const bfx::Matrix4 frame = bfx::AreaFrame(*area);
//   if (bfx::HasTiltMark(*area)) ...

#include "bfx/runtime/geometry/Transform.h"

namespace bfx {

struct Area;

/// Rows: unit(vertex 1 - vertex 0), normal x that, the area normal; no translation.
Matrix4 AreaFrame(const Area& area);
bool HasTiltMark(const Area& area);

}  // namespace bfx
