#pragma once
// Small routines the pair tests, contact generation and the broad phase share: the two plane
// tests of the pair table, polygon clipping (plain and with edge features), the midpoint of
// two lines' closest points, a box's incident face, contact-normal clustering and a few
// numeric helpers.
//
//   zyn::ContactHead contacts[2];
//   uint32_t n = zyn::CollideCapsulePlane(contacts, 2, capsuleEntry, planeEntry);
//   zyn::ContactCluster clusters[zyn::kMaxClusteredContacts];
//   uint32_t groups = zyn::ClusterContactNormals(clusters, contacts, n);

#include <cstdint>

#include "engine/collision/geometry/Aabb.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct CollisionGeomEntry;

/// The head of a contact that every pair test writes.
struct ContactHead {
  Vector3 point;
  /// From the first shape towards the second.
  Vector3 normal;
  /// Negative when penetrating.
  float separation;
  uint32_t feature;
};

/// A sphere entry against a plane entry (size: unit normal, w the offset): at most one contact.
uint32_t CollideSpherePlane(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& sphere,
                            const CollisionGeomEntry& plane);
/// A capsule entry against a plane entry: a contact for each end within its radius, the end at
/// centre - h first.
uint32_t CollideCapsulePlane(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& capsule,
                             const CollisionGeomEntry& plane);

/// Keeps the part of a convex polygon (or segment, or point, for counts 2 and 1) where
/// p.n - offset <= 0; returns the points written (at most count + 1).
uint32_t ClipPolygon(Vector3* out, const Vector3* in, uint32_t count, const Vector3& normal, float offset);

/// A clipped point with the features (edge numbers, -1 for none) that made it.
struct ClipPoint {
  Vector3 position;
  int16_t features[4];
};

/// ClipPolygon over points with features: a crossing point takes its features from the inside
/// end and the plane's feature.
uint32_t ClipPolygonWithFeatures(ClipPoint* out, const ClipPoint* in, uint32_t count, const Vector3& normal,
                                 float offset, int16_t planeFeature);

/// Midpoint of the closest points of two lines with unit directions; for parallel lines, of
/// the first line's point and its projection on the second.
Vector3 ClosestLinesMidpoint(const Vector3& pointA, const Vector3& a, const Vector3& pointB, const Vector3& b);

/// How far above the face it rests on a point of a box face still becomes a contact, for a
/// touching patch of the given smaller half width: a fifth of it, a tilt of about 5.7 degrees.
/// A box resting a little tilted so keeps its raised corners, which the rows let close their
/// gap within the step; with the touching corners alone it would rest on one edge and topple.
inline float NearContactMargin(float smallerHalfWidth) {
  constexpr float kNearContactShare = 0.2f;
  return kNearContactShare * smallerHalfWidth;
}

/// The face of a box most opposed to a direction: its corners (a loop) and its edge numbers.
struct BoxFace {
  Vector3 corners[4];
  int16_t edges[4];
};
void BoxIncidentFace(BoxFace* out, const Aabb& box, const Vector3& direction);

/// Most contacts the clustering takes, and the members one cluster holds.
inline constexpr uint32_t kMaxClusteredContacts = 32;
/// Normals closer than this cosine (about 18 degrees) share a cluster.
inline constexpr float kClusterCosine = 0.95f;

struct ContactCluster {
  Vector3 normal;
  uint32_t count;
  uint8_t members[kMaxClusteredContacts];
};

/// Groups contacts by normal: each joins the first cluster whose normal is within
/// kClusterCosine, or opens a new one. Returns the clusters written; more than
/// kMaxClusteredContacts contacts are refused (0, logged).
uint32_t ClusterContactNormals(ContactCluster* clusters, const ContactHead* contacts, uint32_t count);

/// a when a <= b and a <= c, else the smaller of b and c.
float MinOfThree(float a, float b, float c);
/// Any of the four lanes is not a number.
bool HasNaN(const Vector3& v);
/// The cross product with every term added: projection radii of boxes on edge axes.
Vector3 PlusCross(const Vector3& a, const Vector3& b);

}  // namespace zyn
