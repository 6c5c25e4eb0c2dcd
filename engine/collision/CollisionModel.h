#pragma once
// Static collision meshes: a level's collision model (triangles, float or 16-bit vertices, and
// a depth-first tree of boxes over the triangles) and the static item that places it in the
// world. A model is checked once before the world accepts it; the queries then trust it.
//
//   const char* why = nullptr;
//   if (!zyn::ValidateCollisionModel(model, &why)) Log("collision model refused: %s\n", why);
//   uint32_t found[128];
//   uint32_t n = zyn::StaticCollisionItem::QueryTriangles(item, found, 128, box, layers);
//   zyn::Vector3 corners[3];
//   zyn::StaticCollisionItem::GetTriangle(item, corners, found[0]);   // relative to the offset

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/collision/geometry/Aabb.h"
#include "engine/core/Ptr32.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

struct BroadPhaseItem;
class Geom;
struct StaticTraversal;
struct TriangleHit;

struct MeshTriangle {
  uint32_t vertices[3];
  /// Bit 6: disabled. Bits 3, 4, 5: edges AB, BC, CA active.
  uint8_t flags;
  uint8_t layerMask;
  uint8_t notRead[6];

  static constexpr uint8_t kDisabled = 0x40;
};

/// A node of the triangle tree, stored depth-first: an inner node's first child is the next
/// node, its second `ChildDistance()` nodes on; a leaf holds consecutive triangles.
struct TriangleTreeNode {
  float minimum[3];
  float maximum[3];
  /// Low byte: triangle count (0 for an inner node); upper 24 bits: the second child's
  /// distance (inner) or the first triangle (leaf).
  uint32_t info;

  uint32_t TriangleCount() const { return info & 0xffu; }
  uint32_t Upper() const { return info >> 8; }
  bool IsLeaf() const { return TriangleCount() != 0; }
};

/// Bytes of one float vertex and one quantised vertex.
inline constexpr uint32_t kFloatVertexSize = 12;
inline constexpr uint32_t kQuantisedVertexSize = 6;

struct CollisionModel {
  /// Bit 1: disabled.
  uint32_t flags;
  uint32_t triangleCount;
  Ptr32<const MeshTriangle> triangles;
  uint32_t vertexCount;
  /// Three floats a vertex; null when the model keeps quantised vertices.
  Ptr32<const float> floatVertices;
  /// Three signed 16-bit integers a vertex.
  Ptr32<const int16_t> quantisedVertices;
  uint32_t nodeCount;
  Ptr32<const TriangleTreeNode> nodes;
  uint8_t notRead[40];
  /// Read by the static filter.
  uint32_t filterFlags;
  uint8_t notRead2[8];
  uint8_t filterByte;
  uint8_t padding[3];
};

static_assert(sizeof(MeshTriangle) == 20 && offsetof(MeshTriangle, flags) == 12 && offsetof(MeshTriangle, layerMask) == 13);
static_assert(sizeof(TriangleTreeNode) == 28);
static_assert(sizeof(CollisionModel) == 88);
static_assert(offsetof(CollisionModel, filterFlags) == 72 && offsetof(CollisionModel, filterByte) == 84);

/// Pending nodes a triangle-tree walk may hold; models needing more are refused.
inline constexpr uint32_t kTriangleWalkDepth = 1024;

/// True when every query can walk the model safely: vertex indices below the vertex count,
/// the tree a true depth-first tree whose children and triangle ranges lie inside the arrays,
/// and a walk never holding more than kTriangleWalkDepth pending nodes. On false, `reason`
/// (optional) names the first fault.
bool ValidateCollisionModel(const CollisionModel& model, const char** reason);

/// The three corners of a triangle, from the float vertices when the model has them, else the
/// quantised ones as numbers. In line: the mesh walks fetch every triangle of every leaf.
inline void GetTriangleVertices(Vector3 out[3], const CollisionModel& model, uint32_t triangle) {
  const MeshTriangle& t = model.triangles.Get()[triangle];
  if (const float* floats = model.floatVertices.Get()) {
    for (int i = 0; i < 3; ++i) {
      const float* v = floats + 3 * size_t{t.vertices[i]};
      out[i] = {v[0], v[1], v[2], 0.0f};
    }
    return;
  }
  const int16_t* shorts = model.quantisedVertices.Get();
  for (int i = 0; i < 3; ++i) {
    const int16_t* v = shorts + 3 * size_t{t.vertices[i]};
    out[i] = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), 0.0f};
  }
}

/// A level's collision model placed in the world.
struct StaticCollisionItem {
  static constexpr uint16_t kMirrored = 0x1;
  static constexpr uint16_t kTransformed = 0x2;

  /// Applies when kTransformed is set.
  Matrix placement;
  /// The model's vertices are relative to this.
  Vector3 offset;
  /// Bounds in the frame of the offset.
  Vector3 boundsMinimum;
  Vector3 boundsMaximum;
  /// The broad-phase item that indexes it; null while not added.
  BroadPhaseItem* broadPhaseItem;
  StaticCollisionItem* previous;
  StaticCollisionItem* next;
  const CollisionModel* model;
  uint16_t flags;

  /// Indices of the enabled triangles sharing a layer bit whose tree boxes touch the world
  /// box; at most `capacity`, after passing over the first `skip` (to take them in chunks).
  static uint32_t QueryTriangles(const StaticCollisionItem& item, uint32_t* out, uint32_t capacity, const Aabb& box,
                                 uint8_t layerMask, uint32_t skip = 0);
  /// A triangle's corners relative to the offset: placed by the placement matrix (and their
  /// first two exchanged when mirrored) for a transformed item, as stored otherwise.
  static void GetTriangle(const StaticCollisionItem& item, Vector3 out[3], uint32_t triangle);

  // Segment casts and sweeps (StaticItemCasts.h for the records).
  /// Walks the item as the record asks; true when a hit was recorded (all hits: any listed).
  static bool Traverse(StaticTraversal* walk);
  /// The nearest triangle the segment hits below *fraction (1 when null), or null; the
  /// point is start + fraction x (end - start).
  static const MeshTriangle* RayCast(const StaticCollisionItem& item, Vector3* point, Vector3* normal, float* fraction,
                                     const Vector3& start, const Vector3& end, uint8_t layerMask);
  /// Every triangle the segment hits, up to capacity; returns how many were written.
  static uint32_t RayCastAll(const StaticCollisionItem& item, uint8_t layerMask, TriangleHit* out, uint32_t capacity,
                             const Vector3& start, const Vector3& end);
  /// The first triangle the geometry (its origin moving from start to end) touches below
  /// *fraction, or null; the point is the sweep's contact point.
  static const MeshTriangle* SweepGeom(const StaticCollisionItem& item, Vector3* point, Vector3* normal,
                                       float* fraction, const Vector3& start, const Vector3& end, const Geom& geometry,
                                       uint8_t layerMask);
};

/// The inverse placement of a transformed item, else the identity.
void GetModelInverse(Matrix* out, const StaticCollisionItem& item);

inline void StaticCollisionItem::GetTriangle(const StaticCollisionItem& item, Vector3 out[3], uint32_t triangle) {
  GetTriangleVertices(out, *item.model, triangle);
  if ((item.flags & kTransformed) == 0) return;
  for (int i = 0; i < 3; ++i) out[i] = TransformPoint(out[i], item.placement);
  if ((item.flags & kMirrored) != 0) std::swap(out[0], out[1]);
}

}  // namespace zyn
