#pragma once
// Grows a light's receiver bounds by a box that receives its shadow: the box's six faces are
// clipped against the light's six frustum planes (Sutherland-Hodgman, new corners by linear
// interpolation) and the surviving corners, taken into light space, widen the record's
// light-space minimum and maximum.
//
//   zyn::AddReceiverBounds(record, lightPlanes, centre, halfX, halfY, halfZ);

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct LightFrameRecord;

/// Planes (x, y, z, d): a point p is inside when x p.x + y p.y + z p.z + d >= 0.
constexpr uint32_t kLightFrustumPlanes = 6;

/// The six planes of a light's clip volume from its light-space matrix (points as row
/// vectors, depth 0 to w): left, right, bottom, top, near, far.
void LightFrustumPlanes(const Matrix& lightSpace, Vector4* planes);

/// The box is `centre` plus or minus each half axis.
void AddReceiverBounds(LightFrameRecord& record, const Vector4* planes, const Vector4& centre, const Vector4& axisX,
                       const Vector4& axisY, const Vector4& axisZ);

}  // namespace zyn
