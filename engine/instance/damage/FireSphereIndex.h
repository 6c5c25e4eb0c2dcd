#pragma once
// The spatial index of the fire pool's spheres: boxes by sphere number, and the spheres
// whose boxes overlap a query box. The collision side installs a grid; until then the
// least index scans every sphere in the order they were inserted.
//
//   zyn::FireSphereIndex& index = zyn::FireSphereIndexSlot().Get();
//   index.Insert(7, centre, 1.5f);
//   uint32_t found = index.QueryBox(low, high, ids, 8);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class FireSphereIndex {
 public:
  /// Sphere numbers are below this.
  static constexpr uint32_t kMaxSpheres = 500;
  /// The edge of a grid cell.
  static constexpr float kCellSize = 100.0f;

  virtual ~FireSphereIndex() = default;
  /// Empties the index.
  virtual void Clear() = 0;
  /// Files sphere `id` (below kMaxSpheres) with its box, or moves it when filed.
  virtual void Insert(uint32_t id, const Vector3& centre, float radius) = 0;
  /// Forgets sphere `id` (nothing when it is not filed).
  virtual void Remove(uint32_t id) = 0;
  /// Writes at most `capacity` ids of spheres whose boxes overlap [low, high], each once,
  /// in the index's order; returns how many.
  virtual uint32_t QueryBox(const Vector3& low, const Vector3& high, uint32_t* ids, uint32_t capacity) = 0;
};

/// The index in force.
ServiceSlot<FireSphereIndex>& FireSphereIndexSlot();

}  // namespace zyn
