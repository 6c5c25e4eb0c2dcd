#include "engine/physics/Buoyancy.h"

#include <algorithm>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace zyn {

namespace {

constexpr float kSphereVolumeFactor = 4.18879f;  // 4/3 pi
constexpr float kCapPi = 3.14159265f;
constexpr float kCapCentroidFactor = 0.75f;
constexpr float kSixVolumes = 6.0f;
constexpr float kCentroidWeight = 0.25f;
constexpr float kDryBoxSixVolume = kBoxWetDepth * kBoxWetDepth * kBoxWetDepth;
constexpr uint32_t kBoxCorners = 8;

/// The box's twelve surface triangles as corner triples, wound outwards.
constexpr uint8_t kBoxTriangles[12][3] = {{0, 1, 3}, {0, 3, 2}, {6, 3, 7}, {6, 2, 3}, {4, 6, 5}, {6, 7, 5},
                                          {4, 5, 0}, {0, 5, 1}, {5, 7, 1}, {7, 3, 1}, {0, 6, 4}, {0, 2, 6}};
constexpr uint32_t kXBit = 4, kYBit = 2, kZBit = 1;

float PlaneDot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool UnderWater(float distance) { return distance < 0.0f; }

Vector3 EdgeCrossing(const Vector3& from, const Vector3& to, float a, float b) {
  return phys::MulAdd(from, phys::Sub(to, from), a / (a - b));
}

/// A cap of depth h (clamped to the sphere's [0, 2r]) of the sphere at p; its volume, and its
/// centroid out.
float SphereCap(Vector3* centroid, const Vector3& p, float r, float distance, const Vector3& n) {
  const float h = std::clamp(r - distance, 0.0f, 2.0f * r);
  const float volume = kCapPi * h * h * (3.0f * r - h) / 3.0f;
  const float rest = 2.0f * r - h;
  *centroid = volume > 0.0f ? phys::MulAdd(p, n, -kCapCentroidFactor * rest * rest / (3.0f * r - h)) : p;
  return volume;
}

}  // namespace

float AccumulateTetrahedron(Vector3* accumulator, const Vector3& apex, const Vector3& a, const Vector3& b,
                            const Vector3& c) {
  const float sixVolume = PlaneDot(phys::Sub(a, apex), phys::Cross3(phys::Sub(b, apex), phys::Sub(c, apex)));
  const Vector3 sum = phys::Add(phys::Add(apex, a), phys::Add(b, c));
  *accumulator = phys::MulAdd(*accumulator, sum, sixVolume);
  return sixVolume;
}

float AccumulateClippedTriangle(Vector3* accumulator, const Vector3& apex, const Vector3& q1, const Vector3& q2,
                                const Vector3& q3, float a, float b, float c) {
  const Vector3 p12 = EdgeCrossing(q1, q2, a, b);
  if (UnderWater(b) != UnderWater(c)) {
    // The surface leaves by edge 2-3: q2 is alone on its side.
    const Vector3 p23 = EdgeCrossing(q2, q3, b, c);
    if (UnderWater(b)) return AccumulateTetrahedron(accumulator, apex, p12, q2, p23);
    return AccumulateTetrahedron(accumulator, apex, q1, p12, p23) + AccumulateTetrahedron(accumulator, apex, q1, p23, q3);
  }
  // By edge 1-3: q1 is alone on its side.
  const Vector3 p13 = EdgeCrossing(q1, q3, a, c);
  if (UnderWater(a)) return AccumulateTetrahedron(accumulator, apex, q1, p12, p13);
  return AccumulateTetrahedron(accumulator, apex, p12, q2, q3) + AccumulateTetrahedron(accumulator, apex, p12, q3, p13);
}

float SubmergedVolumeBox(Vector3* centroid, const CollisionGeomEntry& entry, const Quaternion& orientation,
                         const Vector3& sizes, const Vector3& surfaceNormal, float surfaceOffset) {
  *centroid = phys::Vec(0, 0, 0);
  const Vector3 p = entry.position;
  const Vector3 n = phys::RotateInverse(orientation, surfaceNormal);
  const float o = surfaceOffset - PlaneDot(surfaceNormal, p);
  const Vector3 e = phys::Scale(sizes, 0.5f);
  Vector3 corners[kBoxCorners];
  float s[kBoxCorners];
  int apexCorner = -1;
  for (uint32_t i = 0; i < kBoxCorners; ++i) {
    corners[i] = phys::Vec((i & kXBit) != 0 ? e.x : -e.x, (i & kYBit) != 0 ? e.y : -e.y, (i & kZBit) != 0 ? e.z : -e.z);
    s[i] = PlaneDot(corners[i], n) - o;
    if (s[i] < -kBoxWetDepth) apexCorner = static_cast<int>(i);
  }
  if (apexCorner < 0) return 0.0f;
  const Vector3 apex = phys::MulAdd(corners[apexCorner], n, -s[apexCorner]);
  Vector3 accumulator = phys::Vec(0, 0, 0);
  float sixVolume = 0.0f;
  for (const auto& t : kBoxTriangles) {
    const Vector3 &q1 = corners[t[0]], &q2 = corners[t[1]], &q3 = corners[t[2]];
    const float a = s[t[0]], b = s[t[1]], c = s[t[2]];
    if (UnderWater(a) != UnderWater(b)) {
      sixVolume += AccumulateClippedTriangle(&accumulator, apex, q1, q2, q3, a, b, c);
    } else if (UnderWater(a) != UnderWater(c)) {
      sixVolume += AccumulateClippedTriangle(&accumulator, apex, q3, q1, q2, c, a, b);
    } else if (UnderWater(b) != UnderWater(c)) {
      sixVolume += AccumulateClippedTriangle(&accumulator, apex, q2, q3, q1, b, c, a);
    } else if (UnderWater(a)) {
      sixVolume += AccumulateTetrahedron(&accumulator, apex, q1, q2, q3);
    }
  }
  if (sixVolume < kDryBoxSixVolume) return 0.0f;
  *centroid = phys::Add(p, QuaternionRotate(orientation, phys::Scale(accumulator, kCentroidWeight / sixVolume)));
  return sixVolume / kSixVolumes;
}

