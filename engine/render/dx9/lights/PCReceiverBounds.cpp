/*
 * Widens a light's receiver bounds by one shadow-receiving box. LightFrustumPlanes reads
 * inward-facing planes out of a light-space matrix; AddReceiverBounds builds the box's corners,
 * clips the box against such planes and folds the surviving points into the record's minimum and
 * maximum. The bounds only grow here, so the record must hold its starting values before the first
 * box is added.
 */
#include "engine/render/dx9/lights/PCReceiverBounds.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/lights/ReceiverClip.h"

namespace zyn {

namespace {

// Row vector times matrix, so row 3 is the translation. A point with w of 0 or below comes back
// undivided, since dividing would mirror it or give infinities.
Vector4 ToLightSpace(const Matrix& m, const Vector4& p) {
  Vector4 r{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2],
            p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3]};
  // A projecting light's space is divided through; an orthographic one has w = 1.
  if (r.w > 0.0f && r.w != 1.0f) r = Vector4{r.x / r.w, r.y / r.w, r.z / r.w, 1.0f};
  return r;
}

Vector4 Column(const Matrix& m, uint32_t c) { return Vector4{m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]}; }

Vector4 Sum(const Vector4& a, const Vector4& b, float sign) {
  return Vector4{a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w};
}

}  // namespace

// Clip x is p times column 0 and clip w is p times column 3, so -w <= x becomes p times (column 3
// + column 0) >= 0. The planes are not normalised: their signs are usable, their values are not
// distances.
void LightFrustumPlanes(const Matrix& lightSpace, Vector4* planes) {
  const Vector4 x = Column(lightSpace, 0);
  const Vector4 y = Column(lightSpace, 1);
  const Vector4 z = Column(lightSpace, 2);
  const Vector4 w = Column(lightSpace, 3);
  planes[0] = Sum(w, x, 1.0f);
  planes[1] = Sum(w, x, -1.0f);
  planes[2] = Sum(w, y, 1.0f);
  planes[3] = Sum(w, y, -1.0f);
  planes[4] = z;
  planes[5] = Sum(w, z, -1.0f);
}

void AddReceiverBounds(LightFrameRecord& record, const Vector4* planes, const Vector4& centre, const Vector4& axisX,
                       const Vector4& axisY, const Vector4& axisZ) {
  static_assert(kLightFrustumPlanes == kReceiverClipPlanes);
  Vector4 box[kBoxCorners];
  for (uint32_t i = 0; i < kBoxCorners; ++i) {
    // Bits 0, 1 and 2 of the index pick the signs: corner 5 is +x, -y, +z.
    const float sx = (i & 1) != 0 ? 1.0f : -1.0f;
    const float sy = (i & 2) != 0 ? 1.0f : -1.0f;
    const float sz = (i & 4) != 0 ? 1.0f : -1.0f;
    box[i] = Vector4{centre.x + sx * axisX.x + sy * axisY.x + sz * axisZ.x,
                     centre.y + sx * axisX.y + sy * axisY.y + sz * axisZ.y,
                     centre.z + sx * axisX.z + sy * axisY.z + sz * axisZ.z, 1.0f};
  }
  // The shared clipper keeps what lies on the planes' negative side.
  Vector4 outward[kReceiverClipPlanes];
  for (uint32_t p = 0; p < kReceiverClipPlanes; ++p)
    outward[p] = Vector4{-planes[p].x, -planes[p].y, -planes[p].z, -planes[p].w};
  Vector4 kept[kMaxReceiverPoints];
  const uint32_t count = ClipBoxToPlanes(box, outward, kept);
  // A box wholly outside the planes yields no points and leaves the bounds as they were.
  for (uint32_t c = 0; c < count; ++c) {
    const Vector4 light = ToLightSpace(record.lightSpace, kept[c]);
    record.receiverMin = Vector4{std::min(record.receiverMin.x, light.x), std::min(record.receiverMin.y, light.y),
                                 std::min(record.receiverMin.z, light.z), 0.0f};
    record.receiverMax = Vector4{std::max(record.receiverMax.x, light.x), std::max(record.receiverMax.y, light.y),
                                 std::max(record.receiverMax.z, light.z), 0.0f};
  }
}

}  // namespace zyn
