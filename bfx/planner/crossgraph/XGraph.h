#pragma once
// A layer's cross-graph: a finer graph over the points where its areas meet, searched
// instead of the areas themselves while the planner instance's cross-graph switch is on.
// The graph follows cuts and links incrementally and rebuilds itself when marked out of
// date; a query it finds nothing for goes to the area search. Each layer has one
// (`bfx::XGraphImpl`).
//
//   layer->GetCrossGraph().MarkOutOfDate();
//   bfx::Path* path = layer->GetCrossGraph().FindPath(start, startArea, goal, goalArea, filter);  // null: search areas

#include <cstdint>

#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

struct Area;
struct AreaFilter;
struct HalfLink;

class XGraph : public MemoryObject {
 public:
  virtual ~XGraph() = default;
  /// The graph is rebuilt whole before its next search.
  virtual void MarkOutOfDate() = 0;
  /// Areas going away, and the areas staying beside them.
  virtual void RemoveAreas(const AreaList& going, const AreaList& staying) = 0;
  virtual void AddAreas(const AreaList& added) = 0;
  virtual void AddHalfLink(HalfLink* halfLink) = 0;
  virtual void RemoveHalfLink(HalfLink* halfLink) = 0;
  virtual void SetHalfLinkKinds(HalfLink* halfLink, uint32_t kinds) = 0;
  /// A route between the points of two areas, or null.
  virtual Path* FindPath(const Vec3& start, Area* startArea, const Vec3& goal, Area* goalArea,
                         const AreaFilter& filter) = 0;
  /// Walks every node and link record; nothing observable.
  virtual void Visit() = 0;
  /// Whether the graph waits for a rebuild.
  virtual bool IsOutOfDate() const = 0;
};

}  // namespace bfx