float SubmergedVolumeSphere(Vector3* centroid, const CollisionGeomEntry& entry, float radius,
                            const Vector3& surfaceNormal, float surfaceOffset) {
  const Vector3 p = entry.position;
  const float d = PlaneDot(surfaceNormal, p) - surfaceOffset;
  if (d >= radius) {
    *centroid = phys::Vec(0, 0, 0);
    return 0.0f;
  }
  if (d <= -radius) {
    *centroid = p;
    return kSphereVolumeFactor * radius * radius * radius;
  }
  return SphereCap(centroid, p, radius, d, surfaceNormal);
}

float SubmergedVolumeCapsule(Vector3* centroid, const CollisionGeomEntry& entry, const Quaternion& /*orientation*/,
                             float length, float radius, const Vector3& surfaceNormal, float surfaceOffset) {
  const Vector3 p = entry.position;
  const Vector3 top = phys::MulAdd(p, phys::Vec(0, 0, 1), 0.5f * length);
  const Vector3 bottom = phys::MulAdd(p, phys::Vec(0, 0, 1), -0.5f * length);
  const float d1 = PlaneDot(surfaceNormal, top) - surfaceOffset;
  const float d2 = PlaneDot(surfaceNormal, bottom) - surfaceOffset;
  if (d1 >= radius && d2 >= radius) {
    *centroid = phys::Vec(0, 0, 0);
    return 0.0f;
  }
  if (d1 <= -radius && d2 <= -radius) {
    *centroid = p;
    return 2.0f * kSphereVolumeFactor * radius * radius * radius;
  }
  Vector3 c1;
  Vector3 c2;
  const float v1 = SphereCap(&c1, top, radius, d1, surfaceNormal);
  const float v2 = SphereCap(&c2, bottom, radius, d2, surfaceNormal);
  // Each cap weighs by its volume: a dry end adds nothing to where the water pushes.
  *centroid = phys::Scale(phys::Add(phys::Scale(c1, v1), phys::Scale(c2, v2)), 1.0f / (v1 + v2));
  return v1 + v2;
}

void PhysicsShape::ApplyBuoyancy(const Vector3& surfaceNormal, float surfaceOffset, float density,
                                 const Vector3& waterVelocity, float linearDrag, float angularDrag) {
  if (body == nullptr || collisionEntry == nullptr) return;
  const CollisionGeomEntry& entry = *collisionEntry;
  Vector3 c;
  float volume = 0.0f;
  float size = 0.0f;
  switch (entry.type) {
    case kEntryBox:
      volume = SubmergedVolumeBox(&c, entry, entry.orientation, entry.size, surfaceNormal, surfaceOffset);
      size = entry.size.Length();
      break;
    case kEntryCapsule:
      volume = SubmergedVolumeCapsule(&c, entry, entry.orientation, entry.length, entry.radius, surfaceNormal,
                                      surfaceOffset);
      size = entry.length;
      break;
    case kEntrySphere:
      volume = SubmergedVolumeSphere(&c, entry, entry.radius, surfaceNormal, surfaceOffset);
      size = entry.radius;
      break;
    default:
      return;
  }
  if (!(volume > 0.0f)) return;
  volume = std::min(volume, entry.volume);
  const float gravity = body->world != nullptr ? body->world->gravityMagnitude : 0.0f;
  Vector3 force = phys::Scale(surfaceNormal, volume * density * gravity);
  uint32_t shapeCount = 0;
  for (const PhysicsShape* s = body->shapes; s != nullptr; s = s->nextOnBody) ++shapeCount;
  const float share = volume * (body->mass / static_cast<float>(std::max(shapeCount, 1u))) / entry.volume;
  Vector3 pointVelocity;
  body->GetPointVelocity(&pointVelocity, c);
  force = phys::MulAdd(force, phys::Sub(waterVelocity, pointVelocity), share * linearDrag);
  body->AddForceAtPoint(force, c);
  body->AddTorque(phys::Scale(body->angularVelocity, -angularDrag * share * size * size));
}

}  // namespace zyn
