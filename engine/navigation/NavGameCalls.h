#pragma once
// The navigation calls of game code: the area under a position, the liveness of an
// obstacle's handle, and the conversions between the engine's conventions (matrix rows:
// side, negated forward, up) and the middleware's (placements by three axes, orientations
// built from forward and up).
//
//   bfx::AreaHandle area;
//   zyn::GetNavAreaAtPosition(&area, npc.position, 0, 300.0f, filter);
//   bfx::Quaternion facing;
//   zyn::ToNavOrientation(&facing, instance.orientation);

#include <cstdint>

#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace bfx {
struct AreaFilter;
struct PlacementRecord;
}  // namespace bfx

namespace zyn {

/// `out` (reset first) names the one area of the layer of the current space within
/// `radius` of the position that the filter lets through; null when there is none, also
/// for a layer of 32 or more or before the middleware has started.
void GetNavAreaAtPosition(bfx::AreaHandle* out, const Vector3& position, uint32_t layer, float radius,
                          const bfx::AreaFilter& filter);
/// (x, y, z, 0).
void ToNavVector(Vector4* out, float x, float y, float z);
/// True while the obstacle exists or its creation is still waiting to run.
bool IsObstacleHandleLive(const bfx::ResourceHandle& obstacle);
/// The middleware orientation facing the engine orientation's forward (minus its matrix's
/// row 1) with its up (row 2).
void ToNavOrientation(bfx::Quaternion* out, const Quaternion& orientation);
/// The engine rotation of a middleware placement: rows (b, -a, c) of its axes (a, b, c),
/// row 3 (0, 0, 0, 1).
void PlacementToMatrix(const bfx::PlacementRecord& placement, Matrix* out);
/// The engine quaternion of PlacementToMatrix.
void PlacementToQuaternion(Quaternion* out, const bfx::PlacementRecord& placement);

}  // namespace zyn
