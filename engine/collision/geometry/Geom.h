#pragma once
// Convex collision geometry as support-mapped shapes. Every shape answers its farthest point
// in a direction (its support) and an interior point (its centre); the convex tests use
// nothing else, so any two kinds, composites included, test against each other.
//
//   zyn::GeomSphere ball(centre, 0.5f);
//   zyn::GeomBox crate(halfExtents);
//   crate.position = where;  crate.orientation = turn;
//   zyn::Vector3 far = crate.Support(direction);      // in the frame the shape is placed in
//   zyn::PlacedGeom placed(crate);                      // per test: rotation cached on the stack
//   bool hit = zyn::MprIntersect(zyn::PlacedGeom(ball), placed, tolerance, 20);
//
// A geometry is never written by a test: the rotation cache and any placement of a shared
// geometry (one tree serves every instance of an object) live in a PlacedGeom on the caller's
// stack, so jobs can test one geometry at the same time.

#include <cstdint>
#include <memory>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

enum class GeomKind : uint8_t { kPoint, kSphere, kBox, kRect, kDisc, kSegment, kTriangle, kSweep, kWrap, kCone };

/// The local-to-world and world-to-local rotations of an orientation (3x3 parts used).
struct GeomRotationCache {
  Matrix toWorld;
  Matrix toLocal;
};

class Geom {
 public:
  virtual ~Geom();
  Geom& operator=(const Geom&) = delete;

  GeomKind Kind() const { return kind_; }
  /// Support point in the shape's own frame for a direction in that frame.
  Vector3 LocalSupport(const Vector3& direction) const;
  /// An interior point in the shape's own frame.
  Vector3 LocalCenter() const;
  /// Support point in the frame the shape is placed in (world, or its composite's).
  Vector3 Support(const Vector3& direction) const;
  /// Interior point in the frame the shape is placed in.
  Vector3 Center() const;
  /// Axis-aligned bounds from six support queries along the unit axes.
  void GetBounds(Vector3* minimum, Vector3* maximum) const;
  /// Fills a caller-owned cache from the orientation.
  void CacheRotation(GeomRotationCache* cache) const;

  /// Origin of the shape's frame in the frame it is placed in.
  Vector3 position;
  /// Orientation of the shape's frame; identity at construction.
  Quaternion orientation;

 protected:
  explicit Geom(GeomKind kind);
  Geom(GeomKind kind, const Vector3& at);
  /// Leaf kinds copy as values; composites own their children and do not copy.
  Geom(const Geom&) = default;

 private:
  GeomKind kind_;
};

class GeomPoint final : public Geom {
 public:
  GeomPoint() : Geom(GeomKind::kPoint) {}
  explicit GeomPoint(const Vector3& at) : Geom(GeomKind::kPoint, at) {}
};

class GeomSphere final : public Geom {
 public:
  GeomSphere(const Vector3& centre, float radius) : Geom(GeomKind::kSphere, centre), radius(radius) {}
  float radius;
};

class GeomBox final : public Geom {
 public:
  explicit GeomBox(const Vector3& halfExtents) : Geom(GeomKind::kBox), halfExtents(halfExtents) {}
  Vector3 halfExtents;
};

/// A rectangle in the local XY plane.
class GeomRect final : public Geom {
 public:
  explicit GeomRect(const Vector3& halfExtents) : Geom(GeomKind::kRect), halfExtents(halfExtents) {}
  Vector3 halfExtents;
};

/// A disc in the local XY plane; its orientation carries the normal (local +Z).
class GeomDisc final : public Geom {
 public:
  explicit GeomDisc(float radius) : Geom(GeomKind::kDisc), radius(radius) {}
  GeomDisc(const Vector3& centre, const Vector3& normal, float radius);
  float radius;
};

class GeomSegment final : public Geom {
 public:
  GeomSegment(const Vector3& a, const Vector3& b) : Geom(GeomKind::kSegment), a(a), b(b) {}
  Vector3 a, b;
};

class GeomTriangle final : public Geom {
 public:
  GeomTriangle(const Vector3& a, const Vector3& b, const Vector3& c) : Geom(GeomKind::kTriangle), a(a), b(b), c(c) {}
  Vector3 a, b, c;
};

/// The Minkowski sum of two owned children placed in its frame (a sphere swept along a
/// segment makes a capsule).
class GeomSweep final : public Geom {
 public:
  GeomSweep(std::unique_ptr<Geom> childA, std::unique_ptr<Geom> childB);
  Vector3 offsetA, offsetB, localCentre;
  std::unique_ptr<Geom> childA, childB;
};

/// The convex hull of two owned children placed in its frame.
class GeomWrap final : public Geom {
 public:
  GeomWrap(std::unique_ptr<Geom> childA, std::unique_ptr<Geom> childB);
  Vector3 offsetA, offsetB, localCentre;
  std::unique_ptr<Geom> childA, childB;
};

/// The hull of a disc and an apex point.
class GeomCone final : public Geom {
 public:
  GeomCone(const Vector3& baseCentre, const Vector3& apex, float radius);
  GeomDisc disc;
  GeomPoint apex;
};

/// A geometry as one test sees it, on the caller's stack: the world pose (the geometry's own,
/// or a placement of a shared geometry), its cached rotation, and optionally the hull of the
/// shape at two offsets (the volume it sweeps moving from one to the other).
class PlacedGeom {
 public:
  /// At the geometry's own pose.
  explicit PlacedGeom(const Geom& geom);
  /// The geometry's own pose carried by a placement matrix (rotation rows and translation).
  PlacedGeom(const Geom& geom, const Matrix& placement);
  /// The hull of this shape at two offsets; offsets zero make the shape itself.
  void SetSweep(const Vector3& from, const Vector3& to);

  /// World support point for a world direction.
  Vector3 Support(const Vector3& direction) const {
    Vector3 point = BaseSupport(direction);
    if (swept_) point = AddSweepOffset(point, direction);
    return point;
  }
  /// World interior point.
  Vector3 Center() const;
  /// World bounds from six support queries.
  void GetBounds(Vector3* minimum, Vector3* maximum) const;
  const Geom& geom() const { return *geom_; }
  const Vector3& position() const { return position_; }
  const GeomRotationCache& rotation() const { return rotation_; }

 private:
  Vector3 BaseSupport(const Vector3& direction) const;
  Vector3 AddSweepOffset(const Vector3& point, const Vector3& direction) const;

  const Geom* geom_;
  Vector3 position_;
  GeomRotationCache rotation_;
  Vector3 sweepFrom_{}, sweepTo_{};
  bool swept_ = false;
};

}  // namespace zyn
