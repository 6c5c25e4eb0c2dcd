#pragma once
// Candidate separating axes of one convex volume (a view frustum, a shadow-caster
// polytope) with the volume's extent on each, for testing oriented boxes against it: a box
// and the volume are apart exactly when their extents are apart on some axis. The axes are
// the volume's face normals and its edge directions crossed with the world X, Y and Z;
// bounds go two axes to a 16-byte entry so one four-lane step compares two axes.
//
//   zyn::SeparatingAxisSet set;
//   set.Init();
//   set.allocator = &arena;
//   set.SetFromPolytope(casters);
//   zyn::SeparatingAxisBlock block;
//   set.Flatten(&block);                                       // a fixed-size copy for the jobs
//   int answer = zyn::TerrainNode::TestAxisBlock(block, node); // 0 apart, 1 crossing, 2 inside

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/culling/CullingArray.h"

namespace zyn {

struct Frustum;
struct Polytope;

/// A set flattened for the jobs: no pointers, copied by value. At most kMaxAxes axes and
/// kMaxPairs bounds entries; a larger set is cut to its first ones.
struct alignas(16) SeparatingAxisBlock {
  static constexpr uint32_t kMaxAxes = 64;
  static constexpr uint32_t kMaxPairs = 32;
  Vector4 centre;
  Vector4 halfExtents;
  uint32_t axisCount;
  uint32_t pairCount;
  uint32_t unused[2];
  Vector4 axes[kMaxAxes];
  /// {lo, hi} of axis 2i in the first two floats, of axis 2i + 1 in the last two.
  Vector4 pairs[kMaxPairs];
};

struct SeparatingAxisSet {
  Vector4 centre;       ///< of the volume's world box (w 0)
  Vector4 halfExtents;  ///< of that box (w 0)
  CullingArray axes;    ///< Vector4, tag "Polytope Planes"; w 0 once bounded; even count
  CullingArray pairs;   ///< Vector4 bounds entries, tag "Polytope Bounds"
  CullingAllocator* allocator;

  Vector4* Axes() { return axes.Elements<Vector4>(); }
  const Vector4* Axes() const { return axes.Elements<Vector4>(); }
  Vector4* Pairs() { return pairs.Elements<Vector4>(); }
  const Vector4* Pairs() const { return pairs.Elements<Vector4>(); }

  /// Empties both arrays.
  void Init();
  /// Room for n axes and n bounds entries.
  void Reserve(uint32_t n);
  /// Gives both arrays' storage back to the allocator and empties them.
  void ReleaseStorage();
  /// Appends a unless it is parallel to an axis already held (or either is near zero).
  void AddAxis(const Vector4& a);
  /// Appends a whose bounds are known.
  void AddAxisWithBounds(const Vector4& a, float lo, float hi);
  /// The frustum's planes but the near one, and its ring and side edges crossed with the
  /// world axes. Each returns how many leading axes already have their bounds.
  uint32_t AddFrustumAxes(const Frustum& frustum);
  /// The same, each plane and edge turned by m.
  uint32_t AddTransformedFrustumAxes(const Frustum& frustum, const Matrix& m);
  /// The polytope's axes with their bounds, and its edges crossed with the world axes.
  uint32_t AddPolytopeAxes(const Polytope& polytope);
  /// The world box of the points and the bounds of axes from first (rounded down to even)
  /// on; the points (at least one) are used as they are, moved by v, or transformed by m.
  void ComputeBounds(const Vector4* points, uint32_t count, uint32_t first);
  void ComputeBoundsTranslated(const Vector4* points, uint32_t count, uint32_t first, const Vector4& v);
  void ComputeBoundsTransformed(const Vector4* points, uint32_t count, uint32_t first, const Matrix& m);
  /// The set of a polytope.
  void SetFromPolytope(const Polytope& polytope);
  /// The set of a frustum moved by v.
  void SetFromFrustumTranslated(const Frustum& frustum, const Vector4& v);
  /// The set of a frustum transformed by m.
  void SetFromFrustumTransformed(const Frustum& frustum, const Matrix& m);
  /// Writes the block (cut to its room).
  void Flatten(SeparatingAxisBlock* block) const;
};

}  // namespace zyn
