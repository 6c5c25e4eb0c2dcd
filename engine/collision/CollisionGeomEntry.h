#pragma once
// The collision world's record of one collision shape: its primitive (box, capsule, plane,
// sphere or convex geometry) with dimensions and volume, its world pose and previous
// position, the collision filter and flags, and its broad-phase handle. A physics shape owns
// one and forwards to it; the entry knows its shape only as an opaque owner.
//
//   zyn::CollisionGeomEntry* entry = pool.AllocEntry();
//   entry->owner = shape;
//   entry->SetSphere(0.5f, position, false);
//   if (!entry->Place(position, orientation, 0)) ...   // the broad phase is full (logged)
//   entry->SetPosition(next);                            // bounds follow

#include <cstdint>
#include <memory>

#include "engine/collision/geometry/Aabb.h"
#include "engine/collision/rays/CollisionFilter.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

class EntryBroadPhase;
class Geom;
struct BroadPhaseHandle;

enum CollisionEntryType : uint8_t {
  kEntryBox = 0,
  kEntryCapsule = 1,
  kEntryPlane = 2,
  kEntrySphere = 3,
  kEntryConvex = 4,
  /// A free entry of the pool.
  kEntryFree = 5,
};

/// Handle flag of an entry placed as a static (body-less, unmoving) body.
inline constexpr uint32_t kHandleStaticBody = 0x1;

/// Margin added to the bounds of every primitive but convex geometry.
inline constexpr float kEntryBoundsMargin = 1.0f;

struct CollisionGeomEntry {
  /// Flag bits.
  static constexpr uint8_t kTestsStatic = 0x01;
  static constexpr uint8_t kDynamicPairs = 0x02;
  static constexpr uint8_t kSegmentQueries = 0x04;
  static constexpr uint8_t kSweptStatic = 0x08;
  static constexpr uint8_t kSweptDynamic = 0x10;
  static constexpr uint8_t kSweptStaticToo = 0x20;
  /// A moving body-less shape: sphere bounds span its previous and current positions.
  static constexpr uint8_t kMovingBodyless = 0x40;
  /// Flags of a new entry.
  static constexpr uint8_t kNewFlags = kTestsStatic | kDynamicPairs | kSegmentQueries | kSweptStatic;

  Vector3 position;
  Vector3 previousPosition;
  Quaternion orientation;
  /// Box: full extents. Plane: unit normal (x, y, z) and offset (w).
  Vector3 size;
  float volume;
  /// Sphere and capsule radius; box and convex geometry: half the smallest extent.
  float radius;
  /// Capsule length along its local Z.
  float length;
  /// The convex primitive (not owned until the pool releases the entry).
  Geom* geometry;
  CollisionFilter filter;
  CollisionGeomEntry* next;
  CollisionGeomEntry* previous;
  /// The shape that owns the entry (opaque here).
  void* owner;
  EntryBroadPhase* broadPhase;
  /// Null while not in the broad phase.
  BroadPhaseHandle* handle;
  uint8_t type;
  uint8_t flags;
  /// Non-zero: the broad phase keeps it in its flat array instead of the tree.
  uint8_t flat;

  /// Position and previous position from `at`, the orientation, bounds by type, and a new
  /// handle with the given flags (an old one is removed first). False, logged, when the broad
  /// phase is full; types outside 0-4 are not inserted (true).
  bool Place(const Vector3& at, const Quaternion& turn, uint32_t handleFlags);
  /// Place at a matrix's translation and rotation.
  bool PlaceAt(const Matrix& pose, uint32_t handleFlags);
  /// Position and orientation from the arguments, bounds recomputed, the handle moved.
  void UpdateBounds(const Vector3& at, const Quaternion& turn);

  void SetBox(const Vector3& fullExtents, const Vector3& at, const Quaternion& turn, bool place);
  void SetSphere(float sphereRadius, const Vector3& at, bool place);
  void SetCapsule(float capsuleRadius, float capsuleLength, const Vector3& at, const Quaternion& turn, bool place);
  /// A convex geometry (in the entry's frame); when placed, size, radius and volume come from
  /// the broad phase's box.
  void SetGeometry(Geom* convex, const Vector3& at, const Quaternion& turn, bool place);
  /// Both finite, or nothing changes.
  void SetPose(const Vector3& previous, const Vector3& at);
  /// Finite, or nothing changes; the previous position is kept.
  void SetPosition(const Vector3& at);
  void SetSphereRadius(float r);
  void SetCapsuleRadius(float r);
  void SetCapsuleLength(float capsuleLength);

  /// Stores the flag byte; a moving body-less entry's handle loses its static-body bit.
  void SetFlags(uint8_t newFlags);
  /// Box: 2 (xy + yz + zx) of its full size; capsule: 2 pi r (length + 2 r); plane: the largest
  /// float; sphere: 4 pi r^2; convex geometry: 0.
  float GetSurfaceArea() const;
  /// Bounds by type as Place computes them.
  Aabb ComputeBounds() const;
  /// Box: |size|; capsule, plane, sphere: the radius; convex: half the diagonal of the
  /// broad phase's box; otherwise 0.
  float GetBoundingSize() const;
  /// The primitive's size by its kind: a capsule's length (its axis), else GetBoundingSize.
  float GetSize() const;
  /// A geometry for box, capsule and sphere entries at the entry's pose; null otherwise.
  std::unique_ptr<Geom> CreateGeom() const;

 private:
  Aabb BoundsForUpdate() const;
};

/// A model's vertex list: `count` vertices of three floats, or of three signed 16-bit
/// integers read as numbers.
struct VertexList {
  uint32_t count;
  bool quantised;
  const void* coordinates;
};

/// World bounds of a vertex list, each vertex a point through the matrix; the empty box
/// (maximum below minimum) for no vertices.
void ComputeVertexBounds(const VertexList& vertices, const Matrix& m, Vector3* minimum, Vector3* maximum);

}  // namespace zyn
