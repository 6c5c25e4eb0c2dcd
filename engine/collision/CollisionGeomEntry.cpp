#include "engine/collision/CollisionGeomEntry.h"

#include <cmath>
#include <cstring>

#include "engine/collision/broadphase/BroadPhaseHandle.h"
#include "engine/collision/broadphase/EntryBroadPhase.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/Scalar.h"

namespace zyn {
namespace {

/// 4/3 pi and 2 pi as the volumes use them.
constexpr float kSphereVolumeFactor = 4.188790446185777f;
constexpr float kFourPi = 12.566371f;

float SphereVolume(float r) { return kSphereVolumeFactor * r * r * r; }
float CapsuleVolume(float r, float length) { return SphereVolume(r) + kTwoPi * r * r * length; }

Vector3 Margin(float extra) {
  const float m = kEntryBoundsMargin + extra;
  return {m, m, m, 0.0f};
}

/// |R| applied to v: the half extents of a turned box of half extents v.
Vector3 AbsRotate(const Quaternion& turn, const Vector3& v) {
  Matrix r;
  r.FromQuaternion(turn);
  Vector3 out{};
  for (int j = 0; j < 3; ++j) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) sum += std::fabs(r.m[i][j]) * vec::Lane(v, i);
    vec::SetLane(&out, j, sum);
  }
  return out;
}

Aabb Around(const Vector3& centre, const Vector3& half) {
  const Vector3 c{centre.x, centre.y, centre.z, 0.0f};
  return {vec::Sub(c, half), vec::Add(c, half)};
}

float SmallestOf(const Vector3& v) { return std::fmin(std::fmin(v.x, v.y), v.z); }

}  // namespace

Aabb CollisionGeomEntry::ComputeBounds() const {
  switch (type) {
    case kEntryBox:
      return Around(position, vec::Add(AbsRotate(orientation, vec::Scale(size, 0.5f)), Margin(0.0f)));
    case kEntryCapsule: {
      const Vector3 axis = vec::Abs(QuaternionRotate(orientation, vec::Make(0, 0, 1)));
      return Around(position, vec::Add(vec::Scale(axis, length * 0.5f + kEntryBoundsMargin), Margin(radius)));
    }
    case kEntryPlane:
      return {vec::Make(-kMaxFloat, -kMaxFloat, -kMaxFloat), vec::Make(kMaxFloat, kMaxFloat, kMaxFloat)};
    case kEntrySphere:
      return Around(position, Margin(radius));
    case kEntryConvex: {
      Vector3 low, high;
      geometry->GetBounds(&low, &high);
      const Vector3 localCentre = vec::Scale(vec::Add(low, high), 0.5f);
      const Vector3 localHalf = vec::Scale(vec::Sub(high, low), 0.5f);
      return Around(vec::Add(position, QuaternionRotate(orientation, localCentre)), AbsRotate(orientation, localHalf));
    }
    default:
      return {};
  }
}

Aabb CollisionGeomEntry::BoundsForUpdate() const {
  if (type == kEntrySphere && (flags & kMovingBodyless) != 0) {
    const Vector3 grow = Margin(radius);
    return {vec::Sub(vec::Min(previousPosition, position), grow), vec::Add(vec::Max(previousPosition, position), grow)};
  }
  if (type == kEntryConvex) {
    return Around(position, vec::Add(AbsRotate(orientation, vec::Scale(size, 0.5f)), Margin(0.0f)));
  }
  return ComputeBounds();
}

bool CollisionGeomEntry::Place(const Vector3& at, const Quaternion& turn, uint32_t handleFlags) {
  position = at;
  previousPosition = at;
  orientation = turn;
  if (handle != nullptr) {
    broadPhase->Remove(handle);
    handle = nullptr;
  }
  if (type > kEntryConvex) return true;
  handle = broadPhase->Insert(*this, ComputeBounds(), handleFlags);
  if (handle == nullptr) {
    Log("Collision entry of type %u not placed: the broad phase is full\n", static_cast<unsigned>(type));
    return false;
  }
  return true;
}

bool CollisionGeomEntry::PlaceAt(const Matrix& pose, uint32_t handleFlags) {
  Quaternion turn;
  turn.FromMatrix(pose);
  return Place(vec::Make(pose.m[3][0], pose.m[3][1], pose.m[3][2]), turn, handleFlags);
}

void CollisionGeomEntry::UpdateBounds(const Vector3& at, const Quaternion& turn) {
  position = at;
  orientation = turn;
  if (handle != nullptr) broadPhase->Move(handle, BoundsForUpdate());
}

void CollisionGeomEntry::SetBox(const Vector3& fullExtents, const Vector3& at, const Quaternion& turn, bool place) {
  position = at;
  previousPosition = at;
  orientation = turn;
  type = kEntryBox;
  size = fullExtents;
  radius = SmallestOf(fullExtents) * 0.5f;
  volume = fullExtents.x * fullExtents.y * fullExtents.z;
  if (place) Place(at, turn, 0);
}

void CollisionGeomEntry::SetSphere(float sphereRadius, const Vector3& at, bool place) {
  type = kEntrySphere;
  radius = sphereRadius;
  position = at;
  volume = SphereVolume(sphereRadius);
  if (place) Place(at, orientation, 0);
}

