#pragma once
// One edge of one area, and the lookups between neighbouring areas' edges.
//
//   const bfx::AreaEdgeRef edge = bfx::FindEdgeTo(from, to);     // {none, -1} when not neighbours
//   const bfx::AreaEdgeRef back = bfx::TwinEdge(edge);            // the same edge seen from `to`

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Area;

struct AreaEdgeRef {
  Area* area = nullptr;
  int32_t index = -1;

  bool IsNone() const { return area == nullptr; }
  /// Vertex i + 1 minus vertex i (indices modulo the vertex count).
  Vec3 Vector() const;
  /// Vertex i + 1.
  Vec3 EndVertex() const;
};

/// The first edge of `area` whose neighbour is `to` (with `to` null: the first without a
/// neighbour), or {none, -1}.
AreaEdgeRef FindEdgeTo(Area* area, const Area* to);
/// The neighbour's first edge back to the edge's area, or {none, -1}.
AreaEdgeRef TwinEdge(const AreaEdgeRef& edge);

}  // namespace bfx
