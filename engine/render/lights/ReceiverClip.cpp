#include "engine/render/lights/ReceiverClip.h"

namespace zyn {

namespace {

/// Points this close outside a plane count as on it, so a face lying in a plane survives.
constexpr float kOnPlaneEpsilon = 1e-4f;
constexpr uint32_t kFaces = 6;
constexpr uint32_t kFaceCorners = 4;

float Distance(const Vector4& plane, const Vector4& p) { return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w; }

/// Clips the polygon by one plane into `out`; the new count.
uint32_t ClipPolygon(const Vector4* in, uint32_t count, const Vector4& plane, Vector4* out) {
  uint32_t written = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const Vector4& a = in[i];
    const Vector4& b = in[(i + 1) % count];
    const float da = Distance(plane, a);
    const float db = Distance(plane, b);
    const bool aInside = da <= kOnPlaneEpsilon;
    const bool bInside = db <= kOnPlaneEpsilon;
    if (aInside) out[written++] = a;
    if (aInside != bInside && written < kMaxPointsPerFace) {
      const float t = da / (da - db);
      out[written++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 1.0f};
    }
    if (written == kMaxPointsPerFace) break;
  }
  return written;
}

}  // namespace

void BoxCorners(const Vector4& lo, const Vector4& hi, Vector4 out[kBoxCorners]) {
  for (uint32_t bits = 0; bits < kBoxCorners; ++bits)
    out[bits] = {(bits & 1) != 0 ? hi.x : lo.x, (bits & 2) != 0 ? hi.y : lo.y, (bits & 4) != 0 ? hi.z : lo.z, 1.0f};
}

uint32_t ClipBoxToPlanes(const Vector4 corners[kBoxCorners], const Vector4 planes[kReceiverClipPlanes],
                         Vector4 out[kMaxReceiverPoints]) {
  // Each face as four corner indices (bit 0 x, bit 1 y, bit 2 z) in winding order.
  static constexpr uint32_t kFaceBits[kFaces][kFaceCorners] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                                               {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  uint32_t total = 0;
  for (const auto& face : kFaceBits) {
    Vector4 polygon[kMaxPointsPerFace];
    Vector4 clipped[kMaxPointsPerFace];
    uint32_t count = kFaceCorners;
    for (uint32_t i = 0; i < kFaceCorners; ++i) polygon[i] = corners[face[i]];
    for (uint32_t p = 0; p < kReceiverClipPlanes && count != 0; ++p) {
      count = ClipPolygon(polygon, count, planes[p], clipped);
      for (uint32_t i = 0; i < count; ++i) polygon[i] = clipped[i];
    }
    for (uint32_t i = 0; i < count; ++i) out[total++] = polygon[i];
  }
  return total;
}

}  // namespace zyn