void CollisionGeomEntry::SetCapsule(float capsuleRadius, float capsuleLength, const Vector3& at, const Quaternion& turn,
                                    bool place) {
  type = kEntryCapsule;
  radius = capsuleRadius;
  length = capsuleLength;
  position = at;
  orientation = turn;
  volume = CapsuleVolume(capsuleRadius, capsuleLength);
  if (place) Place(at, turn, 0);
}

void CollisionGeomEntry::SetGeometry(Geom* convex, const Vector3& at, const Quaternion& turn, bool place) {
  type = kEntryConvex;
  geometry = convex;
  position = at;
  orientation = turn;
  if (!place || !Place(at, turn, 0)) return;
  const Aabb& box = handle->box;
  size = vec::Sub(box.maximum, box.minimum);
  size.w = 0.0f;
  radius = SmallestOf(size) * 0.5f;
  volume = size.x * size.y * size.z;
}

void CollisionGeomEntry::SetPose(const Vector3& previous, const Vector3& at) {
  if (!previous.IsFinite() || !at.IsFinite()) return;
  previousPosition = previous;
  UpdateBounds(at, orientation);
}

void CollisionGeomEntry::SetPosition(const Vector3& at) {
  if (!at.IsFinite()) return;
  UpdateBounds(at, orientation);
}

void CollisionGeomEntry::SetSphereRadius(float r) {
  radius = r;
  volume = SphereVolume(r);
  UpdateBounds(position, orientation);
}

void CollisionGeomEntry::SetCapsuleRadius(float r) {
  radius = r;
  volume = CapsuleVolume(r, length);
  UpdateBounds(position, orientation);
}

void CollisionGeomEntry::SetCapsuleLength(float capsuleLength) {
  length = capsuleLength;
  volume = CapsuleVolume(radius, capsuleLength);
  UpdateBounds(position, orientation);
}

float CollisionGeomEntry::GetSize() const { return type == kEntryCapsule ? length : GetBoundingSize(); }

float CollisionGeomEntry::GetBoundingSize() const {
  switch (type) {
    case kEntryBox:
      return std::sqrt(size.LengthSquared());
    case kEntryCapsule:
    case kEntryPlane:
    case kEntrySphere:
      return radius;
    case kEntryConvex: {
      if (handle == nullptr) return 0.0f;
      const Vector3 diagonal = vec::Sub(handle->box.maximum, handle->box.minimum);
      return 0.5f * std::sqrt(diagonal.LengthSquared());
    }
    default:
      return 0.0f;
  }
}

void CollisionGeomEntry::SetFlags(uint8_t newFlags) {
  flags = newFlags;
  if ((newFlags & kMovingBodyless) != 0 && handle != nullptr) handle->flags &= ~kHandleStaticBody;
}

float CollisionGeomEntry::GetSurfaceArea() const {
  switch (type) {
    case kEntryBox:
      return 2.0f * (size.x * size.y + size.y * size.z + size.z * size.x);
    case kEntryCapsule:
      return kTwoPi * radius * (length + 2.0f * radius);
    case kEntryPlane:
      return kMaxFloat;
    case kEntrySphere:
      return kFourPi * radius * radius;
    default:
      return 0.0f;
  }
}

std::unique_ptr<Geom> CollisionGeomEntry::CreateGeom() const {
  std::unique_ptr<Geom> shape;
  switch (type) {
    case kEntryBox:
      shape = std::make_unique<GeomBox>(vec::Scale(size, 0.5f));
      break;
    case kEntryCapsule:
      shape = std::make_unique<GeomSweep>(
          std::make_unique<GeomSphere>(Vector3{}, radius),
          std::make_unique<GeomSegment>(vec::Make(0, 0, -length * 0.5f), vec::Make(0, 0, length * 0.5f)));
      break;
    case kEntrySphere:
      shape = std::make_unique<GeomSphere>(Vector3{}, radius);
      break;
    default:
      return nullptr;
  }
  shape->position = position;
  shape->orientation = orientation;
  return shape;
}

void ComputeVertexBounds(const VertexList& vertices, const Matrix& m, Vector3* minimum, Vector3* maximum) {
  Vector3 low = vec::Make(kMaxFloat, kMaxFloat, kMaxFloat);
  Vector3 high = vec::Make(-kMaxFloat, -kMaxFloat, -kMaxFloat);
  for (uint32_t i = 0; i < vertices.count; ++i) {
    Vector3 p;
    if (vertices.quantised) {
      int16_t c[3];
      std::memcpy(c, static_cast<const uint8_t*>(vertices.coordinates) + 6 * i, sizeof c);
      p = vec::Make(c[0], c[1], c[2]);
    } else {
      float c[3];
      std::memcpy(c, static_cast<const uint8_t*>(vertices.coordinates) + 12 * i, sizeof c);
      p = vec::Make(c[0], c[1], c[2]);
    }
    const Vector3 placed = TransformPoint(p, m);
    low = vec::Min(low, placed);
    high = vec::Max(high, placed);
  }
  *minimum = {low.x, low.y, low.z, 0.0f};
  *maximum = {high.x, high.y, high.z, 0.0f};
}

}  // namespace zyn
