/*
 * Fills, moves, measures and converts a bounding volume by switching on its kind word, which tells
 * which member of the shared union is live. SetCone derives a cone's terms once; Transform and
 * Translate then touch only position and direction, so the terms hold under rotation and
 * translation. Projection and frustum tests hand the payload to the routine for its kind. Prepared
 * forms are neither moved nor projected here, so a cone or capsule has to be placed before it is
 * converted.
 */
#include "engine/scene/culling/BasicCullingVolume.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/CullingLanes.h"
#include "engine/scene/culling/Frustum.h"

namespace zyn {

namespace {

constexpr float kFloatMax = 3.4028235e38f;
/// Up to this many values are bubble-sorted.
constexpr uint32_t kBubbleSortLimit = 7;

Vector4 AsPoint(const Vector3& v) { return std::bit_cast<Vector4>(v); }
Vector3 AsVector3(const Vector4& v) { return std::bit_cast<Vector3>(v); }

// For mutually perpendicular half axes this sum runs from the centre to a corner, and the other
// corners are as far: half axes of length 1, 2 and 2 give 3.
Vector4 BoxDiagonal(const OrientedBox& box) { return cull::Add(cull::Add(box.axes[0], box.axes[1]), box.axes[2]); }

}  // namespace

void BasicCullingVolume::SetCone(const Vector4& start, const Vector4& end, float r0, float r1) {
  assert(r1 > r0 && "a cone widens from its start (its apex lies behind it)");
  // Xyz clears w, so the unit axis has w 0 whatever the points carry there; start and end must
  // differ, as the axis is divided by its length.
  const Vector4 along = cull::Xyz(cull::Sub(end, start));
  const float length = std::sqrt(cull::Dot3(along, along));
  // Similar triangles put the apex f behind the start disc. With length 4, r0 1 and r1 4, f is
  // 4/3, cosSq 16/25 = 0.64, cap 16/3, capCos about 4.27 and capSin 3.2.
  const float f = length * r0 / (r1 - r0);
  const float lengthSq = length * length;
  const float spread = r1 - r0;
  const float cosSq = lengthSq / (lengthSq + spread * spread);
  const float sinSq = 1.0f - cosSq;
  const float cap = length + f;
  cone.p = start;
  cone.u = cull::Scale(along, 1.0f / length);
  cone.r1 = r1;
  cone.length = length;
  cone.r0 = r0;
  cone.f = f;
  cone.lengthSq = lengthSq;
  cone.r1Sq = r1 * r1;
  cone.cosSq = cosSq;
  cone.sinSq = sinSq;
  cone.capCos = cap * std::sqrt(cosSq);
  cone.capSin = cap * std::sqrt(sinSq);
  kind = kVolumeCone;
}

void BasicCullingVolume::Transform(const Matrix& m) {
  const auto point = [&m](Vector4* v) {
    // A sphere keeps its radius in w, which the transformed point would overwrite.
    const float keep = v->w;
    *v = AsPoint(TransformPoint(AsVector3(*v), m));
    v->w = keep;
  };
  switch (kind) {
    case kVolumeSphere:
      point(&sphere);
      break;
    case kVolumeCone:
    case kVolumeCapsule:
      // p and u are the first two rows of both shapes, so one case serves cone and capsule; the
      // axis, moved as a vector, takes no translation.
      rows[0] = AsPoint(TransformPoint(AsVector3(rows[0]), m));
      rows[1] = AsPoint(TransformVector(AsVector3(rows[1]), m));
      break;
    case kVolumeOrientedBox:
      for (Vector4& axis : box.axes) axis = AsPoint(TransformVector(AsVector3(axis), m));
      box.centre = AsPoint(TransformPoint(AsVector3(box.centre), m));
      break;
    default:
      break;
  }
}

void BasicCullingVolume::Translate(const Vector4& delta) {
  switch (kind) {
    case kVolumeSphere:
      sphere.x += delta.x;
      sphere.y += delta.y;
      sphere.z += delta.z;
      break;
    case kVolumeCone:
    case kVolumeCapsule:
      rows[0] = cull::Add(rows[0], delta);
      break;
    case kVolumeOrientedBox:
      box.centre = cull::Add(box.centre, delta);
      break;
    default:
      break;
  }
}

Vector4 BasicCullingVolume::GetCenter() const {
  switch (kind) {
    case kVolumeSphere:
    case kVolumeCone:
    case kVolumeCapsule:
      return rows[0];
    case kVolumeOrientedBox:
      return box.centre;
    default:
      return Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  }
}

float BasicCullingVolume::GetRadiusSquared() const {
  if (kind == kVolumeSphere) return sphere.w * sphere.w;
  if (kind == kVolumeOrientedBox) {
    const Vector4 diagonal = BoxDiagonal(box);
    return cull::Dot3(diagonal, diagonal);
  }
  // Negative, so it can't pass for a real squared radius; callers must test for it before taking a
  // root.
  return -1.0f;
}

void BasicCullingVolume::GetSphere(Vector4* centre, float* radius) const {
  if (kind == kVolumeSphere) {
    *centre = sphere;
    *radius = sphere.w;
  } else if (kind == kVolumeOrientedBox) {
    const Vector4 diagonal = BoxDiagonal(box);
    *centre = box.centre;
    *radius = std::sqrt(cull::Dot3(diagonal, diagonal));
  } else {
    *centre = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    *radius = 0.0f;
  }
}

float BasicCullingVolume::Distance(const BasicCullingVolume& a, const BasicCullingVolume& b) {
  Vector4 ca, cb;
  float ra, rb;
  a.GetSphere(&ca, &ra);
  b.GetSphere(&cb, &rb);
  // The centres may carry a radius in w, which Dot3 leaves out. Centres 10 apart with radii 3 and
  // 4 give 3; overlapping spheres give 0.
  const Vector4 between = cull::Sub(ca, cb);
  return std::max(0.0f, std::sqrt(cull::Dot3(between, between)) - ra - rb);
}

void BasicCullingVolume::ProjectOntoAxis(Vector4* out, const Vector4& axis) const {
  switch (kind) {
    case kVolumeSphere: {
      // The radius is added unscaled, so the interval holds only on a unit axis.
      const float c = cull::Dot3(axis, sphere);
      *out = Vector4{c - sphere.w, c + sphere.w, 0.0f, 0.0f};
      break;
    }
    case kVolumeCone:
      ProjectCone(*this, out, axis);
      break;
    case kVolumeCapsule:
      ProjectCylinder(*this, out, axis);
      break;
    case kVolumeOrientedBox:
      ProjectOrientedBox(box, out, axis);
      break;
    case kVolumeUnbounded:
      *out = Vector4{-kFloatMax, kFloatMax, 0.0f, 0.0f};
      break;
    default:
      break;
  }
}

void BasicCullingVolume::CopyConverted(const BasicCullingVolume& source) {
  if (source.kind == kVolumeCone) {
    // PrepareCone writes the payload only, so the kind is set here; it copies its source first,
    // which lets source be this volume.
    PrepareCone(this, source);
    kind = kVolumePreparedCone;
  } else if (source.kind == kVolumeCapsule) {
    PrepareCylinder(this, source);
    kind = kVolumePreparedCapsule;
  } else if (&source != this) {
    *this = source;
  }
}

void BasicCullingVolume::ConvertInPlace() {
  if (kind != kVolumeCone && kind != kVolumeCapsule) return;
  const BasicCullingVolume source = *this;
  CopyConverted(source);
}

bool BasicCullingVolume::IntersectsFrustum(const Frustum& frustum) const {
  switch (kind) {
    case kVolumeSphere:
      return Frustum::IntersectsSphere(*this, frustum);
    case kVolumeCone:
      return Frustum::IntersectsCone(frustum, *this);
    case kVolumeCapsule:
      return Frustum::IntersectsCapsule(frustum, *this);
    case kVolumeOrientedBox:
      return Frustum::IntersectsOrientedBox(*this, frustum);
    case kVolumeEmpty:
      return false;
    // Prepared and unbounded kinds are never rejected here.
    default:
      return true;
  }
}

void TranslatePointPair(Vector4* a, Vector4* b, const Vector4& delta) {
  *a = cull::Add(*a, delta);
  *b = cull::Add(*b, delta);
}

void ScaleRows(Vector4* rows, const Vector4& scale) {
  for (int i = 0; i < 4; ++i) {
    rows[i] = Vector4{rows[i].x * scale.x, rows[i].y * scale.y, rows[i].z * scale.z, rows[i].w * scale.w};
  }
}

void SortPointers(uint32_t* values, uint32_t count) {
  if (count > kBubbleSortLimit) {
    std::sort(values, values + count);
    return;
  }
  // A pass without swaps ends the loop: 3, 1, 2 is sorted by the first pass and the second
  // confirms it.
  for (bool swapped = true; swapped && count > 1;) {
    swapped = false;
    for (uint32_t i = 0; i + 1 < count; ++i) {
      if (values[i] > values[i + 1]) {
        std::swap(values[i], values[i + 1]);
        swapped = true;
      }
    }
  }
}

}  // namespace zyn
