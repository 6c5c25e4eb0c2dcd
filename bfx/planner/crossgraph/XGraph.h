#pragma once
// A layer's cross-graph: a finer graph over the points where its areas meet, searched
// instead of the areas themselves while the planner instance's cross-graph switch is on.
// The graph follows cuts and links incrementally and rebuilds itself when marked out of
// date. Until the finer graph is built, each layer has the least one: it only keeps its
// out-of-date mark and finds nothing, which sends every query to the area search.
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

/// The cross-graph until the finer one exists: out of date from the start, finding nothing.
class LeastXGraph final : public XGraph {
 public:
  void MarkOutOfDate() override { outOfDate_ = true; }
  void RemoveAreas(const AreaList&, const AreaList&) override {}
  void AddAreas(const AreaList&) override {}
  void AddHalfLink(HalfLink*) override {}
  void RemoveHalfLink(HalfLink*) override {}
  void SetHalfLinkKinds(HalfLink*, uint32_t) override { MarkOutOfDate(); }
  Path* FindPath(const Vec3&, Area*, const Vec3&, Area*, const AreaFilter&) override { return nullptr; }
  void Visit() override {}
  bool IsOutOfDate() const override { return outOfDate_; }

 private:
  bool outOfDate_ = true;
};

}  // namespace bfx
